// Draws text as the system draws it in the fonts the program asks for, and prints the ink box of each text
// (the height and width of its dark pixels), one a line, for tests/windows/wine_tests.sh to compare with the
// program's window: the tile digits 1 to 5 in "MS Sans Serif", bold, 14 points as a character height, black
// on the tiles' yellow; and the button label "Reset" in the controls' font, "MS Sans Serif" in a character
// cell 8 pixels high, in the buttons' text colour on their face.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int Side = 64;

// Ink: a pixel whose three channels are all below 100, as the test's reading of the screenshot has it.
void PrintInkBox(const char* what, const char* text, HFONT font, COLORREF ink, COLORREF paper) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = Side;
  info.bmiHeader.biHeight = -Side;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ oldBitmap = SelectObject(dc, dib);
  HBRUSH brush = CreateSolidBrush(paper);
  RECT all{0, 0, Side, Side};
  FillRect(dc, &all, brush);
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetTextColor(dc, ink);
  SetBkColor(dc, paper);
  TextOutA(dc, 8, 8, text, static_cast<int>(std::strlen(text)));
  GdiFlush();
  int top = Side, bottom = -1, left = Side, right = -1;
  const auto* px = static_cast<const unsigned char*>(bits);
  for (int y = 0; y < Side; ++y) {
    for (int x = 0; x < Side; ++x) {
      const unsigned char* p = px + (y * Side + x) * 4;  // blue, green, red, unused
      if (p[0] < 100 && p[1] < 100 && p[2] < 100) {
        if (y < top) top = y;
        if (y > bottom) bottom = y;
        if (x < left) left = x;
        if (x > right) right = x;
      }
    }
  }
  std::printf("%s %s height %d width %d\n", what, text, bottom - top + 1, right - left + 1);
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(brush);
  DeleteObject(dib);
  DeleteDC(dc);
}

}  // namespace

int main() {
  HDC screen = GetDC(nullptr);
  const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  HFONT digits = CreateFontA(-MulDiv(14, pixelsPerInch, 72), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                             "MS Sans Serif");
  const char* const digitTexts[] = {"1", "2", "3", "4", "5"};
  for (const char* digit : digitTexts) {
    PrintInkBox("digit", digit, digits, GetSysColor(COLOR_WINDOWTEXT), RGB(255, 255, 0));
  }
  DeleteObject(digits);
  HFONT labels = CreateFontA(8, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif");
  PrintInkBox("label", "Reset", labels, GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNFACE));
  DeleteObject(labels);
  return 0;
}
