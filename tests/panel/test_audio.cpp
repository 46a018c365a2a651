// The audio input fed with frames of our own through a driver of the tests, paced by a fake
// performance counter; the sound module's edge and its 256-byte record.
#include <gtest/gtest.h>

#include <deque>

#include "core/ScriptedOptionsDialog.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/media/AudioInput.h"
#include "panel/media/BT_Media.h"
#include "platform/Clock.h"
#include "platform/ScriptedUi.h"

namespace {

// A driver with two devices; Feed fills the queued buffers as the sound card would.
struct FakeWaveIn : TWaveIn {
  std::vector<std::string> DeviceNames() override { return {"Line In", "Mic"}; }
  std::string Open(int device) override {
    opened = device;
    return failOpen ? "device busy" : "";
  }
  void Close() override { queue.clear(); }
  void Start() override { started = true; }
  void Stop() override { started = false; }
  void AddBuffer(TWaveHdr& h) override { queue.push_back(&h); }
  void RemoveBuffer(TWaveHdr& h) override { std::erase(queue, &h); }
  // Fills the next queued buffer with one frame value throughout.
  void Feed(std::int16_t left, std::int16_t right) {
    ASSERT_FALSE(queue.empty());
    TWaveHdr& h = *queue.front();
    queue.pop_front();
    for (int i = 0; i < kWaveFrames; ++i) {
      h.Data[2 * i] = left;
      h.Data[2 * i + 1] = right;
    }
    h.Flags |= WHDR_DONE;
  }
  std::deque<TWaveHdr*> queue;
  int opened = -1;
  bool started = false, failOpen = false;
};

struct FakeDriver {
  FakeDriver() {
    SetWaveInFactory([this] {
      auto d = std::make_unique<FakeWaveIn>();
      last = d.get();
      return d;
    });
  }
  ~FakeDriver() { SetWaveInFactory(nullptr); }
  FakeWaveIn* last = nullptr;
};

TEST(AudioInput, OutputsFollowTheRecordedFramesOneBufferLate) {
  FakeDriver drv;
  ScopedFakeClock clock;
  TBTAudioTrigger a;
  ASSERT_EQ(a.Audio().DeviceList.size(), 3u);
  EXPECT_EQ(a.Audio().DeviceList[0], "KEIN");
  EXPECT_EQ(a.Output(0).Name(), "R");
  a.Device = 1;  // the second entry: the first device
  a.SimPrepare();
  a.SimStart();
  FakeWaveIn& w = *drv.last;
  EXPECT_EQ(w.opened, 0);
  EXPECT_TRUE(w.started);
  EXPECT_EQ(w.queue.size(), 4u);
  a.Calculate();
  EXPECT_EQ(a.Output(0).Val, 0);

  // The buffer being read when the run starts is dropped when its time is over, recorded or
  // not; the next recorded one is read from its first frame.
  w.Feed(1, 1);
  w.Feed(32767, -16384);
  clock.AdvanceMs(260);  // the first buffer's time is over: the recorded one is read
  a.Calculate();
  EXPECT_NEAR(static_cast<double>(a.Output(1).Val), 100.0, 1e-9);  // L
  EXPECT_NEAR(static_cast<double>(a.Output(0).Val), -16384.0 / 32767 * 100, 1e-9);
  // No recorded buffer ready when its time is over: the last samples stay.
  clock.AdvanceMs(300);
  a.Calculate();
  EXPECT_NEAR(static_cast<double>(a.Output(1).Val), 100.0, 1e-9);
  w.Feed(-32768, 0);
  clock.AdvanceMs(10);
  a.Calculate();
  EXPECT_NEAR(static_cast<double>(a.Output(1).Val), -32768.0 / 32767 * 100, 1e-9);
  a.SimStop();
  EXPECT_FALSE(a.Audio().IsOpen());
}

TEST(AudioInput, NoneRecordsNothingAndAFailedOpenIsReported) {
  FakeDriver drv;
  ui::ScopedScriptedUi ui;
  TBTAudioTrigger a;
  a.Device = 0;
  a.SimPrepare();
  EXPECT_EQ(drv.last->opened, -1);
  EXPECT_FALSE(a.Audio().IsOpen());
  a.Calculate();
  EXPECT_EQ(a.Output(0).Val, 0);
  drv.last->failOpen = true;
  a.Device = 1;
  a.SimPrepare();
  ASSERT_EQ(ui.Boxes.size(), 1u);
  EXPECT_EQ(ui.Boxes[0].Caption, "Audio Device");
  EXPECT_FALSE(a.Audio().IsOpen());

  // The dialog offers the device list and stores the choice.
  ScopedScriptedOptionsDialog dlg;
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    d.RowNamed(Translate("Eingang")).SetItemIndex(2);
    return static_cast<int>(mrOK);
  };
  a.Eigenschaften();
  EXPECT_EQ(a.Device, 2);
  EXPECT_EQ(dlg.Last().HelpContext, 18566);
}

TEST(SoundModule, PlaysOnEachFallAndKeepsItsRecord) {
  std::vector<std::string> played;
  SetSoundPlayer([&](const std::string& p) { played.push_back(p); });
  TBTSound s;
  s.Path = "/tmp/ding.wav";
  s.SimStart();
  TBauteilPin src;
  src.SetName("V");
  s.Input(0).Source = &src;
  for (Value v : {5.0L, 0.0L, 0.0L, 5.0L, 0.0L}) {
    src.Val = v;
    s.Calculate();
  }
  EXPECT_EQ(played, (std::vector<std::string>{"/tmp/ding.wav", "/tmp/ding.wav"}));
  s.Input(0).Source = nullptr;  // open: reads high, never plays
  for (int i = 0; i < 3; ++i) s.Calculate();
  EXPECT_EQ(played.size(), 2u);
  SetSoundPlayer(nullptr);

  ByteBuffer rec, base;
  TWriter w(rec), wb(base);
  s.writeToStream(w);
  s.TGrundBT::writeToStream(wb);
  ASSERT_EQ(rec.size(), base.size() + 256);
  EXPECT_EQ(rec[base.size()], 13);
  // Bytes after the path are kept as read.
  rec[base.size() + 200] = 0x5A;
  TBTSound t;
  TReader r(rec, 44);
  t.readFromStream(r, 44);
  EXPECT_TRUE(r.AtEnd());
  ByteBuffer again;
  TWriter w2(again);
  t.writeToStream(w2);
  EXPECT_EQ(again.size(), rec.size());
  EXPECT_EQ(again[base.size() + 200], 0x5A);
  EXPECT_EQ(t.GetHinweistext().substr(t.GetHinweistext().size() - 8), "ding.wav");
}

}  // namespace
