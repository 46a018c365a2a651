// Elements at the size limit: a panel holding three elements of 4,096 x 4,096 pixels is read
// from their records and its run started, and the panel is shown through a window of 1,280 x
// 1,024 pixels, then the elements change once more (a step of the run) and the window is shown
// again. A plastic lamp's start gives it a voltage, which changes its colour; another element's
// start is its reset to the values of the run's start. One iteration is the whole of it; the
// argument names the element class (and the lamp's shape).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "BenchShared.h"
#include "core/Stream.h"
#include "panel/FP_Element.h"
#include "panel/FP_Registry.h"
#include "panel/displays/FP_Lampe.h"
#include "panel/displays/IAgaloLED.h"

namespace {

constexpr int kSide = 4096;
constexpr int kViewW = 1280, kViewH = 1024;

// The record of one element of the class at the size limit, as a saved project holds it.
ByteBuffer Record(const TFPElementFactory& make, TIALedClass shape) {
  QWidget owner;
  std::unique_ptr<TFP_Element> e(make(&owner));
  e->resize(kSide, kSide);
  if (auto* lamp = qobject_cast<TPLampe*>(e.get())) lamp->Lampe()->SetLedClass(shape);
  ByteBuffer rec;
  TWriter w(rec);
  e->writeToStream(w);
  return rec;
}

void Start(TFP_Element& e, double volts) {
  if (auto* lamp = qobject_cast<TPLampe*>(&e)) lamp->SetIstSpannung(volts);
  else e.SetzeVorgabe();
  e.update();
}

void StartLargeElements(benchmark::State& state, const std::string& cls, TIALedClass shape) {
  BenchApp();
  const TFPElementFactory* make = FindElementClass(cls);
  if (!make) {
    state.SkipWithError("no such element class");
    return;
  }
  const ByteBuffer rec = Record(*make, shape);
  QImage view(kViewW, kViewH, QImage::Format_RGB32);
  for (auto _ : state) {
    QWidget panel;
    panel.resize(3 * kSide, kSide);
    std::vector<TFP_Element*> elements;
    for (int i = 0; i < 3; ++i) {
      TFP_Element* e = (*make)(&panel);
      TReader r(rec);
      e->readFromStream(r, 44);
      // Side by side, the window over the corner where the first two meet.
      e->move(i * kSide, 0);
      elements.push_back(e);
    }
    const QRegion window(kSide - kViewW / 2, 0, kViewW, kViewH);
    panel.render(&view, QPoint(), window);
    for (TFP_Element* e : elements) Start(*e, 4);
    panel.render(&view, QPoint(), window);
    for (TFP_Element* e : elements) Start(*e, 6);
    panel.render(&view, QPoint(), window);
    benchmark::DoNotOptimize(view.constBits());
  }
}

// Every element class a panel file can name; the plastic lamp in each of its shapes.
[[maybe_unused]] const bool registered = [] {
  static const char* const kClasses[] = {
      "TPLED",      "TDuoLED",     "TRGBLED",        "TLEDBAR",     "TLeuchtbalken", "TProjektor",   "TMediPlayer",
      "TASCII_Display", "TBeschriftung", "TLogo",     "TPoti",       "TDPoti",        "TSchalter",    "TMeter",
      "TCounter",   "TFPGraf",     "TRahmen",        "TFlaeche",    "TNumDisplay",   "TTDisplay",    "TLEDDisplay",
      "TSkale",     "TSlider",     "TDSlider",       "TDesign",     "THexInput",     "THexDisplay",  "TTabelle",
      "TStopUhr",   "TSchaltUhr",  "TFPXY",          "T7Segment",   "TNumEingabe",   "TWochenSchaltuhr",
      "TTagesSchaltuhr", "TAuswahlliste", "TSetliste", "TFP_Analyser", "TFP_Scope",  "TTastatur",    "TStiftplotter",
      "TFPJoystick", "TFPRaendel", "TFP_Str_Edit",  "TFP_Browser"};
  static const char* const kShapes[] = {"rect", "round", "romb", "halfcircle", "triangle", "trapezium"};
  for (int s = ialcRect; s <= ialcTrapezium; ++s)
    benchmark::RegisterBenchmark((std::string("BM_StartLargeElements/TPLampe_") + kShapes[s]).c_str(),
                                 [s](benchmark::State& st) { StartLargeElements(st, "TPLampe", static_cast<TIALedClass>(s)); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  for (const char* cls : kClasses)
    benchmark::RegisterBenchmark((std::string("BM_StartLargeElements/") + cls).c_str(),
                                 [cls](benchmark::State& st) { StartLargeElements(st, cls, ialcRect); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  return true;
}();

}  // namespace
