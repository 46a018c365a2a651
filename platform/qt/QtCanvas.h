#pragma once
// Canvas on QPainter: draws into a widget (inside its paintEvent), a QImage, a printer, an
// active painter, or a TBitmap's pixels. No antialiasing anywhere, text included, and 96
// pixels per inch, so that drawings are pixel-exact and repeatable.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Canvas.h"

class QPaintDevice;

class QtCanvas : public Canvas {
 public:
  // Begins its own painter on the device (a widget during its paintEvent, a QImage of format
  // RGB32 or ARGB32_Premultiplied - the pen modes need one of these -, a printer).
  explicit QtCanvas(QPaintDevice* device);
  // Draws through a painter that is already active; its state is restored afterwards.
  explicit QtCanvas(QPainter* painter);
  // Draws into the picture's own pixels.
  explicit QtCanvas(TBitmap& bmp);
  ~QtCanvas() override;
  QtCanvas(const QtCanvas&) = delete;
  QtCanvas& operator=(const QtCanvas&) = delete;

  // The painter, for drawing that the canvas does not cover; null when nothing can be drawn.
  QPainter* Painter() { return active() ? painter_ : nullptr; }

  using Canvas::Ellipse;
  using Canvas::Polygon;
  using Canvas::Polyline;
  using Canvas::Rectangle;

  void LineTo(int x, int y) override;
  void Polyline(std::span<const TPoint> points) override;
  void Polygon(std::span<const TPoint> points) override;
  void Rectangle(int left, int top, int right, int bottom) override;
  void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) override;
  void Ellipse(int left, int top, int right, int bottom) override;
  void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
  void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
  void Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
  void FillRect(const TRect& r) override;
  void FrameRect(const TRect& r) override;
  void DrawFocusRect(const TRect& r) override;
  void GradientFill(const TRect& r, TColor from, TColor to, TGradientDirection dir) override;
  void TextOut(int x, int y, const std::string& text) override;
  void TextRect(const TRect& r, int x, int y, const std::string& text) override;
  int DrawText(const std::string& text, TRect& r, unsigned format) override;
  TSize TextExtent(const std::string& text) override;
  void StretchDraw(const TRect& dest, const TBitmap& bmp) override;
  void CopyRect(const TRect& dest, const TBitmap& bmp, const TRect& source) override;
  TColor GetPixel(int x, int y) override;
  void SetPixel(int x, int y, TColor c) override;
  TRect DeviceBounds() const override;

  // The Qt font the canvas font stands for, at a character height of `pixelSize` pixels.
  static QFont MakeQFont(const TFont& f, int pixelSize);

  // One shape in device pixels, ready to render: a fill and an outline.
  struct Shape;

 protected:
  TRect PaintArea() const override;
  void ClipChanged() override;

 private:
  enum class Arc3 { Arc, Pie, Chord };
  bool active() const { return painter_ && painter_->isActive(); }
  void init();
  QColor q(TColor c) const;
  QRect clipBox() const;
  int penPixels() const;
  bool penVisible() const;
  std::optional<QBrush> fillBrush() const;
  std::optional<QColor> gapColor() const;
  QFont currentFont() const;
  void addThinLine(Shape& s, QPoint a, QPoint b, long long& phase) const;
  void strokeOutline(Shape& s, const QPainterPath& centreLine, const std::vector<QPoint>* thinPoints,
                     bool closed) const;
  void render(const Shape& s);
  void renderInto(QPainter& p, const Shape& s) const;
  void arcShape(Arc3 kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  void drawTextLine(const QString& s, QPoint at, const QFont& f, int underlineIndex);

  QPainter* painter_ = nullptr;
  bool ownsPainter_ = false;
  QImage* image_ = nullptr;                 // readable target, when the device is an image
  std::unique_ptr<QImage> bitmapView_;      // a TBitmap's pixels seen as a QImage
  std::optional<QRegion> baseClip_;         // the adopted painter's own clip
  QRect deviceRect_;
};

// The installed family that stands in for a family name the system uses ("Arial" ->
// "Liberation Sans"); names the table lacks are used as they are when installed, else the
// sans family.
QString QtFontFamily(const std::string& name);

// Lets CreateBitmapCanvas make QtCanvases; the application and the Qt tests call it once.
void InstallQtCanvas();
