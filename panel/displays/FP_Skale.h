#pragma once
// The scale: a passive decoration of tick marks that the user places beside a slider, a bar
// graph or any other element. It belongs to the panel design, has no component and never
// changes during a run; web pages never show it.
#include "panel/FP_Element.h"

enum TOrientierung : std::uint8_t { rechts = 0, links = 1, oben = 2, unten = 3 };

class TSkale : public TFP_Element {
  Q_OBJECT

 public:
  explicit TSkale(QWidget* owner = nullptr);
  std::string ClassName() const override { return "TSkale"; }

  int SKTeile() const { return teile_; }
  void SetSKTeile(int v);
  int SKGrossSchritt() const { return grossSchritt_; }
  void SetSKGrossSchritt(int v);
  int SKGrossStart() const { return grossStart_; }
  void SetSKGrossStart(int v);
  TOrientierung SKOrientierung() const { return orientierung_; }
  void SetSKOrientierung(TOrientierung o);
  TColor LineColor = 0x000000;

  void Paint(Canvas& c) override;
  int Eigenschaften() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int version) override;
  bool IsPublished() const override { return false; }

 private:
  std::int16_t teile_ = 20;
  std::int16_t grossSchritt_ = 5;
  std::int16_t grossStart_ = 1;
  TOrientierung orientierung_ = oben;
};
