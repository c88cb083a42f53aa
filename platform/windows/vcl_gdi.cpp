// The image classes over the system's GDI: a TBitmap is a 24-bit DIB section selected into a memory device
// context, which is the canvas's Handle() for BitBlt; the canvas draws into it with GDI's own calls.
#include "platform/vcl.h"

// The image's pixels and its drawing context, and the font last made for its canvas.
struct TBitmap::Pixels {
  HDC dc = nullptr;
  HBITMAP dib = nullptr;  // none while the image has no pixels
  HGDIOBJ firstBitmap = nullptr;
  HGDIOBJ firstFont = nullptr;
  unsigned char* bits = nullptr;  // rows top-down, each padded to 4 bytes
  int width = 0;
  int height = 0;
  HFONT font = nullptr;
  LOGFONTA fontRequest{};

  Pixels() {
    dc = CreateCompatibleDC(nullptr);
    firstBitmap = GetCurrentObject(dc, OBJ_BITMAP);
    firstFont = GetCurrentObject(dc, OBJ_FONT);
  }
  Pixels(const Pixels&) = delete;
  Pixels& operator=(const Pixels&) = delete;
  ~Pixels() {
    SelectObject(dc, firstBitmap);
    SelectObject(dc, firstFont);
    if (dib != nullptr) DeleteObject(dib);
    if (font != nullptr) DeleteObject(font);
    DeleteDC(dc);
  }

  int Stride() const { return (width * 3 + 3) & ~3; }

  void Resize(int newWidth, int newHeight) {
    newWidth = newWidth < 0 ? 0 : newWidth;
    newHeight = newHeight < 0 ? 0 : newHeight;
    if (newWidth == width && newHeight == height) return;
    SelectObject(dc, firstBitmap);
    if (dib != nullptr) DeleteObject(dib);
    dib = nullptr;
    bits = nullptr;
    width = newWidth;
    height = newHeight;
    if (width == 0 || height == 0) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down: row 0 is the top row
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (dib == nullptr) {  // out of memory: an image without pixels, as a zero size gives
      width = 0;
      height = 0;
      return;
    }
    bits = static_cast<unsigned char*>(pixels);
    SelectObject(dc, dib);
  }
};

namespace {

// Colours are kept as 0x00BBGGRR (GDI's COLORREF); a system colour is looked up when it is drawn.
COLORREF Resolve(TColor color) {
  if (color & SystemColorTag) return GetSysColor(static_cast<int>(color & ~SystemColorTag)) & 0xFFFFFFu;
  return color & 0xFFFFFFu;
}

int ScreenPixelsPerInch() {
  static const int perInch = [] {
    HDC screen = GetDC(nullptr);
    const int value = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return value;
  }();
  return perInch;
}

// The font the canvas's TFont describes: Size in points at the screen's pixels per inch, as a character
// height; made again only when the description changes, and selected into the image's context.
void SelectCanvasFont(TBitmap::Pixels* store, const TFont& font) {
  LOGFONTA request{};
  request.lfHeight = -MulDiv(font.Size, ScreenPixelsPerInch(), 72);
  request.lfWeight = (font.Style & fsBold) ? FW_BOLD : FW_NORMAL;
  request.lfItalic = (font.Style & fsItalic) ? TRUE : FALSE;
  request.lfCharSet = DEFAULT_CHARSET;
  request.lfOutPrecision = OUT_DEFAULT_PRECIS;
  request.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  request.lfQuality = DEFAULT_QUALITY;
  request.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  lstrcpynA(request.lfFaceName, font.Name.c_str(), LF_FACESIZE);
  const LOGFONTA& old = store->fontRequest;
  const bool same = store->font != nullptr && old.lfHeight == request.lfHeight && old.lfWeight == request.lfWeight &&
                    old.lfItalic == request.lfItalic && lstrcmpA(old.lfFaceName, request.lfFaceName) == 0;
  if (!same) {
    SelectObject(store->dc, store->firstFont);
    if (store->font != nullptr) DeleteObject(store->font);
    store->font = CreateFontIndirectA(&request);
    store->fontRequest = request;
  }
  SelectObject(store->dc, store->font);
}

}  // namespace

// ---- TCanvas --------------------------------------------------------------------------------

TCanvas::TCanvas(TBitmap* owner) : Brush(&brush_), Pen(&pen_), Font(&font_), owner_(owner) {
  dc_ = owner_->Store()->dc;
}

TCanvas::~TCanvas() = default;

// A solid brush of the brush colour: the context's own brush, recoloured.
void TCanvas::FillRect(const RECT& r) {
  HDC dc = owner_->Store()->dc;
  SetDCBrushColor(dc, Resolve(brush_.Color));
  ::FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void TCanvas::MoveTo(int x, int y) { pen_pos_ = POINT{x, y}; }

// A 1-pixel solid pen of the pen colour; GDI's LineTo leaves out the end point as the canvas does.
void TCanvas::LineTo(int x, int y) {
  HDC dc = owner_->Store()->dc;
  SelectObject(dc, GetStockObject(DC_PEN));
  SetDCPenColor(dc, Resolve(pen_.Color));
  MoveToEx(dc, pen_pos_.x, pen_pos_.y, nullptr);
  ::LineTo(dc, x, y);
  pen_pos_ = POINT{x, y};
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  TBitmap::Pixels* store = owner_->Store();
  SelectCanvasFont(store, font_);
  SetTextAlign(store->dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  SetTextColor(store->dc, Resolve(font_.Color));
  SetBkColor(store->dc, Resolve(brush_.Color));
  SetBkMode(store->dc, OPAQUE);  // each character cell is filled with the brush first
  ::TextOutA(store->dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

int TCanvas::TextWidth(const std::string& text) {
  TBitmap::Pixels* store = owner_->Store();
  SelectCanvasFont(store, font_);
  SIZE size{};
  GetTextExtentPoint32A(store->dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

int TCanvas::TextHeight(const std::string&) {
  TBitmap::Pixels* store = owner_->Store();
  SelectCanvasFont(store, font_);
  TEXTMETRICA metrics{};
  GetTextMetricsA(store->dc, &metrics);
  return metrics.tmHeight;
}

TColor TCanvas::Pixel(int x, int y) const {
  const TBitmap::Pixels* store = owner_->Store();
  if (x < 0 || y < 0 || x >= store->width || y >= store->height) return clBlack;
  GdiFlush();  // GDI may still hold drawing calls back from the pixels
  const unsigned char* p = store->bits + static_cast<std::ptrdiff_t>(y) * store->Stride() + x * 3;
  return static_cast<TColor>(p[2]) | (static_cast<TColor>(p[1]) << 8) | (static_cast<TColor>(p[0]) << 16);
}

HDC TCanvas::Handle() { return dc_; }

// ---- TBitmap --------------------------------------------------------------------------------

TBitmap::TBitmap() : store_(std::make_unique<Pixels>()) {
  canvas_.reset(new TCanvas(this));
  Canvas = canvas_.get();
}

TBitmap::~TBitmap() = default;

TPixelFormat TBitmap::PixelFormat() const { return format_; }

// Pixels are always kept at 24 bits of colour, so the format is only remembered.
void TBitmap::SetPixelFormat(TPixelFormat format) { format_ = format; }

int TBitmap::Width() const { return store_->width; }

int TBitmap::Height() const { return store_->height; }

void TBitmap::SetWidth(int width) { store_->Resize(width, store_->height); }

void TBitmap::SetHeight(int height) { store_->Resize(store_->width, height); }
