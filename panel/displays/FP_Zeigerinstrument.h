#pragma once
// The pointer instrument: a moving-coil meter on the front panel. The element holds the range,
// unit, characteristic (linear or logarithmic), colours and scale settings, turns each value
// into a pointer angle and leaves the painting to its meter movement, which fills it.
#include <cstdint>
#include <string>

#include "panel/FP_Element.h"
#include "panel/displays/messwerk.h"

class TMeter : public TFP_Element {
  Q_OBJECT

 public:
  explicit TMeter(QWidget* owner = nullptr);
  std::string ClassName() const override { return "TMeter"; }

  double MLinks() const { return links_; }
  void SetMLinks(double v);
  double MRechts() const { return rechts_; }
  void SetMRechts(double v);
  double MWert() const { return wert_; }
  void SetMWert(double x);
  const std::string& MEinheit() const { return einheit_; }
  void SetMEinheit(const std::string& s);
  int MSkalenteile() const { return messwerk_->Divisions; }
  void SetMSkalenteile(int v);
  int MGrossStart() const { return messwerk_->FirstLong; }
  void SetMGrossStart(int v);
  int MGrossSchritt() const { return messwerk_->LongStep; }
  void SetMGrossSchritt(int v);
  int MTraegheit() const { return messwerk_->Inertia; }
  void SetMTraegheit(int v);
  const std::string& Caption() const { return messwerk_->CaptionText.Text; }
  void SetCaption(const std::string& s);
  TFarbStil FarbStil() const { return farbStil_; }
  void SetFarbStil(TFarbStil s);
  int Characteristic() const { return characteristic_; }
  void SetCharacteristic(int c) { characteristic_ = static_cast<std::uint8_t>(std::clamp(c, 0, 2)); }
  tmesswerk* Messwerk() const { return messwerk_; }
  // Both ends at once: taken when they differ (the one-end setters refuse an end equal to the
  // other one, so a range cannot be turned round through them one end at a time).
  void SetRange(double left, double right);
  // The angle of a value, after the value is clamped into the range.
  double AngleOf(double& value) const;

  void UpdateTexts();

  void Paint(Canvas& c) override;
  int Eigenschaften() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int version) override;
  double GetAspectRatio() const override;
  void SetBisteTransparent(bool value) override;
  void SetHintergrundFarbe(TColor value) override;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void ApplyAspect();
  void SyncBackground();

  double links_ = 0, rechts_ = 100, wert_ = 0;
  std::string einheit_ = "mA";
  TFarbStil farbStil_ = TFarbStil::weiss;
  tmesswerk* messwerk_ = nullptr;
  std::uint8_t characteristic_ = 0;
};
