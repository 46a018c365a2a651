#pragma once
// The light bar: a continuous column (or a moving line) showing a value between two limits in
// four colour zones, striped every 4 pixels like a row of segments. It works in pixels: the
// value maps to a pixel position, and the drawn position follows it on an attack and a decay
// timer, a tenth of the remaining way per tick.
#include <cstdint>

#include "panel/FP_Element.h"
#include "panel/displays/AnimationClock.h"
#include "panel/displays/FP_LEDbar.h"

class TLeuchtbalken : public TFP_Element {
  Q_OBJECT

 public:
  explicit TLeuchtbalken(QWidget* owner = nullptr);
  std::string ClassName() const override { return "TLeuchtbalken"; }

  int LEDProzent() const { return prozent_; }
  void SetLEDProzent(int p);
  TModus LEDModus() const { return modus_; }
  void SetLEDModus(TModus m);
  int LEDAttack() const { return attack_; }
  void SetLEDAttack(int ms);
  int LEDDecay() const { return decay_; }
  void SetLEDDecay(int ms);
  TOrientation LEDOrientation() const { return orientation_; }
  void SetLEDOrientation(TOrientation o);
  double Wert() const { return wert_; }
  void SetWert(double v);
  double Von = 0, Bis = 100;
  TBarZones Zones;

  // The pixel along the growth axis that shows a percentage.
  int PixelPos(int percent) const;
  int Shown() const { return shown_; }
  int Target() const { return target_; }
  void AttackTick();
  void DecayTick();
  TAnimationTimer& AttackTimer() { return attackTimer_; }
  TAnimationTimer& DecayTimer() { return decayTimer_; }
  // The resize handler: the target follows the new size, and the length along the growth axis
  // snaps to a multiple of 4 plus 1 (whole segments).
  void Resized();

  void Paint(Canvas& c) override;
  int Eigenschaften() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int version) override;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void MoveTo(int q);
  void DrawBar(Canvas& c, int q);
  bool Vertical() const { return orientation_ == LBoben || orientation_ == LBunten; }
  bool TowardsSmaller() const { return orientation_ == LBoben || orientation_ == LBlinks; }

  int prozent_ = 0;
  TModus modus_ = Balken;
  int attack_ = 0, decay_ = 50;
  TOrientation orientation_ = LBoben;
  double wert_ = 0;
  int lastDrawn_ = 0, shown_ = 1, target_ = 0;
  bool inResize_ = false;
  TAnimationTimer decayTimer_, attackTimer_;
};
