// The bars and meters example project, built through the model as a user builds it: a triangle
// generator (a clock stepping an accumulator up and down between 0 and 100, turned round by a
// two-point controller) drives a meter, two LED bars and a light bar; a slider of 0 to 5 V
// drives a plastic lamp and a second meter. Saved by the project writer, opened again and run:
// every display follows the generator or the slider.
//
// KEL_EXAMPLES_OUT=<folder> also saves the project there as "Zeigerinstrumente.prj" (the shipped
// example is made so). With KEL_RENDER_DIR set, the panel is saved as a picture; under xvfb-run
// with QT_QPA_PLATFORM=xcb the screen is grabbed as well.
#include <gtest/gtest.h>

#include <QApplication>

#include "components/analog/Functions.h"
#include "panel/FP_Slider.h"
#include "panel/displays/AnimationClock.h"
#include "panel/displays/FP_LEDbar.h"
#include "panel/displays/FP_Lampe.h"
#include "panel/displays/FP_Leuchtbalken.h"
#include "panel/displays/FP_Zeigerinstrument.h"
#include "panel/displays/IAgaloLED.h"
#include "common/ExampleProject.h"

using namespace example;

namespace {

struct Layout : Bands {
  Lane pool{800, 20}, poolRight{1700, 20};
  void Wire(const TBauteilPin& from, const TBauteilPin& to) { Bands::Wire(from, to, pool); }
  // From a pin on the right of its component, without crossing its pins.
  void WireRight(const TBauteilPin& from, const TBauteilPin& to) { Bands::Wire(from, to, poolRight); }
  // A wire along the given corner points: for the feedback loops, whose straight course would
  // run over pins of the same height.
  void Route(std::initializer_list<TPoint> points) {
    const TPoint* prev = nullptr;
    for (const TPoint& p : points) {
      if (prev) rig.Segment(b, *prev, p);
      prev = &p;
    }
  }
};

const char* const kName = "Zeigerinstrumente.prj";

}  // namespace

TEST(MetersExample, BuiltSavedOpenedAndFollowsGeneratorAndSlider) {
  ProjectRig rig;
  const std::string path = rig.dir + kName;
  {
    TPlatine& b = rig.project.MainPlatine();
    Layout l{{rig, b}};
    TIOBauteil& clock = l.Place("TBTTaktgeber", 200);
    TIOBauteil& step = l.Place("TBTFest", 200);
    TIOBauteil& middle = l.Place("TBTFest", 200);
    TIOBauteil& swing = l.Place("TBTFest", 200);
    TIOBauteil& ctrl = l.Place("TBT_2_Punkt_Regler", 1300);
    TIOBauteil& acc = l.Place("TBT_Inkretment", 1300);
    TIOBauteil& slider = l.Place("TBTSlider", 200);
    TIOBauteil& m1 = l.Place("TBTZeiger", 2400);
    TIOBauteil& lb1 = l.Place("TBTLedBar", 2400);
    TIOBauteil& lb2 = l.Place("TBTLedBar", 2400);
    TIOBauteil& le1 = l.Place("TBTLeuchtbalken", 2400);
    TIOBauteil& la1 = l.Place("TBTLampe", 2400);
    TIOBauteil& m2 = l.Place("TBTZeiger", 2400);
    dynamic_cast<TBTFest&>(step).Wert = 5;
    dynamic_cast<TBTFest&>(middle).Wert = 50;
    dynamic_cast<TBTFest&>(swing).Wert = 90;

    // The accumulator rises once the controller is on (below 5) and falls once it is off
    // (above 95): a triangle between 0 and 100, 5 per clock period.
    l.Wire(clock.Output(0), acc.Input(2));
    l.Wire(step.Output(0), acc.Input(0));
    l.Wire(middle.Output(0), ctrl.Input(0));
    l.Wire(swing.Output(0), ctrl.Input(2));
    const int between = ctrl.Body.Bottom + 80;
    const TBauteilPin &on = ctrl.Output(0), &ud = acc.Input(1), &z = acc.Output(0), &x = ctrl.Input(1);
    l.Route({{on.X, on.Y}, {1600, on.Y}, {1600, between}, {1120, between}, {1120, ud.Y}, {ud.X, ud.Y}});
    l.Route({{z.X, z.Y}, {1640, z.Y}, {1640, 40}, {700, 40}, {700, x.Y}, {x.X, x.Y}});
    for (TIOBauteil* d : {&m1, &lb1, &lb2, &le1}) l.WireRight(acc.Output(0), d->Input(0));
    for (TIOBauteil* d : {&la1, &m2}) l.Wire(slider.Output(0), d->Input(0));

    auto* meter1 = qobject_cast<TMeter*>(m1.FPElement);
    auto* meter2 = qobject_cast<TMeter*>(m2.FPElement);
    auto* bar1 = qobject_cast<TLEDBAR*>(lb1.FPElement);
    auto* bar2 = qobject_cast<TLEDBAR*>(lb2.FPElement);
    auto* light = qobject_cast<TLeuchtbalken*>(le1.FPElement);
    auto* lamp = qobject_cast<TPLampe*>(la1.FPElement);
    auto* sr = qobject_cast<TSlider*>(slider.FPElement);
    ASSERT_TRUE(meter1 && meter2 && bar1 && bar2 && light && lamp && sr);
    meter1->setGeometry(16, 16, 200, 120);
    meter1->SetMEinheit("%");
    meter1->SetCaption("Generator");
    meter1->SetMTraegheit(3);
    bar1->setGeometry(232, 16, 20, 200);
    bar1->SetLEDAnzahl(20);
    bar1->SetLEDDecay(10);
    light->setGeometry(264, 16, 20, 200);
    light->SetLEDDecay(10);
    bar2->setGeometry(16, 152, 200, 20);
    bar2->SetLEDOrientation(LBrechts);
    bar2->SetLEDAnzahl(16);
    bar2->SetLEDModus(Punkt);
    bar2->Shape = 5;  // triangles pointing right
    bar2->Spacing = 1;
    sr->SetMinWert(0);
    sr->SetMaxWert(5);
    sr->GanzWert = false;
    sr->SetSenkrecht(false);
    sr->setGeometry(16, 192, 200, 40);
    sr->Relayout();
    sr->Hint = "Lampe";
    lamp->setGeometry(300, 16, 48, 48);
    lamp->Lampe()->SetLedClass(ialcRound);
    lamp->BaseColor = 0x00C0FF;
    lamp->SetNennSpannung(5);
    meter2->setGeometry(300, 80, 120, 120);
    meter2->Messwerk()->Style = 4;
    meter2->SetRange(0, 5);
    meter2->SetMEinheit("V");
    meter2->SetFarbStil(TFarbStil::schwarz);
    meter2->SetMTraegheit(0);
    ASSERT_TRUE(rig.ui.Boxes.empty());

    ASSERT_TRUE(SaveExample(rig, kName));
    ASSERT_TRUE(rig.project.SaveProject(path));
    rig.project.NewProject();
  }

  ASSERT_TRUE(rig.project.OpenProject(path));
  ASSERT_TRUE(rig.ui.Boxes.empty());
  TPlatine& b = rig.project.MainPlatine();
  auto* meter1 = ElementOf<TMeter>(b, "M1");
  auto* meter2 = ElementOf<TMeter>(b, "M2");
  auto* bar1 = ElementOf<TLEDBAR>(b, "LB1");
  auto* bar2 = ElementOf<TLEDBAR>(b, "LB2");
  auto* light = ElementOf<TLeuchtbalken>(b, "LE1");
  auto* lamp = ElementOf<TPLampe>(b, "LA1");
  auto* sr = ElementOf<TSlider>(b, "SR1");
  ASSERT_TRUE(meter1 && meter2 && bar1 && bar2 && light && lamp && sr);
  EXPECT_EQ(meter1->MEinheit(), "%");
  EXPECT_EQ(meter2->Messwerk()->Style, 4);
  EXPECT_EQ(bar2->LEDModus(), Punkt);
  EXPECT_EQ(light->size(), QSize(20, 201));  // whole segments

  TDesign& design = *rig.panel.MainDesign();
  design.resize(440, 250);
  design.show();
  ExampleRun run(rig);
  ASSERT_TRUE(Running);
  auto* acc = Find<TIOBauteil>(b, "INC1");
  ASSERT_TRUE(acc);
  // One clock period (two 50 ms ticks) is one step of the generator; the animation timers of
  // the bars and meters run on the same clock.
  auto period = [&] {
    for (int h = 0; h < 2; ++h) {
      b.Tick();
      for (int i = 0; i < 5; ++i) {
        b.Step();
        run.time.AdvanceMs(10);
        TAnimationTimer::DispatchDue();
      }
    }
    QApplication::processEvents();  // the panel paints, as between the run's timer events
  };
  sr->SetWert(3.75);
  for (int p = 0; p < 14; ++p) period();
  const double z = static_cast<double>(acc->Output(0).Val);
  EXPECT_GT(z, 40);
  EXPECT_DOUBLE_EQ(meter1->MWert(), z);
  EXPECT_EQ(bar1->LEDProzent(), static_cast<int>(z));
  EXPECT_EQ(light->LEDProzent(), static_cast<int>(z));
  EXPECT_EQ(bar2->LEDProzent(), static_cast<int>(z));
  const double volts = sr->GetWert();  // the slider's nearest position
  EXPECT_NEAR(volts, 3.75, 0.05);
  EXPECT_EQ(meter2->MWert(), volts);
  EXPECT_EQ(lamp->Lampe()->LedPlasticColor(), LampColour(0x00C0FF, 5, volts));
  Snapshot(design, "meters_rising");
  // On past the top: the generator turns round, and the displays follow it down.
  for (int p = 0; p < 16; ++p) period();
  const double down = static_cast<double>(acc->Output(0).Val);
  EXPECT_LT(down, 100);
  EXPECT_GT(down, 0);
  EXPECT_DOUBLE_EQ(meter1->MWert(), down);
  EXPECT_EQ(bar1->LEDProzent(), static_cast<int>(down));
  sr->SetWert(5);
  period();
  EXPECT_EQ(lamp->Lampe()->LedPlasticColor(), 0x00C0FF);
  Snapshot(design, "meters_falling");
  run.Stop();
  ASSERT_FALSE(Running);
  design.hide();
}
