// The example project of the media elements and the sound components: a slide projector, a
// media player and a web browser on the front panel with their components, an audio input and
// a sound module triggered by a push button. It holds no file names and no web address, so it
// opens and runs on a machine without sound card, media files or network.
//
// The example ("Medien.prj") is written by the build's example writer.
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

TEST(MediaExample, ShippedExampleOpensAndRuns) {
  ProjectRig rig;
  ASSERT_TRUE(example::OpenShippedCopy(rig, "Medien.prj")) << "Medien.prj";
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
