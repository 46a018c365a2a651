#pragma once
// What the serial instrument tests share: an interface on COM 1 of a pty simulator, run on a
// fake clock whose sleeps (the drivers' waits) move it on, and what the device was sent.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HwFixture.h"
#include "hardware/FakeLineBackend.h"
#include "SerialFixture.h"
#include "platform/Clock.h"

inline std::string Visible(const std::string& s) {
  std::string out;
  for (char c : s) out += c == '\r' ? std::string("<CR>") : c == '\n' ? std::string("<LF>") : std::string(1, c);
  return out;
}

class InstrumentTest : public SerialTest {
 protected:
  InstrumentTest() : ui(clock) {}

  // Selects COM 1 on a fresh simulator and starts the run.
  void Start(TSerialInterface& itf) {
    dev = &Peer(1);
    itf.SetCom(1);
    itf.UpdatePorts();
    itf.SimStart();
    ASSERT_TRUE(itf.Comm().Connected());
  }
  // What the instrument sent, waiting (bounded) for as many bytes as `expected` shows, then
  // taking whatever else has come: a byte too many shows up here or in the next look. Both
  // texts are shown with <CR> and <LF>.
  std::string Sent(const std::string& expected = "") {
    std::string raw = expected;
    for (auto [from, to] : {std::pair<const char*, const char*>{"<CR>", "\r"}, {"<LF>", "\n"}})
      for (std::size_t at = raw.find(from); at != std::string::npos; at = raw.find(from, at))
        raw.replace(at, 4, to);
    std::string got = raw.empty() ? std::string() : dev->Receive(raw.size());
    return Visible(got + dev->Receive(1 << 16, 5));
  }

  FastModeScope slow{false};  // the drivers' waits sleep, and so move the fake clock
  ScopedFakeClock clock;
  FakeRunPlatform ui;
  TPtyPeer* dev = nullptr;
  TFakeLineBackend lines;  // a pty has no modem lines
};


// A record that reads back into a fresh object and writes the same bytes again, and matches
// its golden file.
template <class T>
void ExpectRoundTrip(T& itf, const std::string& golden) {
  const ByteBuffer rec = RecordOf(itf);
  ExpectGoldenRecord(rec, golden);
  T back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_EQ(back.ComNumber, itf.ComNumber) << golden;
  EXPECT_EQ(RecordOf(back), rec) << golden;
}
