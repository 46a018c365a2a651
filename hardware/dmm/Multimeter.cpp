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
struct TSerialMultimeter::TLineTap {
  serial::TCate* Line = nullptr;  // held by every member's SerialPort
  struct Member {
    TSerialMultimeter* Meter;
    bool Listens;
    std::string Inbox;
  };
  std::mutex Mutex;  // the members and their copies: the window reads on the timer thread
  std::vector<Member> Members;

  // More than a decoder reads between two of its reads is never needed: the oldest goes.
  static constexpr std::size_t kInboxMax = 16 * 1024;
  // At most this much is taken off the line at once, so a line that never stops cannot hold it.
  static constexpr int kPumpMax = 64 * 1024;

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
        if (m.Inbox.size() > kInboxMax) m.Inbox.erase(0, m.Inbox.size() - kInboxMax);
      }
    }
  }

  Member* Find(const TSerialMultimeter* meter) {
    for (Member& m : Members)
      if (m.Meter == meter) return &m;
    return nullptr;
  }

  int Read(const TSerialMultimeter* meter, char* buf, int n) {
    std::lock_guard<std::mutex> lk(Mutex);
    PumpLocked();
    Member* m = Find(meter);
    if (!m || n <= 0) return 0;
    const int got = static_cast<int>(std::min<std::size_t>(m->Inbox.size(), static_cast<std::size_t>(n)));
    std::copy_n(m->Inbox.data(), got, buf);
    m->Inbox.erase(0, static_cast<std::size_t>(got));
    return got;
  }

  void Purge(const TSerialMultimeter* meter) {
    std::lock_guard<std::mutex> lk(Mutex);
    PumpLocked();
    if (Member* m = Find(meter)) m->Inbox.clear();
  }

  std::size_t Waiting(const TSerialMultimeter* meter) {
    std::lock_guard<std::mutex> lk(Mutex);
    const Member* m = Find(meter);
    return m ? m->Inbox.size() : 0;
  }

  // The line's receive event (GUI thread): each listening decoder with bytes of its own is told,
  // again while it takes some, as the line tells a reader of its own of what a read left.
  void Deliver() {
    std::vector<TSerialMultimeter*> told;
    {
      std::lock_guard<std::mutex> lk(Mutex);
      PumpLocked();
      for (const Member& m : Members)
        if (m.Listens && !m.Inbox.empty()) told.push_back(m.Meter);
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
    tap->Members.push_back({this, listens_, {}});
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
  if (!SerialPort || bytes.empty() || SerialPort->Port() == 0) return;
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
  const int got = ReadBytes(buf.data(), kReadChunk);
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
