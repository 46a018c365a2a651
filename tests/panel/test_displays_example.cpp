// The display example project, built through the model as a user builds it: a clock drives the
// panel counter and a 4-bit counter; the counts go to the numeric, LED, hex, seven-segment (over a
// decoder), text and ASCII displays; a scale stands beside them. Saved by the project writer,
// opened again and run: every display follows the counts, and the stop keeps the panel counter's
// count for the next run.
//
// The example ("Anzeigen.prj") is written by the build's example writer. With KEL_RENDER_DIR set,
// the panel is saved as a picture; under xvfb-run with QT_QPA_PLATFORM=xcb the screen is grabbed as
// well.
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

int ShownText(TTDisplay* td) { return td ? std::atoi(td->NDUserText().c_str()) : -1; }

}  // namespace

TEST(DisplaysExample, BuiltSavedOpenedRunAndCounterRetained) {
  ProjectRig rig;
  const std::string path = rig.dir + "Anzeigen.prj";
  ASSERT_TRUE(OpenShippedCopy(rig, "Anzeigen.prj")) << "Anzeigen.prj";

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
  EXPECT_EQ(set.ReadInteger("MainModul.Anzeigen.CO1", "Count", -1), co->CZaehlerstand());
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

// The shipped example opens and runs.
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
