// The example projects of the sources, the formula and the correction table ("Quellen.prj") and
// of the file components, the data recorder and the sampler ("Dateien.prj").
//
// Quellen: a signal generator's sine goes through a formula (its square over 5 plus a random
// value) and a correction table that linearises it; a pulse generator blinks an LED and starts a
// ramp at each falling edge; the supply lights a second LED. Four numeric displays show sine,
// formula, table and ramp.
// Dateien: a pulse generator clocks a data recorder that writes the signal generator's value
// into "Data\Messwerte.TXT", a line reader that reloads that file and shows its latest line, a
// byte writer that appends a random byte to "Bytes.txt" and a byte reader that reads the bytes
// back; a sampler records the signal while the panel's two switches are on, and plays the
// recording back in a loop once the "Aufnahme" switch is off.
//
// Both are written by the build's example writer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "components/analog/CorrectionTable.h"
#include "components/analog/DataRecorder.h"
#include "components/analog/FileComponents.h"
#include "components/analog/Formula.h"
#include "components/analog/Functions.h"
#include "components/analog/Routing.h"
#include "components/analog/Sampler.h"
#include "components/analog/Sources.h"
#include "core/Publics.h"
#include "panel/FP_Element.h"
#include "panel/displays/FP_NumDisplay.h"
#include "panel/displays/FP_PanelLED.h"
#include "platform/Files.h"
#include "common/ExampleProject.h"

using namespace example;

namespace {

// A program folder of the test's own, so that the run's data files stay out of the build.
struct ProgramDir {
  ProgramDir() : keep(ProgramFolder) {
    ProgramFolder = files::TempDir() + "examples_prog/";
    files::MakeDirs(ProgramFolder + "Data");
  }
  ~ProgramDir() { ProgramFolder = keep; }
  std::string keep;
};

TEST(SourcesExamples, QuellenOpensAndRuns) {
  ProgramDir prog;
  ProjectRig rig;
  ASSERT_TRUE(OpenShippedCopy(rig, "Quellen.prj")) << "Quellen.prj";
  EXPECT_TRUE(rig.ui.Boxes.empty());
  TPlatine& b = rig.project.MainPlatine();
  auto* frm = Find<TBTFormel>(b, "FRM1");
  auto* kt = Find<TBTKorrekturtabelle>(b, "KT1");
  auto* rg = Find(b, "RG1");
  ASSERT_TRUE(frm && kt && rg);
  EXPECT_EQ(frm->Formel, "E0^2/5+E1");
  EXPECT_EQ(kt->Werte.Count(), 4);
  auto* led = qobject_cast<TPLED*>(Find(b, "LED1")->FPElement);
  auto* vccLed = qobject_cast<TPLED*>(Find(b, "LED2")->FPElement);
  ASSERT_TRUE(led && vccLed);
  ExampleRun run(rig);
  ASSERT_TRUE(Running);
  int blinks = 0;
  bool was = false;
  Value maxRamp = 0, maxFormula = 0;
  for (int i = 0; i < 300; ++i) {  // 3 s
    run.Steps(1);
    blinks += led->Eingeschaltet() != was;
    was = led->Eingeschaltet();
    maxRamp = std::max(maxRamp, static_cast<Value>(rg->Output(2).Val));
    maxFormula = std::max(maxFormula, static_cast<Value>(frm->Output(0).Val));
    EXPECT_EQ(kt->Output(0).Val, kt->Werte.Interpolate(frm->Output(0).Val));
  }
  EXPECT_GE(blinks, 4);
  EXPECT_GT(maxRamp, 9);
  EXPECT_GT(maxFormula, 4);  // 25 / 5 at the sine's top, plus up to 1
  EXPECT_TRUE(vccLed->Eingeschaltet());
}

TEST(SourcesExamples, DateienOpensAndRuns) {
  ProgramDir prog;
  ProjectRig rig;
  ASSERT_TRUE(OpenShippedCopy(rig, "Dateien.prj")) << "Dateien.prj";
  EXPECT_TRUE(rig.ui.Boxes.empty());
  TPlatine& b = rig.project.MainPlatine();
  auto* rec = Find<TBTMesswertRecorder>(b, "REC1");
  auto* rl = Find(b, "RDLN1");
  auto* rd = Find<TBTFileRead>(b, "FileRead1");
  auto* smp = Find<TBTSampler>(b, "SMP1");
  ASSERT_TRUE(rec && rl && rd && smp);
  {
    ExampleRun run(rig);
    ASSERT_TRUE(Running);
    run.Steps(200);  // 2 s: 10 clock periods
    // Recording or idle after an empty playback, the output follows the signal.
    EXPECT_EQ(smp->Output(0).Val, smp->GetInputValue(2));
    auto lines = files::ReadAll(rec->FileName());
    ASSERT_TRUE(lines);
    int count = 0;
    for (auto c : *lines) count += c == '\n';
    EXPECT_GE(count, 8);
    EXPECT_FALSE(rl->Output(1).Text.empty()) << "index " << static_cast<double>(rl->GetInputValue(0)) << " lines "
                                             << static_cast<TBTFileReadLine*>(rl)->LineCount() << " file "
                                             << rec->FileName() << " reader " << static_cast<TBTFileBase*>(rl)->FileName
                                             << " eof " << static_cast<double>(rl->Output(0).Val);
    EXPECT_NE(rl->Output(1).Text.find(';'), std::string::npos);
    EXPECT_GE(rd->Position(), 8);
  }
  // What the example writes goes to the user's data folder; the program's folder gets nothing.
  EXPECT_TRUE(files::FileExists(DataFolder() + "Bytes.txt"));
  EXPECT_TRUE(std::filesystem::is_empty(ProgramFolder + "Data"));
}

}  // namespace
