#pragma once
// The drawing surface of every symbol, wire, panel element and instrument. It keeps the
// semantics the drawing code was written against: a pen for outlines, a brush for interiors
// and text backgrounds, a font, a current position, a logical-to-device mapping, and pixel
// rules where right and bottom edges are exclusive and a line leaves out its last pixel.
// Qt-free; platform/qt/QtCanvas implements it on QPainter.
//
// Coordinates given to the drawing calls are logical; they pass through the mapping
// device = (logical - WindowOrg) * ViewportExt / WindowExt + ViewportOrg (rounded half to even)
// and the pixel rules then apply in device pixels. Pen widths scale with the X ratio of the
// mapping, font heights with the Y ratio; a pen thinner than one pixel draws one pixel.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Graphics.h"

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
// How the pen (and the brush of the shapes it outlines) combines with what is there.
// FillRect, FrameRect, gradients, text and pictures always copy.
enum TPenMode {
  pmCopy,     // pen colour
  pmXor,      // pen xor screen: drawing twice restores
  pmNotXor,   // not (pen xor screen): drawing twice restores
  pmNot,      // not screen, whatever the pen colour: drawing twice restores
  pmNotCopy,  // not pen
  pmMerge,    // pen or screen
  pmMask,     // pen and screen
  pmBlack,
  pmWhite,
  pmNop
};
enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

// Font style bits, in the order the files store them.
enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

constexpr int kScreenPixelsPerInch = 96;

class TPen {
 public:
  TColor Color() const { return color_; }
  void SetColor(TColor c) { color_ = c; }
  // Logical units; 0 and 1 both draw one pixel wide.
  int Width() const { return width_; }
  void SetWidth(int w) { width_ = w < 0 ? 0 : w; }
  TPenStyle Style() const { return style_; }
  void SetStyle(TPenStyle s) { style_ = s; }
  TPenMode Mode() const { return mode_; }
  void SetMode(TPenMode m) { mode_ = m; }
  friend bool operator==(const TPen&, const TPen&) = default;

 private:
  TColor color_ = clBlack;
  int width_ = 1;
  TPenStyle style_ = psSolid;
  TPenMode mode_ = pmCopy;
};

class TBrush {
 public:
  TColor Color() const { return color_; }
  // Giving a clear brush a colour makes it solid, as the class library does.
  void SetColor(TColor c) {
    color_ = c;
    if (style_ == bsClear) style_ = bsSolid;
  }
  TBrushStyle Style() const { return style_; }
  void SetStyle(TBrushStyle s) { style_ = s; }
  friend bool operator==(const TBrush&, const TBrush&) = default;

 private:
  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
};

class TFont {
 public:
  // The family as the system names it ("Arial", "Courier New", "MS Sans Serif"); the Qt layer
  // maps it to an installed font of the same metrics.
  const std::string& Name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  // Logical units: negative = character height, positive = cell height (with internal
  // leading), 0 = the default height.
  int Height() const { return height_; }
  void SetHeight(int h) { height_ = h; }
  // Points at 96 pixels per inch: Size 8 is Height -11, Size 20 is Height -27.
  int Size() const;
  void SetSize(int points);
  TColor Color() const { return color_; }
  void SetColor(TColor c) { color_ = c; }
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles s) { style_ = s; }
  bool Bold() const { return style_ & fsBold; }
  bool Italic() const { return style_ & fsItalic; }
  // Tenths of a degree, counter-clockwise: 900 writes upwards.
  int Orientation() const { return orientation_; }
  void SetOrientation(int tenths) { orientation_ = tenths; }
  friend bool operator==(const TFont&, const TFont&) = default;

 private:
  std::string name_ = "MS Sans Serif";
  int height_ = -11;
  TColor color_ = clWindowText;
  TFontStyles style_ = 0;
  int orientation_ = 0;
};

// The window (logical) and viewport (device) origins and extents of the mapping.
struct TMapping {
  TPoint WindowOrg{0, 0};
  TSize WindowExt{1, 1};
  TPoint ViewportOrg{0, 0};
  TSize ViewportExt{1, 1};
  friend bool operator==(const TMapping&, const TMapping&) = default;
  // device = (logical - WindowOrg) * ViewportExt / WindowExt + ViewportOrg, rounded half to even.
  TPoint LPtoDP(TPoint p) const;
  TPoint DPtoLP(TPoint p) const;
  TRect LPtoDP(const TRect& r) const;
  TRect DPtoLP(const TRect& r) const;
};

// Entries of a logical palette, addressed by PaletteIndex(i) colours.
using TPalette = std::vector<TColor>;

enum TGradientDirection {
  gdHorizontal,  // first colour at the left edge, second at the right
  gdVertical     // first colour at the top, second at the bottom
};

// DrawText format bits (the platform's values).
enum : unsigned {
  DT_TOP = 0x0,
  DT_LEFT = 0x0,
  DT_CENTER = 0x1,
  DT_RIGHT = 0x2,
  DT_VCENTER = 0x4,      // single line only
  DT_BOTTOM = 0x8,       // single line only
  DT_WORDBREAK = 0x10,
  DT_SINGLELINE = 0x20,
  DT_NOCLIP = 0x100,
  DT_CALCRECT = 0x400,   // measure only: the rectangle's right and bottom are set
  DT_NOPREFIX = 0x800,   // "&" is an ordinary character
  DT_HIDEPREFIX = 0x100000,  // "&" is removed, nothing is underlined
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  TPen Pen;
  TBrush Brush;
  TFont Font;

  // --- mapping -------------------------------------------------------------------------
  const TMapping& Mapping() const { return map_; }
  void SetMapping(const TMapping& m);
  // Back to device units (one logical unit = one pixel, origin top-left).
  void ResetMapping() { SetMapping(TMapping{}); }
  void SetWindowOrg(int x, int y);
  void SetWindowExt(int cx, int cy);
  void SetViewportOrg(int x, int y);
  void SetViewportExt(int cx, int cy);
  TPoint LPtoDP(TPoint p) const;
  TPoint DPtoLP(TPoint p) const;
  TRect LPtoDP(const TRect& r) const;
  TRect DPtoLP(const TRect& r) const;
  // A logical length along X or Y in device pixels, and back (magnitudes, rounded).
  int LPtoDPX(int length) const;
  int LPtoDPY(int length) const;
  int DPtoLPX(int length) const;
  int DPtoLPY(int length) const;

  // --- palette and colours ---------------------------------------------------------------
  // The palette PaletteIndex colours resolve against; nullptr for none (they draw black).
  // The canvas does not own it.
  void SelectPalette(const TPalette* p) { palette_ = p; }
  const TPalette* Palette() const { return palette_; }
  // A colour as plain RGB: system colours and palette entries resolved.
  TColor ToRGB(TColor c) const;

  // --- current position ----------------------------------------------------------------
  TPoint PenPos() const { return penPos_; }
  void SetPenPos(TPoint p) { penPos_ = p; }
  void MoveTo(int x, int y) { penPos_ = {x, y}; }
  // A line with the pen from the current position to (x, y), without the pixel at (x, y);
  // (x, y) becomes the current position.
  virtual void LineTo(int x, int y) = 0;

  // --- clipping --------------------------------------------------------------------------
  // The visible part in logical units: the device surface (or the area being repainted)
  // within the clip rectangle.
  TRect ClipRect() const;
  // Narrows the clip to a logical rectangle. The clip is kept in device pixels, so a later
  // change of the mapping does not move it.
  void IntersectClipRect(const TRect& r);
  void SetClipRect(const TRect& r);
  void RemoveClip();
  bool HasClip() const { return hasClip_; }

  // --- state -----------------------------------------------------------------------------
  // Saves pen, brush, font, mapping, palette, position and clip; Restore takes back the last
  // saved state (nothing happens when none is saved).
  void Save();
  void Restore();

  // --- shapes (pen outline, brush interior; affected by the pen mode) --------------------
  virtual void Polyline(std::span<const TPoint> points) = 0;
  void Polyline(std::initializer_list<TPoint> points) { Polyline(std::span<const TPoint>(points.begin(), points.size())); }
  // Closed outline, interior filled alternately (even-odd).
  virtual void Polygon(std::span<const TPoint> points) = 0;
  void Polygon(std::initializer_list<TPoint> points) { Polygon(std::span<const TPoint>(points.begin(), points.size())); }
  // Outline on the pixels Left..Right-1, Top..Bottom-1 and the brush inside it; with a clear
  // pen the brush covers Left..Right-2, Top..Bottom-2.
  virtual void Rectangle(int left, int top, int right, int bottom) = 0;
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  // Rounded corners of the given ellipse width and height.
  virtual void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) = 0;
  // The ellipse inscribed in the rectangle (same edge rules as Rectangle).
  virtual void Ellipse(int left, int top, int right, int bottom) = 0;
  void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
  // Part of the ellipse in (x1, y1, x2, y2), counter-clockwise from where the ray from the
  // centre through (x3, y3) meets it to where the ray through (x4, y4) does. Pie adds the two
  // radii and fills; Chord closes with the straight line and fills.
  virtual void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) = 0;
  virtual void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) = 0;
  virtual void Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) = 0;

  // --- fills (always copy) ---------------------------------------------------------------
  // The brush over Left..Right-1, Top..Bottom-1; a clear brush draws nothing.
  virtual void FillRect(const TRect& r) = 0;
  // A frame one logical unit (at least one pixel) wide in the brush, along the inner edge.
  virtual void FrameRect(const TRect& r) = 0;
  // A dotted frame that inverts the pixels it covers: drawing it twice removes it.
  virtual void DrawFocusRect(const TRect& r) = 0;
  // A two-colour blend over the rectangle; pixel column (or row) i of n gets
  // from + (to - from) * i / n in each channel, so the first one is exactly `from`.
  virtual void GradientFill(const TRect& r, TColor from, TColor to, TGradientDirection dir) = 0;

  // --- text (font colour; the cell background in the brush colour unless the brush is clear)
  // The text's cell has its top-left corner at (x, y); with an orientation the text turns
  // counter-clockwise around that point. The current position moves to the end of the text.
  virtual void TextOut(int x, int y, const std::string& text) = 0;
  // TextOut clipped to the rectangle, which is first filled when the brush is not clear.
  virtual void TextRect(const TRect& r, int x, int y, const std::string& text) = 0;
  // Formatted text in a rectangle (DT_* bits); "&x" underlines x unless DT_NOPREFIX; returns
  // the height of the text. With DT_CALCRECT nothing is drawn and r is widened or narrowed to
  // the text.
  virtual int DrawText(const std::string& text, TRect& r, unsigned format) = 0;
  // Extents in logical units: width of the advance, height of the font's cell.
  virtual TSize TextExtent(const std::string& text) = 0;
  int TextWidth(const std::string& text) { return TextExtent(text).cx; }
  int TextHeight(const std::string& text) { return TextExtent(text).cy; }

  // --- pictures (always copy; transparent pictures leave their transparent colour out) ---
  // The picture at (x, y) with its own size in logical units (so it scales with the mapping).
  void Draw(int x, int y, const TBitmap& bmp) { StretchDraw(Bounds(x, y, bmp.Width(), bmp.Height()), bmp); }
  virtual void StretchDraw(const TRect& dest, const TBitmap& bmp) = 0;
  // The part `source` (picture pixels) of the picture, stretched into `dest`.
  virtual void CopyRect(const TRect& dest, const TBitmap& bmp, const TRect& source) = 0;

  // --- pixels ----------------------------------------------------------------------------
  // -1 (the platform's invalid colour) outside the surface or where it cannot be read back.
  virtual TColor GetPixel(int x, int y) = 0;
  virtual void SetPixel(int x, int y, TColor c) = 0;

  // The device surface in pixels, (0, 0, width, height).
  virtual TRect DeviceBounds() const = 0;

 protected:
  // Device clip (valid when HasClip()); backends apply it in ClipChanged().
  const TRect& DeviceClip() const { return clip_; }
  // The part of the surface being drawn (a widget's repaint area); the whole surface by default.
  virtual TRect PaintArea() const { return DeviceBounds(); }
  virtual void ClipChanged() {}

 private:
  struct State {
    TPen pen;
    TBrush brush;
    TFont font;
    TMapping map;
    const TPalette* palette;
    TPoint penPos;
    bool hasClip;
    TRect clip;
  };
  TMapping map_;
  const TPalette* palette_ = nullptr;
  TPoint penPos_;
  bool hasClip_ = false;
  TRect clip_;
  std::vector<State> saved_;
};

// The three-dimensional frame of the class library: `width` rings inwards from r, the top and
// left edges in `top`, the bottom and right edges (and the bottom-left pixel) in `bottom`.
// On return r is the rectangle inside the frame. Leaves the pen one pixel wide.
void Frame3D(Canvas& c, TRect& r, TColor top, TColor bottom, int width);

// A canvas on a picture, for code that cannot name the Qt layer; null until the Qt layer
// installed its factory (InstallQtCanvas).
using BitmapCanvasFactory = std::unique_ptr<Canvas> (*)(TBitmap& bmp);
void SetBitmapCanvasFactory(BitmapCanvasFactory f);
std::unique_ptr<Canvas> CreateBitmapCanvas(TBitmap& bmp);
