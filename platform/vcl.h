// Off-screen images with a drawing canvas: the image classes the toy composes its pictures in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/win32.h"

// 0x00BBGGRR, or a system colour tagged with SystemColorTag.
using TColor = std::uint32_t;

constexpr TColor SystemColorTag = 0x80000000u;
constexpr TColor clBlack = 0x000000;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clWindowText = SystemColorTag | COLOR_WINDOWTEXT;  // resolved when drawn

enum TPixelFormat { pfDevice, pf24bit };

// Font style bits; combine with |.
using TFontStyles = unsigned;
constexpr TFontStyles fsBold = 1u << 0;
constexpr TFontStyles fsItalic = 1u << 1;

struct TBrush {
  TColor Color = clWhite;
};

struct TPen {
  TColor Color = clBlack;
};

struct TFont {
  std::string Name = "MS Sans Serif";
  int Size = 8;  // points, at the screen's logical pixels per inch
  TFontStyles Style = 0;
  TColor Color = clWindowText;
};

class TBitmap;

// The drawing surface of one TBitmap.
class TCanvas {
 public:
  TBrush* Brush;
  TPen* Pen;
  TFont* Font;

  // Columns r.left .. r.right - 1 and rows r.top .. r.bottom - 1 take the brush colour, clipped to the image.
  void FillRect(const RECT& r);
  // Moves the current position; draws nothing.
  void MoveTo(int x, int y);
  // A 1-pixel line in the pen colour from the current position up to, not including, (x, y).
  void LineTo(int x, int y);
  // Text whose first character cell has its top-left corner at (x, y); each cell is filled with the brush first.
  void TextOut(int x, int y, const std::string& text);
  // Width and height in pixels of text in the current font.
  int TextWidth(const std::string& text);
  int TextHeight(const std::string& text);
  // The colour of one pixel (0x00BBGGRR); clBlack outside the image.
  TColor Pixel(int x, int y) const;
  // A device context through which the image is the source or target of BitBlt; owned by the canvas.
  HDC Handle();

  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;
  ~TCanvas();

 private:
  friend class TBitmap;
  explicit TCanvas(TBitmap* owner);
  TBitmap* owner_;
  TBrush brush_;
  TPen pen_;
  TFont font_;
  POINT pen_pos_{0, 0};
  HDC dc_ = nullptr;
};

// An image of 24 bits per pixel; a new one has no pixels (0 x 0).
class TBitmap {
 public:
  TBitmap();
  ~TBitmap();
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  TPixelFormat PixelFormat() const;
  void SetPixelFormat(TPixelFormat format);
  int Width() const;
  int Height() const;
  // A size change keeps nothing of the old pixels that callers may rely on.
  void SetWidth(int width);
  void SetHeight(int height);

  TCanvas* Canvas;

  struct Pixels;  // the layer's pixel store
  Pixels* Store() const { return store_.get(); }

 private:
  std::unique_ptr<Pixels> store_;
  std::unique_ptr<TCanvas> canvas_;
  TPixelFormat format_ = pfDevice;
};
