// The example project of the media elements and the sound components: a slide projector, a
// media player and a web browser on the front panel with their components, an audio input and
// a sound module triggered by a push button. It holds no file names and no web address, so it
// opens and runs on a machine without sound card, media files or network.
//
// KEL_EXAMPLES_OUT=<folder> saves the project there as "Medien.prj" through the project writer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/RunControl.h"
#include "common/ExampleProject.h"
#include "panel/ProjectRig.h"
#include "panel/ProjectRunHost.h"
#include "panel/media/BT_Media.h"
#include "panel/media/FP_WebBrowser.h"
#include "platform/Clock.h"
#include "platform/Files.h"

namespace {

void BuildMediaExample(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  auto& pj = static_cast<TBTProjektor&>(rig.Drop(b, "TBTProjektor", 600, 200));
  if (pj.FPElement) pj.FPElement->move(20, 20);
  auto& mp = static_cast<TBTMediaPlayer&>(rig.Drop(b, "TBTMediaPlayer", 600, 600));
  if (mp.FPElement) mp.FPElement->move(170, 20);
  auto& www = static_cast<TBTBrowser&>(rig.Drop(b, "TBTBrowser", 600, 1100));
  if (auto* e = www.Element()) {
    e->move(20, 140);
    e->HomeAddress = "about:blank";
    e->CurrentAddress = "about:blank";
  }
  TIOBauteil& button = rig.Drop(b, "TBTTaster", 200, 1600);
  if (button.FPElement) button.FPElement->move(240, 140);
  TIOBauteil& snd = rig.Drop(b, "TBTSound", 700, 1600);
  rig.Connect(b, button.Output(0), snd.Input(0), 450);
  TIOBauteil& aud = rig.Drop(b, "TBTAudioTrigger", 200, 2000);
  rig.Connect(b, aud.Output(0), pj.Input(0), 400);
}

TEST(MediaExample, WrittenByTheProgramsOwnWriter) {
  if (!std::getenv("KEL_EXAMPLES_OUT")) GTEST_SKIP() << "KEL_EXAMPLES_OUT not set";
  ProjectRig rig;
  BuildMediaExample(rig);
  ASSERT_TRUE(example::SaveExample(rig, "Medien.prj"));
}

TEST(MediaExample, ShippedExampleOpensAndRuns) {
  ProjectRig rig;
  ASSERT_TRUE(example::OpenShippedCopy(rig, "Medien.prj")) << "examples/Medien.prj";
  EXPECT_TRUE(rig.ui.Boxes.empty());
  TPlatine& b = rig.project.MainPlatine();
  TBTProjektor* pj = nullptr;
  for (const auto& o : b.Objects())
    if (auto* p = dynamic_cast<TBTProjektor*>(o.get())) pj = p;
  ASSERT_NE(pj, nullptr);
  example::ExampleRun run(rig);
  ASSERT_TRUE(Running);
  run.Steps(20);
  run.Stop();
  EXPECT_TRUE(rig.ui.Boxes.empty());  // no sound card chosen: nothing to report
}

}  // namespace
