// The display example project, built through the model as a user builds it: a clock drives the
// panel counter and a 4-bit counter; the counts go to the numeric, LED, hex, seven-segment (over a
// decoder), text and ASCII displays; a scale stands beside them. Saved by the project writer,
// opened again and run: every display follows the counts, and the stop keeps the panel counter's
// count for the next run.
//
// KEL_EXAMPLES_OUT=<folder> also saves the project there as "Anzeigen.prj" (the shipped example
// is made so). With KEL_RENDER_DIR set, the panel is saved as a picture; under xvfb-run with
// QT_QPA_PLATFORM=xcb the screen is grabbed as well.
#include <gtest/gtest.h>

#include "components/digital/Clocks.h"
#include "panel/displays/BT_Displays.h"
#include "panel/displays/FP_ASCII_Display.h"
#include "panel/displays/FP_Counter.h"
#include "panel/displays/FP_HEX_Display.h"
#include "panel/displays/FP_NumDisplay.h"
#include "panel/displays/FP_Skale.h"
#include "panel/displays/LcdDisplay.h"
#include "platform/IniFile.h"
#include "common/ExampleProject.h"

using namespace example;

namespace {

// Three lanes of vertical legs, one before each column of targets, filled from the right.
struct Layout : Bands {
  Lane poolA{820, -20}, poolB{1720, -20}, poolC{2500, -20};
};

// The 4-bit counter's output carrying bit k (its outputs are /RCO, Q3, Q2, Q1, Q0).
const TBauteilPin& Bit(TIOBauteil& cnt, int k) { return cnt.Output(4 - k); }

int ShownText(TTDisplay* td) { return td ? std::atoi(td->NDUserText().c_str()) : -1; }

}  // namespace

TEST(DisplaysExample, BuiltSavedOpenedRunAndCounterRetained) {
  ProjectRig rig;
  const std::string path = rig.dir + "Anzeigen.prj";
  {
    TPlatine& b = rig.project.MainPlatine();
    Layout l{{rig, b}};
    TIOBauteil& clock = l.Place("TBTTaktgeber", 200);
    TIOBauteil& ground = l.Place("TBTMasse", 200);
    TIOBauteil& cnt = l.Place("TBTCNT4", 900);
    TIOBauteil& counter = l.Place("TBTCounter", 900);
    TIOBauteil& dec = l.Place("TBTSeg7Decoder", 1800);
    TIOBauteil& hex = l.Place("TBTHexDisplay", 1800);
    TIOBauteil& nd = l.Place("TBTNumDisplay", 1800);
    TIOBauteil& ld = l.Place("TBTLEDDisplay", 1800);
    TIOBauteil& td = l.Place("TBTTextDisplay", 1800);
    TIOBauteil& ascii = l.Place("TBTASCII_Display", 1800);
    TIOBauteil& seg = l.Place("TBT7Segment", 2600);

    l.Wire(clock.Output(0), cnt.Input(0), l.poolA);
    l.Wire(clock.Output(0), counter.Input(0), l.poolA);
    l.Wire(clock.Output(0), ascii.Input(8), l.poolB);
    for (int k = 0; k < 4; ++k) {
      l.Wire(Bit(cnt, k), dec.Input(k), l.poolB);
      l.Wire(Bit(cnt, k), hex.Input(k), l.poolB);
      l.Wire(Bit(cnt, k), td.Input(k), l.poolB);
      l.Wire(Bit(cnt, k), ascii.Input(k), l.poolB);
    }
    // D4, D5 open (high), D6, D7 low: the characters "0" to "?".
    l.Wire(ground.Output(0), ascii.Input(6), l.poolB);
    l.Wire(ground.Output(0), ascii.Input(7), l.poolB);
    l.Wire(counter.Output(0), nd.Input(0), l.poolB);
    l.Wire(counter.Output(0), ld.Input(0), l.poolB);
    // The decoder's outputs are g .. a from the top; the display's inputs a .. g.
    for (int k = 0; k < 7; ++k) l.Wire(dec.Output(6 - k), seg.Input(k), l.poolC);

    auto& tdc = dynamic_cast<TBTTextDisplay&>(td);
    static const char* const words[16] = {"0 null", "1 eins", "2 zwei", "3 drei", "4 vier", "5 f\xFCnf", "6 sechs", "7 sieben",
                                           "8 acht", "9 neun", "10 zehn", "11 elf", "12 zw\xF6lf", "13 dreizehn", "14 vierzehn", "15 f\xFCnfzehn"};
    for (int i = 0; i < 16; ++i) tdc.Texts[static_cast<std::size_t>(i)] = words[i];

    auto* co = qobject_cast<TCounter*>(counter.FPElement);
    auto* nde = qobject_cast<TNumDisplay*>(nd.FPElement);
    auto* lde = qobject_cast<TLEDDisplay*>(ld.FPElement);
    ASSERT_TRUE(co && nde && lde);
    co->setGeometry(16, 16, 80, 32);
    co->SetCStellen(4);
    nde->setGeometry(16, 64, 160, 32);
    nde->Format.Options = TFormatOptions{TFormatOption::Fixed};
    nde->Format.Digits = 4;
    nde->Format.Decimals = 0;
    nde->SetNDEinheit("Takte");
    lde->setGeometry(16, 112, 160, 40);
    lde->SetNDEinheit("");
    seg.FPElement->setGeometry(200, 16, 32, 64);
    hex.FPElement->setGeometry(248, 16, 42, 52);
    td.FPElement->setGeometry(200, 96, 200, 32);
    ascii.FPElement->setGeometry(200, 144, 200, 64);
    TFP_Element* scale = rig.panel.MainDesign()->AddElement("TSkale");
    scale->setGeometry(16, 160, 160, 24);
    ASSERT_TRUE(rig.ui.Boxes.empty());

    ASSERT_TRUE(SaveExample(rig, "Anzeigen.prj"));
    ASSERT_TRUE(rig.project.SaveProject(path));
    rig.project.NewProject();
  }

  ASSERT_TRUE(rig.project.OpenProject(path));
  ASSERT_TRUE(rig.ui.Boxes.empty());
  TPlatine& b = rig.project.MainPlatine();
  auto* co = ElementOf<TCounter>(b, "CO1");
  auto* nd = ElementOf<TNumDisplay>(b, "ND1");
  auto* ld = ElementOf<TLEDDisplay>(b, "LD1");
  auto* hex = ElementOf<THexDisplay>(b, "HD1");
  auto* seg = ElementOf<T7Segment>(b, "7Seg1");
  auto* td = ElementOf<TTDisplay>(b, "TD1");
  auto* ascii = ElementOf<TASCII_Display>(b, "ASCII1");
  ASSERT_TRUE(co && nd && ld && hex && seg && td && ascii);
  EXPECT_EQ(nd->NDEinheit(), "Takte");
  EXPECT_EQ(co->size().height(), 32);
  int scales = 0;
  for (int i = 0; i < rig.panel.MainDesign()->ElementCount(); ++i)
    scales += rig.panel.MainDesign()->Element(i)->ClassName() == "TSkale";
  EXPECT_EQ(scales, 1);

  TDesign& design = *rig.panel.MainDesign();
  design.resize(420, 220);
  design.show();
  ExampleRun run(rig);
  ASSERT_TRUE(Running);
  for (int p = 0; p < 7; ++p) run.Period();
  const int count = co->CZaehlerstand();
  EXPECT_GE(count, 6);
  EXPECT_DOUBLE_EQ(nd->NDValue(), count);
  EXPECT_DOUBLE_EQ(ld->NDValue(), count);
  // The 4-bit counter counts the rising edges, the panel counter the falling ones: the low
  // four bits of both agree once a period has ended.
  const int nibble = hex->Stand();
  EXPECT_EQ(ShownText(td), nibble);
  ASSERT_FALSE(ascii->Lines().empty());
  // The ASCII display latches at the rising clock edge, in the step the 4-bit counter moves on:
  // whether it took the old or the new count depends on the order of the components.
  const char last = ascii->Lines().back().back();
  EXPECT_TRUE(last == '0' + nibble || last == '0' + nibble - 1) << last;
  EXPECT_GE(ascii->Lines().back().size(), 5u);
  static const std::uint8_t kFont[16] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F,
                                         0x77, 0x7C, 0x39, 0x5E, 0x79, 0x71};
  int pattern = 0;
  for (int k = 0; k < 7; ++k) pattern |= seg->Display()->Seg(k) ? 1 << k : 0;
  // The decoder is a BCD decoder: 10 to 15 are dark.
  EXPECT_EQ(pattern, nibble < 10 ? kFont[nibble] : 0) << nibble;
  Snapshot(design, "displays_run");

  // The stop keeps the panel counter's count; the next start continues from it.
  run.Stop();
  ASSERT_FALSE(Running);
  TMemIniFile set(rig.dir + "ANZEIGEN_Default.set");
  EXPECT_EQ(set.ReadInteger("MainModul.Frontplatte.CO1", "Count", -1), co->CZaehlerstand());
  const int kept = co->CZaehlerstand();
  co->SetzeVorgabe();
  EXPECT_EQ(co->CZaehlerstand(), 0);
  run.Start();
  EXPECT_EQ(co->CZaehlerstand(), kept);
  run.Period();
  EXPECT_EQ(co->CZaehlerstand(), kept + 1);
  run.Stop();
  design.hide();
}

// The shipped example (examples/Anzeigen.prj, written by the test above) opens and runs.
TEST(DisplaysExample, ShippedExampleOpensAndRuns) {
  const auto bytes = ReadShippedExample("Anzeigen.prj");
  ASSERT_TRUE(bytes) << "examples/Anzeigen.prj";
  ProjectRig rig;
  ASSERT_TRUE(OpenCopy(rig, "Anzeigen.prj", *bytes));
  ASSERT_TRUE(rig.ui.Boxes.empty());
  TPlatine& b = rig.project.MainPlatine();
  ExampleRun run(rig);
  ASSERT_TRUE(Running);
  for (int p = 0; p < 6; ++p) {
    b.Tick();
    run.Steps(3, 1);
  }
  auto* co = ElementOf<TCounter>(b, "CO1");
  auto* hex = ElementOf<THexDisplay>(b, "HD1");
  auto* td = ElementOf<TTDisplay>(b, "TD1");
  ASSERT_TRUE(co && hex && td);
  EXPECT_EQ(co->CZaehlerstand(), 3);
  EXPECT_EQ(hex->Stand(), 3);
  EXPECT_EQ(ShownText(td), 3);
  run.Stop();
}
