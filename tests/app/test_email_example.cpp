// The example project of the e-mail sender: a push button on the front panel triggers a mail
// whose subject and placeholder come from text constants. It opens and runs on a machine
// without a mail server: the send then fails in the worker and the run goes on.
//
// The example ("E_Mail.prj") is written by the build's example writer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "components/strings/BT_Email_Senden.h"
#include "components/strings/Strings.h"
#include "core/RunControl.h"
#include "common/ExampleProject.h"
#include "panel/ProjectRig.h"
#include "panel/ProjectRunHost.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/SecretStore.h"

namespace {

TEST(EmailExample, ShippedExampleOpensAndRunsWithoutAMailServer) {
  secrets::ScopedMemoryStore store;
  ProjectRig rig;
  ASSERT_TRUE(example::OpenShippedCopy(rig, "E_Mail.prj")) << "E_Mail.prj";
  EXPECT_TRUE(rig.ui.Boxes.empty());
  TPlatine& b = rig.project.MainPlatine();
  TBTEmailSenden* m = nullptr;
  for (const auto& o : b.Objects())
    if (auto* e = dynamic_cast<TBTEmailSenden*>(o.get())) m = e;
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Placeholders(), 1);
  example::ExampleRun run(rig);
  ASSERT_TRUE(Running);
  run.Steps(20);
  run.Stop();
  EXPECT_TRUE(rig.ui.PasswordPrompts.empty());
}

}  // namespace
