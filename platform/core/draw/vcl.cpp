// The image classes: TBitmap holds a block of pixels, TCanvas draws on it with brush, pen and font.
#include "platform/vcl.h"

#include "platform/core/draw/dc.h"
#include "platform/core/draw/font.h"
#include "platform/core/surface.h"

using namespace core;

// The bitmap's pixels, and the font its canvas last drew with (made again when the canvas font changes).
struct TBitmap::Pixels {
  Surface surface;
  HFONT font = nullptr;
  FontRequest fontRequest;

  Pixels() = default;
  Pixels(const Pixels&) = delete;
  Pixels& operator=(const Pixels&) = delete;
  ~Pixels() { FontDestroy(font); }
};

namespace {

// Colours are stored without the high byte; a system colour is looked up when it is drawn.
std::uint32_t Resolve(TColor color) {
  if (color & SystemColorTag) return GetSysColor(static_cast<int>(color & ~SystemColorTag)) & 0xFFFFFFu;
  return color & 0xFFFFFFu;
}

bool SameRequest(const FontRequest& a, const FontRequest& b) {
  return a.height == b.height && a.weight == b.weight && a.italic == b.italic && a.face == b.face;
}

// The font the canvas's TFont describes: Size in points at the screen's pixels per inch, as a character height.
HFONT CanvasFont(TBitmap::Pixels* store, const TFont& font) {
  FontRequest request;
  request.height = -MulDiv(font.Size, ScreenLogPixels, 72);
  request.weight = (font.Style & fsBold) ? FW_BOLD : FW_NORMAL;
  request.italic = (font.Style & fsItalic) != 0;
  request.face = font.Name;
  if (!store->font || !SameRequest(store->fontRequest, request)) {
    FontDestroy(store->font);
    store->font = FontCreate(request);
    store->fontRequest = request;
  }
  return store->font;
}

}  // namespace

// ---- TCanvas --------------------------------------------------------------------------------

TCanvas::TCanvas(TBitmap* owner) : Brush(&brush_), Pen(&pen_), Font(&font_), owner_(owner) {
  dc_ = new PlatformDC;
  dc_->surface = &owner_->Store()->surface;
  dc_->forImage = true;
}

TCanvas::~TCanvas() { delete dc_; }

void TCanvas::FillRect(const RECT& r) {
  SurfaceFill(owner_->Store()->surface, r.left, r.top, r.right, r.bottom, Resolve(brush_.Color));
}

void TCanvas::MoveTo(int x, int y) { pen_pos_ = POINT{x, y}; }

void TCanvas::LineTo(int x, int y) {
  SurfaceLine(owner_->Store()->surface, pen_pos_.x, pen_pos_.y, x, y, Resolve(pen_.Color));
  pen_pos_ = POINT{x, y};
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  TBitmap::Pixels* store = owner_->Store();
  Surface& s = store->surface;
  if (s.width == 0 || s.height == 0) return;
  FontDrawText(CanvasFont(store, font_), s, x, y, text, Resolve(font_.Color), true, Resolve(brush_.Color), 0, 0,
               s.width, s.height);
}

int TCanvas::TextWidth(const std::string& text) { return FontTextWidth(CanvasFont(owner_->Store(), font_), text); }

int TCanvas::TextHeight(const std::string&) { return FontCellHeight(CanvasFont(owner_->Store(), font_)); }

TColor TCanvas::Pixel(int x, int y) const { return owner_->Store()->surface.At(x, y) & 0xFFFFFFu; }

HDC TCanvas::Handle() {
  const Surface& s = owner_->Store()->surface;
  dc_->clipW = s.width;
  dc_->clipH = s.height;
  return dc_;
}

// ---- TBitmap --------------------------------------------------------------------------------

TBitmap::TBitmap() : store_(std::make_unique<Pixels>()) {
  canvas_.reset(new TCanvas(this));
  Canvas = canvas_.get();
}

TBitmap::~TBitmap() = default;

TPixelFormat TBitmap::PixelFormat() const { return format_; }

// Pixels are always kept at 24 bits of colour, so the format is only remembered.
void TBitmap::SetPixelFormat(TPixelFormat format) { format_ = format; }

int TBitmap::Width() const { return store_->surface.width; }

int TBitmap::Height() const { return store_->surface.height; }

void TBitmap::SetWidth(int width) {
  store_->surface.Resize(width, store_->surface.height);
  canvas_->Handle();  // keeps the context's size in step
}

void TBitmap::SetHeight(int height) {
  store_->surface.Resize(store_->surface.width, height);
  canvas_->Handle();
}
