#pragma once
// The LED bar graph: a row of LEDs showing a value between two limits as a growing bar or a
// single moving dot, in four colour zones, with an optional peak-hold LED. The shown position
// follows the target on an attack and a decay timer, a tenth of the remaining way per tick.
#include <array>
#include <cstdint>

#include "panel/FP_Element.h"
#include "panel/displays/AnimationClock.h"

// Growth direction and bar or dot mode of the LED bar and the light bar.
enum TOrientation : std::uint8_t { LBoben = 0, LBunten = 1, LBrechts = 2, LBlinks = 3 };
enum TModus : std::uint8_t { Balken = 0, Punkt = 1 };

// What the LED bar and the light bar share: the value range, the zone colours and limits, the
// attack and decay timers.
struct TBarZones {
  TColor Color1 = 0x00FF80, Color2 = 0x00FFFF, Color3 = 0x0080FF, Color4 = 0x0000FF;
  std::int16_t Limit1 = 40, Limit2 = 60, Limit3 = 80;
  // The zones' part of both elements' records; the first colour comes after the others.
  void WriteRecord(TWriter& w) const;
  void ReadRecord(TReader& r);
};

class TPropRows;

// The zone rows of the bar elements' settings dialogs. The rows bind to copies held here,
// which the dialog changes on OK only; applying them after a cancel changes nothing.
class TBarZoneRows {
 public:
  explicit TBarZoneRows(const TBarZones& z);
  void Add(TPropRows& rows);
  void ApplyTo(TBarZones& z) const;

 private:
  std::int32_t c1_, c2_, c3_, c4_;
  std::int32_t g1_, g2_, g3_;
};

// Percent of a value in the range, rounded and clamped to 0..100; an empty range gives 0.
int BarPercent(double value, double von, double bis);

class TLEDBAR : public TFP_Element {
  Q_OBJECT

 public:
  static constexpr int kMaxLeds = 100;
  explicit TLEDBAR(QWidget* owner = nullptr);
  std::string ClassName() const override { return "TLEDBAR"; }

  int LEDAnzahl() const { return anzahl_; }
  void SetLEDAnzahl(int n);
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
  bool LEDPeakHold() const { return peakHold_; }
  void SetLEDPeakHold(bool on);
  double Wert() const { return wert_; }
  void SetWert(double v);
  double Von = 0, Bis = 100;

  int Spacing = 2;
  int Shape = 0;  // index of DrawLEDShape
  TBarZones Zones;

  int Peak() const { return peak_; }
  int Shown() const { return shown_; }
  int Target() const { return target_; }
  // LED n (1..N): lit now, and its zone colour.
  bool Lit(int n) const { return n >= 1 && n <= anzahl_ && leds_[n - 1].lit; }
  TColor ZoneColor(int n) const { return n >= 1 && n <= anzahl_ ? leds_[n - 1].colour : 0; }
  TRect LEDRect(int k) const;
  // One tick of each timer.
  void AttackTick();
  void DecayTick();
  TAnimationTimer& AttackTimer() { return attackTimer_; }
  TAnimationTimer& DecayTimer() { return decayTimer_; }

  void Paint(Canvas& c) override;
  int Eigenschaften() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int version) override;

 private:
  void UpdateLEDs(int p);
  void ComputeZoneColours();

  struct Led {
    bool lit = false;
    TColor colour = 0;
  };
  int anzahl_ = 10;
  int prozent_ = 0;
  TModus modus_ = Balken;
  int attack_ = 0, decay_ = 50;
  TOrientation orientation_ = LBoben;
  double wert_ = 0;
  bool peakHold_ = true;
  int peak_ = 0, shown_ = 1, target_ = 0;
  std::array<Led, kMaxLeds> leds_{};
  TAnimationTimer decayTimer_, attackTimer_;
};
