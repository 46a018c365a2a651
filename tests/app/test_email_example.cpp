// The example project of the e-mail sender: a push button on the front panel triggers a mail
// whose subject and placeholder come from text constants. It opens and runs on a machine
// without a mail server: the send then fails in the worker and the run goes on.
//
// KEL_EXAMPLES_OUT=<folder> saves the project there as "E_Mail.prj" through the project writer.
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

void BuildEmailExample(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  TIOBauteil& button = rig.Drop(b, "TBTTaster", 200, 200);
  if (button.FPElement) button.FPElement->move(20, 20);
  auto& subject = static_cast<TBT_Str_Fest&>(rig.Drop(b, "TBT_Str_Fest", 200, 500));
  subject.Text = "Meldung der Anlage";
  auto& value = static_cast<TBT_Str_Fest&>(rig.Drop(b, "TBT_Str_Fest", 200, 800));
  value.Text = "21,5";
  auto& m = static_cast<TBTEmailSenden&>(rig.Drop(b, "TBTEmailSenden", 800, 400));
  m.Host = "127.0.0.1";
  m.Port = 25;
  m.FromAddress = "anlage@example.org";
  m.Recipients = {"empfaenger@example.org"};
  m.Text = {"Guten Tag,", "", "die Temperatur betr\xe4gt $P1 \xb0" "C."};
  rig.Connect(b, button.Output(0), m.Input(0), 600);
  rig.Connect(b, subject.Output(0), m.Input(2), 620);
  rig.Connect(b, value.Output(0), m.Input(3), 640);
}

TEST(EmailExample, WrittenByTheProgramsOwnWriter) {
  if (!std::getenv("KEL_EXAMPLES_OUT")) GTEST_SKIP() << "KEL_EXAMPLES_OUT not set";
  ProjectRig rig;
  BuildEmailExample(rig);
  ASSERT_TRUE(example::SaveExample(rig, "E_Mail.prj"));
}

TEST(EmailExample, ShippedExampleOpensAndRunsWithoutAMailServer) {
  secrets::ScopedMemoryStore store;
  ProjectRig rig;
  ASSERT_TRUE(example::OpenShippedCopy(rig, "E_Mail.prj")) << "examples/E_Mail.prj";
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
