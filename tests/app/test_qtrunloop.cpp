// The run on Qt's event loop: the fast loop and the slow timer keep the timers and the queue
// alive, and a stop from a timer event ends the loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "app/ProgressWindow.h"
#include "app/QtRunLoop.h"
#include "core/GrundBT.h"
#include "core/Schaltung.h"

namespace {

// Counts its steps and stops the run on its third 50 ms tick.
class StopOnTick : public TGrundBT {
  KEL_CLASS(StopOnTick)

 public:
  StopOnTick() { Ticked = true; }
  void Calculate() override { ++Steps; }
  void TimerTick() override {
    if (++Ticks == 3 && Loop) Loop->Controller().StopSimulation();
  }
  QtRunLoop* Loop = nullptr;
  int Steps = 0, Ticks = 0;
};

struct Host : TRunHost {
  std::string dir;
  std::string UnsavedFolder() const override { return dir; }
};

}  // namespace

TEST(QtRunLoop, FastAndSlowRunsServeTheirTimersAndStopFromATick) {
  TPlatine main;
  auto& c = static_cast<StopOnTick&>(main.AddBauteil(std::make_unique<StopOnTick>()));
  Host host;
  char tmpl[] = "/tmp/kelrunXXXXXX";
  host.dir = std::string(mkdtemp(tmpl)) + "/";
  QtRunLoop loop(main, host);
  c.Loop = &loop;

  TProgressWindowForm progress;
  SetProgressWindow(&progress);

  FastMode = true;
  loop.Controller().StartSimulation();  // returns once the third tick stopped the run
  EXPECT_FALSE(Running);
  EXPECT_EQ(c.Ticks, 3);
  EXPECT_GT(c.Steps, 0);
  EXPECT_FALSE(loop.TickTimer().Enabled());
  EXPECT_FALSE(loop.SimTimer().Enabled());
  EXPECT_FALSE(progress.isVisible());

  // Slow mode: the 1 ms timer steps; the event loop runs until the tick stops the run.
  FastMode = false;
  c.Ticks = c.Steps = 0;
  loop.Controller().StartSimulation();
  EXPECT_TRUE(Running);
  EXPECT_TRUE(loop.SimTimer().Enabled());
  while (Running) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  EXPECT_EQ(c.Ticks, 3);
  EXPECT_GT(c.Steps, 0);
  FastMode = true;
  SetProgressWindow(nullptr);
}
