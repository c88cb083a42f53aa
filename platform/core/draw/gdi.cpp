// Drawing calls on device contexts: block copies, font objects, device capabilities, MulDiv.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "platform/core/draw/dc.h"
#include "platform/core/draw/font.h"
#include "platform/core/surface.h"
#include "platform/win32.h"

using namespace core;

namespace {

// The drawable size of a context from its origin. An image context always covers its whole, current image.
void ContextSize(const PlatformDC* dc, std::int64_t* w, std::int64_t* h) {
  if (dc->forImage) {
    *w = dc->surface->width - dc->originX;
    *h = dc->surface->height - dc->originY;
  } else {
    *w = dc->clipW;
    *h = dc->clipH;
  }
}

// Copies between contexts with the caller holding their locks; true when any pixel was written.
bool CopyClipped(PlatformDC* dest, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h,
                 const PlatformDC* src, std::int64_t sx, std::int64_t sy) {
  std::int64_t destW, destH, srcW, srcH;
  ContextSize(dest, &destW, &destH);
  ContextSize(src, &srcW, &srcH);
  // Clip in each context's own coordinates first, so nothing lands outside the context's part of its surface.
  const std::int64_t skipX = std::max<std::int64_t>({0, -x, -sx});
  const std::int64_t skipY = std::max<std::int64_t>({0, -y, -sy});
  x += skipX; sx += skipX; w -= skipX;
  y += skipY; sy += skipY; h -= skipY;
  w = std::min({w, destW - x, srcW - sx});
  h = std::min({h, destH - y, srcH - sy});
  if (w <= 0 || h <= 0) return false;
  SurfaceCopy(*dest->surface, static_cast<int>(x + dest->originX), static_cast<int>(y + dest->originY),
              static_cast<int>(w), static_cast<int>(h), *src->surface, static_cast<int>(sx + src->originX),
              static_cast<int>(sy + src->originY));
  return true;
}

}  // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
  if (!dest || !src || !dest->surface || !src->surface || rop != SRCCOPY) return FALSE;
  // Window surfaces are shared with the thread that presents them: hold each distinct lock, in a safe order.
  std::mutex* first = dest->guard;
  std::mutex* second = src->guard == dest->guard ? nullptr : src->guard;
  if (!first) std::swap(first, second);
  std::unique_lock<std::mutex> firstLock, secondLock;
  if (first && second) {
    std::lock(*first, *second);
    firstLock = std::unique_lock<std::mutex>(*first, std::adopt_lock);
    secondLock = std::unique_lock<std::mutex>(*second, std::adopt_lock);
  } else if (first) {
    firstLock = std::unique_lock<std::mutex>(*first);
  }
  const bool changed = CopyClipped(dest, x, y, width, height, src, srcX, srcY);
  if (secondLock.owns_lock()) secondLock.unlock();
  if (firstLock.owns_lock()) firstLock.unlock();
  if (changed && dest->changed != nullptr) dest->changed(dest->window.get());
  return TRUE;
}

HFONT CreateFontA(int height, int /*width*/, int /*escapement*/, int /*orientation*/, int weight, DWORD italic,
                  DWORD /*underline*/, DWORD /*strikeOut*/, DWORD /*charSet*/, DWORD /*outPrecision*/,
                  DWORD /*clipPrecision*/, DWORD /*quality*/, DWORD /*pitchAndFamily*/, const char* faceName) {
  FontRequest request;
  request.height = height;
  request.weight = weight;
  request.italic = italic != 0;
  request.face = faceName ? faceName : "";
  return FontCreate(request);
}

// Fonts are the only objects made here that can be deleted; anything else is refused.
BOOL DeleteObject(HGDIOBJ object) { return FontDestroy(static_cast<HFONT>(object)) ? TRUE : FALSE; }

int GetDeviceCaps(HDC /*hdc*/, int index) {
  if (index == LOGPIXELSX || index == LOGPIXELSY) return ScreenLogPixels;
  return 0;
}

// number * numerator / denominator with a 64-bit product, rounded half away from zero; -1 on a zero
// denominator or a result outside the int range.
int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
  std::int64_t quotient = product / denominator;
  const std::int64_t remainder = product % denominator;
  if (2 * std::llabs(remainder) >= std::llabs(static_cast<std::int64_t>(denominator))) {
    quotient += ((product < 0) != (denominator < 0)) ? -1 : 1;
  }
  if (quotient > INT_MAX || quotient < INT_MIN) return -1;
  return static_cast<int>(quotient);
}
