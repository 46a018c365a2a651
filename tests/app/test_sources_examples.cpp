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
// The shipped files are made by the program's own writer: run this test program with
// KEL_EXAMPLES_OUT=<folder> and the boards below are built through the model and saved there with
// TProject::SaveProject.
#include <gtest/gtest.h>

#include <cstdlib>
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

void Place(TIOBauteil& c, int x, int y) {
  if (auto* e = c.FPElement) e->move(x, y);
}

void BuildSources(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  TIOBauteil& f = Fixed(rig, b, 0.5L, 200, 200);
  TIOBauteil& a = Fixed(rig, b, 5, 200, 400);
  TIOBauteil& sg = rig.Drop(b, "TBTFktGenerator", 700, 200);
  rig.Connect(b, f.Output(0), sg.Input(0), 450);
  rig.Connect(b, a.Output(0), sg.Input(1), 480);
  TIOBauteil& rnd = rig.Drop(b, "TBTRandom", 700, 700);
  auto& frm = static_cast<TBTFormel&>(rig.Drop(b, "TBTFormel", 1300, 300));
  frm.SetInputCount(2);
  frm.Formel = TBTFormel::StoredForm("e0^2/5+e1");
  rig.Connect(b, sg.Output(4), frm.Input(0), 1100);
  rig.Connect(b, rnd.Output(0), frm.Input(1), 1150);
  auto& kt = static_cast<TBTKorrekturtabelle&>(rig.Drop(b, "TBTKorrekturtabelle", 1900, 300));
  kt.Werte.Clear();
  for (auto [e, o] : {std::pair<Value, Value>{0, 0}, {1, 30}, {3, 70}, {6, 100}}) kt.Werte.Add(e, o);
  rig.Connect(b, frm.Output(0), kt.Input(0), 1700);
  const char* shown[] = {"SIN", "Formel", "Tabelle", "Rampe"};
  TIOBauteil* nd[4];
  for (int i = 0; i < 4; ++i) {
    nd[i] = &rig.Drop(b, "TBTNumDisplay", 2600, 200 + 250 * i);
    Place(*nd[i], 20 + 130 * i, 20);
    nd[i]->SetLabel(shown[i]);
  }
  rig.Connect(b, sg.Output(4), nd[0]->Input(0), 1050);
  rig.Connect(b, frm.Output(0), nd[1]->Input(0), 1650);
  rig.Connect(b, kt.Output(0), nd[2]->Input(0), 2300);

  TIOBauteil& th = Fixed(rig, b, 0.5L, 200, 1200);
  TIOBauteil& tl = Fixed(rig, b, 0.5L, 200, 1400);
  TIOBauteil& pg = rig.Drop(b, "TBTPulse", 700, 1250);
  rig.Connect(b, th.Output(0), pg.Input(0), 450);
  rig.Connect(b, tl.Output(0), pg.Input(1), 480);
  TIOBauteil& blink = rig.Drop(b, "TBTLed", 2600, 1300);
  Place(blink, 20, 110);
  rig.Connect(b, pg.Output(0), blink.Input(0), 1000);
  TIOBauteil& y2 = Fixed(rig, b, 10, 700, 1600);
  TIOBauteil& t = Fixed(rig, b, 0.4L, 700, 1800);
  TIOBauteil& rg = rig.Drop(b, "TBTRampenGenerator", 1300, 1500);
  rig.Connect(b, y2.Output(0), rg.Input(1), 1050);
  rig.Connect(b, t.Output(0), rg.Input(2), 1080);
  rig.Connect(b, pg.Output(0), rg.Input(4), 1020);
  rig.Connect(b, rg.Output(2), nd[3]->Input(0), 2200);
  TIOBauteil& vcc = rig.Drop(b, "TBTVcc", 1900, 1900);
  TIOBauteil& on = rig.Drop(b, "TBTLed", 2600, 1900);
  Place(on, 60, 110);
  rig.Connect(b, vcc.Output(0), on.Input(0));
}

void BuildFiles(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  TIOBauteil& th = Fixed(rig, b, 0.1L, 200, 200);
  TIOBauteil& tl = Fixed(rig, b, 0.1L, 200, 400);
  TIOBauteil& pg = rig.Drop(b, "TBTPulse", 600, 250);
  rig.Connect(b, th.Output(0), pg.Input(0), 400);
  rig.Connect(b, tl.Output(0), pg.Input(1), 430);
  TIOBauteil& f = Fixed(rig, b, 0.2L, 200, 700);
  TIOBauteil& a = Fixed(rig, b, 10, 200, 900);
  TIOBauteil& sg = rig.Drop(b, "TBTFktGenerator", 600, 700);
  rig.Connect(b, f.Output(0), sg.Input(0), 400);
  rig.Connect(b, a.Output(0), sg.Input(1), 430);

  auto& rec = static_cast<TBTMesswertRecorder&>(rig.Drop(b, "TBTMesswertRecorder", 1300, 200));
  rec.FilePrefix = "Messwerte";
  rec.RecordTime = true;
  rig.Connect(b, sg.Output(4), rec.Input(0), 1000);
  rig.Connect(b, pg.Output(0), rec.Input(1), 1030);

  // The line reader shows the line the recorder wrote last: it reloads at each falling clock,
  // and a step accumulator counts the lines.
  TIOBauteil& one = Fixed(rig, b, 1, 1300, 600);
  TIOBauteil& acc = rig.Drop(b, "TBT_Inkretment", 1700, 600);
  rig.Connect(b, one.Output(0), acc.Input(0), 1550);
  rig.Connect(b, pg.Output(0), acc.Input(2), 1060);
  auto& last = static_cast<TBTFormel&>(rig.Drop(b, "TBTFormel", 2100, 600));
  last.Formel = "E0-1";
  rig.Connect(b, acc.Output(0), last.Input(0), 1950);
  auto& rl = static_cast<TBTFileBase&>(rig.Drop(b, "TBTFileReadLine", 2500, 950));
  rl.FileName = "Messwerte.TXT";
  rig.Connect(b, last.Output(0), rl.Input(0), 2350);
  rig.Connect(b, pg.Output(0), rl.Input(1), 1090);
  TIOBauteil& text = rig.Drop(b, "TBTStrDisplay", 3000, 950);
  Place(text, 20, 20);
  rig.Connect(b, rl.Output(1), text.Input(0), 2800);

  // Random bytes appended to a file and read back.
  auto& rnd = static_cast<TBTRandom&>(rig.Drop(b, "TBTRandom", 600, 1300));
  rnd.Digital = true;
  rnd.Minimum = 0;
  rnd.Maximum = 255;
  rnd.ApplyMode();
  auto& wr = static_cast<TBTFileBase&>(rig.Drop(b, "TBTFileWrite", 1300, 1300));
  wr.FileName = "Bytes.txt";
  for (int i = 0; i < 8; ++i) rig.Connect(b, rnd.Output(7 - i), wr.Input(i), 900 + 20 * i);
  rig.Connect(b, pg.Output(0), wr.Input(8), 1120);
  auto& rd = static_cast<TBTFileBase&>(rig.Drop(b, "TBTFileRead", 1300, 1900));
  rd.FileName = "Bytes.txt";
  rig.Connect(b, pg.Output(0), rd.Input(0), 1140);
  TIOBauteil& eof = rig.Drop(b, "TBTLed", 2500, 1800);
  Place(eof, 20, 80);
  rig.Connect(b, rd.Output(0), eof.Input(0), 2000);
  TIOBauteil& bit = rig.Drop(b, "TBTLed", 2500, 2000);
  Place(bit, 60, 80);
  rig.Connect(b, rd.Output(8), bit.Input(0), 2050);

  // The sampler records while the switch is on and plays the recording back while it is off.
  TIOBauteil& start = rig.Drop(b, "TBTSchalter", 600, 2400);
  Place(start, 20, 140);
  start.SetLabel("Start");
  TIOBauteil& sw = rig.Drop(b, "TBTSchalter", 600, 2700);
  Place(sw, 80, 140);
  sw.SetLabel("Aufnahme");
  auto& smp = static_cast<TBTSampler&>(rig.Drop(b, "TBTSampler", 1300, 2500));
  smp.SetChannels(1);
  smp.IntervalMs = 50;
  smp.UseFile = false;
  smp.SampleFile = "Signal.smp";
  rig.Connect(b, start.Output(0), smp.Input(0), 880);
  rig.Connect(b, sw.Output(0), smp.Input(1), 900);
  rig.Connect(b, sg.Output(4), smp.Input(2), 1160);
  TIOBauteil& nd = rig.Drop(b, "TBTNumDisplay", 2500, 2500);
  Place(nd, 140, 140);
  rig.Connect(b, smp.Output(0), nd.Input(0), 2000);
}

// A program folder of the test's own, so that the run's data files stay out of the build.
struct ProgramDir {
  ProgramDir() : keep(ProgramFolder) {
    ProgramFolder = files::TempDir() + "examples_prog/";
    files::MakeDirs(ProgramFolder + "Data");
  }
  ~ProgramDir() { ProgramFolder = keep; }
  std::string keep;
};

TEST(SourcesExamples, WrittenByTheProgramsOwnWriter) {
  const char* out = std::getenv("KEL_EXAMPLES_OUT");
  if (!out) GTEST_SKIP() << "KEL_EXAMPLES_OUT not set";
  {
    ProjectRig rig;
    BuildSources(rig);
    ASSERT_TRUE(rig.project.SaveProject(std::string(out) + "/Quellen.prj"));
  }
  {
    ProjectRig rig;
    BuildFiles(rig);
    ASSERT_TRUE(rig.project.SaveProject(std::string(out) + "/Dateien.prj"));
  }
}

TEST(SourcesExamples, QuellenOpensAndRuns) {
  ProgramDir prog;
  ProjectRig rig;
  ASSERT_TRUE(OpenShippedCopy(rig, "Quellen.prj")) << "examples/Quellen.prj";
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
  ASSERT_TRUE(OpenShippedCopy(rig, "Dateien.prj")) << "examples/Dateien.prj";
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
  EXPECT_TRUE(files::FileExists(ProgramFolder + "Data/Bytes.txt"));
}

}  // namespace
