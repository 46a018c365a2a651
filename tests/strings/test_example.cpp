// The example project of the string components and the wiring helpers, built through the model
// as a user builds it and saved by the project writer: a text constant cut by a splitter, its
// name sent over a jump and put in capitals, its number read, formatted and shown on a test
// point, everything joined again, held, and its length shown on a second test point.
//
// The example ("Zeichenketten.prj") is written by the build's example writer; the test opens it
// and runs it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/ScriptedUi.h"
#include "StrRig.h"
#include "common/ExampleProject.h"
#include "core/Project.h"
#include "core/Stream.h"
#include "panel/PanelDocument.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/UiServices.h"

using namespace example;

namespace {

std::string TempFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kelstrXXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  return mkdtemp(buf.data()) ? std::string(buf.data()) + "/" : std::string();
}

void Check(TPlatine& b) {
  b.SimStart();
  for (int i = 0; i < 10; ++i) b.Step();  // every stage, whatever the step order
  auto* hold = Find(b, "$HLD1");
  auto* tp = Find<TBTTestpunkt>(b, "TP1");
  auto* tp2 = Find<TBTTestpunkt>(b, "TP2");
  auto* fmt = Find<TBTStrFormat>(b, "$FMT1");
  ASSERT_TRUE(hold && tp && tp2 && fmt);
  const std::string number = fmt->Format.FormatValue(21.5L);
  EXPECT_NE(number.find("21" + LocalizeDecimal(".") + "5 "), std::string::npos) << number;
  const std::string want = "TEMPERATUR" + number + "°C"_a;
  EXPECT_EQ(hold->Output(0).Text, want);
  EXPECT_EQ(tp->Current, 21.5L);
  EXPECT_EQ(tp2->Current, static_cast<Value>(want.size()));
  b.SimStop();
}

TEST(StringsExample, ShippedFileOpensAndRuns) {
  ui::ScopedScriptedUi ui;
  const auto bytes = ReadShippedExample("Zeichenketten.prj");
  ASSERT_TRUE(bytes) << "Zeichenketten.prj";
  // A copy, so that the run's files stay out of the source tree.
  const std::string dir = TempFolder();
  ASSERT_FALSE(dir.empty());
  ASSERT_TRUE(files::WriteAllAtomic(dir + "Zeichenketten.prj", *bytes));
  {
    TPanelDocument panel;
    TProject project{&panel};
    ASSERT_TRUE(project.OpenProject(dir + "Zeichenketten.prj"));
    EXPECT_TRUE(ui.Boxes.empty());
    Check(project.MainPlatine());
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
