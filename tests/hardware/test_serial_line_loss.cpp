// A line that hangs up during a run and comes back under the same name: a pseudo-terminal behind
// a link stands in for the device (as a USB adapter behind its by-id link, or socat's link);
// pulling it closes the far end, so the port sees the hang-up as from a real device.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <sys/resource.h>
#include <cstring>
#include <termios.h>
#include <unistd.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <atomic>
#include <climits>
#include <filesystem>
#include <deque>
#include <fstream>
#include <iterator>
#include <sstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

#include "platform/HangBound.h"
#include "TerminalChecks.h"
#include "HwFixture.h"
#include "SerialFixture.h"
#include "common/PrivateHome.h"
#include "core/ComponentTitle.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/BT_Hardware.h"
#include "hardware/FakeLineBackend.h"
#include "hardware/MeterSim.h"
#include "hardware/MeterTelegrams.h"
#include "hardware/Pin_edit.h"
#include "hardware/dmm/Io_dmm.h"
#include "hardware/serial/Io_com.h"
#include "platform/Clock.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/devices/LineHandle.h"
#include "platform/devices/SerialIdentity.h"
#include "platform/devices/SerialPortList.h"

namespace {

// The GUI thread's queue: the ports' event threads post, the test runs what came.
class QueuedCalls {
 public:
  QueuedCalls() {
    serial::SetEventPoster([this](std::function<void()> f) {
      std::lock_guard<std::mutex> lk(m_);
      calls_.push_back(std::move(f));
    });
  }
  ~QueuedCalls() { serial::SetEventPoster(nullptr); }
  // What came so far, once.
  void RunPending() {
    std::deque<std::function<void()>> now;
    {
      std::lock_guard<std::mutex> lk(m_);
      now.swap(calls_);
    }
    for (auto& f : now) f();
  }
  bool RunUntil(const std::function<bool()>& pred, int ms = kHangBoundMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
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
  }

 private:
  std::mutex m_;
  std::deque<std::function<void()>> calls_;
};

// A device behind a fixed name: plugged, it is a new pty pair with the name linked to its slave;
// pulled, the far end closes (the port's line hangs up) and the name goes.
class LinkedDevice {
 public:
  // Chosen as the user chooses a port: whatever adapter the number met before is forgotten.
  LinkedDevice(int com, std::string link) : link_(std::move(link)) { serial::SetComDevicePath(com, link_); }
  ~LinkedDevice() { Pull(); }
  // Plugged in under a number it has not had yet, as a bridge started anew while other terminals
  // came and went: the kernel would give the lowest free number, most often the one just lost,
  // which is never opened again. The numbers it had stay taken by spare pairs meanwhile.
  void Plug() {
    for (int i = 0; i < 64 && !peer_; ++i) {
      auto p = std::make_unique<TPtyPeer>();
      if (std::find(had_.begin(), had_.end(), p->SlavePath()) != had_.end())
        spare_.push_back(std::move(p));
      else
        peer_ = std::move(p);
    }
    ASSERT_TRUE(peer_) << "no new pseudo-terminal number";
    if (OnPlug) OnPlug(*peer_);
    LinkTo(peer_->SlavePath());
  }
  // Plugged in under whatever number the kernel gives: the lowest free one.
  void PlugAnyNumber() {
    peer_ = std::make_unique<TPtyPeer>();
    if (OnPlug) OnPlug(*peer_);
    LinkTo(peer_->SlavePath());
  }
  // Plugged in again under the number it had last (the kernel gives the lowest free one, which
  // another process may have taken meanwhile: false then).
  bool PlugSameNumber() {
    const std::string want = had_.back();
    std::vector<std::unique_ptr<TPtyPeer>> others;
    for (int i = 0; i < 16 && !peer_; ++i) {
      auto p = std::make_unique<TPtyPeer>();
      if (p->SlavePath() == want)
        peer_ = std::move(p);
      else
        others.push_back(std::move(p));
    }
    if (!peer_) return false;
    if (OnPlug) OnPlug(*peer_);
    LinkTo(peer_->SlavePath());
    return true;
  }
  // The name now leads to target (another device, a file, nothing at all), the device plugged
  // in before stays as it is.
  void Point(const std::string& target) {
    ::unlink(link_.c_str());
    ASSERT_EQ(::symlink(target.c_str(), link_.c_str()), 0);
  }
  // Each device plugged in is made known (to a fake device tree) before its name leads there.
  std::function<void(TPtyPeer&)> OnPlug;
  void Pull() {
    ::unlink(link_.c_str());
    if (OnPull && peer_) OnPull(*peer_);
    peer_.reset();
  }
  // Each device pulled is gone from the device tree with its node, as the kernel takes it out.
  std::function<void(TPtyPeer&)> OnPull;
  // The bridge is killed: its pair goes, its link stays behind naming the number.
  void Kill() { peer_.reset(); }
  TPtyPeer& Peer() { return *peer_; }
  const std::string& Link() const { return link_; }
  const std::string& Number() const { return had_.back(); }

 private:
  void LinkTo(const std::string& number) {
    had_.push_back(number);
    ::unlink(link_.c_str());
    ASSERT_EQ(::symlink(number.c_str(), link_.c_str()), 0);
  }
  std::string link_;
  std::unique_ptr<TPtyPeer> peer_;
  std::vector<std::unique_ptr<TPtyPeer>> spare_;
  std::vector<std::string> had_;
};

// The system's device tree as far as a serial node's identity goes: dev/char/<major>:<minor>
// leads to the tty's folder below its USB device (idVendor, idProduct, serial), as the kernel
// lays it out. A pseudo-terminal stands for the node; the tree says which adapter it is.
class FakeDeviceTree {
 public:
  FakeDeviceTree() : root_(files::TempDir() + "systree" + std::to_string(::getpid())) {
    std::filesystem::remove_all(root_);
    files::MakeDirs(root_ + "/dev/char");
    serial::SetDeviceTreeRoot(root_);
  }
  ~FakeDeviceTree() {
    serial::SetDeviceTreeRoot("");
    std::filesystem::remove_all(root_);
  }
  struct Adapter {
    std::string Kernel = "ttyUSB0", Vendor = "0403", Product = "6001", Serial, Port = "1-1.3", Interface = "1.0";
  };
  // The node at path is the tty of adapter a.
  void Plug(const std::string& path, const Adapter& a) {
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    const std::string usb = root_ + "/devices/pci0000:00/0000:00:14.0/usb1/" + a.Port;
    const std::string tty = usb + "/" + a.Port + ":" + a.Interface + "/" + a.Kernel + "/tty/" + a.Kernel;
    files::MakeDirs(tty);
    std::ofstream(usb + "/idVendor") << a.Vendor << "\n";
    std::ofstream(usb + "/idProduct") << a.Product << "\n";
    if (a.Serial.empty())
      ::unlink((usb + "/serial").c_str());
    else
      std::ofstream(usb + "/serial") << a.Serial << "\n";
    const std::string entry =
        root_ + "/dev/char/" + std::to_string(major(st.st_rdev)) + ":" + std::to_string(minor(st.st_rdev));
    ::unlink(entry.c_str());
    // An adapter with a serial number plugged in again is gone from where it was before.
    if (!a.Serial.empty()) {
      auto& before = bySerial_[a.Vendor + ":" + a.Product + ":" + a.Serial + ":" + a.Interface];
      if (!before.empty() && before != entry) ::unlink(before.c_str());
      before = entry;
    }
    ASSERT_EQ(::symlink(tty.c_str(), entry.c_str()), 0);
  }
  // The node at path is on no USB device (numbers are given again: an earlier pty's entry goes).
  void Forget(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
      ::unlink((root_ + "/dev/char/" + std::to_string(major(st.st_rdev)) + ":" + std::to_string(minor(st.st_rdev))).c_str());
  }

 private:
  std::string root_;
  std::map<std::string, std::string> bySerial_;  // each serial-numbered adapter's entry
};

WallTime At(int h, int m, int s) {
  WallTime t;
  t.Year = 2026;
  t.Month = 12;
  t.Day = 14;
  t.Hour = h;
  t.Minute = m;
  t.Second = s;
  return t;
}

// The event thread saw the hang-up (real time: the kernel tells it at once).
bool WaitLineLost(serial::TCate& c) {
  return WaitUntil([&] { return c.Lost(); });
}

class LineLossTest : public SerialTest {
 protected:
  ScopedFakeClock clock;
  ScopedManualMMTimers manual;
  ScopedFakeWallClock wall{At(10, 0, 0)};
  QueuedCalls gui;
  FakeDeviceTree tree;
  std::vector<std::string> shown;

  // Every device the name gets is the one adapter, replugged: it comes back with a new node.
  static constexpr const char* kAdapter = "ttyUSB0, 0403:6001 S/N KEL1 at 1-1.3";
  void AsOneAdapter(LinkedDevice& dev) {
    dev.OnPlug = [this](TPtyPeer& p) {
      FakeDeviceTree::Adapter a;
      a.Serial = "KEL1";
      tree.Plug(p.SlavePath(), a);
    };
    dev.OnPull = [this](TPtyPeer& p) { tree.Forget(p.SlavePath()); };
  }

  void SetUp() override {
    SerialTest::SetUp();
    devnotes::SetShower([this](const std::string& t) { shown.push_back(t); });
    devnotes::BeginRun("Start:", "Run:");
  }
  void TearDown() override {
    devnotes::EndRun();
    devnotes::SetShower(nullptr);
    SerialTest::TearDown();
  }
  std::string Link(const char* name) { return files::TempDir() + name + std::to_string(::getpid()); }

  static bool WaitLost(serial::TCate& c) { return WaitLineLost(c); }
  // The run's 50 ms ticks until pred holds, at most ms; the fake milliseconds it took, -1 when never.
  int TicksUntil(TIOInterface& itf, int ms, const std::function<bool()>& pred) {
    for (int t = 0; t <= ms; t += 50) {
      if (pred()) return t;
      clock.AdvanceMs(50);
      itf.TimerTick();
    }
    return pred() ? ms : -1;
  }
  std::vector<devnotes::TNote> Notes() { return devnotes::RunNotes(); }
};

TPin& PinNamed(TIOInterface& d, const std::string& name) {
  for (auto& p : d.Port(0).Pins)
    if (p->Name == name) return *p;
  throw std::out_of_range(name);
}

}  // namespace

TEST_F(LineLossTest, ComReceiverShowsTheLossAtOnceAndReadsAgainWhenTheNameReturns) {
  LanguageIndex = 1;
  LinkedDevice dev(7, Link("kelA"));
  AsOneAdapter(dev);
  dev.Plug();
  TComZahlEmpfangen itf;
  itf.SetCom(7);
  itf.UpdatePorts();
  itf.SimStart();
  ASSERT_TRUE(itf.Comm().Connected());
  TPin& z = PinNamed(itf, "Z");
  TPin& bsy = PinNamed(itf, "BSY");
  dev.Peer().Send("42\r");
  Step(itf, {5});
  Step(itf, {0});
  Step(itf, {0});
  ASSERT_EQ(z.Val, 42);
  ASSERT_EQ(bsy.Val, 0);

  dev.Pull();
  ASSERT_TRUE(WaitLost(itf.Comm()));
  Step(itf, {5});
  EXPECT_EQ(bsy.Val, 5.0L) << "the step that meets the loss says so";
  EXPECT_EQ(z.Val, 0) << "the number from before the loss does not pass as current";
  itf.TimerTick();
  const std::string lost = "COM 7 (" + dev.Link() + ") lost at 10:00:00 - waiting for it to return";
  ASSERT_EQ(Notes().size(), 1u);
  EXPECT_EQ(Notes()[0].Text, lost);
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown.back().find(lost), std::string::npos) << "shown while the run goes on";

  // Gone for a while: tried again every second, quietly, the one note stays.
  EXPECT_EQ(TicksUntil(itf, 3000, [] { return false; }), -1);
  EXPECT_FALSE(itf.Comm().Connected());
  EXPECT_EQ(Notes().size(), 1u);
  Step(itf, {0});
  Step(itf, {5});
  EXPECT_EQ(bsy.Val, 5.0L);
  EXPECT_EQ(z.Val, 0);

  wall.Set(At(10, 0, 19));
  dev.Plug();
  const int ms = TicksUntil(itf, 2000, [&] { return itf.Comm().Connected(); });
  ASSERT_GE(ms, 0) << "opened again by its name";
  EXPECT_LE(ms, 1000);
  dev.Peer().Send("17\r");
  Step(itf, {5});
  EXPECT_EQ(z.Val, 17) << "the first value after the return";
  EXPECT_EQ(bsy.Val, 0);
  ASSERT_EQ(Notes().size(), 1u) << devnotes::Format(Notes());
  EXPECT_EQ(Notes()[0].Text, "COM 7 (" + dev.Link() + ") lost at 10:00:00, back at 10:00:19 (" + kAdapter + ")");

  // The receiver works as before once back: a new edge, a new value.
  Step(itf, {0});
  EXPECT_EQ(bsy.Val, 5.0L);
  dev.Peer().Send("18\r");
  Step(itf, {0});
  EXPECT_EQ(z.Val, 18);
  itf.SimStop();
}

TEST_F(LineLossTest, MeterGoesToErrorAtOnceAndReadsWithinTwoSecondsOfTheReturn) {
  TFakeLineBackend lines;
  LinkedDevice dev(8, Link("kelM"));
  AsOneAdapter(dev);
  dev.Plug();
  TDMMInterface itf;  // M 3610 D: asks with "D", answers with a 14-character line
  itf.SetCom(8);
  LanguageIndex = 2;  // the note in the chosen language
  itf.SimStart();
  TSerialMultimeter& m = itf.Meter();
  ASSERT_TRUE(m.SerialPort->Connected());
  auto answer = [&](const std::string& number) {
    std::string line = "DC" + std::string(7 - number.size(), ' ') + number + "mV  \r";
    dev.Peer().Send(line);
    ASSERT_TRUE(gui.RunUntil([&] { return m.TelegramTimer.Enabled(); }));
    clock.AdvanceMs(200);
    FireDueMMTimers();
  };
  auto value = [&] { return itf.MeterPort().GetInputValue(0); };
  auto err = [&] { return itf.MeterPort().GetInputValue(itf.MeterPort().PinCount() - 1); };
  answer("-123.4");
  ASSERT_NEAR(static_cast<double>(value()), -0.1234, 1e-12);
  ASSERT_EQ(err(), 0);

  dev.Pull();
  ASSERT_TRUE(WaitLost(*m.SerialPort));
  EXPECT_EQ(err(), 5.0L) << "at once, not after the watchdog's two seconds";
  EXPECT_EQ(value(), 0) << "the reading from before the loss does not pass as current";
  itf.TimerTick();
  ASSERT_EQ(Notes().size(), 1u);
  EXPECT_EQ(Notes()[0].Text, "COM 8 (" + dev.Link() + ") perdu \xE0 10:00:00 - en attente de son retour");
  EXPECT_EQ(TicksUntil(itf, 2500, [] { return false; }), -1);
  EXPECT_EQ(err(), 5.0L);
  EXPECT_EQ(value(), 0);

  wall.Set(At(10, 0, 34));
  dev.Plug();
  const int opened = TicksUntil(itf, 2000, [&] { return m.SerialPort->Connected(); });
  ASSERT_GE(opened, 0);
  EXPECT_EQ(dev.Peer().Receive(1), "D") << "a polled meter is asked at once";
  EXPECT_EQ(err(), 5.0L) << "no reading yet";
  answer("56.7");
  EXPECT_LE(opened + 200, 2000);
  EXPECT_NEAR(static_cast<double>(value()), 0.0567, 1e-12);
  EXPECT_EQ(err(), 0);
  ASSERT_EQ(Notes().size(), 1u);
  EXPECT_EQ(Notes()[0].Text, "COM 8 (" + dev.Link() +
                                ") perdu \xE0 10:00:00, de retour \xE0 10:00:34 (ttyUSB0, 0403:6001 S/N KEL1 sur 1-1.3)");
  itf.SimStop();
  EXPECT_FALSE(m.SerialPort->Connected());
}

namespace {

Value MeterErr(TDMMInterface& itf) { return itf.MeterPort().GetInputValue(itf.MeterPort().PinCount() - 1); }
Value MeterValue(TDMMInterface& itf, int i) { return itf.MeterPort().GetInputValue(i); }

}  // namespace

// The balance, the instrument family and the panel meter on one COM number, as the shipped
// example has them: each hears every byte of the line, whichever of them started last, so each
// one's ERR follows its own telegrams, before the loss and after the line is back.
TEST_F(LineLossTest, MetersSharingALineEachReadTheirTelegramsBeforeAndAfterALoss) {
  TFakeLineBackend lines;
  LinkedDevice dev(9, Link("kelS"));
  AsOneAdapter(dev);
  dev.Plug();
  TSartoriusInterface sar;
  THygrotecInterface hyg;
  TTrumeter dpm;  // reads on its own tick: its receive event is off
  const std::vector<TDMMInterface*> all{&sar, &hyg, &dpm};
  for (TDMMInterface* itf : all) {
    itf->SetCom(9);
    itf->SimStart();
  }
  serial::TCate& line = *sar.Meter().SerialPort;
  ASSERT_TRUE(line.Connected());
  auto ticks = [&](int ms) {
    for (int t = 0; t < ms; t += 50) {
      clock.AdvanceMs(50);
      FireDueMMTimers();
      for (TDMMInterface* itf : all) itf->TimerTick();
    }
  };
  // A window meter's telegram: its receive event opens the window, the window closes on the clock.
  auto windowTelegram = [&](TDMMInterface& itf, const std::string& bytes) {
    dev.Peer().Send(bytes);
    EXPECT_TRUE(gui.RunUntil([&] { return itf.Meter().TelegramTimer.Enabled(); })) << itf.Name << " hears the line";
    ticks(300);
  };
  auto eachReads = [&](const std::string& grams, const std::string& percent, const std::string& digits, Value dpmValue) {
    windowTelegram(sar, metersim::Sartorius('+', grams, "g"));
    EXPECT_NEAR(static_cast<double>(MeterValue(sar, 0)), std::stod(grams), 1e-9);
    EXPECT_EQ(MeterErr(sar), 0);
    windowTelegram(hyg, metersim::Hygrometer("21.5", percent));
    EXPECT_NEAR(static_cast<double>(MeterValue(hyg, 0)), std::stod(percent), 1e-9);
    EXPECT_EQ(MeterErr(hyg), 0);
    // The panel meter's copy held the others' telegrams too: its own block is read after them.
    dev.Peer().Send(metersim::DPM('6', digits, '?', 0));
    gui.RunUntil([&] { return line.InQueCount() == 0; });
    ticks(300);
    EXPECT_EQ(MeterValue(dpm, 0), dpmValue);
    for (TDMMInterface* itf : all) EXPECT_EQ(MeterErr(*itf), 0) << itf->Name;
  };
  {
    SCOPED_TRACE("before the loss");
    eachReads("12.50", "45.2", "0012", 1200000.0L);
  }

  dev.Pull();
  ASSERT_TRUE(WaitLost(line));
  ticks(2500);
  for (TDMMInterface* itf : all) EXPECT_EQ(MeterErr(*itf), 5.0L) << itf->Name;

  dev.Plug();
  for (int waited = 0; waited < 2000 && (!line.Connected() || line.Lost()); waited += 50) ticks(50);
  ASSERT_TRUE(line.Connected() && !line.Lost());
  {
    SCOPED_TRACE("after the return");
    eachReads("7.25", "51.3", "0034", 3400000.0L);
  }
  for (TDMMInterface* itf : all) itf->SimStop();
}

// OK in a meter's options dialog during a run renews its decoder: the new one reads the run's
// line at once, and lives its loss and return as the old one did.
TEST_F(LineLossTest, AMeterWhoseOptionsAreTakenDuringARunReadsOnThroughALoss) {
  TFakeLineBackend lines;
  LinkedDevice dev(8, Link("kelK"));
  AsOneAdapter(dev);
  dev.Plug();
  TDMMInterface itf;  // M 3610 D: asks with "D", answers with a 14-character line
  itf.SetCom(8);
  itf.SimStart();
  auto answer = [&](const std::string& number) {
    dev.Peer().Send(metersim::Line14("DC", number, "mV"));
    EXPECT_TRUE(gui.RunUntil([&] { return itf.Meter().TelegramTimer.Enabled(); })) << "the meter hears its line";
    clock.AdvanceMs(200);
    FireDueMMTimers();
  };
  answer("-123.4");
  ASSERT_EQ(MeterErr(itf), 0);

  {
    ScriptedOptionsDialog dlg;
    itf.SimRunning = true;
    itf.KonfigDlg = &dlg;
    itf.getKonfigData();
    itf.setKonfigData();
    itf.KonfigDlg = nullptr;
    PinEditor().Clear();
  }
  TSerialMultimeter& m = itf.Meter();
  EXPECT_EQ(m.SerialPort.get(), &itf.Comm()) << "the renewed decoder reads the run's line";
  ASSERT_TRUE(m.SerialPort->Connected()) << "and leaves it open";
  answer("56.7");
  EXPECT_NEAR(static_cast<double>(MeterValue(itf, 0)), 0.0567, 1e-12);
  EXPECT_EQ(MeterErr(itf), 0);

  dev.Pull();
  ASSERT_TRUE(WaitLost(*m.SerialPort));
  itf.TimerTick();
  EXPECT_EQ(MeterErr(itf), 5.0L);
  dev.Plug();
  ASSERT_GE(TicksUntil(itf, 2000, [&] { return m.SerialPort->Connected() && !m.SerialPort->Lost(); }), 0);
  answer("7.8");
  EXPECT_NEAR(static_cast<double>(MeterValue(itf, 0)), 0.0078, 1e-12);
  EXPECT_EQ(MeterErr(itf), 0) << "ERR says what the last exchange says";
  itf.SimStop();
}

namespace {

// What the far end of a line has received by now (the port writes at once; a moment is left for
// what its event thread still hands over).
std::string Arrived(TPtyPeer& peer) {
  std::string out;
  for (;;) {
    pollfd p{peer.Master(), POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN)) return out;
    char buf[4096];
    const ssize_t n = ::read(peer.Master(), buf, sizeof buf);
    if (n <= 0) return out;
    out.append(buf, static_cast<std::size_t>(n));
  }
}

// Every input of the component the other way: an open input drives its device pin high, an
// inverted one low, so each call changes every output the device has (and makes an edge on
// every clock and send input).
void FlipInputs(TBTHardware& h) {
  for (int i = 0; i < h.InputCount(); ++i) h.Input(i).Inverted = !h.Input(i).Inverted;
}

}  // namespace

// The run pulls the line between the hang-up and its next tick, while the device sends: for every
// class on a COM line, that write is the loss (one note, looked for again), never the end of the
// component, and what changes after the return reaches the device plugged back in.
TEST_F(LineLossTest, EveryComClassThatSendsInItsStepTakesAFailedWriteAsTheLossAndSendsAgainOnReturn) {
  LanguageIndex = 1;
  FakeRunPlatform platform{clock};  // a device's wait in its step moves the run's clock on
  const bool noSleep = WaitNoSleep;
  const std::string link = Link("kelT");
  std::vector<std::string> senders, failed;
  for (const auto& info : RegisteredInterfaceClasses()) {
    SCOPED_TRACE(info.Name);
    WaitNoSleep = false;  // the waits sleep, and so move the fake clock on
    FreeComPortTable();
    devnotes::BeginRun("Start:", "Run:");
    auto h = TBTHardware::CreateForInterface(info.Name);
    auto* itf = h ? dynamic_cast<TSerialInterface*>(h->Interface()) : nullptr;
    if (!itf) continue;
    LinkedDevice dev(5, link);
    AsOneAdapter(dev);
    dev.Plug();
    itf->SetCom(5);
    itf->UpdatePorts();
    h->SimStart();
    ASSERT_TRUE(itf->Comm().Connected());
    auto run = [&](int steps) {
      for (int k = 0; k < steps; ++k) {
        FlipInputs(*h);
        h->Calculate();
        clock.AdvanceMs(50);
        h->TimerTick();
        // A device that asks and waits is answered with nothing: it asks again after its time-out.
        clock.AdvanceMs(250);
        h->TimerTick();
      }
    };
    Arrived(dev.Peer());  // what the start sent
    run(6);
    const bool sends = !Arrived(dev.Peer()).empty();
    if (!sends) {
      h->SimStop();
      continue;
    }
    senders.push_back(info.Name);

    dev.Pull();
    for (int k = 0; k < 3; ++k) {  // before the tick: the step's writes meet the hang-up
      FlipInputs(*h);
      h->Calculate();
    }
    if (h->DeviceFailed()) failed.push_back(info.Name + ": " + h->LastDeviceError());
    EXPECT_FALSE(h->DeviceFailed()) << h->LastDeviceError();
    run(30);  // gone for nine seconds: looked for every second, quietly
    ASSERT_EQ(Notes().size(), 1u) << devnotes::Format(Notes()) << " lost=" << itf->Comm().Lost()
                                   << " connected=" << itf->Comm().Connected();
    EXPECT_NE(Notes()[0].Text.find("COM 5 (" + link + ") lost at 10:00:00 - waiting"), std::string::npos)
        << Notes()[0].Text;

    dev.Plug();
    const int ms = TicksUntil(*itf, 3000, [&] { return itf->Comm().Connected() && !itf->Comm().Lost(); });
    ASSERT_GE(ms, 0) << "opened again by its name; port " << itf->Comm().Port() << " connected "
                     << itf->Comm().Connected() << " lost " << itf->Comm().Lost();
    run(1);
    Arrived(dev.Peer());
    run(20);  // six seconds: a request that went into the loss has timed out and is made again
    EXPECT_FALSE(Arrived(dev.Peer()).empty()) << "what changed after the return reaches the device";
    EXPECT_FALSE(h->DeviceFailed()) << h->LastDeviceError();
    ASSERT_EQ(Notes().size(), 1u) << devnotes::Format(Notes());
    EXPECT_NE(Notes()[0].Text.find(", back at 10:00:00"), std::string::npos) << Notes()[0].Text;
    h->SimStop();
    devnotes::EndRun();
  }
  // The table is no smaller than the classes the loss was seen with in the field.
  for (const char* named : {"TSerRelais", "TK8056", "TRavar_USB_IO24", "TFT_Intelligent", "TRelInt", "TWR64", "TSios",
                            "TDLP_IO8", "TDLP_IOR4", "TChromoFlex"})
    EXPECT_NE(std::find(senders.begin(), senders.end(), named), senders.end()) << named << " sends in its step";
  EXPECT_TRUE(failed.empty()) << ::testing::PrintToString(failed);
  WaitNoSleep = noSleep;
  std::string all;
  for (const auto& s : senders) all += s + " ";
  RecordProperty("senders", all);
  std::fprintf(stderr, "classes that send in their step: %s\n", all.c_str());
}

namespace {

// A terminal as a terminal window makes it: a pty pair in the kernel's cooked settings, its
// session (a shell) started by a child that takes the slave as its controlling terminal.
struct NewTerminal {
  int master = -1, slave = -1;
  std::string path;
  pid_t shell = -1;
  NewTerminal() {
    char name[128] = {};
    if (::openpty(&master, &slave, name, nullptr, nullptr) == 0) path = name;
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  }
  ~NewTerminal() {
    if (shell > 0) {
      ::kill(shell, SIGKILL);
      ::waitpid(shell, nullptr, 0);
    }
    ::close(master);
    ::close(slave);
  }
  void StartSession() {
    shell = ::fork();
    if (shell == 0) {
      ::setsid();
      ::ioctl(slave, TIOCSCTTY, 0);
      for (;;) ::pause();
    }
    // The session is there once /proc says so.
    WaitUntil([&] { return SessionShown(); });
  }
  bool SessionShown() const {
    std::ifstream f("/proc/" + std::to_string(shell) + "/stat");
    std::string all((std::istreambuf_iterator<char>(f)), {});
    const auto close = all.rfind(')');
    if (close == std::string::npos) return false;
    std::istringstream rest(all.substr(close + 1));
    std::string state;
    int parent = 0, group = 0, sid = 0, tty = 0;
    rest >> state >> parent >> group >> sid >> tty;
    return tty != 0;
  }
  std::string Written() const {
    std::string out;
    char buf[256];
    ssize_t n;
    while ((n = ::read(master, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    return out;
  }
};

}  // namespace

// A bridge ends; its number goes to a new terminal whose shell starts 1.5 s later. Whatever
// name led to the number (the number itself, a link a killed bridge left behind, a chain of
// links), the line is never opened there again: nothing is written into the terminal, its
// settings stay, and the note says why and what to do.
TEST_F(LineLossTest, ALostPseudoTerminalNumberIsNeverOpenedAgainWhateverNameLeadsThere) {
  LanguageIndex = 1;
  const std::string linkText =
      " - the bridge's number is gone and is not opened again while the link left behind names it (%): a bridge "
      "started anew under the same number is opened again on its own, under another one at the next run (or choose "
      "the port again under Hardware...)";
  struct Case {
    const char* name;
    int links;  // 0: the map names the number; 1: a link to it; 2: a link to a relative link to it
  };
  int given = 0;
  for (const Case& k : {Case{"bare number", 0}, Case{"link left behind", 1}, Case{"chain of links", 2}}) {
    SCOPED_TRACE(k.name);
    devnotes::BeginRun("Start:", "Run:");
    auto bridge = std::make_unique<TPtyPeer>();
    const std::string number = bridge->SlavePath();
    const std::string first = Link("kelL1"), second = Link("kelL2");
    const std::string named = k.links == 2 ? second : k.links == 1 ? first : number;
    ::unlink(first.c_str());
    ::unlink(second.c_str());
    if (k.links >= 1) {
      ASSERT_EQ(::symlink(number.c_str(), first.c_str()), 0);
    }
    if (k.links == 2) {
      ASSERT_EQ(::symlink(files::FileNamePart(first).c_str(), second.c_str()), 0);
    }
    TIniFile(files::SettingsDir() + "Devices.ini").WriteString("COM", "COM9", named);
    TComByteSenden itf;
    itf.SetCom(9);
    itf.UpdatePorts();
    itf.SimStart();
    ASSERT_TRUE(itf.Comm().Connected());
    Step(itf, {5, 0, 5, 0, 0, 0, 0, 0, 5});
    Step(itf, {5, 0, 5, 0, 0, 0, 0, 0, 0});
    ASSERT_EQ(bridge->Receive(1), "\x05");

    bridge.reset();  // killed: a link stays behind as it was
    ASSERT_TRUE(WaitLost(itf.Comm()));
    itf.TimerTick();  // the loss is told, and the dead descriptor goes: the number is free
    ASSERT_EQ(Notes().size(), 1u);
    std::string said = linkText;
    said.replace(said.find('%'), 1, number);
    EXPECT_EQ(Notes()[0].Text,
              "COM 9 (" + named + ") lost at 10:00:00" +
                  (k.links == 0 ? " - the bridge's number is gone and is not opened again: choose it again "
                                  "(Hardware...), or give the bridge a link name (socat ...,link=/tmp/ttyV0)"
                                : said));
    EXPECT_FALSE(itf.Comm().Connected());

    // The kernel gives the lowest free number: the next terminals are made until one has it.
    std::vector<std::unique_ptr<NewTerminal>> others;
    std::unique_ptr<NewTerminal> term;
    for (int i = 0; i < 16 && !term; ++i) {
      auto t = std::make_unique<NewTerminal>();
      if (t->path == number)
        term = std::move(t);
      else
        others.push_back(std::move(t));
    }
    if (term) {
      ++given;
      termios before{};
      ASSERT_EQ(tcgetattr(term->slave, &before), 0);
      // 1.5 s of the run before the shell starts, then 3 s more; the circuit keeps sending.
      for (int t = 0; t < 4500; t += 50) {
        if (t == 1500) term->StartSession();
        Step(itf, {static_cast<Value>(t % 100 ? 5 : 0), 0, 0, 0, 0, 0, 0, 0, static_cast<Value>(t % 100 ? 0 : 5)});
        clock.AdvanceMs(50);
        itf.TimerTick();
      }
      EXPECT_EQ(term->Written(), "") << "nothing reaches the new terminal";
      termios after{};
      ASSERT_EQ(tcgetattr(term->slave, &after), 0);
      EXPECT_TRUE(SameSettings(before, after)) << "the new terminal keeps its settings";
      EXPECT_FALSE(itf.Comm().Connected());
      EXPECT_EQ(Notes().size(), 1u) << devnotes::Format(Notes());
      EXPECT_EQ(Notes()[0].Text.find("back"), std::string::npos) << Notes()[0].Text;
    }
    EXPECT_EQ(IsBarePseudoTerminal(named), k.links == 0);
    itf.SimStop();
    devnotes::EndRun();
    ::unlink(first.c_str());
    ::unlink(second.c_str());
  }
  if (given == 0) GTEST_SKIP() << "no lost number was given again";
}

// A bridge started again makes its link anew: under the number it had, that link is the bridge's
// name again and the line is opened. Under another number it is another pseudo-terminal, so
// another device: not opened until a new run takes what the name leads to then. A link a killed
// bridge left behind stays shut.
TEST_F(LineLossTest, ABridgeStartedAgainIsOpenedUnderItsOwnNumberOnlyAndANewRunTakesAnotherOne) {
  LanguageIndex = 1;
  LinkedDevice dev(9, Link("kelR"));
  dev.Plug();
  TComByteSenden itf;
  itf.SetCom(9);
  itf.UpdatePorts();
  itf.SimStart();
  ASSERT_TRUE(itf.Comm().Connected());
  dev.Pull();  // ended as a bridge ends on its own: its link goes too
  ASSERT_TRUE(WaitLost(itf.Comm()));
  itf.TimerTick();
  ASSERT_EQ(Notes().size(), 1u);
  EXPECT_EQ(Notes()[0].Text, "COM 9 (" + dev.Link() + ") lost at 10:00:00 - waiting for it to return");
  if (!dev.PlugSameNumber()) GTEST_SKIP() << "the number was taken meanwhile";
  auto send = [&](int ms) {
    for (int t = 0; t < ms; t += 50) {
      Step(itf, {static_cast<Value>(t % 100 ? 5 : 0), 0, 0, 0, 0, 0, 0, 0, static_cast<Value>(t % 100 ? 0 : 5)});
      clock.AdvanceMs(50);
      itf.TimerTick();
    }
  };
  ASSERT_GE(TicksUntil(itf, 3000, [&] { return itf.Comm().Connected(); }), 0) << "a bridge started anew is opened";
  send(200);
  EXPECT_NE(Arrived(dev.Peer()), "");
  ASSERT_EQ(Notes().size(), 1u) << devnotes::Format(Notes());
  EXPECT_EQ(Notes()[0].Text,
            "COM 9 (" + dev.Link() + ") lost at 10:00:00, back at 10:00:00 (" + dev.Number().substr(5) + ")");
  itf.SimStop();
  devnotes::EndRun();

  devnotes::BeginRun("Start:", "Run:");
  itf.SimStart();
  ASSERT_TRUE(itf.Comm().Connected()) << "a new run opens what the map names now";
  send(200);
  EXPECT_NE(Arrived(dev.Peer()), "");
  EXPECT_TRUE(Notes().empty()) << devnotes::Format(Notes());

  wall.Set(At(10, 1, 0));
  const std::string number = dev.Number();
  dev.Kill();  // its link stays behind
  ASSERT_TRUE(WaitLost(itf.Comm()));
  itf.TimerTick();
  ASSERT_EQ(Notes().size(), 1u) << devnotes::Format(Notes());
  EXPECT_EQ(Notes()[0].Text, "COM 9 (" + dev.Link() + ") lost at 10:01:00 - the bridge's number is gone and is not "
                             "opened again while the link left behind names it (" + number + "): a bridge started "
                             "anew under the same number is opened again on its own, under another one at the next "
                             "run (or choose the port again under Hardware...)");
  wall.Set(At(10, 1, 9));
  dev.Plug();  // under another number
  send(3000);
  EXPECT_FALSE(itf.Comm().Connected()) << "another pseudo-terminal is another device";
  EXPECT_EQ(Arrived(dev.Peer()), "");
  ASSERT_EQ(Notes().size(), 1u) << devnotes::Format(Notes());
  EXPECT_EQ(Notes()[0].Text, "COM 9 (" + dev.Link() + ") lost at 10:01:00 - now leads to another device (" +
                                 dev.Number().substr(5) +
                                 "): not opened; if it is the right one, choose it under Hardware... and start the "
                                 "run again");
  itf.SimStop();
  devnotes::EndRun();

  devnotes::BeginRun("Start:", "Run:");
  itf.SimStart();
  ASSERT_TRUE(itf.Comm().Connected()) << "the next run takes what the name leads to now";
  send(200);
  EXPECT_NE(Arrived(dev.Peer()), "");
  itf.SimStop();
}

// A program ended by a signal runs no destructor, nor does a crash: every line it had taken - a
// shared port's (COM receivers, meters, modules) and a line handle's (COM direct, the V-Modul
// family, Mini-AD, the USB-PROTO module) - still gets its own settings back and is let go of its
// exclusive mode, so the account's own next open finds the terminal as it was and free; the
// signal then ends the program as it would have (a crash by its own signal, so its core is
// written). The child drops the handlers it inherited (the sanitizer's own report of a SEGV
// would otherwise end it first), as a program without a sanitizer starts.
TEST(SerialSignals, EveryTakenLineIsGivenBackWholeWhenASignalEndsTheProgram) {
  UsePrivateHome();
  struct Case {
    int sig;
    bool raised;  // the program's own crash, else sent by another (kill, the terminal, logout)
  };
  const Case cases[] = {{SIGSEGV, true}, {SIGABRT, true}, {SIGBUS, true}, {SIGFPE, true}, {SIGILL, true},
                        {SIGTERM, true},  {SIGTERM, false}, {SIGINT, false}, {SIGHUP, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.sig)) + (c.raised ? ", raised by the program" : ", sent to it"));
    NewTerminal shared, handled;  // cooked, as a terminal is left
    ASSERT_FALSE(shared.path.empty());
    ASSERT_FALSE(handled.path.empty());
    {
      TIniFile ini(files::SettingsDir() + "Devices.ini");
      ini.WriteString("COM", "COM4", shared.path);
      ini.WriteString("COM", "COM5", handled.path);
    }
    termios sharedBefore{}, handledBefore{};
    ASSERT_EQ(tcgetattr(shared.slave, &sharedBefore), 0);
    ASSERT_EQ(tcgetattr(handled.slave, &handledBefore), 0);
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      for (int s : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL, SIGTERM, SIGINT, SIGHUP}) ::signal(s, SIG_DFL);
      const rlimit noCore{0, 0};  // the test's folder gets no core file
      ::setrlimit(RLIMIT_CORE, &noCore);
      serial::TCate port;
      port.SetPort(4);
      port.SetBaudRate(serial::br1200);
      serial::TLineHandle handle;
      const bool lines = handle.Open(5) && handle.SetLine(256000, 7);
      const char ok = port.Connected() && lines ? '1' : '0';
      [[maybe_unused]] auto w = ::write(ready[1], &ok, 1);
      if (!c.raised)
        for (;;) ::pause();
      char x = 0;
      [[maybe_unused]] auto r = ::read(go[0], &x, 1);
      ::raise(c.sig);
      ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    for (int fd : {ready[0], ready[1], go[0]}) ::close(fd);
    if (ok != '1') {
      ::kill(child, SIGKILL);
      ::waitpid(child, nullptr, 0);
      ::close(go[1]);
      FAIL() << "the child did not take both lines";
    }
    termios sharedTaken{}, handledTaken{};
    ASSERT_EQ(tcgetattr(shared.slave, &sharedTaken), 0);
    ASSERT_EQ(tcgetattr(handled.slave, &handledTaken), 0);
    EXPECT_FALSE(SameSettings(sharedBefore, sharedTaken)) << "the port's open made the line raw at 1200 baud";
    EXPECT_FALSE(SameSettings(handledBefore, handledTaken)) << "the handle set 256000 baud, 7 data bits";
    EXPECT_EQ(AccountOpenErrno(shared.path), EBUSY) << "taken exclusively";
    EXPECT_EQ(AccountOpenErrno(handled.path), EBUSY) << "taken exclusively";
    if (c.raised) {
      EXPECT_EQ(::write(go[1], "x", 1), 1);
    } else {
      EXPECT_EQ(::kill(child, c.sig), 0);
    }
    ::close(go[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.sig)
        << "ended by its own signal, as without the handler (status " << status << ")";
    termios sharedAfter{}, handledAfter{};
    ASSERT_EQ(tcgetattr(shared.slave, &sharedAfter), 0);
    ASSERT_EQ(tcgetattr(handled.slave, &handledAfter), 0);
    EXPECT_TRUE(SameSettings(sharedBefore, sharedAfter)) << "the shared port's terminal has its settings back";
    EXPECT_TRUE(SameSettings(handledBefore, handledAfter)) << "the line handle's terminal has its settings back";
    EXPECT_EQ(AccountOpenErrno(shared.path), 0) << "the shared port's terminal opens again";
    EXPECT_EQ(AccountOpenErrno(handled.path), 0) << "the line handle's terminal opens again";
  }
}

// Two components on one COM line: the line's one note names both, and stays the only note of
// the line through every loss and return of the run.
TEST_F(LineLossTest, TwoComponentsOnOneLineAreBothNamedInItsOneNote) {
  LanguageIndex = 1;
  LinkedDevice dev(6, Link("kelS"));
  AsOneAdapter(dev);
  dev.Plug();
  auto a = TBTHardware::CreateForInterface("TComZahlEmpfangen");
  auto b = TBTHardware::CreateForInterface("TComByteEmpfangen");
  a->SetNumber(1);
  b->SetNumber(2);
  a->SetLabel("Scale");
  b->SetLabel("Door");
  for (auto* h : {a.get(), b.get()}) {
    auto& itf = *static_cast<TSerialInterface*>(h->Interface());
    itf.SetCom(6);
    itf.UpdatePorts();
    h->SimStart();
  }
  ASSERT_TRUE(static_cast<TSerialInterface*>(a->Interface())->Comm().Connected());
  dev.Pull();
  ASSERT_TRUE(WaitLost(static_cast<TSerialInterface*>(a->Interface())->Comm()));
  a->TimerTick();
  b->TimerTick();
  a->TimerTick();
  ASSERT_EQ(Notes().size(), 1u) << devnotes::Format(Notes());
  EXPECT_EQ(Notes()[0].Device, ComponentTitle(*a) + ", " + ComponentTitle(*b));
  wall.Set(At(10, 0, 7));
  dev.Plug();
  for (int t = 0; t < 2000 && Notes()[0].Text.find("back") == std::string::npos; t += 50) {
    clock.AdvanceMs(50);
    a->TimerTick();
    b->TimerTick();
  }
  ASSERT_EQ(Notes().size(), 1u) << devnotes::Format(Notes());
  EXPECT_EQ(Notes()[0].Device, ComponentTitle(*a) + ", " + ComponentTitle(*b));
  EXPECT_EQ(Notes()[0].Text, "COM 6 (" + dev.Link() + ") lost at 10:00:00, back at 10:00:07 (" + kAdapter + ")");

  // Lost again, the other component meeting it first: the same note says so, no second one
  // beside a "back" that is no longer true.
  wall.Set(At(10, 0, 30));
  dev.Pull();
  ASSERT_TRUE(WaitLost(static_cast<TSerialInterface*>(a->Interface())->Comm()));
  b->TimerTick();
  a->TimerTick();
  ASSERT_EQ(Notes().size(), 1u) << devnotes::Format(Notes());
  EXPECT_EQ(Notes()[0].Device, ComponentTitle(*a) + ", " + ComponentTitle(*b));
  EXPECT_EQ(Notes()[0].Text, "COM 6 (" + dev.Link() + ") lost at 10:00:30 - waiting for it to return");
  wall.Set(At(10, 0, 41));
  dev.Plug();
  for (int t = 0; t < 2000 && Notes()[0].Text.find("back") == std::string::npos; t += 50) {
    clock.AdvanceMs(50);
    b->TimerTick();
    a->TimerTick();
  }
  ASSERT_EQ(Notes().size(), 1u) << devnotes::Format(Notes());
  EXPECT_EQ(Notes()[0].Device, ComponentTitle(*a) + ", " + ComponentTitle(*b));
  EXPECT_EQ(Notes()[0].Text, "COM 6 (" + dev.Link() + ") lost at 10:00:30, back at 10:00:41 (" + kAdapter + ")");
  a->SimStop();
  b->SimStop();
}

namespace {

// A number receiver and a byte sender on one COM line, as a meter read and a relay driven on the
// same adapter: the receiver shows what the line brings, the sender sends at every other step.
struct ReaderAndSender {
  TComZahlEmpfangen reader;
  TComByteSenden sender;
  int steps = 0;
  explicit ReaderAndSender(int com) {
    for (TSerialInterface* itf : {static_cast<TSerialInterface*>(&reader), static_cast<TSerialInterface*>(&sender)}) {
      itf->SetCom(com);
      itf->UpdatePorts();
      itf->SimStart();
    }
  }
  ~ReaderAndSender() {
    reader.SimStop();
    sender.SimStop();
  }
  // One step of both: a new clock edge for the reader, a send edge for the sender.
  void Step() {
    const Value edge = (++steps % 2) ? 5 : 0;
    ::Step(reader, {edge});
    ::Step(sender, {5, 0, 5, 0, 0, 0, 0, 0, edge});
  }
  void Tick() {
    reader.TimerTick();
    sender.TimerTick();
  }
  Value Shown() { return PinNamed(reader, "Z").Val; }
  Value Busy() { return PinNamed(reader, "BSY").Val; }
};

}  // namespace

// A hub reset or a knocked cable brings the adapters back in another order: the name the map
// holds leads to another adapter. Its values are never shown, nothing is sent to it, the note
// names it; the run's own adapter, back under any node (in another USB port too: it has a serial
// number), reads and is sent to again within a second.
TEST_F(LineLossTest, ANameThatLeadsToAnotherDeviceAfterTheLossStaysClosedUntilTheSameDeviceIsBack) {
  LanguageIndex = 1;
  LinkedDevice dev(9, Link("kelI"));
  FakeDeviceTree::Adapter own;
  own.Serial = "A10K3";
  int plugs = 0;
  dev.OnPlug = [&](TPtyPeer& p) {
    // The first time in port 1-1.3 as ttyUSB0, then in port 1-2 as ttyUSB2.
    FakeDeviceTree::Adapter a = own;
    if (plugs++ > 0) a.Kernel = "ttyUSB2", a.Port = "1-2";
    tree.Plug(p.SlavePath(), a);
  };
  dev.OnPull = [&](TPtyPeer& p) { tree.Forget(p.SlavePath()); };
  dev.Plug();
  ReaderAndSender line(9);
  ASSERT_TRUE(line.reader.Comm().Connected());
  dev.Peer().Send("42\r");
  for (int i = 0; i < 4; ++i) line.Step();
  ASSERT_EQ(line.Shown(), 42);
  ASSERT_NE(Arrived(dev.Peer()), "");

  // Lost; the name then leads to another adapter of the same make (no serial number, other
  // port), which sends its own numbers all the while.
  dev.Pull();
  ASSERT_TRUE(WaitLost(line.reader.Comm()));
  line.Tick();
  ASSERT_EQ(Notes().size(), 1u);
  const std::size_t shownBefore = shown.size();
  TPtyPeer other;
  FakeDeviceTree::Adapter alike;
  alike.Kernel = "ttyUSB1", alike.Vendor = "1a86", alike.Product = "7523", alike.Port = "1-1.4";
  tree.Plug(other.SlavePath(), alike);
  termios before{};
  ASSERT_EQ(::tcgetattr(other.Slave(), &before), 0);
  // Opening a serial node raises its control lines (a board on DTR resets): the other device is
  // judged by its node and never opened, not even to be looked at.
  const int opens = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(opens, 0);
  ASSERT_GE(::inotify_add_watch(opens, other.SlavePath().c_str(), IN_OPEN), 0);
  dev.Point(other.SlavePath());
  for (int t = 0; t < 3000; t += 50) {
    if (t % 500 == 0) {
      ASSERT_EQ(::write(other.Master(), "901.5\r", 6), 6);
    }
    line.Step();
    clock.AdvanceMs(50);
    line.Tick();
  }
  EXPECT_FALSE(line.reader.Comm().Connected());
  EXPECT_EQ(line.Shown(), 0) << "none of the other device's values";
  EXPECT_EQ(line.Busy(), 5.0L);
  EXPECT_EQ(Arrived(other), "") << "nothing is sent to the other device";
  {
    alignas(inotify_event) char events[4096];
    const ssize_t n = ::read(opens, events, sizeof events);
    EXPECT_LE(n, 0) << "the other device was opened";
    ::close(opens);
  }
  termios after{};
  ASSERT_EQ(::tcgetattr(other.Slave(), &after), 0);
  EXPECT_TRUE(SameSettings(before, after)) << "its settings are left as they were";
  ASSERT_EQ(Notes().size(), 1u) << devnotes::Format(Notes());
  EXPECT_EQ(Notes()[0].Text, "COM 9 (" + dev.Link() + ") lost at 10:00:00 - now leads to another device (ttyUSB1, "
                             "1a86:7523 at 1-1.4): not opened; COM 9's adapter (0403:6001 S/N A10K3 at 1-1.3) is not "
                             "found; if it is the right one, choose it under Hardware... and start the run again");
  EXPECT_EQ(shown.size(), shownBefore + 1) << "told once, not at every look";

  // The run's adapter, plugged into another USB port: its own again.
  wall.Set(At(10, 0, 21));
  dev.Plug();
  const int ms = TicksUntil(line.reader, 2000, [&] { return line.reader.Comm().Connected(); });
  ASSERT_GE(ms, 0);
  EXPECT_LE(ms, 1000);
  dev.Peer().Send("17\r");
  for (int i = 0; i < 4; ++i) line.Step();
  EXPECT_EQ(line.Shown(), 17) << "values again";
  EXPECT_NE(Arrived(dev.Peer()), "") << "sent to again";
  EXPECT_EQ(Arrived(other), "");
  ASSERT_EQ(Notes().size(), 1u) << devnotes::Format(Notes());
  EXPECT_EQ(Notes()[0].Text, "COM 9 (" + dev.Link() + ") lost at 10:00:00, back at 10:00:21 (ttyUSB2, 0403:6001 "
                             "S/N A10K3 at 1-2)");
}

// What the name may lead to after a loss, against the device the run started with: only the
// same device is opened again; everything else is named in the note and left untouched.
TEST_F(LineLossTest, ALineIsOpenedAgainOnlyOnTheDeviceItStartedWith) {
  LanguageIndex = 1;
  using A = FakeDeviceTree::Adapter;
  const A serialNo{"ttyUSB0", "0403", "6001", "A10K3", "1-1.3", "1.0"};
  const A plain{"ttyUSB0", "1a86", "7523", "", "1-1.3", "1.0"};
  struct Case {
    const char* name;
    std::optional<A> first, then;  // none: a pseudo-terminal the tree does not know
    bool same;
    const char* shownAs;  // how the note names what is there now ("" the new pty's number)
  };
  const Case cases[] = {
      {"same adapter, another port (it has a serial number)", serialNo, A{"ttyUSB3", "0403", "6001", "A10K3", "1-2", "1.0"},
       true, "ttyUSB3, 0403:6001 S/N A10K3 at 1-2"},
      {"same make without serial number, same port", plain, A{"ttyUSB1", "1a86", "7523", "", "1-1.3", "1.0"}, true,
       "ttyUSB1, 1a86:7523 at 1-1.3"},
      {"same make without serial number, another port", plain, A{"ttyUSB1", "1a86", "7523", "", "1-1.4", "1.0"}, false,
       "ttyUSB1, 1a86:7523 at 1-1.4"},
      {"same make, another serial number", serialNo, A{"ttyUSB0", "0403", "6001", "B20X1", "1-1.3", "1.0"}, false,
       "ttyUSB0, 0403:6001 S/N B20X1 at 1-1.3"},
      {"other port of the same two-port adapter", serialNo, A{"ttyUSB1", "0403", "6001", "A10K3", "1-1.3", "1.1"}, false,
       "ttyUSB1, 0403:6001 S/N A10K3 at 1-1.3:1.1"},
      {"a pseudo-terminal where the adapter was", serialNo, std::nullopt, false, ""},
      {"an adapter where a pseudo-terminal was", std::nullopt, plain, false, "ttyUSB0, 1a86:7523 at 1-1.3"},
      {"another pseudo-terminal number", std::nullopt, std::nullopt, false, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    devnotes::BeginRun("Start:", "Run:");
    LinkedDevice dev(4, Link("kelK"));
    bool firstPlug = true;
    dev.OnPlug = [&](TPtyPeer& p) {
      const std::optional<A>& a = firstPlug ? k.first : k.then;
      firstPlug = false;
      if (a)
        tree.Plug(p.SlavePath(), *a);
      else
        tree.Forget(p.SlavePath());
    };
    dev.OnPull = [&](TPtyPeer& p) { tree.Forget(p.SlavePath()); };
    dev.Plug();
    TComByteSenden itf;
    itf.SetCom(4);
    itf.UpdatePorts();
    itf.SimStart();
    ASSERT_TRUE(itf.Comm().Connected());
    dev.Pull();
    ASSERT_TRUE(WaitLost(itf.Comm()));
    itf.TimerTick();
    dev.Plug();
    for (int t = 0; t < 2000; t += 50) {
      Step(itf, {5, 0, 5, 0, 0, 0, 0, 0, static_cast<Value>(t % 100 ? 0 : 5)});
      clock.AdvanceMs(50);
      itf.TimerTick();
    }
    const std::string there = *k.shownAs ? std::string(k.shownAs) : dev.Number().substr(5);
    // Where the line's own adapter is, when it started on one.
    const std::string own = k.first ? "COM 4's adapter (" + k.first->Vendor + ":" + k.first->Product +
                                          (k.first->Serial.empty() ? "" : " S/N " + k.first->Serial) + " at " +
                                          k.first->Port + ") is not found; "
                                    : std::string();
    EXPECT_EQ(itf.Comm().Connected(), k.same);
    EXPECT_EQ(Arrived(dev.Peer()).empty(), !k.same);
    ASSERT_EQ(Notes().size(), 1u) << devnotes::Format(Notes());
    EXPECT_EQ(Notes()[0].Text, "COM 4 (" + dev.Link() + ") lost at 10:00:00" +
                                   (k.same ? ", back at 10:00:00 (" + there + ")"
                                           : " - now leads to another device (" + there + "): not opened; " +
                                                 own + "if it is the right one, choose it under Hardware... "
                                                 "and start the run again"));
    itf.SimStop();
    devnotes::EndRun();
  }
}

// The map names a kernel name (/dev/ttyUSB0, typed in or carried from another machine) and the
// node behind it becomes one of another kind: another major number, here the pseudo-terminal
// multiplexer, which any open would answer as a terminal. It is not opened.
TEST_F(LineLossTest, AKernelNameWhoseNodeBecameAnotherKindIsNotOpened) {
  LanguageIndex = 1;
  const std::string dir = files::TempDir() + "kdev" + std::to_string(::getpid());
  files::MakeDirs(dir);
  LinkedDevice dev(3, dir + "/ttyUSB0");
  dev.OnPlug = [&](TPtyPeer& p) { tree.Plug(p.SlavePath(), {}); };
  dev.OnPull = [&](TPtyPeer& p) { tree.Forget(p.SlavePath()); };
  dev.Plug();
  TComByteSenden itf;
  itf.SetCom(3);
  itf.UpdatePorts();
  itf.SimStart();
  ASSERT_TRUE(itf.Comm().Connected());
  dev.Pull();
  ASSERT_TRUE(WaitLost(itf.Comm()));
  itf.TimerTick();
  struct stat st {};
  ASSERT_EQ(::stat("/dev/ptmx", &st), 0);
  dev.Point("/dev/ptmx");
  EXPECT_EQ(TicksUntil(itf, 3000, [&] { return itf.Comm().Connected(); }), -1);
  ASSERT_EQ(Notes().size(), 1u) << devnotes::Format(Notes());
  const std::string kind = std::to_string(major(st.st_rdev)) + ":" + std::to_string(minor(st.st_rdev));
  EXPECT_EQ(Notes()[0].Text, "COM 3 (" + dir + "/ttyUSB0) lost at 10:00:00 - now leads to another device (ptmx, " +
                                 kind + "): not opened; COM 3's adapter (0403:6001 at 1-1.3) is not found; if it is the "
                                 "right one, choose it under Hardware... and start the run again");
  itf.SimStop();
  ::unlink((dir + "/ttyUSB0").c_str());
  ::rmdir(dir.c_str());
}

// While the line is gone, its note says what the latest look at its name met, once each time
// that changes: nothing there, something that is no serial port, a port another program holds,
// another device, nothing again, and at last the device itself.
TEST_F(LineLossTest, TheLossNoteFollowsWhatEachLookMeetsOncePerChange) {
  LanguageIndex = 1;
  LinkedDevice dev(2, Link("kelN"));
  AsOneAdapter(dev);
  dev.Plug();
  TComByteSenden itf;
  itf.SetCom(2);
  itf.UpdatePorts();
  itf.SimStart();
  ASSERT_TRUE(itf.Comm().Connected());
  dev.Pull();
  ASSERT_TRUE(WaitLost(itf.Comm()));
  itf.TimerTick();
  const std::string head = "COM 2 (" + dev.Link() + ") lost at 10:00:00";
  const std::string file = files::TempDir() + "kelNfile" + std::to_string(::getpid());
  std::ofstream(file) << "x";
  TPtyPeer held, other;
  tree.Forget(other.SlavePath());
  // The adapter itself, back, but taken by another program first (its lock on the node; a COM
  // line of this program would be named as such); present only while the name leads there.
  FakeDeviceTree::Adapter same;
  same.Serial = "KEL1";
  tree.Forget(held.SlavePath());
  const int holder = ::open(held.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
  // Where the line's own adapter is while it is not plugged in.
  const std::string own = "COM 2's adapter (0403:6001 S/N KEL1 at 1-1.3) is not found; ";
  struct Look {
    const char* what;
    std::function<void()> make;
    std::string note;
  };
  const std::vector<Look> looks = {
      {"a link that is gone", [&] { ::unlink(dev.Link().c_str()); }, head + " - waiting for it to return"},
      {"a regular file", [&] { dev.Point(file); }, head + "; tried again: is not a serial port."},
      // Judged by its node before anything opens it: no serial port of the run's.
      {"a device that is no terminal", [&] { dev.Point("/dev/null"); },
       head + " - now leads to another device (null, 1:3): not opened; " + own +
           "if it is the right one, choose it under Hardware... and start the run again"},
      {"a port another program holds",
       [&] {
         tree.Plug(held.SlavePath(), same);
         dev.Point(held.SlavePath());
       },
       head + "; tried again: busy - another program has the port open; close it."},
      {"another device",
       [&] {
         tree.Forget(held.SlavePath());
         dev.Point(other.SlavePath());
       },
       head + " - now leads to another device (" + other.SlavePath().substr(5) + "): not opened; " + own +
           "if it is the right one, choose it under Hardware... and start the run again"},
      {"nothing again", [&] { dev.Point(files::TempDir() + "kelNnone"); }, head + " - waiting for it to return"},
  };
  std::string last = Notes()[0].Text;
  for (const Look& l : looks) {
    SCOPED_TRACE(l.what);
    const std::size_t before = shown.size();
    l.make();
    EXPECT_EQ(TicksUntil(itf, 3000, [] { return false; }), -1);
    ASSERT_EQ(Notes().size(), 1u) << devnotes::Format(Notes());
    EXPECT_EQ(Notes()[0].Text, l.note);
    EXPECT_EQ(shown.size(), before + (l.note == last ? 0u : 1u)) << "said once per change";
    last = l.note;
  }
  EXPECT_EQ(Arrived(held), "");
  EXPECT_EQ(Arrived(other), "");
  wall.Set(At(10, 0, 30));
  dev.Plug();
  ASSERT_GE(TicksUntil(itf, 2000, [&] { return itf.Comm().Connected(); }), 0);
  EXPECT_EQ(Notes()[0].Text, "COM 2 (" + dev.Link() + ") lost at 10:00:00, back at 10:00:30 (" + kAdapter + ")");
  itf.SimStop();
  ::close(holder);
  ::unlink(file.c_str());
}

namespace {

// A polled meter at the far end of its cable, as the real one answers: every request byte "D"
// is answered with its 14-character line, in order, each answer after the one before it, on a
// thread of its own while the cable is in. `byteUs`: microseconds a byte takes on the wire
// (the meter's 1200 baud, 7 data bits and 2 stop bits: about 8300); 0 sends a line at once.
class PolledInstrument {
 public:
  explicit PolledInstrument(int byteUs) : byteUs_(byteUs) {}
  ~PolledInstrument() { Unplug(); }
  void Plug(TPtyPeer& peer) {
    Unplug();
    stop_ = false;
    thread_ = std::thread([this, fd = peer.Master()] { Serve(fd); });
  }
  void Unplug() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  void Show(const std::string& line) {
    std::lock_guard<std::mutex> lk(m_);
    line_ = line;
  }
  int Answered() const { return answered_.load(); }

 private:
  void Serve(int fd) {
    while (!stop_) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 5) <= 0 || !(p.revents & POLLIN)) continue;
      char buf[64];
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n <= 0) continue;
      for (ssize_t i = 0; i < n && !stop_; ++i) {
        if (buf[i] != 'D') continue;
        std::string line;
        {
          std::lock_guard<std::mutex> lk(m_);
          line = line_;
        }
        if (byteUs_ == 0) {
          [[maybe_unused]] auto w = ::write(fd, line.data(), line.size());
        } else {
          // On the wire's schedule: a late wake-up sends what is due, as a line keeps its pace.
          const auto begin = std::chrono::steady_clock::now();
          for (std::size_t k = 0; k < line.size() && !stop_; ++k) {
            std::this_thread::sleep_until(begin + std::chrono::microseconds(byteUs_) * k);
            [[maybe_unused]] auto w = ::write(fd, &line[k], 1);
          }
        }
        ++answered_;
      }
    }
  }
  const int byteUs_;
  std::mutex m_;
  std::string line_;
  std::atomic<bool> stop_{true};
  std::atomic<int> answered_{0};
  std::thread thread_;
};

// Meters of one kind on one COM number, run as the program runs them: the telegram windows on
// their own threads, the receive events and the 50 ms tick in the test's thread, on the real
// clock.
class SharedLineThreads : public SerialTest, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  QueuedCalls gui;
  FakeDeviceTree tree;

  void SetUp() override {
    SerialTest::SetUp();
    devnotes::SetShower([](const std::string&) {});
  }
  void TearDown() override {
    devnotes::SetShower(nullptr);
    SerialTest::TearDown();
  }
  // The events and ticks of ms real milliseconds, or until done holds (checked after each tick).
  bool Run(const std::vector<TDMMInterface*>& all, int ms, const std::function<bool()>& done) {
    const auto start = std::chrono::steady_clock::now();
    auto nextTick = start + std::chrono::milliseconds(50);
    for (;;) {
      gui.RunPending();
      const auto now = std::chrono::steady_clock::now();
      if (now >= nextTick) {
        nextTick += std::chrono::milliseconds(50);
        for (TDMMInterface* itf : all) itf->TimerTick();
        if (done && done()) return true;
      }
      if (now - start > std::chrono::milliseconds(ms)) return done && done();
      poll(nullptr, 0, 1);
    }
  }
  // Each meter shows the reading and no ERR.
  static bool AllRead(const std::vector<TDMMInterface*>& all, double value) {
    for (TDMMInterface* itf : all)
      if (MeterErr(*itf) != 0 || std::abs(static_cast<double>(MeterValue(*itf, 0)) - value) > 1e-9) return false;
    return true;
  }
  static std::string Shown(const std::vector<TDMMInterface*>& all) {
    std::string out;
    for (std::size_t i = 0; i < all.size(); ++i)
      out += " meter " + std::to_string(i + 1) + ": " + std::to_string(static_cast<double>(MeterValue(*all[i], 0))) +
             (MeterErr(*all[i]) != 0 ? " ERR" : "");
    return out;
  }
};

}  // namespace

// One, two and three polled meters of one model on one COM number, each start with a cable that
// comes loose and is pushed back: every meter reads before the loss and again after it. Every
// meter hears every answer on the line, whichever meter asked, so each one's window must see
// the lines as they come, not a neighbour's answer run into its own.
TEST_P(SharedLineThreads, PolledMetersOfOneKindOnOneLineEachReadBeforeAndAfterALooseCable) {
  const auto [count, byteUs] = GetParam();
  LinkedDevice dev(9, files::TempDir() + "kelP" + std::to_string(::getpid()));
  PolledInstrument meter(byteUs);
  dev.OnPlug = [&](TPtyPeer& p) {
    FakeDeviceTree::Adapter a;
    a.Serial = "KEL1";
    tree.Plug(p.SlavePath(), a);
    meter.Plug(p);
  };
  dev.OnPull = [&](TPtyPeer& p) {
    meter.Unplug();
    tree.Forget(p.SlavePath());
  };
  dev.Plug();
  std::vector<std::unique_ptr<TDMMInterface>> own;
  std::vector<TDMMInterface*> all;
  for (int i = 0; i < count; ++i) {
    own.push_back(std::make_unique<TDMMInterface>());  // M 3610 D: asks with "D"
    own.back()->SetCom(9);
    all.push_back(own.back().get());
  }
  int failed = 0;
  for (int start = 1; start <= 20 && failed < 3; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    devnotes::BeginRun("Start:", "Run:");
    meter.Show(metersim::Line14("DC", "-123.4", "mV"));
    for (TDMMInterface* itf : all) itf->SimStart();
    const bool before = Run(all, 4000, [&] { return AllRead(all, -0.1234); });
    EXPECT_TRUE(before) << "before the loss:" << Shown(all) << ", answers " << meter.Answered();
    dev.Pull();
    EXPECT_TRUE(WaitLineLost(all[0]->Comm()));
    EXPECT_TRUE(Run(all, 2000, [&] {
      return std::all_of(all.begin(), all.end(), [](TDMMInterface* i) { return MeterErr(*i) != 0; });
    })) << "the loss is shown";
    meter.Show(metersim::Line14("DC", "56.7", "mV"));
    dev.Plug();
    const bool after = Run(all, 4000, [&] { return AllRead(all, 0.0567); });
    EXPECT_TRUE(after) << "after the return:" << Shown(all) << ", answers " << meter.Answered();
    if (!before || !after) {
      // Who holds the node the name leads to: every process's descriptors on it.
      char real[PATH_MAX];
      const std::string name = files::TempDir() + "kelP" + std::to_string(::getpid());
      const std::string node = ::realpath(name.c_str(), real) ? real : "";
      std::string holders;
      for (const auto& proc : std::filesystem::directory_iterator("/proc")) {
        std::error_code ec;
        for (const auto& fd : std::filesystem::directory_iterator(proc.path() / "fd", ec)) {
          std::error_code ec2;
          if (std::filesystem::read_symlink(fd.path(), ec2).string() == node) {
            std::ifstream cmd(proc.path() / "cmdline");
            std::string c;
            std::getline(cmd, c, '\0');
            holders += proc.path().filename().string() + " (" + c + ") fd " + fd.path().filename().string() + "\n";
          }
        }
      }
      ADD_FAILURE() << "node " << node << " held by (this is " << ::getpid() << "):\n" << holders;
    }
    failed += !before || !after;
    for (TDMMInterface* itf : all) itf->SimStop();
    gui.RunPending();
    devnotes::EndRun();
  }
}

// One, two and three meters; the instrument answering at once (a simulator behind a bridge) and
// at the meter's own 1200 baud.
INSTANTIATE_TEST_SUITE_P(Meters, SharedLineThreads,
                         ::testing::Values(std::pair{1, 0}, std::pair{2, 0}, std::pair{3, 0}, std::pair{1, 8300},
                                           std::pair{2, 8300}, std::pair{3, 8300}),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& i) {
                           return std::to_string(i.param.first) + (i.param.second ? "AtTheMetersPace" : "AnsweredAtOnce");
                         });

// The map names a link of the user's own that leads to the bridge's link (~/ttyMeter ->
// /tmp/ttyV0 -> /dev/pts/N). The bridge is killed and started again under the number it had,
// making its own link anew: as with the bridge's link named directly, that is the bridge's name
// again and the line is opened again within the run.
TEST_F(LineLossTest, ABridgeStartedAgainBehindTheUsersOwnLinkIsOpenedAgain) {
  LanguageIndex = 1;
  LinkedDevice dev(9, Link("kelRi"));
  const std::string outer = Link("kelRo");
  ::unlink(outer.c_str());
  ASSERT_EQ(::symlink(dev.Link().c_str(), outer.c_str()), 0);
  serial::SetComDevicePath(9, outer);
  dev.Plug();
  TComByteSenden itf;
  itf.SetCom(9);
  itf.UpdatePorts();
  itf.SimStart();
  ASSERT_TRUE(itf.Comm().Connected());
  dev.Kill();  // its link stays behind
  ASSERT_TRUE(WaitLost(itf.Comm()));
  itf.TimerTick();
  if (!dev.PlugSameNumber()) GTEST_SKIP() << "the number was taken meanwhile";
  EXPECT_GE(TicksUntil(itf, 3000, [&] { return itf.Comm().Connected(); }), 0)
      << "the bridge started anew behind the user's link is not opened\n" << devnotes::Format(Notes());
  itf.SimStop();
  devnotes::EndRun();
  ::unlink(outer.c_str());
}
