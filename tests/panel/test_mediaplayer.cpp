// The media player: the component's edges and position on a player of our own (exact), then
// the Qt Multimedia player on a short WAV clip made here; a missing file leaves it empty.
#include <gtest/gtest.h>

#include <QTest>
#include <cstdint>
#include <fstream>

#include "platform/HangBound.h"
#include "ProjectRig.h"
#include "core/Stream.h"
#include "panel/Hotkeys.h"
#include "panel/media/BT_Media.h"
#include "panel/media/FP_MediaPlayer.h"

namespace {

struct FakeDevice : TMediaDevice {
  bool Open(const std::string& f) override {
    opened = f;
    length = f.empty() ? 0 : 10000;
    return !f.empty();
  }
  void Close() override {}
  void Play() override { playing = true, ++plays; }
  void Stop() override { playing = false, ++stops; }
  bool Playing() const override { return playing; }
  std::int64_t Length() const override { return length; }
  std::int64_t Position() const override { return pos; }
  void SetPosition(std::int64_t ms) override { pos = ms; }
  void SetDisplayRect(const QRect&) override {}
  std::string opened;
  std::int64_t length = 0, pos = 0;
  bool playing = false;
  int plays = 0, stops = 0;
};

struct FakeFactory {
  FakeFactory() {
    SetMediaDeviceFactory([this](QWidget*) {
      auto d = std::make_unique<FakeDevice>();
      last = d.get();
      return d;
    });
  }
  ~FakeFactory() { SetMediaDeviceFactory(nullptr); }
  FakeDevice* last = nullptr;
};

TEST(MediaPlayer, EdgesAndPositionDriveThePlayer) {
  FakeFactory f;
  ProjectRig rig;
  TPlatine& b = rig.project.MainPlatine();
  auto& mp = static_cast<TBTMediaPlayer&>(rig.Drop(b, "TBTMediaPlayer", 300, 300));
  ASSERT_NE(mp.Element(), nullptr);
  FakeDevice& d = static_cast<FakeDevice&>(mp.Element()->Player());
  mp.Element()->FileName = "clip.avi";
  mp.Element()->ShowMedium();
  EXPECT_EQ(d.pos, 5000);  // the still frame of the middle

  TBauteilPin run, stp, rst, pos;
  for (auto* p : {&run, &stp, &rst, &pos}) p->SetName("V");
  mp.Input(0).Source = &run;
  mp.Input(1).Source = &stp;
  mp.Input(2).Source = &rst;
  mp.Input(3).Source = &pos;
  auto level = [](TBauteilPin& p, bool h) { p.Val = h ? 5.0L : 0.0L; };
  for (auto* p : {&run, &stp, &rst}) level(*p, true);
  pos.Val = 50;
  mp.SimStart();
  mp.Calculate();  // the POS input applies in the first step although it is where it was
  EXPECT_EQ(d.pos, 5000);
  EXPECT_EQ(d.plays, 0);
  level(run, false);
  mp.Calculate();
  EXPECT_TRUE(d.playing);
  d.pos = 2000;
  mp.Calculate();
  EXPECT_EQ(mp.Output(0).Val, 20);
  // POS beyond the bounds: 150 is the end, -10 the start.
  pos.Val = 150;
  mp.Calculate();
  EXPECT_EQ(d.pos, 10000);
  pos.Val = -10;
  mp.Calculate();
  EXPECT_EQ(d.pos, 0);
  // RST with POS 25 stops at a quarter.
  pos.Val = 25;
  level(rst, false);
  mp.Calculate();
  EXPECT_FALSE(d.playing);
  EXPECT_EQ(d.pos, 2500);
  // Hotkeys: "= RUN", "= RST" (through the component's reset).
  THotkey h;
  h.Action = 1;
  mp.Element()->HotkeyAction(h);
  EXPECT_TRUE(d.playing);
  pos.Val = 80;
  h.Action = 3;
  mp.Element()->HotkeyAction(h);
  EXPECT_FALSE(d.playing);
  EXPECT_EQ(d.pos, 8000);
}

TEST(MediaPlayer, RecordRoundTrips) {
  FakeFactory f;
  TMediPlayer a;
  a.FileName = "/no/such/folder/film.avi";
  ByteBuffer first;
  TWriter w(first);
  a.writeToStream(w);
  TMediPlayer b;
  TReader r(first, 44);
  b.readFromStream(r, 44);
  EXPECT_TRUE(r.AtEnd());
  // A name that is found nowhere goes to the data folder under its own name.
  EXPECT_EQ(files::FileNamePart(b.FileName), "film.avi");
}

// A mono 16-bit WAV clip of the given length: a 440 Hz tone.
void WriteWav(const std::string& path, int ms) {
  const int rate = 8000, n = rate * ms / 1000;
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f.write("RIFF", 4);
  u32(36 + n * 2);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(n * 2);
  for (int i = 0; i < n; ++i) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.3454))));
}

TEST(MediaPlayer, QtPlayerSeeksInAShortClipAndAMissingFileStaysEmpty) {
  ProjectRig rig;
  TMediPlayer e;
  e.FileName = rig.dir + "missing.wav";
  e.ShowMedium();
  EXPECT_EQ(e.Player().Length(), 0);
  e.Player().Play();
  e.Player().SetPosition(100);

  WriteWav(rig.dir + "clip.wav", 2000);
  e.FileName = rig.dir + "clip.wav";
  e.ShowMedium();
  if (!QTest::qWaitFor([&] { return e.Player().Length() > 0; }, 5000))
    GTEST_SKIP() << "no Qt Multimedia backend loads WAV files on this machine";
  EXPECT_NEAR(static_cast<double>(e.Player().Length()), 2000, 50);
  // The still frame of the middle.
  EXPECT_TRUE(QTest::qWaitFor([&] { return std::llabs(e.Player().Position() - 1000) < 100; }, kHangBoundMs))
      << e.Player().Position();
  e.Player().SetPosition(500);
  EXPECT_TRUE(QTest::qWaitFor([&] { return std::llabs(e.Player().Position() - 500) < 100; }, kHangBoundMs))
      << e.Player().Position();
}

}  // namespace
