// The serial port on pseudo-terminal pairs: line settings as the slave side reads them back,
// exclusive opening, reads and bounded writes, and line events queued to the GUI thread.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/HangBound.h"
#include "common/PrivateHome.h"
#include "hardware/FakeLineBackend.h"
#include "hardware/DeviceReport.h"
#include "hardware/PtyPeer.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/devices/SerialPort.h"

using namespace serial;

namespace {

// Stands in for the GUI thread's queue: the event threads post, the test runs what came.
class QueuedCalls {
 public:
  QueuedCalls() {
    SetEventPoster([this](std::function<void()> f) {
      std::lock_guard<std::mutex> lk(m_);
      calls_.push_back(std::move(f));
    });
  }
  ~QueuedCalls() { SetEventPoster(nullptr); }
  // Runs queued calls until pred holds; false only after ms.
  bool RunUntil(const std::function<bool()>& pred, int ms = kHangBoundMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!pred()) {
      std::deque<std::function<void()>> now;
      {
        std::lock_guard<std::mutex> lk(m_);
        now.swap(calls_);
      }
      for (auto& f : now) f();
      if (pred()) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      poll(nullptr, 0, 1);
    }
    return true;
  }

 private:
  std::mutex m_;
  std::deque<std::function<void()>> calls_;
};

class SerialPortTest : public ::testing::Test {
 protected:
  void SetUp() override { UsePrivateHome(); }
};

}  // namespace

TEST_F(SerialPortTest, LineSettingsReadBackOnTheSlave) {
  TPtyPeer peer;
  peer.MapCom(1);
  TFakeLineBackend lines;
  TCate port;
  port.SetPort(1);
  ASSERT_TRUE(port.Connected());
  struct Row {
    int baud, parity, dataBits, stopBits;
    int wantBaud;
    char wantParity;
    int wantData, wantStop;
  };
  const Row rows[] = {
      {br9600, paNone, db8, sb1, 9600, 'N', 8, 1},      {br110, paOdd, db7, sb2, 110, 'O', 7, 2},
      {br14400, paEven, db6, sb1, 14400, 'E', 6, 1},    {br56000, paNone, db8, sb1, 56000, 'N', 8, 1},
      {br128000, paSpace, db8, sb1, 128000, 'S', 8, 1}, {br256000, paMark, db8, sb1, 256000, 'M', 8, 1},
      {br115200, paNone, db5, sb1_5, 115200, 'N', 5, 2}, {br4800, paEven, db4, sb1, 4800, 'E', 5, 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.wantBaud);
    port.SetBaudRate(r.baud);
    port.SetParity(r.parity);
    port.SetDatabits(r.dataBits);
    port.SetStopbits(r.stopBits);
    // A pseudo-terminal forces 8 data bits and clears the parity enable bit, so those two are
    // checked on what the port handed over; the rest is read back from the slave.
    TLineSettings s;
    ASSERT_TRUE(ReadLineSettings(peer.Slave(), s));
    EXPECT_EQ(s.Baud, r.wantBaud);
    EXPECT_EQ(s.StopBits, r.wantStop);
    EXPECT_EQ(s.OddBit, r.wantParity == 'O' || r.wantParity == 'M');
    EXPECT_EQ(s.StickBit, r.wantParity == 'M' || r.wantParity == 'S');
    EXPECT_TRUE(s.Raw);
    EXPECT_FALSE(s.HardwareFlow);
    EXPECT_EQ(port.AppliedLine().Parity, r.wantParity);
    EXPECT_EQ(port.AppliedLine().DataBits, r.wantData);
    EXPECT_EQ(port.BaudRateValue(), r.wantBaud);
  }
}

TEST_F(SerialPortTest, LineModesDriveDtrAndRtsOrLeaveTheDeviceAsFound) {
  TPtyPeer peer;
  peer.MapCom(2);
  TFakeLineBackend lines;
  struct Row {
    bool multimeter, gdm;
    bool dtr, rts;
    bool flowKept;
    std::size_t logged;
  };
  const Row rows[] = {{true, false, true, false, false, 2}, {false, true, false, true, false, 2},
                      {true, true, false, true, false, 2}, {false, false, false, false, true, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.multimeter << r.gdm);
    termios t{};
    tcgetattr(peer.Slave(), &t);
    t.c_cflag |= CRTSCTS;
    tcsetattr(peer.Slave(), TCSANOW, &t);
    TCate port;
    port.Multimeter = r.multimeter;
    port.BisteGDM = r.gdm;
    port.SetPort(2);
    ASSERT_TRUE(port.Connected());
    auto l = lines.Of(port.Handle());
    EXPECT_EQ(l.Dtr, r.dtr);
    EXPECT_EQ(l.Rts, r.rts);
    EXPECT_EQ(l.Log.size(), r.logged);
    TLineSettings s;
    ASSERT_TRUE(ReadLineSettings(peer.Slave(), s));
    EXPECT_EQ(s.HardwareFlow, r.flowKept);
  }
}

TEST_F(SerialPortTest, APortOpensOnceAndBuffersCannotChangeWhileOpen) {
  TPtyPeer peer;
  peer.MapCom(3);
  TCate first, second;
  first.SetPort(3);
  ASSERT_TRUE(first.Connected());
  second.SetPort(3);
  EXPECT_FALSE(second.Connected());
  EXPECT_EQ(second.Port(), 3);

  first.SetReadBufferSize(4096);  // unchanged: allowed
  try {
    first.SetReadBufferSize(16000);
    FAIL() << "no error";
  } catch (const ECommError& e) {
    EXPECT_STREQ(e.what(), "Port already assigned (open) (Error: -1) ");
    EXPECT_EQ(e.Code(), -1);
  }
  EXPECT_THROW(first.SetEvents(EV_RXCHAR), ECommError);

  // Closing frees the device for the other object, and the same number reopens.
  first.SetPort(0);
  second.SetPort(3);
  EXPECT_TRUE(second.Connected());
  EXPECT_THROW(second.SetReadBufferSize(16000), ECommError);
  EXPECT_EQ(second.ReadBufferSize(), 4096);
}

TEST_F(SerialPortTest, PortsWithoutADeviceStayClosedAndQuiet) {
  TIniFile ini(files::SettingsDir() + "Devices.ini");
  const std::string file = files::TempDir() + "not-a-tty";
  files::WriteAllAtomic(file, std::string("x"));
  ini.WriteString("COM", "COM5", file);
  ini.WriteString("COM", "COM6", files::TempDir() + "missing");
  // Unmapped here, whatever an earlier test of this program mapped it to: a pseudo-terminal that
  // test freed may be another process's by now.
  ini.DeleteKey("COM", "COM4");
  for (int n : {4, 5, 6}) {  // unmapped, a regular file, a missing device
    SCOPED_TRACE(n);
    TCate port;
    port.SetPort(n);
    EXPECT_FALSE(port.Connected());
    char buf[4] = "abc";
    EXPECT_EQ(port.Write(buf, 3), 0);
    EXPECT_EQ(port.Read(buf, 3), 0);
    EXPECT_EQ(port.InQueCount(), -1);
    EXPECT_EQ(port.OutQueCount(), -1);
    EXPECT_FALSE(port.ModemLine(1));
    port.SetDTR(true);
    port.SetBreak(true);
    try {
      port.EscapeFunction(5);
      FAIL() << "no error";
    } catch (const ECommError& e) {
      EXPECT_STREQ(e.what(), "Port not open, unable to complete operation (Error: -1) ");
    }
  }
}

TEST_F(SerialPortTest, ReadsWritesAndReopening) {
  TPtyPeer peer;
  peer.MapCom(7);
  TCate port;
  port.SetPort(7);
  ASSERT_TRUE(port.Connected());
  EXPECT_EQ(port.Write("\x02" "AB\r\n", 5), 5);
  EXPECT_EQ(peer.Receive(5), "\x02" "AB\r\n");

  char buf[16] = {};
  EXPECT_EQ(port.Read(buf, 16), 0);  // nothing waits: no block
  peer.Send("12.5\r");
  EXPECT_EQ(port.InQueCount(), 5);
  EXPECT_EQ(port.Read(buf, 0), 0);
  EXPECT_EQ(port.Read(buf, 2), 2);
  EXPECT_EQ(std::string(buf, 2), "12");
  EXPECT_EQ(port.InQueCount(), 3);

  // The same number again closes, purges and opens.
  port.SetPort(7);
  EXPECT_TRUE(port.Connected());
  EXPECT_EQ(port.InQueCount(), 0);
}

TEST_F(SerialPortTest, AWriteThatRunsOutLeavesTheRestWithThePort) {
  TPtyPeer peer;
  peer.MapCom(8);
  TCate port;
  port.WriteTimeout = 20;
  port.SetPort(8);
  ASSERT_TRUE(port.Connected());
  // More than the line can hold while nobody reads the far end, and no more than the port keeps.
  std::string big(TCate::kMaxPendingOut, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  EXPECT_EQ(port.Write(big.data(), static_cast<int>(big.size())), -1);
  EXPECT_GT(port.OutQueCount(), 0);
  // A later write queues behind the rest; all of it arrives in order once the far end reads.
  EXPECT_EQ(port.Write("END", 3), -1);
  std::string got = peer.Receive(big.size() + 3);
  ASSERT_EQ(got.size(), big.size() + 3);
  EXPECT_TRUE(got.compare(0, big.size(), big) == 0);
  EXPECT_EQ(got.substr(big.size()), "END");

  // A purge drops what the port still holds.
  const std::string as(1 << 20, 'a');
  EXPECT_EQ(port.Write(as.data(), static_cast<int>(as.size())), -1);
  port.PurgeOut();
  port.Write("Z", 1);
  std::string after = peer.ReceiveUntil("Z");
  ASSERT_FALSE(after.empty());
  EXPECT_LT(after.size(), as.size());
}

TEST_F(SerialPortTest, ALineThatTakesNothingKeepsABoundedQueueAndSaysSoOnce) {
  std::vector<std::pair<int, std::size_t>> told;
  serial::SetOutputDropReporter([&](int port, std::size_t dropped) { told.emplace_back(port, dropped); });
  TPtyPeer peer;  // never reads
  peer.MapCom(10);
  TCate port;
  port.WriteTimeout = 50;
  port.SetPort(10);
  ASSERT_TRUE(port.Connected());
  const std::string chunk(10000, 'w');
  for (int i = 0; i < 40; ++i) port.Write(chunk.data(), static_cast<int>(chunk.size()));
  EXPECT_EQ(port.Write(chunk.data(), static_cast<int>(chunk.size())), -1) << "nothing taken";
  EXPECT_LE(static_cast<std::size_t>(port.OutQueCount()), TCate::kMaxPendingOut + 65536u)
      << "the port's own queue holds at most its bound beside the device's";
  EXPECT_GT(port.DroppedOut(), 0u);
  ASSERT_EQ(told.size(), 1u) << "one report per open";
  EXPECT_EQ(told[0].first, 10);
  // The newest bytes are the ones kept: they arrive once the far end reads.
  port.Write("END", 3);
  const std::string got = peer.ReceiveUntil("END");
  EXPECT_FALSE(got.empty());
  EXPECT_LE(got.size(), TCate::kMaxPendingOut + 65536u + 3);
  // A new open starts afresh.
  port.SetPort(10);
  EXPECT_EQ(port.DroppedOut(), 0u);
  InstallSerialDropReport();
}

// A far end that never reads, its line full from before: the first write of an open (a meter's
// request as the run starts) must not wait for the device on the writing thread. The write
// time-out is far longer than any test; a helper reads the far end only if the write has not
// come back after a while, so a waiting write returns with its bytes taken and fails here.
TEST_F(SerialPortTest, AWriteToAFullLineNeverWaitsForTheDevice) {
  TPtyPeer peer;
  peer.MapCom(11);
  const int flags = fcntl(peer.Slave(), F_GETFL);
  ASSERT_EQ(fcntl(peer.Slave(), F_SETFL, flags | O_NONBLOCK), 0);
  // The kernel moves written bytes on to the far end's buffer a little later, which frees room
  // again: filled until a pause frees none.
  const std::string fill(4096, 'x');
  std::size_t filled = 0;
  for (std::size_t before = 1; before != filled; poll(nullptr, 0, 50)) {
    before = filled;
    for (ssize_t n; (n = ::write(peer.Slave(), fill.data(), fill.size())) > 0;) filled += static_cast<std::size_t>(n);
    ASSERT_EQ(errno, EAGAIN);
  }
  fcntl(peer.Slave(), F_SETFL, flags);

  TCate port;
  port.WriteTimeout = 600000;
  port.SetPort(11);
  ASSERT_TRUE(port.Connected());
  std::atomic<bool> returned{false}, readForIt{false};
  std::thread helper([&] {
    for (int i = 0; i < kHangBoundMs / 10 && !returned.load(); ++i) poll(nullptr, 0, 10);
    if (returned.load()) return;
    readForIt = true;
    char sink[4096];
    pollfd pf{peer.Master(), POLLIN, 0};
    while (!returned.load() && poll(&pf, 1, 10) >= 0)
      if (pf.revents & POLLIN) [[maybe_unused]] auto n = ::read(peer.Master(), sink, sizeof sink);
  });
  const int wrote = port.Write("D", 1);
  returned = true;
  helper.join();
  EXPECT_FALSE(readForIt.load()) << "the write waited until the far end read";
  EXPECT_EQ(wrote, -1) << "the device took nothing";
  EXPECT_EQ(port.OutQueCount(), 1);
  // The port's event thread hands the request over once the far end reads.
  const std::string got = peer.ReceiveUntil("D");
  EXPECT_EQ(got.size(), filled + 1);
}

TEST_F(SerialPortTest, LineEventsReachTheGuiThreadQueuedInTheirOrder) {
  QueuedCalls gui;
  TFakeLineBackend lines;
  TPtyPeer peer;
  peer.MapCom(9);
  TCate port;
  std::vector<std::string> seen;
  int rxCount = 0;
  std::uint32_t errors = 0;
  port.OnRxChar = [&](TCustomComm&, int n) {
    seen.push_back("rx");
    rxCount = n;
  };
  port.OnCts = [&](TCustomComm&) { seen.push_back("cts"); };
  port.OnBreak = [&](TCustomComm&) { seen.push_back("break"); };
  port.OnErr = [&](TCustomComm&, std::uint32_t e) {
    seen.push_back("err");
    errors = e;
  };
  port.SetPort(9);
  ASSERT_TRUE(port.Connected());

  peer.Send("abc");
  ASSERT_TRUE(gui.RunUntil([&] { return rxCount == 3; }));
  char buf[8];
  port.Read(buf, 3);

  seen.clear();
  lines.SetInputs(port.Handle(), TIOCM_CTS);
  lines.AddBreak(port.Handle());
  lines.AddFrameError(port.Handle());
  ASSERT_TRUE(gui.RunUntil([&] { return seen.size() >= 3; }));
  EXPECT_EQ(seen, (std::vector<std::string>{"break", "cts", "err"}));
  EXPECT_EQ(errors & CE_FRAME, CE_FRAME);

  // A handler that closes the port ends the delivery; nothing runs on a closed port.
  seen.clear();
  port.OnRxChar = [&](TCustomComm& c, int) {
    seen.push_back("rx");
    c.SetPort(0);
  };
  port.OnTxEmpty = [&](TCustomComm&) { seen.push_back("tx"); };
  port.DispatchEvents(EV_RXCHAR | EV_TXEMPTY);  // nothing waits: no rx handler
  EXPECT_EQ(seen, std::vector<std::string>{"tx"});
  seen.clear();
  peer.Send("x");
  port.DispatchEvents(EV_RXCHAR | EV_TXEMPTY);
  EXPECT_EQ(seen, std::vector<std::string>{"rx"});
  EXPECT_FALSE(port.Connected());
}

TEST_F(SerialPortTest, ModemLinesThroughTheBackend) {
  TFakeLineBackend lines;
  TPtyPeer peer;
  peer.MapCom(10);
  TCate port;
  port.SetPort(10);
  ASSERT_TRUE(port.Connected());
  lines.SetInputs(port.Handle(), TIOCM_DSR | TIOCM_CAR);
  const bool want[] = {false, false, true, false, true, false};
  for (int k = 0; k <= 5; ++k) EXPECT_EQ(port.ModemLine(k), want[k]) << k;
  port.SetRTS(true);
  port.SetDTR(false);
  port.SetBreak(true);
  port.SetBreak(false);
  EXPECT_EQ(lines.Of(port.Handle()).Log,
            (std::vector<std::string>{"DTR 1", "RTS 0", "RTS 1", "DTR 0", "BRK 1", "BRK 0"}));
  lines.SetRefuse(true);
  EXPECT_THROW(port.SetRTS(false), ECommError);
  EXPECT_FALSE(port.ModemLine(2));
}

// Run under ThreadSanitizer too (suites named *Threads).
TEST(SerialPortThreads, OpenCloseCyclesUnderAFlood) {
  UsePrivateHome();
  QueuedCalls gui;
  TPtyPeer peer;
  peer.MapCom(11);
  peer.StartFlood(std::string(4096, 'x'), 4 << 20);
  TCate port;
  long received = 0;
  port.OnRxChar = [&](TCustomComm& c, int) {
    char buf[512];
    received += c.Read(buf, sizeof buf);
  };
  for (int i = 0; i < 100; ++i) {
    port.SetPort(11);
    ASSERT_TRUE(port.Connected());
    char buf[256];
    received += port.Read(buf, sizeof buf);
    gui.RunUntil([] { return true; });
    port.SetPort(0);
    ASSERT_FALSE(port.Connected());
    gui.RunUntil([] { return true; });  // calls queued for a closed port do nothing
  }
  peer.StopFlood();
  EXPECT_GT(received, 0);
}
