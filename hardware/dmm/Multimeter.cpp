#include "hardware/dmm/Multimeter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cctype>
#include <chrono>
#include <map>

#include "core/Translator.h"
#include "hardware/Io_ports.h"
#include "platform/Clock.h"

// ---- text helpers ------------------------------------------------------------------------------

double PrefixFactor(std::string_view unit) {
  if (unit == "psi") return 1.0;
  if (unit.empty()) return 1.0;
  switch (unit[0]) {
    case 'p': return 1e-12;
    case 'n': return 1e-9;
    case 'u':
    case '\xB5': return 1e-6;
    case 'm': return 1e-3;
    case 'K':
    case 'k': return 1e3;
    case 'M': return 1e6;
    case 'G': return 1e9;
    default: return 1.0;
  }
}

std::string TrimBlanks(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && s[a] == ' ') ++a;
  while (b > a && s[b - 1] == ' ') --b;
  return std::string(s.substr(a, b - a));
}

namespace {
bool NumberChar(char c) { return c == '+' || c == '-' || c == '.' || c == 'E' || (c >= '0' && c <= '9'); }
}  // namespace

std::string ExtractNumber(std::string_view s) {
  // A number starts where no word goes on: the "1" of a label "T1:" or the "E" of "TE" is no
  // start, so "T1: -12.5 C" gives the reading.
  auto inWord = [&](std::size_t i) {
    if (i == 0) return false;
    const unsigned char c = static_cast<unsigned char>(s[i - 1]);
    return std::isalnum(c) != 0;
  };
  std::size_t a = 0;
  while (a < s.size() && (!NumberChar(s[a]) || inWord(a))) ++a;
  std::size_t b = a;
  while (b < s.size() && NumberChar(s[b])) ++b;
  return std::string(s.substr(a, b - a));
}

double ReadNumber(std::string_view s) {
  std::string t = TrimBlanks(s);
  std::size_t start = 0;
  if (!t.empty() && t[0] == '+') start = 1;
  if (start >= t.size()) return 0.0;
  // "-+5" or "+-5" is no number.
  if (start == 1 && t[1] == '-') return 0.0;
  double v = 0.0;
  const char* first = t.data() + start;
  const char* last = t.data() + t.size();
  auto r = std::from_chars(first, last, v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != last) return 0.0;
  return v;
}

std::string Chars(std::string_view s, std::size_t first, std::size_t last) {
  if (first < 1) first = 1;
  if (last > s.size()) last = s.size();
  if (first > last) return {};
  return std::string(s.substr(first - 1, last - first + 1));
}

// ---- channel model -----------------------------------------------------------------------------

TMultimeter::TMultimeter() = default;
TMultimeter::~TMultimeter() = default;

void TMultimeter::ClearChannels() {
  values_.reset();
  kanalAnz_ = 0;
  LongNames.clear();
  ShortNames.clear();
}

void TMultimeter::SetKanalAnz(int n) {
  n = std::clamp(n, 0, 64);
  ClearChannels();
  kanalAnz_ = n;
  values_ = std::make_unique<std::atomic<double>[]>(static_cast<std::size_t>(n));
  for (int k = 1; k <= n; ++k) {
    const std::string num = std::to_string(k);
    LongNames.push_back(ByLanguage("Kanal ", "Channel ", "Canal ") + num);
    ShortNames.push_back(ByLanguage("K", "CH", "CH") + num);
  }
  ZeroValues();
}

double TMultimeter::ChannelValue(int k) const {
  if (k < 1 || k > kanalAnz_) return 0.0;
  return values_[static_cast<std::size_t>(k - 1)].load();
}

void TMultimeter::SetValue(int k, double v) {
  if (k >= 1 && k <= kanalAnz_) values_[static_cast<std::size_t>(k - 1)].store(v);
}

void TMultimeter::ZeroValues() {
  for (int k = 0; k < kanalAnz_; ++k) values_[static_cast<std::size_t>(k)].store(0.0);
}

std::string TMultimeter::DisplayText() const {
  std::lock_guard<std::mutex> lk(textMutex_);
  return displayText_;
}

void TMultimeter::SetDisplayText(std::string s) {
  std::lock_guard<std::mutex> lk(textMutex_);
  displayText_ = std::move(s);
}

TMeterFrame TMultimeter::TakeFrame() const {
  TMeterFrame f;
  f.Values.resize(static_cast<std::size_t>(kanalAnz_));
  for (int k = 0; k < kanalAnz_; ++k) f.Values[static_cast<std::size_t>(k)] = values_[static_cast<std::size_t>(k)].load();
  f.DisplayText = DisplayText();
  return f;
}

void TMultimeter::Publish(const TMeterFrame& f) {
  const int n = std::min(kanalAnz_, static_cast<int>(f.Values.size()));
  for (int k = 0; k < n; ++k) values_[static_cast<std::size_t>(k)].store(f.Values[static_cast<std::size_t>(k)]);
  SetDisplayText(f.DisplayText);
}

void TMultimeter::NameChannel(int k, std::string longName, std::string shortName) {
  if (k < 1 || k > kanalAnz_) return;
  LongNames[static_cast<std::size_t>(k - 1)] = std::move(longName);
  ShortNames[static_cast<std::size_t>(k - 1)] = std::move(shortName);
}

void TMultimeter::NameOverrangeChannel() { NameChannel(kanalAnz_, "Overrange", "OL"); }

// ---- periodic timer ----------------------------------------------------------------------------

namespace {
std::atomic<int> manualTimers{0};
std::mutex timerListMutex;
std::vector<TMMTimer*>& TimerList() {
  static std::vector<TMMTimer*> list;
  return list;
}
}  // namespace

int FireDueMMTimers() {
  int ran = 0;
  for (int round = 0; round < 1000; ++round) {
    std::vector<TMMTimer*> due;
    {
      std::lock_guard<std::mutex> lk(timerListMutex);
      const std::uint32_t now = TickCount();
      for (TMMTimer* t : TimerList())
        if (t->Enabled() && static_cast<std::int32_t>(now - t->Due()) >= 0) due.push_back(t);
    }
    if (due.empty()) break;
    // The earliest first, so that one handler's request and the next one's window keep their order.
    std::stable_sort(due.begin(), due.end(), [](TMMTimer* a, TMMTimer* b) {
      return static_cast<std::int32_t>(a->Due() - b->Due()) < 0;
    });
    TMMTimer* t = due.front();
    t->AdvanceDue();
    if (t->Fire()) ++ran;
  }
  return ran;
}

ScopedManualMMTimers::ScopedManualMMTimers() { manualTimers.fetch_add(1); }
ScopedManualMMTimers::~ScopedManualMMTimers() { manualTimers.fetch_sub(1); }
bool ManualMMTimers() { return manualTimers.load() > 0; }

struct TMMTimer::Run {
  std::mutex m;
  std::condition_variable cv;
  bool stop = false;
};

TMMTimer::TMMTimer() {
  std::lock_guard<std::mutex> lk(timerListMutex);
  TimerList().push_back(this);
}

TMMTimer::~TMMTimer() {
  enabled_.store(false);
  Stop();
  std::lock_guard<std::mutex> lk(timerListMutex);
  auto& l = TimerList();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

void TMMTimer::AdvanceDue() { due_.store(due_.load() + std::max(1u, interval_.load())); }

void TMMTimer::SetEnabled(bool b) {
  enabled_.store(b);
  if (b)
    Start();
  else
    Stop();
}

void TMMTimer::SetInterval(unsigned ms) {
  interval_.store(ms);
  if (Enabled()) Start();
}

void TMMTimer::SetResolution(unsigned ms) {
  resolution_.store(ms);
  if (Enabled()) Start();
}

bool TMMTimer::Fire() {
  if (!Enabled()) return false;
  if (OnTimer) OnTimer(*this);
  return true;
}

void TMMTimer::Stop() {
  std::shared_ptr<Run> run;
  std::thread finished;
  {
    std::lock_guard<std::mutex> lk(mutex_);
    run = std::move(run_);
    // A handler that stops its own timer leaves its thread to end by itself; the next start or
    // stop from elsewhere joins it. Joining happens outside the lock, so a handler that is still
    // running may touch this timer meanwhile.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) finished = std::move(thread_);
  }
  if (run) {
    {
      std::lock_guard<std::mutex> lk(run->m);
      run->stop = true;
    }
    run->cv.notify_all();
  }
  if (finished.joinable()) finished.join();
}

void TMMTimer::Start() {
  Stop();
  due_.store(TickCount() + std::max(1u, interval_.load()));
  if (ManualMMTimers()) return;
  std::lock_guard<std::mutex> lk(mutex_);
  // Only a handler restarting its own timer finds a thread here; its old loop has been told to
  // end and touches nothing of this timer after the handler returns.
  if (thread_.joinable()) thread_.detach();
  auto run = std::make_shared<Run>();
  run_ = run;
  const auto period = std::chrono::milliseconds(std::max(1u, interval_.load()));
  try {
    thread_ = std::thread([this, run, period] {
      auto next = std::chrono::steady_clock::now() + period;
      for (;;) {
        {
          std::unique_lock<std::mutex> l(run->m);
          if (run->cv.wait_until(l, next, [&] { return run->stop; })) return;
        }
        next += period;
        const auto now = std::chrono::steady_clock::now();
        if (next < now) next = now + period;  // a late handler does not make up for lost periods
        if (OnTimer) OnTimer(*this);
        std::lock_guard<std::mutex> l(run->m);
        if (run->stop) return;
      }
    });
  } catch (const std::system_error&) {
    run_.reset();
    enabled_.store(false);
    throw EMMTimer();
  }
}

void TTickTimer::Restart() {
  Enabled = true;
  Start = TickCount();
}

// ---- serial decoder base ----------------------------------------------------------------------

TSerialMultimeter::TSerialMultimeter() {
  SerialPort = std::make_shared<serial::TCate>();
  SerialPort->OnRxChar = [this](serial::TCustomComm&, int count) { RxChar(count); };
  SerialPort->SetReadBufferSize(256);
  SerialPort->SetWriteBufferSize(256);
  SerialPort->Multimeter = true;
  SerialPort->BisteGDM = false;
  SerialPort->SetParity(serial::paNone);
  WatchdogTimer.Interval = 2000;
  WatchdogTimer.Restart();
  SetKanalAnz(1);
  SetOnline(false);
  TelegramTimer.SetInterval(200);
  TelegramTimer.SetResolution(10);
  TelegramTimer.OnTimer = [this](TMMTimer&) { CollectTelegram(); };
}

// ---- the decoders of one shared line ------------------------------------------------------------

// A COM number's line is opened once per process, and several meters may stand on it. Bytes
// read off a line are gone for every other reader, so the tap reads them once and gives each
// decoder its own copy; the line's one receive handler tells each listening decoder.
//
// Meters of one kind that ask for their telegrams hear each other's answers: each request is
// answered once and every decoder reads that answer. So a request another decoder sent during
// this one's telegram is this one's request as well and goes out only once; and a window that
// closes after a neighbour asked ends where that request went out, so the answer to it starts
// the next telegram instead of running into this one. A window's read on its own thread may
// take bytes off the line before the line's receive event is handled, which then finds the line
// empty: the decoders whose copies grew meanwhile are told at the run's next tick.
struct TSerialMultimeter::TLineTap {
  serial::TCate* Line = nullptr;  // held by every member's SerialPort
  struct Member {
    TSerialMultimeter* Meter;
    bool Listens;
    std::string Inbox;
    // Where in Inbox a neighbour's request went out, oldest first: what follows answers it.
    std::vector<std::size_t> Cuts;
    // The request a neighbour sent for every decoder on the line, and when (TickCount()).
    std::string AskedFor;
    std::uint32_t AskedAt = 0;
    // Bytes came since the decoder was last told.
    bool Untold = false;
  };
  std::mutex Mutex;  // the members and their copies: the window reads on the timer thread
  std::vector<Member> Members;

  // More than a decoder reads between two of its reads is never needed: the oldest goes.
  static constexpr std::size_t kInboxMax = 16 * 1024;
  // At most this much is taken off the line at once, so a line that never stops cannot hold it.
  static constexpr int kPumpMax = 64 * 1024;

  // Drops the first n bytes of a member's copy, and the request points among them.
  static void Drop(Member& m, std::size_t n) {
    n = std::min(n, m.Inbox.size());
    m.Inbox.erase(0, n);
    std::erase_if(m.Cuts, [n](std::size_t c) { return c < n; });
    for (std::size_t& c : m.Cuts) c -= n;
  }

  // Holds Mutex.
  void PumpLocked() {
    std::array<char, 1024> buf{};
    for (int taken = 0; taken < kPumpMax;) {
      int got = 0;
      try {
        const int want = std::min<int>(Line->InQueCount(), static_cast<int>(buf.size()));
        got = want > 0 ? Line->Read(buf.data(), want) : 0;
      } catch (const serial::ECommError&) {
        got = 0;
      }
      if (got <= 0) break;
      taken += got;
      for (Member& m : Members) {
        m.Inbox.append(buf.data(), static_cast<std::size_t>(got));
        m.Untold = true;
        if (m.Inbox.size() > kInboxMax) Drop(m, m.Inbox.size() - kInboxMax);
      }
    }
  }

  Member* Find(const TSerialMultimeter* meter) {
    for (Member& m : Members)
      if (m.Meter == meter) return &m;
    return nullptr;
  }

  // Up to n bytes of the meter's copy. `toCut`: the close of a telegram window, which reads no
  // further than a neighbour's request that went out since the window opened; what follows
  // stays for the next window, told at the next tick. Any other read passes such points.
  int Read(const TSerialMultimeter* meter, char* buf, int n, bool toCut = false) {
    std::lock_guard<std::mutex> lk(Mutex);
    PumpLocked();
    Member* m = Find(meter);
    if (!m || n <= 0) return 0;
    std::size_t avail = m->Inbox.size();
    if (toCut && !m->Cuts.empty()) avail = std::min(avail, m->Cuts.front());
    const int got = static_cast<int>(std::min<std::size_t>(avail, static_cast<std::size_t>(n)));
    std::copy_n(m->Inbox.data(), got, buf);
    if (toCut) {
      // The point stays where the next telegram begins, until the next window opens on it.
      m->Inbox.erase(0, static_cast<std::size_t>(got));
      for (std::size_t& c : m->Cuts) c -= static_cast<std::size_t>(got);
      m->Untold = !m->Inbox.empty();
    } else {
      Drop(*m, static_cast<std::size_t>(got));
      // A point the read reached is passed as well: a new telegram starts there.
      std::erase_if(m->Cuts, [](std::size_t c) { return c == 0; });
    }
    return got;
  }

  void Purge(const TSerialMultimeter* meter) {
    std::lock_guard<std::mutex> lk(Mutex);
    PumpLocked();
    if (Member* m = Find(meter)) {
      m->Inbox.clear();
      m->Cuts.clear();
      m->AskedFor.clear();
      m->Untold = false;
    }
  }

  // Before the meter writes bytes to the line: false when a neighbour sent the same request
  // since this meter's telegram began (within `within` ms), which then answers this one too.
  // Otherwise every other decoder's copy gets a point where the request goes out.
  bool Ask(const TSerialMultimeter* meter, std::string_view bytes, std::uint32_t within) {
    std::lock_guard<std::mutex> lk(Mutex);
    // What came before the request is before its point.
    PumpLocked();
    Member* me = Find(meter);
    if (!me) return true;
    if (!me->AskedFor.empty() && me->AskedFor == bytes && TicksSince(me->AskedAt) < within) {
      me->AskedFor.clear();
      return false;
    }
    me->AskedFor.clear();
    const std::uint32_t now = TickCount();
    for (Member& m : Members) {
      if (&m == me) continue;
      if (m.Cuts.empty() || m.Cuts.back() != m.Inbox.size()) m.Cuts.push_back(m.Inbox.size());
      m.AskedFor.assign(bytes);
      m.AskedAt = now;
    }
    return true;
  }

  std::size_t Waiting(const TSerialMultimeter* meter) {
    std::lock_guard<std::mutex> lk(Mutex);
    const Member* m = Find(meter);
    return m ? m->Inbox.size() : 0;
  }

  // A listening decoder has bytes it was not told of.
  bool Owed() {
    std::lock_guard<std::mutex> lk(Mutex);
    for (const Member& m : Members)
      if (m.Listens && m.Untold && !m.Inbox.empty()) return true;
    return false;
  }

  // The line's receive event (GUI thread): each listening decoder with bytes of its own is told,
  // again while it takes some, as the line tells a reader of its own of what a read left.
  void Deliver() {
    std::vector<TSerialMultimeter*> told;
    {
      std::lock_guard<std::mutex> lk(Mutex);
      PumpLocked();
      for (Member& m : Members) {
        if (m.Listens && !m.Inbox.empty()) told.push_back(m.Meter);
        m.Untold = false;
      }
    }
    for (TSerialMultimeter* meter : told) {
      for (int round = 0; round < 1000; ++round) {
        const std::size_t before = Waiting(meter);
        if (before == 0) break;
        meter->RxChar(static_cast<int>(before));
        if (Waiting(meter) >= before) break;
      }
    }
  }
};

namespace {
// The tap of each shared line that has decoders on it. GUI thread (run start, dialog, stop).
std::map<const serial::TCustomComm*, std::weak_ptr<void>>& TapTable() {
  static std::map<const serial::TCustomComm*, std::weak_ptr<void>> table;
  return table;
}
}  // namespace

TSerialMultimeter::~TSerialMultimeter() {
  StopTimers();
  LeaveLine();
  // A line of the decoder's own must not call it any more either.
  if (SerialPort) SerialPort->OnRxChar = nullptr;
  SerialPort.reset();
}

void TSerialMultimeter::LeaveLine() {
  if (!tap_) return;
  std::shared_ptr<TLineTap> tap = std::move(tap_);
  bool anyListens = false;
  {
    std::lock_guard<std::mutex> lk(tap->Mutex);
    auto& ms = tap->Members;
    ms.erase(std::remove_if(ms.begin(), ms.end(), [&](const TLineTap::Member& m) { return m.Meter == this; }), ms.end());
    for (const auto& m : ms) anyListens = anyListens || m.Listens;
  }
  // The shared line outlives the decoder: its handler serves only those still on it.
  if (!anyListens) SerialPort->OnRxChar = nullptr;
  // This decoder goes back to a line of its own, closed.
  SerialPort = std::make_shared<serial::TCate>();
}

void TSerialMultimeter::ShareLine(std::shared_ptr<serial::TCate> line) {
  if (!line || line == SerialPort) return;
  // The decoder's own line, or the shared line of the number it had before: its settings go over.
  const std::shared_ptr<serial::TCate> from = SerialPort;
  const bool ownLine = !tap_;
  // A decoder that reads on its own tick switched its receive event off: told of the line's
  // bytes, it would open a telegram window on the tick's bytes and the base parser would zero
  // the reading the tick had just decoded. It still gets its copy of every byte.
  if (ownLine) listens_ = static_cast<bool>(from->OnRxChar);
  LeaveLine();
  serial::TCate& own = *from;
  // Sizes and handlers first: they hold on an open line too; the line settings may be refused
  // by an open device, which then keeps its own.
  line->SetReadBufferSize(own.ReadBufferSize());
  line->SetWriteBufferSize(own.WriteBufferSize());
  line->Multimeter = own.Multimeter;
  line->BisteGDM = own.BisteGDM;
  line->ReadTimeout = own.ReadTimeout;
  line->WriteTimeout = own.WriteTimeout;
  try {
    line->SetBaudRate(own.BaudRate());
    line->SetDatabits(own.Databits());
    line->SetParity(own.Parity());
    line->SetStopbits(own.Stopbits());
    line->SetFlowControl(own.FlowControl());
  } catch (const serial::ECommError&) {
  }
  if (ownLine) {
    own.OnRxChar = nullptr;
    if (own.Port() != 0) own.SetPort(0);
  }

  std::erase_if(TapTable(), [](const auto& e) { return e.second.expired(); });
  auto& slot = TapTable()[line.get()];
  std::shared_ptr<TLineTap> tap = std::static_pointer_cast<TLineTap>(slot.lock());
  if (!tap) {
    tap = std::make_shared<TLineTap>();
    tap->Line = line.get();
    slot = tap;
  }
  bool anyListens = false;
  {
    std::lock_guard<std::mutex> lk(tap->Mutex);
    tap->Members.push_back({this, listens_, {}, {}, {}, 0, false});
    for (const auto& m : tap->Members) anyListens = anyListens || m.Listens;
  }
  if (anyListens) {
    std::weak_ptr<TLineTap> weak = tap;
    line->OnRxChar = [weak](serial::TCustomComm&, int) {
      if (auto t = weak.lock()) t->Deliver();
    };
  } else {
    line->OnRxChar = nullptr;
  }
  tap_ = std::move(tap);
  SerialPort = std::move(line);
}

void TSerialMultimeter::StopTimers() {
  WatchdogTimer.Enabled = false;
  TelegramTimer.SetEnabled(false);
}

void TSerialMultimeter::SetPort(int n) {
  if (n < 0 || n > 255) n = 0;
  SerialPort->SetPort(n);
  ComNumber = static_cast<std::uint8_t>(n);
  Request();
}

void TSerialMultimeter::Parse() { SetValue(1, 0.0); }

void TSerialMultimeter::Request() { WriteBytes("D"); }

void TSerialMultimeter::WriteBytes(std::string_view bytes) {
  // The window's thread asks here while the GUI thread may open the line again after a loss:
  // only the open descriptor is asked, under the line's own lock, never its number.
  if (!SerialPort || bytes.empty() || !SerialPort->Connected()) return;
  // A neighbour's request sent during this meter's telegram window answers this meter too.
  if (tap_ && !tap_->Ask(this, bytes, std::max(1u, TelegramTimer.Interval()))) return;
  try {
    SerialPort->Write(bytes.data(), static_cast<int>(bytes.size()));
  } catch (const serial::ECommError&) {
  }
}

int TSerialMultimeter::ReadBytes(char* buf, int n) {
  if (!SerialPort || n <= 0) return 0;
  if (tap_) return tap_->Read(this, buf, n);
  try {
    const int want = std::min(SerialPort->InQueCount(), n);
    return want > 0 ? std::max(0, SerialPort->Read(buf, want)) : 0;
  } catch (const serial::ECommError&) {
    return 0;
  }
}

void TSerialMultimeter::PurgeInput() {
  if (tap_) return tap_->Purge(this);
  if (!SerialPort || SerialPort->Port() == 0) return;
  try {
    SerialPort->PurgeIn();
  } catch (const serial::ECommError&) {
  }
}

void TSerialMultimeter::AppendTelegram(std::string_view bytes) {
  Telegram.append(bytes);
  if (Telegram.size() > kTelegramMax) Telegram.erase(0, Telegram.size() - kTelegramMax);
}

void TSerialMultimeter::RxChar(int) {
  SetOnline(true);
  if (TelegramTimer.Enabled()) return;
  std::array<char, kReadChunk + 1> buf{};
  ReadBytes(buf.data(), kReadChunk);
  // The first chunk ends at a zero byte, as the meters' text does.
  Telegram.assign(buf.data());
  TelegramTimer.SetEnabled(true);
}

void TSerialMultimeter::CollectTelegram() {
  std::array<char, kReadChunk + 1> buf{};
  const int got = tap_ ? tap_->Read(this, buf.data(), kReadChunk, true) : ReadBytes(buf.data(), kReadChunk);
  if (got > 0) AppendTelegram(std::string_view(buf.data(), static_cast<std::size_t>(got)));
  Received.store(true);
  Parse();
  TelegramTimer.SetEnabled(false);
  Request();
}

void TSerialMultimeter::Watchdog() {
  if (Received.exchange(false)) {
    SilentTicks.store(0);
    return;
  }
  Request();
  if (SilentTicks.load() < 2) SilentTicks.fetch_add(1);
  if (SilentTicks.load() == 2) ZeroValues();
  SetOnline(false);
}

void TSerialMultimeter::Tick() {
  // Bytes a window's read took off the shared line before its receive event came.
  if (tap_ && tap_->Owed()) tap_->Deliver();
  if (!WatchdogTimer.Enabled || WatchdogTimer.Interval == 0) return;
  const std::uint32_t elapsed = TicksSince(WatchdogTimer.Start);
  if (elapsed < WatchdogTimer.Interval) return;
  const std::uint32_t periods = elapsed / WatchdogTimer.Interval;
  WatchdogTimer.Start += periods * WatchdogTimer.Interval;
  const std::uint32_t runs = std::min<std::uint32_t>(periods, 1000);
  for (std::uint32_t i = 0; i < runs && WatchdogTimer.Enabled; ++i) Watchdog();
}

// ---- decoder table ---------------------------------------------------------------------------

namespace {
std::array<TMeterFactory, 256>& DecoderTable() {
  static std::array<TMeterFactory, 256> table{};
  return table;
}
}  // namespace

void RegisterMeterDecoder(int type, TMeterFactory factory) {
  if (type < 0 || type > 255 || !factory) return;
  auto& slot = DecoderTable()[static_cast<std::size_t>(type)];
  if (!slot) slot = factory;
}

bool MeterDecoderRegistered(int type) { return type >= 0 && type <= 255 && DecoderTable()[static_cast<std::size_t>(type)]; }

std::unique_ptr<TSerialMultimeter> CreateMeterDecoder(int type) {
  if (MeterDecoderRegistered(type)) {
    auto d = DecoderTable()[static_cast<std::size_t>(type)](type);
    if (d) return d;
  }
  return std::make_unique<TSerialMultimeter>();
}
