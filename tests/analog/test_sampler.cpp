#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Rig.h"
#include "components/analog/Sampler.h"
#include "core/Publics.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Translator.h"
#include "core/Trust.h"
#include "platform/Ansi.h"
#include "platform/Clock.h"
#include "platform/Files.h"

namespace {

// RUN is input 0, P/R input 1, E i input i + 1; A i is output n - i, PLY n, REC n + 1.
struct SamplerRig {
  explicit SamplerRig(int channels) : s(Make<TBTSampler>("TBTSampler")) {
    // The test's folder is the project's: its sample files are the project's own.
    trust::SetProjectFile(files::TempDir() + "Sampler.prj");
    s->SetChannels(channels);
    s->IntervalMs = 10;
    rig.Set(*s, 0, 0);
    rig.Set(*s, 1, 5);
    s->SimStart();
  }
  void Run(bool on, bool record) {
    rig.Set(*s, 1, record ? 5 : 0);
    rig.Set(*s, 0, on ? 5 : 0);
  }
  void In(int i, Value v) { rig.Set(*s, i + 1, v); }
  Value Out(int i) const { return s->Output(s->Channels() - i).Val; }
  bool Ply() const { return s->Output(s->Channels()).Val >= 2.5L; }
  bool Rec() const { return s->Output(s->Channels() + 1).Val >= 2.5L; }
  // One step, then the clock on by 10 ms.
  void Step() {
    s->Calculate();
    clock.AdvanceMs(10);
  }
  ScopedFakeClock clock;
  std::unique_ptr<TBTSampler> s;
  Rig rig;
};

TEST(Sampler, PinsAndOpenInputsRecordAtOnce) {
  auto s = Make<TBTSampler>("TBTSampler");
  ASSERT_EQ(s->InputCount(), 6);
  EXPECT_EQ(s->Input(2).Name(), "E1");
  EXPECT_EQ(s->Output(0).Name(), "A4");
  EXPECT_EQ(s->Output(3).Name(), "A1");
  EXPECT_EQ(s->Output(4).Name(), "PLY");
  EXPECT_EQ(s->Output(5).Name(), "REC");
  // RUN and P/R open read high: recording starts in the first step.
  ScopedFakeClock clock;
  s->SimStart();
  s->Calculate();
  EXPECT_TRUE(s->Recording());
  EXPECT_TRUE(s->Output(5).Val >= 2.5L);
  EXPECT_FALSE(s->Output(4).Val >= 2.5L);
}

TEST(Sampler, RecordsFloatsAndPlaysThemBack) {
  SamplerRig r(3);
  r.Run(true, true);
  for (int k = 0; k < 10; ++k) {
    r.In(1, 0.1L * k);
    r.In(2, -k);
    r.In(3, 1e6L + k);
    r.Step();
    EXPECT_EQ(r.Out(1), 0.1L * k);  // the outputs follow the inputs while recording
  }
  r.Run(false, true);
  r.Step();
  auto bytes = files::ReadAll(r.s->ScratchFile());
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), 120u);  // 3 channels, 10 samples, 4 bytes each
  float second;
  std::memcpy(&second, bytes->data() + 12, 4);
  EXPECT_EQ(second, 0.1f);

  // Playback without loop: one sample per interval, then PLY falls at the next sample time.
  r.s->Loop = false;
  r.Run(true, false);
  std::vector<Value> played;
  for (int k = 0; k < 12 && (k == 0 || r.Ply()); ++k) {
    r.Step();
    if (r.Ply()) played.push_back(r.Out(1));
    EXPECT_FALSE(r.Rec());
  }
  ASSERT_EQ(played.size(), 10u);
  EXPECT_EQ(played[1], 0.1f);  // rounded to single precision: 0.100000001490116
  EXPECT_NEAR(static_cast<double>(played[1]), 0.100000001490116, 1e-15);
  EXPECT_EQ(r.Out(2), -9);
  EXPECT_EQ(r.Out(3), 1e6L + 9);
  EXPECT_FALSE(r.s->Active());
  // Not playing: the outputs follow the inputs again.
  r.In(1, 42);
  r.Step();
  EXPECT_EQ(r.Out(1), 42);

  // With loop the first sample follows the last at the next sample time.
  r.s->Loop = true;
  r.Run(false, false);
  r.Step();
  r.Run(true, false);
  for (int k = 0; k < 10; ++k) r.Step();
  EXPECT_EQ(static_cast<double>(r.Out(1)), static_cast<double>(0.9f));
  r.Step();  // end of data: back to the start, this sample skipped
  EXPECT_TRUE(r.Ply());
  r.Step();
  EXPECT_EQ(r.Out(1), 0);
  EXPECT_EQ(r.Out(2), 0);
  r.Step();
  EXPECT_EQ(static_cast<double>(r.Out(1)), static_cast<double>(0.1f));
}

TEST(Sampler, IntervalChannelsAndStop) {
  SamplerRig r(4);
  r.s->IntervalMs = 25;
  r.Run(true, true);
  for (int k = 0; k < 10; ++k) {
    r.In(1, k);
    r.In(2, 100 + k);
    r.In(3, 200 + k);
    r.In(4, 300 + k);
    r.Step();  // 10 ms steps: a sample at 0, 30, 60, 90 ms
  }
  // Stopping the run keeps the recording in the scratch file, and it is not copied.
  const std::string sample = files::TempDir() + "stop.smp";
  r.s->SampleFile = sample;
  r.s->UseFile = true;
  r.s->SimStop();
  EXPECT_FALSE(r.Rec());
  EXPECT_FALSE(r.s->Recording());
  auto bytes = files::ReadAll(r.s->ScratchFile());
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), 4u * 16);
  EXPECT_FALSE(files::FileExists(sample));
  // Played on 2 channels, the 4-channel data reads two floats per sample.
  r.s->UseFile = false;
  r.s->SetChannels(2);
  r.rig.Set(*r.s, 0, 0);
  r.rig.Set(*r.s, 1, 5);
  r.s->SimStart();
  r.Run(true, false);
  r.Step();
  EXPECT_EQ(r.Out(1), 0);
  EXPECT_EQ(r.Out(2), 100);
  for (int k = 0; k < 3; ++k) r.Step();
  EXPECT_EQ(r.Out(1), 200);
  EXPECT_EQ(r.Out(2), 300);
}

TEST(Sampler, SampleFileCopiedAtTheEndAndLoadedForPlayback) {
  const std::string dir = files::TempDir();
  SamplerRig r(1);
  r.s->UseFile = true;
  r.s->SampleFile = dir + "kept.smp";
  r.Run(true, true);
  r.In(1, 2.5L);
  r.Step();
  r.Run(false, true);
  r.Step();
  auto saved = files::ReadAll(dir + "kept.smp");
  ASSERT_TRUE(saved);
  EXPECT_EQ(*saved, (std::vector<std::uint8_t>{0, 0, 0x20, 0x40}));  // 2.5f
  // Another sampler plays the sample file.
  SamplerRig p(1);
  p.s->UseFile = true;
  p.s->SampleFile = dir + "kept.smp";
  p.Run(true, false);
  p.Step();
  EXPECT_EQ(p.Out(1), 2.5L);
  EXPECT_TRUE(p.Ply());
  // A missing sample file plays nothing.
  SamplerRig m(1);
  m.s->UseFile = true;
  m.s->Loop = false;
  m.s->SampleFile = dir + "none.smp";
  m.Run(true, false);
  m.In(1, 7);
  m.Step();  // the playback ends at once
  EXPECT_FALSE(m.Ply());
  m.Step();
  EXPECT_EQ(m.Out(1), 7);
  files::RemoveFile(dir + "kept.smp");
}

// The name a project gives (a Windows path from another machine, in other letter case) is
// resolved as a data file when the playback loads it, and the sampler keeps the resolved name.
TEST(Sampler, PlaybackKeepsTheSampleFileNameItResolved) {
  const std::string dir = files::TempDir() + "sampler_project/";
  files::MakeDirs(dir);
  ASSERT_TRUE(files::WriteAllAtomic(dir + "Messung.smp", std::string("\x00\x00\x20\x40", 4)));  // 2.5f
  const std::string folderBefore = ProjectFolder;
  ProjectFolder = dir;
  SamplerRig p(1);
  p.s->UseFile = true;
  p.s->SampleFile = "C:\\Aufnahmen\\messung.smp";
  p.Run(true, false);
  p.Step();
  ProjectFolder = folderBefore;
  EXPECT_EQ(p.Out(1), 2.5L);
  EXPECT_EQ(p.s->SampleFile, dir + "Messung.smp");
  files::RemoveFile(dir + "Messung.smp");
}

TEST(Sampler, DialogRecordHint) {
  InitTranslator();
  ScopedScriptedOptionsDialog dlg;
  auto s = Make<TBTSampler>("TBTSampler");
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    d.RowNamed(Translate("Kanäle"_a)).Value = 2;
    d.RowNamed(Translate("Abtastrate") + " [ms]").Value = 50;
    d.RowNamed(Translate("Aufzeichnung in Datei")).Check = true;
    d.RowNamed(Translate("Datei") + " [*.smp]").Text1 = "/x/Messung.smp";
    return mrOK;
  };
  EXPECT_EQ(s->Eigenschaften(), mrOK);
  EXPECT_EQ(s->Channels(), 2);
  EXPECT_EQ(s->OutputCount(), 4);
  EXPECT_EQ(s->IntervalMs, 50);
  EXPECT_EQ(dlg.Last().Find(Translate("Datei") + " [*.smp]")->Filter, "Sample (*.smp)|*.smp");
  std::string h = s->GetHinweistext();
  EXPECT_EQ(h.substr(h.size() - 22), "\rMessung.smp\rT = 50 ms");
  ByteBuffer rec = Record(*s);
  auto b = Make<TBTSampler>("TBTSampler");
  TReader rd(rec, 44);
  b->readFromStream(rd, 44);
  EXPECT_EQ(Record(*b), rec);
  EXPECT_EQ(b->Output(1).Name(), "A1");
  EXPECT_TRUE(b->UseFile);
}

}  // namespace
