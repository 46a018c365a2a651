#pragma once
// A lamp or LED drawn as a moulded plastic body with an optional gap, inner and outer
// three-dimensional borders, optional textures, a rotation in tenths of a degree and an
// optional glow around it when lit. The lit and the dark image are rendered ahead whenever a
// property that shapes them changes; painting copies the image of the current state. The
// control is cut to the lamp's outline, so its neighbours show around it.
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/Bitmap.h"

enum TIALedClass : std::uint8_t { ialcRect, ialcRound, ialcRomb, ialcHalfCircle, ialcTriangle, ialcTrapezium };
enum TIABorderLedStyle : std::uint8_t { iablsUp, iablsDown, iablsNone };
enum TIAglSubstanceMode : std::uint8_t { iasmTile, iasmStretch };

struct TIAxyPoint {
  double x = 0, y = 0;
};
using TIAxyPoly = std::vector<TIAxyPoint>;

class TIAgaloGlow;
class QtCanvas;

class TIAgaloLED : public QWidget {
  Q_OBJECT

 public:
  explicit TIAgaloLED(QWidget* owner = nullptr);
  ~TIAgaloLED() override;

  TIALedClass LedClass() const { return ledClass_; }
  int LedWidth() const { return ledWidth_; }
  int LedHeight() const { return ledHeight_; }
  int Angle() const { return angle_; }
  int Gap() const { return gap_; }
  TColor GapColor() const { return gapColor_; }
  TIABorderLedStyle InnerBorderStyle() const { return innerStyle_; }
  int InnerBorderDepth() const { return innerDepth_; }
  TIABorderLedStyle OuterBorderStyle() const { return outerStyle_; }
  int OuterBorderDepth() const { return outerDepth_; }
  TColor BorderColor() const { return borderColor_; }
  TIAglSubstanceMode BorderSubsMode() const { return borderSubsMode_; }
  TColor LedPlasticColor() const { return plasticColor_; }
  int LedPlasticDepth() const { return plasticDepth_; }
  TIAglSubstanceMode LedPlasticSubsMode() const { return plasticSubsMode_; }
  bool LedOn() const { return ledOn_; }
  bool GaloON() const { return galoOn_; }
  int GaloSize() const { return galoSize_; }
  int GaloIntensity() const { return galoIntensity_; }

  // Accessors; a value outside the accepted range, or equal to the present one, is ignored.
  virtual void SetLedClass(TIALedClass v);
  virtual void SetLedWidth(int v);
  virtual void SetLedHeight(int v);
  virtual void SetAngle(int tenths);
  virtual void SetGap(int v);
  virtual void SetGapColor(TColor v);
  virtual void SetInnerBorderStyle(TIABorderLedStyle v);
  virtual void SetInnerBorderDepth(int v);
  virtual void SetOuterBorderStyle(TIABorderLedStyle v);
  virtual void SetOuterBorderDepth(int v);
  virtual void SetBorderColor(TColor v);
  void SetBorderSubstance(const TBitmap* bmp);
  virtual void SetBorderSubsMode(TIAglSubstanceMode v);
  virtual void SetLedPlasticColor(TColor v);
  virtual void SetLedPlasticDepth(int v);
  void SetLedPlasticSubstance(const TBitmap* bmp);
  virtual void SetLedPlasticSubsMode(TIAglSubstanceMode v);
  virtual void SetLedOn(bool v);
  virtual void SetGaloON(bool v);
  virtual void SetGaloSize(int v);
  virtual void SetGaloIntensity(int v);
  // Only while the angle is a multiple of 90 degrees.
  virtual void SetWidth(int w);
  virtual void SetHeight(int h);

  // A backdrop a host hands over before repainting (the host keeps it); nullptr for none.
  void SetBackgroundPicture(const TBitmap* bmp);
  // Switches between the two ready images without rendering (the lamp element's fast path).
  void SetLedOnDirect(bool v);

  // The border total T.
  int BorderTotal() const;
  QSize StoredSize() const { return QSize(storedW_, storedH_); }
  const TBitmap& LitImage() const {
    EnsureImages();
    return lit_;
  }
  const TBitmap& DarkImage() const {
    EnsureImages();
    return dark_;
  }
  // The four outlines after rotation: body, gap ring, inner ring, outer ring.
  const TIAxyPoly& Outline(int ring) const { return rings_[ring]; }
  // Whether an edge of direction alpha (tenths of a degree) lies in the shadow.
  static bool IsShadowEdge(int alphaTenths);

  void UpdateSize();
  void BuildShape();
  // The two images are rendered when first shown, not at every change: reading a record sets a
  // dozen properties, and a large lamp renders for seconds each time.
  void RenderImages() { imagesDirty_ = true; }
  void EnsureImages() const;
  // The longest side of the two cached images. A larger lamp keeps its plastic at this size and
  // draws it stretched, its borders drawn over it at full size: two full-size images of a lamp
  // at the size limit are 128 MB, rendered anew at every change of colour.
  static constexpr int kMaxImageSide = 512;
  // The cached images' scale to the control: 1 up to kMaxImageSide, less above.
  double ImageScale() const;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;

 private:
  void Changed(bool size, bool shape);
  void RenderImage(TBitmap& out);
  // The gap and the borders over the plastic, at full size: into the image (scale 1) or onto
  // the control over the stretched image.
  void PaintRings(QtCanvas& c, int cw, int ch, bool textureBrush);
  int EdgeAngle(const TIAxyPoint& a, const TIAxyPoint& b, TIABorderLedStyle style) const;
  void UpdateGlow();

  TIALedClass ledClass_ = ialcRect;
  int ledWidth_ = 22;
  int ledHeight_ = 12;
  int angle_ = 0;
  int gap_ = 0;
  TColor gapColor_ = 0x808080;
  TIABorderLedStyle innerStyle_ = iablsNone;
  int innerDepth_ = 0;
  TIABorderLedStyle outerStyle_ = iablsDown;
  int outerDepth_ = 2;
  TColor borderColor_ = 0x808080;
  TIAglSubstanceMode borderSubsMode_ = iasmTile;
  TColor plasticColor_ = 0x0000FF;
  int plasticDepth_ = 5;
  TIAglSubstanceMode plasticSubsMode_ = iasmTile;
  bool ledOn_ = false;
  bool galoOn_ = false;
  int galoSize_ = 10;
  int galoIntensity_ = 5;

  int storedW_ = 24, storedH_ = 14;
  TIAxyPoly rings_[4];
  TBitmap borderSubstance_, borderLight_, borderDark_, plasticSubstance_;
  mutable TBitmap lit_, dark_;
  mutable bool imagesDirty_ = true;
  const TBitmap* background_ = nullptr;
  bool inResize_ = false;
  QPointer<QWidget> glow_;
};

// Colour helpers of the lamp renderer.
TColor LighterColor(TColor c);
TColor DarkerColor(TColor c);
void LightenBitmap(TBitmap& bmp, int amount);
void DarkenBitmap(TBitmap& bmp, int amount);
