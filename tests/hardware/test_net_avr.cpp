// The AVR-NET-IO board against a scripted board thread on 127.0.0.1: commands, answers,
// changed outputs sent once, the analog scale and the request delay on the fake clock.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "NetFixture.h"
#include "hardware/net/AvrNetIo.h"

namespace {

// The board: takes each command as it arrives (the board's commands carry no line end and the
// interface waits for every answer), logs it with the fake clock's tick, answers by script.
class ScriptedBoard {
 public:
  explicit ScriptedBoard(FakeClock&) {
    thread_ = std::thread([this] { Run(); });
  }
  ~ScriptedBoard() {
    stop_ = true;
    thread_.join();
  }
  std::uint16_t Port() const { return listener_.Port(); }
  void Answer(const std::string& command, const std::string& answer) {
    std::lock_guard<std::mutex> l(mu_);
    answers_[command] = answer;
  }
  std::vector<std::string> Log() {
    std::lock_guard<std::mutex> l(mu_);
    return log_;
  }
  void ClearLog() {
    std::lock_guard<std::mutex> l(mu_);
    log_.clear();
  }
  // The next answer to command comes ms late (real time); later ones come at once.
  void Late(const std::string& command, int ms) {
    std::lock_guard<std::mutex> l(mu_);
    late_[command] = ms;
  }

 private:
  void Run() {
    int c = -1;
    while (!stop_ && c < 0) c = AcceptShort();
    while (!stop_ && c >= 0) {
      pollfd p{c, POLLIN, 0};
      if (::poll(&p, 1, 20) != 1) continue;
      char buf[256];
      const ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      const std::string cmd(buf, static_cast<std::size_t>(n));
      std::string answer;
      int delay = 0;
      {
        std::lock_guard<std::mutex> l(mu_);
        log_.push_back(cmd);
        auto it = answers_.find(cmd);
        answer = it != answers_.end() ? it->second : (cmd.rfind("SETPORT", 0) == 0 ? "ACK" : "0");
        if (auto late = late_.find(cmd); late != late_.end()) {
          delay = late->second;
          late_.erase(late);
        }
      }
      if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
      TestListener::Write(c, answer + "\r\n");
    }
  }
  int AcceptShort() {
    // The listener's Accept waits up to 2 s; stop is checked between.
    return listener_.Accept();
  }
  TestListener listener_;
  std::mutex mu_;
  std::map<std::string, std::string> answers_;
  std::map<std::string, int> late_;
  std::vector<std::string> log_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Named *Threads: the board thread runs beside the step.
class AvrNetIoThreads : public NetTest {
 protected:
  void Start(TNetAVRTCP& avr, ScriptedBoard& board) {
    avr.Host = "127.0.0.1";
    avr.TcpPort = board.Port();
    avr.SimStart();
    ASSERT_TRUE(avr.ClientConnected());
  }
  // One cycle per group: analog inputs, outputs, inputs.
  void Turn(TNetAVRTCP& avr) {
    for (int i = 0; i < 3; ++i) avr.MachEsJetzt();
  }
};

int Count(const std::vector<std::string>& log, const std::string& s) {
  return static_cast<int>(std::count(log.begin(), log.end(), s));
}

}  // namespace

TEST_F(AvrNetIoThreads, OutputsSentOnceAnalogScaledInputsSet) {
  ScriptedBoard board(clock);
  board.Answer("GETADC 1", "1023");
  board.Answer("GETADC 2", "512");
  board.Answer("GETADC 3", "junk");
  board.Answer("GETPORT 2", "1");
  board.Answer("GETPORT 3", "");
  TNetAVRTCP avr;
  Start(avr, board);
  avr.Port(2).Pin(2).SetDigital(true);  // an empty answer must leave DI2 as it is
  // DO2 is component input 2 (outputs come first in the pin list).
  avr.SetOutputValue(2, 5.0L);
  Turn(avr);
  Turn(avr);
  const auto log = board.Log();
  EXPECT_EQ(Count(log, "SETPORT 3.1"), 1);
  EXPECT_EQ(Count(log, "GETADC 1"), 4);  // the dropped first conversion and AI0, in two turns
  auto& ai = avr.Port(0);
  EXPECT_NEAR(static_cast<double>(ai.Pin(0).GetValue()), 5.0, 1e-9);
  EXPECT_NEAR(static_cast<double>(ai.Pin(1).GetValue()), 2.502, 5e-4);
  EXPECT_EQ(ai.Pin(2).GetValue(), 0);  // not a number: left
  auto& di = avr.Port(2);
  EXPECT_TRUE(di.Pin(1).GetDigital());
  EXPECT_FALSE(di.Pin(0).GetDigital());
  EXPECT_TRUE(di.Pin(2).GetDigital());
  // Low again: one SETPORT 3.0.
  board.ClearLog();
  avr.SetOutputValue(2, 0.0L);
  Turn(avr);
  Turn(avr);
  EXPECT_EQ(Count(board.Log(), "SETPORT 3.0"), 1);
  avr.SimStop();
}

TEST_F(AvrNetIoThreads, RequestDelayServesAGroupEvery100ms) {
  ScriptedBoard board(clock);
  TNetAVRTCP avr;
  avr.RequestDelay = 300;
  avr.Port(1).Pin(0).LastState = true;  // DO0 low differs: the outputs group has one command
  Start(avr, board);
  std::vector<char> served;
  for (int ms = 0; ms < 600; ms += 10) {
    clock.AdvanceMs(10);
    const std::size_t before = board.Log().size();
    avr.MachEsJetzt();
    const auto log = board.Log();
    if (log.size() > before) served.push_back(log[before][3] == 'A' ? 'A' : log[before][0] == 'S' ? 'O' : 'I');
  }
  // 600 ms: six turns, analog, outputs, inputs, twice; the second outputs turn has nothing to send.
  EXPECT_EQ(std::string(served.begin(), served.end()), "AOIAI");
  avr.SimStop();
}

TEST_F(NetTest, AvrNetIoWithoutHostStaysIdle) {
  TNetAVRTCP avr;
  EXPECT_TRUE(avr.Host.empty());
  avr.SimStart();
  avr.MachEsJetzt();
  EXPECT_FALSE(avr.ClientConnected());
  EXPECT_TRUE(PureClientPool()->Entries.empty());
  avr.SimStop();
}

TEST_F(NetTest, AvrNetIoRecordRoundTrip) {
  TNetAVRTCP avr;
  avr.Host = "10.0.0.7";
  avr.RequestDelay = 300;
  avr.Analog().Vref = 4096;
  const ByteBuffer rec = RecordOf(avr);
  ExpectGoldenRecord(rec, "TNetAVRTCP.rec");
  TNetAVRTCP back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_EQ(back.Analog().Vref, 4096);
  EXPECT_EQ(back.RequestDelay, 300);
  EXPECT_EQ(RecordOf(back), rec);
}

TEST_F(AvrNetIoThreads, ALateAnswerNeverLandsOnAnotherPin) {
  ScriptedBoard board(clock);
  for (int n = 1; n <= 4; ++n) board.Answer("GETADC " + std::to_string(n), std::to_string(100 * n));
  board.Answer("GETPORT 1", "1");
  board.Answer("GETPORT 4", "1");
  TNetAVRTCP avr;
  avr.ReadTimeout = 100;
  Start(avr, board);
  const auto pattern = [&] {
    std::string s;
    for (int i = 0; i < 4; ++i) s += avr.Port(2).Pin(i).GetDigital() ? '1' : '0';
    return s;
  };
  const auto ai = [&](int i) { return static_cast<double>(avr.Port(0).Pin(i).GetValue()); };
  Turn(avr);
  ASSERT_EQ(pattern(), "1001");
  // The board answers one input command after the read time-out. In every turn from then on,
  // before, while and after the late answer comes, each value stays on its own pin.
  board.Late("GETPORT 2", 250);
  for (int turn = 0; turn < 26; ++turn) {
    Turn(avr);
    SCOPED_TRACE(turn);
    EXPECT_EQ(pattern(), "1001");
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(ai(i), 100.0 * (i + 1) * 5.0 / 1023.0, 1e-9) << "AI" << i;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  board.ClearLog();
  Turn(avr);
  EXPECT_EQ(board.Log().size(), 9u) << "back in step: every group served again";
  avr.SimStop();
}
