#pragma once
// The meter movement: the painted face of the pointer instrument. It draws a scale (an arc or a
// straight line with long and short ticks and a mirror strip), four texts and a pointer, in
// one of eight styles: a wide arc above a pivot below the face, a horizontal or vertical
// straight scale, or a quarter circle around one of the corners. It knows nothing of values:
// its owner turns a value into an angle between 5π/4 (left end) and 3π/4 (right end). The
// pointer is drawn xor over the face, and a 50 ms timer lets it follow the target angle with
// simulated inertia.
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "panel/displays/AnimationClock.h"
#include "platform/Canvas.h"

// Colour presets of the pointer instrument (scoped: the switch's colours use the same words).
enum class TFarbStil : std::uint8_t { schwarz = 0, weiss = 1, gelb = 2 };

// One text of the face: its text, font and top-left position.
struct TMeterText {
  std::string Text;
  TFont Font;
  int Left = 0, Top = 0;
};

class tmesswerk : public QWidget {
  Q_OBJECT

 public:
  static constexpr double kLeftAngle = 5 * 3.14159265358979323846 / 4;
  static constexpr double kRightAngle = 3 * 3.14159265358979323846 / 4;
  explicit tmesswerk(QWidget* owner = nullptr);

  // Written by the owner.
  TMeterText UnitText, LeftText, RightText, CaptionText;
  TColor ScaleColor = 0x000000;
  TColor PointerColor = 0x0000FF;
  TColor MirrorColor = static_cast<TColor>(0xFF00000F);  // the system button face
  TColor BackgroundColor = 0xFFFFFF;
  bool BackgroundFromPanel = false;
  TColor PanelBackColor = 0;  // what lies under the face while BackgroundFromPanel is set
  // Paints what lies under the face while BackgroundFromPanel is set (the owner's snapshot).
  std::function<void(Canvas&)> PaintBackdrop;
  std::int16_t Divisions = 20;
  std::int16_t FirstLong = 1;
  std::int16_t LongStep = 5;
  std::int16_t Inertia = 20;
  std::uint8_t Style = 0;      // 0..7
  std::uint8_t ScaleKind = 0;  // 0 linear, 1 log rising, 2 log falling, 3 none
  double TargetAngle = kLeftAngle;
  double ShownAngle = kLeftAngle;

  TPoint Pivot() const;
  TPoint ScalePoint(double a, double theta) const;
  TPoint PointerTip(double theta) const;
  // The tick angles of the scale and whether each is long, in drawing order.
  std::vector<std::pair<double, bool>> Ticks() const;
  void DrawPointer(TPoint tip);
  void LayoutTexts();
  void InertiaTick();
  bool Busy() const { return busy_; }
  bool PointerDrawn() const { return pointerDrawn_; }
  TPoint LastTip() const { return lastTip_; }
  // How often the pointer was moved on the canvas (a repeated tip is not redrawn).
  int PointerDraws() const { return pointerDraws_; }
  TAnimationTimer& Timer() { return timer_; }

  // The whole face with its pointer on a canvas of the movement's size.
  void PaintTo(Canvas& c);
  QImage Render();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void DrawScale(Canvas& c);
  void XorPointer(Canvas& c);
  int P() const { return (Style == 2 || Style == 3) ? width() : height(); }

  bool painting_ = false;
  TPoint lastTip_{0, 0};
  TPoint line1a_{0, 0}, line1b_{0, 0}, line2a_{0, 0}, line2b_{0, 0};
  bool pointerDrawn_ = false;
  bool busy_ = true;
  int pointerDraws_ = 0;
  TAnimationTimer timer_;
};

// The pictures of the eight meter styles for the options dialog's "Typ" row, drawn by the
// movement itself.
std::vector<QImage> MeterBitmaps();
