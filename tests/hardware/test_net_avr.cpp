// The AVR-NET-IO board against a scripted board thread on 127.0.0.1: commands, answers,
// changed outputs sent once, the analog scale and the request delay on the fake clock, and
// boards that answer late or never while the steps go on.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "NetFixture.h"
#include "hardware/net/AvrNetIo.h"
#include "platform/DeviceNotes.h"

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
  // One turn per group: analog inputs, outputs, inputs. The board's answers come in real time;
  // the steps go on meanwhile, the run's clock standing.
  void Turn(TNetAVRTCP& avr) {
    for (int i = 0; i < 3; ++i) FinishTurn(avr);
  }
  // Steps until the turn that this step starts (or that is under way) has ended.
  static void FinishTurn(TNetAVRTCP& avr) {
    avr.MachEsJetzt();
    ASSERT_TRUE(WaitFor([&] {
      if (avr.InTurn()) avr.MachEsJetzt();
      return !avr.InTurn();
    }));
  }
};

// Counts the calls of the wait pump: a network wait of the stepping thread runs it every 50 ms,
// so a step that waits for a peer shows here, however fast the machine is.
struct TPumpSpy {
  int Calls = 0;
  net::WaitPump previous;
  TPumpSpy() {
    previous = net::SetWaitPump([this] {
      ++Calls;
      return true;
    });
  }
  ~TPumpSpy() { net::SetWaitPump(std::move(previous)); }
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
    FinishTurn(avr);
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
  // The board answers one input command 250 ms after it came, the read time-out being 100 ms on
  // the run's clock, which goes 10 ms a step. In every step from then on, before, while and
  // after the late answer comes, each value stays on its own pin.
  board.Late("GETPORT 2", 250);
  for (int step = 0; step < 600; ++step) {
    clock.AdvanceMs(10);
    avr.MachEsJetzt();
    SCOPED_TRACE(step);
    ASSERT_EQ(pattern(), "1001");
    for (int i = 0; i < 4; ++i) ASSERT_NEAR(ai(i), 100.0 * (i + 1) * 5.0 / 1023.0, 1e-9) << "AI" << i;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(WaitFor([&] {
    avr.MachEsJetzt();
    return !avr.InTurn() && avr.GroupIndex == 0;
  }));
  board.ClearLog();
  Turn(avr);
  EXPECT_EQ(board.Log().size(), 9u) << "back in step: every group served again";
  avr.SimStop();
}

namespace {

// The board as its protocol has it: each packet it receives is one command (commands carry no
// line end), answered by one line ending in a line feed, in order and one at a time, so a late
// answer holds back every answer after it. A packet that is no single command breaks the
// protocol: it is counted and gets no answer. A new connection takes the place of the old.
// Answers: GETADC n gives 100 n + 7, GETPORT 1 gives 1 and the other inputs 0, SETPORT gives
// ACK.
class TStrictBoard {
 public:
  TStrictBoard() {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listen_, 4);
    socklen_t len = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  ~TStrictBoard() {
    stop_ = true;
    thread_.join();
    if (conn_ >= 0) ::close(conn_);
    ::close(listen_);
  }
  std::uint16_t Port() const { return port_; }
  // The next answer to command comes ms late; with ms < 0 it never comes.
  void Late(const std::string& command, int ms) {
    std::lock_guard<std::mutex> l(mu_);
    late_[command] = ms;
  }
  // The next answer to command is held until Release (the board keeps reading meanwhile).
  void Hold(const std::string& command) {
    std::lock_guard<std::mutex> l(mu_);
    hold_ = command;
  }
  bool Holding() {
    std::lock_guard<std::mutex> l(mu_);
    return !held_.empty();
  }
  void Release() { release_ = true; }
  // Commands received, each as "<connection>:<command>".
  std::vector<std::string> Log() {
    std::lock_guard<std::mutex> l(mu_);
    return log_;
  }
  std::size_t LogSize() {
    std::lock_guard<std::mutex> l(mu_);
    return log_.size();
  }
  int LateAnswersSent() const { return lateSent_.load(); }
  int Violations() const { return violations_.load(); }
  int Connections() const { return connections_.load(); }

  static std::string AnswerTo(const std::string& cmd) {
    const auto is = [&](const char* verb, char lo, char hi) {
      const std::size_t n = std::strlen(verb);
      return cmd.size() == n + 1 && cmd.compare(0, n, verb) == 0 && cmd[n] >= lo && cmd[n] <= hi;
    };
    if (is("GETADC ", '1', '4')) return std::to_string(100 * (cmd.back() - '0') + 7);
    if (is("GETPORT ", '1', '4')) return cmd.back() == '1' ? "1" : "0";
    if (cmd.size() == 11 && cmd.compare(0, 8, "SETPORT ") == 0 && cmd[8] >= '1' && cmd[8] <= '8' && cmd[9] == '.' &&
        (cmd[10] == '0' || cmd[10] == '1'))
      return "ACK";
    return {};
  }

 private:
  void Run() {
    while (!stop_) {
      if (release_.exchange(false)) {
        std::string held;
        {
          std::lock_guard<std::mutex> l(mu_);
          held.swap(held_);
        }
        if (!held.empty() && conn_ >= 0) {
          TestListener::Write(conn_, held + "\n");
          ++lateSent_;
        }
      }
      pollfd p[2] = {{listen_, POLLIN, 0}, {conn_, POLLIN, 0}};
      if (::poll(p, conn_ >= 0 ? 2 : 1, 20) <= 0) continue;
      if (p[0].revents & POLLIN) {
        const int c = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c >= 0) {
          if (conn_ >= 0) ::close(conn_);
          conn_ = c;
          ++connections_;
        }
        continue;
      }
      if (conn_ < 0 || !(p[1].revents & (POLLIN | POLLHUP))) continue;
      char buf[256];
      const ssize_t n = ::recv(conn_, buf, sizeof buf, 0);
      if (n <= 0) {
        ::close(conn_);
        conn_ = -1;
        continue;
      }
      const std::string cmd(buf, static_cast<std::size_t>(n));
      const std::string answer = AnswerTo(cmd);
      int delay = 0;
      bool hold = false;
      {
        std::lock_guard<std::mutex> l(mu_);
        log_.push_back(std::to_string(connections_.load()) + ":" + cmd);
        if (auto it = late_.find(cmd); it != late_.end()) {
          delay = it->second;
          late_.erase(it);
        }
        // A command while an answer is held: the board is still busy with the last one.
        if (!held_.empty()) ++violations_;
        if (!answer.empty() && cmd == hold_) {
          hold = true;
          hold_.clear();
          held_ = answer;
        }
      }
      if (answer.empty()) {
        ++violations_;
        continue;
      }
      if (hold) continue;
      if (delay < 0) continue;
      if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
      TestListener::Write(conn_, answer + "\n");
      if (delay > 0) ++lateSent_;
    }
  }
  int listen_ = -1;
  int conn_ = -1;
  std::uint16_t port_ = 0;
  std::mutex mu_;
  std::map<std::string, int> late_;
  std::string hold_, held_;
  std::atomic<bool> release_{false};
  std::vector<std::string> log_;
  std::atomic<int> lateSent_{0}, violations_{0}, connections_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class AvrNetIoLateThreads : public AvrNetIoThreads {
 protected:
  // The run's clock as the real one goes: waits for answers take real time.
  void StepInRealTime(TNetAVRTCP& avr) {
    clock.Set(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0_).count());
    avr.MachEsJetzt();
  }
  // Whether every pin shows its own board value (AI n from GETADC n + 1, DI n from GETPORT n + 1).
  static bool OwnValues(TNetAVRTCP& avr) {
    for (int i = 0; i < 4; ++i) {
      const double want = (100.0 * (i + 1) + 7) * 5.0 / 1023.0;
      if (std::abs(static_cast<double>(avr.Port(0).Pin(i).GetValue()) - want) > 1e-9) return false;
      if (avr.Port(2).Pin(i).GetDigital() != (i == 0)) return false;
    }
    return true;
  }
  std::chrono::steady_clock::time_point t0_ = std::chrono::steady_clock::now();
};

}  // namespace

TEST(AvrNetIoBoard, TheFakeAnswersAsTheProtocolSays) {
  EXPECT_EQ(TStrictBoard::AnswerTo("GETADC 3"), "307");
  EXPECT_EQ(TStrictBoard::AnswerTo("GETPORT 1"), "1");
  EXPECT_EQ(TStrictBoard::AnswerTo("GETPORT 4"), "0");
  EXPECT_EQ(TStrictBoard::AnswerTo("SETPORT 8.0"), "ACK");
  for (const char* bad : {"GETADC 5", "GETADC 1GETADC 2", "SETPORT 3.2", "GETPORT", "GETPORT 1\n"})
    EXPECT_EQ(TStrictBoard::AnswerTo(bad), "") << bad;
}

TEST_F(AvrNetIoLateThreads, TheStepsGoOnWhileTheBoardHoldsItsAnswer) {
  TStrictBoard board;
  TNetAVRTCP avr;  // read time-out 1000 ms on the run's clock, which stands here
  avr.Host = "127.0.0.1";
  avr.TcpPort = board.Port();
  avr.SimStart();
  ASSERT_TRUE(avr.ClientConnected());
  TPumpSpy spy;
  board.Hold("GETADC 3");
  ASSERT_TRUE(WaitFor([&] {
    avr.MachEsJetzt();
    return board.Holding();
  }));
  // The board holds the answer until 50 more steps have run: each step returns without it.
  const std::size_t sent = board.LogSize();
  double longestGapMs = 0;
  auto last = std::chrono::steady_clock::now();
  for (int i = 0; i < 50; ++i) {
    avr.MachEsJetzt();
    const auto now = std::chrono::steady_clock::now();
    longestGapMs = std::max(longestGapMs, std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  RecordProperty("longest_gap_ms", std::to_string(longestGapMs));
  EXPECT_EQ(board.LogSize(), sent) << "no command while the answer is awaited";
  board.Release();
  // The held answer itself reaches AI2, within the read time-out: no second GETADC 3 was needed.
  const double want = 307 * 5.0 / 1023.0;
  ASSERT_TRUE(WaitFor([&] {
    avr.MachEsJetzt();
    return std::abs(static_cast<double>(avr.Port(0).Pin(2).GetValue()) - want) < 1e-9;
  }));
  const auto log = board.Log();
  EXPECT_EQ(std::count(log.begin() + static_cast<std::ptrdiff_t>(sent), log.end(), "1:GETADC 3"), 0);
  EXPECT_EQ(spy.Calls, 0) << "a step waited for the board";
  EXPECT_EQ(board.Violations(), 0);
  avr.SimStop();
}

TEST_F(AvrNetIoLateThreads, AnAnswerSixSecondsLateIsDroppedWhileTheStepsGoOn) {
  TStrictBoard board;
  devnotes::TCollect notes;
  TNetAVRTCP avr;  // read time-out 1000 ms
  avr.Host = "127.0.0.1";
  avr.TcpPort = board.Port();
  avr.SimStart();
  ASSERT_TRUE(avr.ClientConnected());
  for (int i = 0; i < 3; ++i) AvrNetIoThreads::FinishTurn(avr);
  ASSERT_TRUE(OwnValues(avr));
  TPumpSpy spy;
  int misplaced = 0;
  // The run's clock goes 10 ms a step; a real millisecond passes between steps.
  const auto step = [&] {
    clock.AdvanceMs(10);
    avr.MachEsJetzt();
    misplaced += OwnValues(avr) ? 0 : 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  const auto lateBy6s = [&](const std::string& command) {
    board.Hold(command);
    ASSERT_TRUE(WaitFor([&] {
      step();
      return board.Holding();
    }));
    // 6 s on the run's clock, then the board answers.
    for (int i = 0; i < 600; ++i) step();
    board.Release();
    ASSERT_TRUE(WaitFor([&] { return board.LateAnswersSent() > 0; }));
  };
  // Back in step: ten turns of the two input groups (five analog, four input commands).
  const auto fullSpeed = [&] {
    const std::size_t before = board.LogSize();
    ASSERT_TRUE(WaitFor([&] {
      step();
      return board.LogSize() >= before + 90;
    }));
  };

  lateBy6s("GETADC 3");
  fullSpeed();
  // DO2 goes high; the board answers its SETPORT 6 s late.
  avr.SetOutputValue(2, 5.0L);
  lateBy6s("SETPORT 3.1");
  fullSpeed();

  EXPECT_EQ(spy.Calls, 0) << "a step waited for the board";
  EXPECT_EQ(misplaced, 0) << "steps with a value on another pin";
  EXPECT_EQ(board.Violations(), 0) << "a command sent while an answer was owed";
  EXPECT_EQ(board.Connections(), 1);
  const auto said = notes.Notes();
  ASSERT_EQ(said.size(), 1u) << "one note for the two resynchronisations";
  EXPECT_NE(said[0].Device.find("AVR-NET-IO"), std::string::npos);
  EXPECT_NE(said[0].Text.find("Takt"), std::string::npos) << said[0].Text;
  avr.SimStop();
}

TEST_F(AvrNetIoLateThreads, AnAnswerThatNeverComesRenewsTheConnection) {
  TStrictBoard board;
  devnotes::TCollect notes;
  TNetAVRTCP avr;
  avr.ReadTimeout = 100;
  avr.Host = "127.0.0.1";
  avr.TcpPort = board.Port();
  avr.SimStart();
  ASSERT_TRUE(avr.ClientConnected());
  board.Late("GETPORT 2", -1);
  TPumpSpy spy;
  // Analog, outputs, inputs up to GETPORT 2, the run's clock standing.
  ASSERT_TRUE(WaitFor([&] {
    avr.MachEsJetzt();
    const auto log = board.Log();
    return !log.empty() && log.back() == "1:GETPORT 2";
  }));
  const std::size_t sent = board.LogSize();
  // 9.9 s on the run's clock: no command goes out while the answer is owed.
  for (int i = 0; i < 99; ++i) {
    clock.AdvanceMs(100);
    avr.MachEsJetzt();
  }
  EXPECT_EQ(board.LogSize(), sent);
  EXPECT_EQ(board.Connections(), 1);
  // At 10 s the connection is made anew; the board is served on it from then on.
  clock.AdvanceMs(200);
  avr.MachEsJetzt();
  ASSERT_TRUE(WaitFor([&] { return board.Connections() == 2 && avr.ClientConnected(); }));
  for (int i = 0; i < 3; ++i) AvrNetIoThreads::FinishTurn(avr);
  EXPECT_TRUE(OwnValues(avr));
  EXPECT_EQ(spy.Calls, 0) << "a step waited for the board";
  const auto log = board.Log();
  ASSERT_GT(log.size(), sent);
  for (std::size_t i = sent; i < log.size(); ++i) EXPECT_EQ(log[i].rfind("2:", 0), 0u) << log[i];
  EXPECT_EQ(board.Violations(), 0);
  const auto said = notes.Notes();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].Text.find("neu aufgebaut"), std::string::npos) << said[0].Text;
  avr.SimStop();
}
