// The switch and push-button components: they poll their element once per step.
#include <gtest/gtest.h>

#include <QTest>

#include "RenderUtil.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "panel/inputs/BT_SwitchComponents.h"
#include "panel/inputs/FP_Schalter.h"
#include "platform/Ansi.h"
#include "platform/Clock.h"
#include "platform/qt/QtCanvas.h"

namespace {

// A component with its element, linked the way the main window links them.
template <class C>
struct Linked {
  C comp;
  TSchalter element;
  Linked() {
    comp.SetFPElement(&element);
    PreparePanelElement(comp, element);
  }
};

}  // namespace

TEST(SwitchComponents, RegisteredWithTheirPinsPrefixesAndNames) {
  LanguageIndex = 0;
  struct Row {
    const char* cls;
    int in, out;
    const char* prefix;
  };
  for (const Row& r : {Row{"TBTSchalter", 0, 1, "S"}, Row{"TBTTaster", 0, 1, "T"}, Row{"TBTAnalogSchalter2", 1, 2, "SA"},
                       Row{"TBTAnalogTaster2", 1, 2, "TA"}, Row{"TBTAnalogSchalter", 2, 1, "SB"},
                       Row{"TBTAnalogTaster", 2, 1, "TB"}}) {
    auto obj = CreateBauteil(r.cls);
    auto* c = dynamic_cast<TIOBauteil*>(obj.get());
    ASSERT_NE(c, nullptr) << r.cls;
    EXPECT_EQ(c->InputCount(), r.in) << r.cls;
    EXPECT_EQ(c->OutputCount(), r.out) << r.cls;
    EXPECT_EQ(c->Prefix, r.prefix);
    EXPECT_EQ(c->FPElementClass, "TSchalter");
  }
  TBTAnalogSchalter2 a2;
  EXPECT_EQ(a2.Output(0).Name(), "A1");
  EXPECT_EQ(a2.Output(1).Name(), "A0");
  EXPECT_EQ(a2.Input(0).Name(), "");
  EXPECT_EQ(a2.BiboName(), "Schalter\r2 Ausgänge"_a);
  TBTAnalogSchalter a1;
  EXPECT_EQ(a1.Input(1).Name(), "E1");
  EXPECT_EQ(a1.Output(0).Name(), "");
  EXPECT_EQ(a1.HelpContext, 18165);
  LanguageIndex = 2;
  TBTTaster t;
  TBTAnalogTaster at;
  TBTAnalogTaster2 at2;
  EXPECT_EQ(t.Prefix, "BP");
  EXPECT_EQ(at.Prefix, "BP");
  EXPECT_EQ(at2.Prefix, "PBA");
  LanguageIndex = 0;
}

TEST(SwitchComponents, LogicSwitchWritesOnStartAndOnChangeOnly) {
  Linked<TBTSchalter> s;
  EXPECT_FALSE(s.element.Taster());
  s.element.SetEingeschaltet(true);
  s.comp.SimStart();
  EXPECT_EQ(s.comp.Output(0).Val, 5.0L);
  s.comp.Calculate();
  EXPECT_EQ(s.comp.Output(0).Val, 5.0L);
  // Something else writing the pin is not overwritten while the state stays.
  s.comp.Output(0).Val = 1.0L;
  s.comp.Calculate();
  EXPECT_EQ(s.comp.Output(0).Val, 1.0L);
  s.element.SetEingeschaltet(false);
  s.comp.Calculate();
  EXPECT_EQ(s.comp.Output(0).Val, 0.0L);
  // Without an element the switch reads off.
  TBTSchalter lone;
  lone.SimStart();
  EXPECT_EQ(lone.Output(0).Val, 0.0L);
}

TEST(SwitchComponents, PushButtonFollowsTheMouseAndAWebPressPollByPoll) {
  Linked<TBTTaster> t;
  EXPECT_TRUE(t.element.Taster());  // linked as a push button
  t.element.show();
  t.comp.SimStart();
  QTest::mousePress(&t.element, Qt::LeftButton);
  t.comp.Calculate();
  EXPECT_EQ(t.comp.Output(0).Val, 5.0L);
  QTest::mouseRelease(&t.element, Qt::LeftButton);
  t.comp.Calculate();
  EXPECT_EQ(t.comp.Output(0).Val, 0.0L);

  // One poll per step: the step that ends a web press still gives 5.0, the next 0.0.
  ScopedFakeClock clock(1000);
  clock.AdvanceMs(1000);
  t.element.WebAction(2);
  for (int ms = 0; ms <= 250; ms += 50) {
    t.comp.Calculate();
    EXPECT_EQ(t.comp.Output(0).Val, 5.0L) << ms;
    clock.AdvanceMs(50);
  }
  t.comp.Calculate();
  EXPECT_EQ(t.comp.Output(0).Val, 5.0L);
  t.comp.Calculate();
  EXPECT_EQ(t.comp.Output(0).Val, 0.0L);
}

TEST(SwitchComponents, AnalogRoutingEveryStep) {
  TBauteilPin source1, source2;
  source1.Val = 3.7L;
  {
    Linked<TBTAnalogSchalter2> a;
    a.comp.Input(0).Source = &source1;
    a.element.SetEingeschaltet(true);
    a.comp.Calculate();
    EXPECT_EQ(a.comp.Output(0).Val, 3.7L);
    EXPECT_EQ(a.comp.Output(1).Val, 0.0L);
    a.element.SetEingeschaltet(false);
    a.comp.Calculate();
    EXPECT_EQ(a.comp.Output(0).Val, 0.0L);
    EXPECT_EQ(a.comp.Output(1).Val, 3.7L);
    source1.Val = 1.25L;  // a changing input reaches the output at once
    a.comp.Calculate();
    EXPECT_EQ(a.comp.Output(1).Val, 1.25L);
  }
  {
    Linked<TBTAnalogSchalter> b;
    source1.Val = 1.5L;
    source2.Val = -2.0L;
    b.comp.Input(0).Source = &source1;
    b.comp.Input(1).Source = &source2;
    b.comp.Calculate();
    EXPECT_EQ(b.comp.Output(0).Val, 1.5L);
    b.element.SetEingeschaltet(true);
    b.comp.Calculate();
    EXPECT_EQ(b.comp.Output(0).Val, -2.0L);
    b.comp.Input(1).Source = nullptr;  // unconnected "E1" reads 0
    b.comp.Calculate();
    EXPECT_EQ(b.comp.Output(0).Val, 0.0L);
  }
  {
    Linked<TBTAnalogTaster> p;
    EXPECT_TRUE(p.element.Taster());
    Linked<TBTAnalogTaster2> q;
    EXPECT_TRUE(q.element.Taster());
    Linked<TBTAnalogSchalter2> r;
    EXPECT_FALSE(r.element.Taster());
  }
}

TEST(SwitchComponents, HintShowsTheElementHint) {
  LanguageIndex = 0;
  Linked<TBTSchalter> s;
  s.comp.Number = 2;
  s.element.Hint = "Pumpe";
  EXPECT_EQ(s.comp.GetHinweistext(), "S 2\rSchalter\rlogisch\r\"Pumpe\"");
}

TEST(Render, SwitchComponentSymbols) {
  // The lever of an unmirrored two-output switch tilts down towards "A1" when on; mirrored, up.
  auto leverEnd = [](bool mirrored, bool on) {
    Linked<TBTAnalogSchalter2> a;
    a.comp.X = 100;
    a.comp.Y = 100;
    a.comp.SetMirrored(mirrored);
    a.element.SetEingeschaltet(on);
    TBitmap bmp(400, 400);
    {
      QtCanvas c(bmp);
      a.comp.DrawStatus(c);  // remembers the element's state
      a.comp.Paint(c);
    }
    QImage img(reinterpret_cast<const uchar*>(bmp.Bits()), 400, 400, QImage::Format_RGB32);
    SaveRender(img.copy(), std::string("symbol_analog2") + (mirrored ? "_mirrored" : "") + (on ? "_on" : "_off"));
    // Halfway between the contacts the lever passes 7 units above or below the input's height.
    const int a0 = a.comp.Input(0).Y;
    const int x = (a.comp.InsideInput(20) + a.comp.InsideOutput(20)) / 2;
    for (int y = a0 - 12; y <= a0 + 12; ++y)
      if (GetRValue(bmp.Pixel(x, y)) < 80) return y - a0;
    return 0;
  };
  EXPECT_GT(leverEnd(false, true), 4);
  EXPECT_LT(leverEnd(false, false), -4);
  EXPECT_LT(leverEnd(true, true), -4);
}
