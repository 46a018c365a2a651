// The example project of control engineering: a slider on the front panel gives the set point
// of a PI controller that drives a PT1 plant (K = 1, T1 = 1 s) and reads its output back; the
// plant's value is shown on the panel, and so is its mean over the last second.
//
// The example ("Regelungstechnik.prj") is written by the build's example writer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "components/analog/Controllers.h"
#include "components/analog/Functions.h"
#include "components/analog/MeanValue.h"
#include "components/analog/TransferElements.h"
#include <QApplication>
#include <QImage>

#include "panel/FP_Designer.h"
#include "panel/FP_Element.h"
#include "platform/qt/QtCanvas.h"
#include "panel/inputs/FP_Slider.h"
#include "panel/displays/FP_NumDisplay.h"
#include "platform/Files.h"
#include "common/ExampleProject.h"

using namespace example;

namespace {

// Steps of 1 ms, the 50 ms tick every 50th.
struct BoardRun : ExampleRun {
  using ExampleRun::ExampleRun;
  void Millis(int n) {
    for (int i = 0; i < n; ++i) {
      time.AdvanceMs(1);
      board.Step();
      if (++ms % 50 == 0) ctl.TickTimerTimer();
    }
  }
  int ms = 0;
};

TEST(ControlExample, ShippedExampleOpensAndTheLoopSettles) {
  ProjectRig rig;
  const auto bytes = ReadShippedExample("Regelungstechnik.prj");
  ASSERT_TRUE(bytes) << "Regelungstechnik.prj";
  ASSERT_TRUE(OpenCopy(rig, "Regelungstechnik.prj", *bytes));
  EXPECT_TRUE(rig.ui.Boxes.empty());
  TPlatine& b = rig.project.MainPlatine();
  auto* pi = Find<TBT_PI_Regler>(b, "PI-1");
  auto* pt1 = Find<TBTPT1>(b, "PT1-1");
  auto* mean = Find<TBTMittelwert>(b, "MW1");
  ASSERT_TRUE(pi && pt1 && mean);
  EXPECT_EQ(pi->Upper, 10);
  EXPECT_EQ(mean->N, 10);

  BoardRun run(rig);
  ASSERT_TRUE(Running);
  // Set point 2 from the slider's preset (as near as its pixel steps come); the closed loop's
  // time constant is 0.25 s.
  run.Millis(1500);
  const double w = static_cast<double>(pi->GetInputValue(0));
  EXPECT_NEAR(w, 2, 0.01);
  EXPECT_NEAR(static_cast<double>(pt1->Output(0).Val), w, 0.04);
  run.Millis(1500);
  EXPECT_NEAR(static_cast<double>(pt1->Output(0).Val), w, 1e-4);
  EXPECT_NEAR(static_cast<double>(mean->Output(0).Val), w, 1e-3);
  auto* shown = Find(b, "ND1");
  ASSERT_TRUE(shown && shown->FPElement);
  auto* nd = qobject_cast<TNumDisplay*>(shown->FPElement);
  ASSERT_NE(nd, nullptr);
  EXPECT_NEAR(nd->NDValue(), w, 1e-4);

  // For a person to look at: the board at a quarter of its units, and the panel.
  if (std::getenv("KEL_RENDER_DIR")) {
    QImage board(1000, 520, QImage::Format_RGB32);
    board.fill(Qt::white);
    {
      QtCanvas c(&board);
      c.SetWindowExt(4, 4);
      c.SetViewportExt(1, 1);
      c.SetWindowOrg(100, 100);
      b.Paint(c);
    }
    SaveRender(board, "control_example_board");
    rig.panel.MainDesign()->resize(300, 200);
    QApplication::processEvents();
    SaveRender(rig.panel.MainDesign()->grab().toImage(), "control_example_panel");
  }
}

}  // namespace
