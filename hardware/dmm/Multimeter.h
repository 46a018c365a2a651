#pragma once
// The machinery every serial meter decoder shares: the channel model (values, long and short
// names, display text, online flag), the unit-prefix and number helpers of the telegram parsers,
// the periodic timer thread that closes a telegram's collection window, and the serial decoder
// base that owns its own port, collects a telegram, hands it to the model's parser, asks for the
// next one and watches for silence.
//
// Threads: the window closes on the timer thread (CollectTelegram, Parse, Request); the
// receive event and the watchdog run in the GUI thread, the watchdog on the run's 50 ms tick
// (Tick). Channel values are atomics and the display text a locked string, so the step may
// read them at any time. A parser works on a TMeterFrame taken from the model and published
// back whole, so the telegram layouts are plain functions of bytes plus a small state, usable
// by other transports (USB cables) as well.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/devices/SerialPort.h"

// ---- text helpers of the parsers --------------------------------------------------------------

// Factor of a unit's prefix: "psi" 1; else by the first character "p" 1e-12, "n" 1e-9, "u" or
// "\xB5" 1e-6, "m" 1e-3, "K"/"k" 1e3, "M" 1e6, "G" 1e9; anything else (also "" or a blank) 1.
double PrefixFactor(std::string_view unit);
// The text without leading and trailing blanks.
std::string TrimBlanks(std::string_view s);
// From the first of "+-.0123456789E" on, every following character of that set up to the first
// other one ("T1: -12.5 C" gives "-12.5"; "" for a text without any).
std::string ExtractNumber(std::string_view s);
// The text read as a decimal number with its sign (blanks around it allowed); a text that is no
// number gives 0.
double ReadNumber(std::string_view s);
// Characters first..last (1-based, inclusive) of s, clipped to what s holds ("" when none).
std::string Chars(std::string_view s, std::size_t first, std::size_t last);

// ---- channel model ---------------------------------------------------------------------------

// What a parser reads and writes: the channel values (channel k in Values[k-1], sized by the
// channel count) and the display text, as they stand before the telegram.
struct TMeterFrame {
  std::vector<double> Values;
  std::string DisplayText;
  // Channel k (1-based); writes beyond the count go nowhere, reads give 0.
  double Get(int k) const { return k >= 1 && k <= static_cast<int>(Values.size()) ? Values[static_cast<std::size_t>(k - 1)] : 0.0; }
  void Set(int k, double v) {
    if (k >= 1 && k <= static_cast<int>(Values.size())) Values[static_cast<std::size_t>(k - 1)] = v;
  }
};

class TMultimeter {
 public:
  TMultimeter();
  virtual ~TMultimeter();
  TMultimeter(const TMultimeter&) = delete;
  TMultimeter& operator=(const TMultimeter&) = delete;

  // n channels named by the language ("Kanal k"/"Kk", "Channel k"/"CHk", "Canal k"/"CHk"),
  // all 0. Not while a timer thread of the decoder runs (construction and model changes only).
  virtual void SetKanalAnz(int n);
  // Channel k (1-based); 0 beyond the count. Any thread.
  virtual double ChannelValue(int k) const;
  int KanalAnz() const { return kanalAnz_; }
  void SetValue(int k, double v);
  void ZeroValues();
  void ClearChannels();

  std::string DisplayText() const;
  void SetDisplayText(std::string s);
  bool Online() const { return online_.load(); }
  void SetOnline(bool b) { online_.store(b); }

  // The values and text as they stand, and the parser's result put back whole.
  TMeterFrame TakeFrame() const;
  void Publish(const TMeterFrame& f);

  // Names the last channel "Overrange" / "OL" (every language).
  void NameOverrangeChannel();
  void NameChannel(int k, std::string longName, std::string shortName);

  std::vector<std::string> LongNames, ShortNames;

 private:
  int kanalAnz_ = 0;
  std::unique_ptr<std::atomic<double>[]> values_;
  mutable std::mutex textMutex_;
  std::string displayText_;
  std::atomic<bool> online_{false};
};

// ---- periodic timer ---------------------------------------------------------------------------

class EMMTimer : public std::runtime_error {
 public:
  EMMTimer() : std::runtime_error("Unable to start multimedia timer.") {}
};

// A periodic timer whose handler runs on a thread of its own, every Interval ms. Tests switch
// every timer to manual (ScopedManualMMTimers): no thread starts, Fire() runs the handler.
class TMMTimer {
 public:
  TMMTimer();
  ~TMMTimer();
  TMMTimer(const TMMTimer&) = delete;
  TMMTimer& operator=(const TMMTimer&) = delete;

  bool Enabled() const { return enabled_.load(); }
  // True starts (restarts) the timer, false stops it; from any thread, its own handler included.
  void SetEnabled(bool b);
  unsigned Interval() const { return interval_.load(); }
  void SetInterval(unsigned ms);
  unsigned Resolution() const { return resolution_.load(); }
  void SetResolution(unsigned ms);
  std::function<void(TMMTimer&)> OnTimer;  // set before the first start

  // Manual mode: runs the handler once when the timer is enabled; false when it is not.
  bool Fire();
  // Manual mode: TickCount() at which the timer is due next.
  std::uint32_t Due() const { return due_.load(); }
  void AdvanceDue();

 private:
  struct Run;
  void Start();
  void Stop();
  std::atomic<bool> enabled_{false};
  std::atomic<unsigned> interval_{100}, resolution_{10};
  std::atomic<std::uint32_t> due_{0};
  std::mutex mutex_;  // the run and thread below
  std::shared_ptr<Run> run_;
  std::thread thread_;
};

// While one lives, timers start no thread; tests fire them by hand.
class ScopedManualMMTimers {
 public:
  ScopedManualMMTimers();
  ~ScopedManualMMTimers();
};
bool ManualMMTimers();
// Manual mode: runs every enabled timer whose period ended on TickCount() (the fake clock of a
// test), once per ended period, at most 1000 rounds; returns the handlers run.
int FireDueMMTimers();

// The watchdog: a period counted on TickCount() and served by the run's 50 ms tick.
struct TTickTimer {
  bool Enabled = false;
  std::uint32_t Interval = 2000;
  std::uint32_t Start = 0;  // TickCount() at the last period's start
  void Restart();           // enabled, a new period from now
};

// ---- serial decoder base -----------------------------------------------------------------------

class TSerialMultimeter : public TMultimeter {
 public:
  TSerialMultimeter();
  ~TSerialMultimeter() override;

  // Opens COM n on the decoder's line (0 closes it), remembers n, then Request.
  virtual void SetPort(int n);
  // Reads and writes through line from now on, in place of the line the decoder made for
  // itself: the process opens a COM number once (a second open of the same device is refused
  // by its lock), so a decoder run by an interface uses the interface's shared line of that
  // number. The decoder's line settings go over to line. Every decoder on one line hears every
  // byte: what arrives is taken off the line once and each decoder reads its own copy, and the
  // receive event reaches each decoder that has one (not one that reads on its own tick). Not
  // while the decoder's timers run.
  void ShareLine(std::shared_ptr<serial::TCate> line);
  // Decodes Telegram into the channels; the base sets channel 1 to 0.
  virtual void Parse();
  // Asks the meter for its next telegram: the byte "D".
  virtual void Request();
  // One watchdog period ended.
  virtual void Watchdog();
  // Bytes wait at the port (GUI thread).
  virtual void RxChar(int count);

  // The telegram window closed (timer thread): the rest of the bytes, Parse, Request.
  void CollectTelegram();
  // The run's tick: the watchdog periods that ended since the last one, at most 1000 at once.
  void Tick();
  // Writes bytes to the port (nothing when it is closed). A failing line reports nothing: the
  // meter then counts as silent.
  void WriteBytes(std::string_view bytes);
  // Reads up to n (at most what waits) into buf; 0 when closed, empty or failing.
  int ReadBytes(char* buf, int n);
  // Drops what waits for this decoder; on a shared line the other decoders keep their bytes.
  void PurgeInput();
  // Stops the decoder's timers (the run's stop and the decoder's end).
  virtual void StopTimers();

  // The receive text is capped: a meter that never stops sending keeps the newest bytes.
  static constexpr std::size_t kTelegramMax = 4096;
  // At most this many bytes a read.
  static constexpr int kReadChunk = 99;

  std::uint8_t ComNumber = 0;
  std::atomic<int> SilentTicks{0};
  std::shared_ptr<serial::TCate> SerialPort;
  TTickTimer WatchdogTimer;
  TMMTimer TelegramTimer;
  // The bytes collected for the parser. Written by the receive event while the window is shut
  // and by the timer thread while it is open, never both at once.
  std::string Telegram;
  std::atomic<bool> Received{false};

 protected:
  // Appends bytes to Telegram, keeping at most kTelegramMax (the oldest dropped).
  void AppendTelegram(std::string_view bytes);

 private:
  struct TLineTap;
  void LeaveLine();
  // The decoders of the shared line, with their copies of what it received; none on a line of
  // the decoder's own.
  std::shared_ptr<TLineTap> tap_;
  bool listens_ = true;
};

// ---- decoder table ---------------------------------------------------------------------------

// Makes the decoder of a model type (the type number is passed for classes that take it).
using TMeterFactory = std::unique_ptr<TSerialMultimeter> (*)(int type);
// Registers the decoder of a model type (0..255); a type registered before keeps its first.
void RegisterMeterDecoder(int type, TMeterFactory factory);
bool MeterDecoderRegistered(int type);
// The decoder of the type, or a plain TSerialMultimeter (one channel, always 0) when none.
std::unique_ptr<TSerialMultimeter> CreateMeterDecoder(int type);

struct MeterDecoderRegistrar {
  MeterDecoderRegistrar(std::initializer_list<int> types, TMeterFactory factory) {
    for (int t : types) RegisterMeterDecoder(t, factory);
  }
};
// In a decoder's .cpp: KEL_REGISTER_METER(TMetex, {0, 1}, [](int t) -> std::unique_ptr<TSerialMultimeter> {...});
#define KEL_REGISTER_METER(tag, ...) static const MeterDecoderRegistrar kel_meter_##tag{__VA_ARGS__}
