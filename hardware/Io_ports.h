#pragma once
// The device model: a device interface (TIOInterface) owns ports (TIOPort), a port owns pins
// (TPin). Device drivers derive their port and interface classes from these, build their ports
// in the constructor and override what their device needs; the hardware component (BT_Hardware)
// places one interface in a circuit. Everything here runs in the GUI thread.
//
// Records: pin, port and interface records are plain typed values of the project stream. The
// first string of a port or pin record carries the record version after a "^"; a record without
// it is version 0.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/RunData.h"
#include "core/RunSeams.h"
#include "core/Stream.h"
#include "hardware/DeviceNeed.h"

class TCustomIniFile;
class TOptionsDialog;

// Milliseconds on the wrapping tick count since start (device watchdogs and polls).
std::uint32_t TicksSince(std::uint32_t start);

// Set while the library strip reads a library file (the core's flag): a port record whose pin
// count matches keeps the constructed pin texts of the current language.
bool LibraryLoadingNow();

class TPin {
 public:
  std::int32_t Version = 1;
  std::string Description;  // long description (pin editor)
  std::string Name;         // short name at the component's pin (first 10 characters used)
  std::string Text;         // text value of a string pin
  std::int32_t PortIndex = 0;  // in an interface's aggregated list: the owning port
  std::int32_t PinIndex = 0;   // ... and the pin within it
  Value Min = 0, Max = 0;      // engineering range
  bool Editable = false;
  Value Val = 0;               // current value
  Value LastValue = 0;         // what a driver last sent
  bool LastState = false;
  std::string LastText;
  std::uint16_t RawMin = 0, RawMax = 0;
  Value OptionA = 1.0L;
  Value OptionB = 0.0L;
  std::uint8_t Direction = 0;  // 1 hardware output (the circuit drives it), 0 hardware input
  std::uint8_t Option1 = 0, Option2 = 0;
  std::uint8_t PinKind = 0;    // 1: digital pin whose direction the user may choose
  std::array<std::int32_t, 11> Params{};
  std::deque<Value> History;   // median filter, newest first
  std::int32_t FilterLength = 0;
  bool Used = false;
  std::int64_t TimeStamp = 0;  // performance counter at the last change
  mutable std::int64_t SentInt = 0;  // the integer DeviceInt gave last
  mutable bool SentIntValid = false;

  // Copies the configuration (texts, ranges, options, direction), not the run state.
  void AssignConfig(const TPin& src);
  void SetValue(Value x);
  // The median of the history when it holds more than 2 values, else the value.
  Value GetValue() const;
  Value MedianValue() const;
  Value ScaleFactor() const { return (Max - Min) / (static_cast<Value>(RawMax) - static_cast<Value>(RawMin)); }
  std::uint16_t GetRaw() const;
  void SetRaw(std::uint16_t raw);
  void SetDigital(bool b) { SetValue(b ? 5.0L : 0.0L); }
  bool GetDigital() const { return GetValue() > 2.5L; }
  std::int64_t GetRounded() const;
  // x (this pin's value, or what a device makes of it) as the integer the device receives,
  // by TakeDeviceInt: NaN, an infinity or a rounding outside lo..hi gives the integer this pin
  // gave a device last (before any, the one of lo..hi nearest 0).
  std::int64_t DeviceInt(Value x, std::int64_t lo, std::int64_t hi) const;
  std::int64_t DeviceInt(std::int64_t lo, std::int64_t hi) const { return DeviceInt(GetValue(), lo, hi); }

  void writeToStream(TWriter& w);
  // takeTexts: the stored description and name replace the pin's own.
  void readFromStream(TReader& r, bool takeTexts);
};

// Splits the first string of a port or pin record into the text and the record version (0
// without "^"). A version that is not a decimal number refuses the stream.
std::pair<std::string, std::int32_t> SplitRecordVersion(const std::string& s);

// Stands for a class registered by name in the device model (ports and interfaces).
#define KEL_IO_CLASS(T, Parent)                                          \
 public:                                                                 \
  static constexpr const char* StaticClassName() { return #T; }          \
  const char* ClassName() const override { return #T; }                  \
  void ClassChain(std::vector<std::string>& out) const override {        \
    out.push_back(#T);                                                   \
    Parent::ClassChain(out);                                             \
  }                                                                      \
                                                                         \
 private:

// A group of pins with a base address, a direction, a run state and the wait of TWaitPort
// (OnWait is the run's step, PortRunning the port's run state).
class TIOPort : public TWaitPort {
 public:
  TIOPort();
  ~TIOPort() override;
  TIOPort(const TIOPort&) = delete;
  TIOPort& operator=(const TIOPort&) = delete;

  virtual const char* ClassName() const { return "TIOPort"; }
  // The class name and those of its bases, most derived first.
  virtual void ClassChain(std::vector<std::string>& out) const { out.push_back("TIOPort"); }
  std::vector<std::string> ClassNames() const {
    std::vector<std::string> v;
    ClassChain(v);
    return v;
  }

  // Virtual operations in the order drivers know them.
  virtual int PinCount() const { return static_cast<int>(Pins.size()); }
  // One transfer with the device.
  virtual void MachEsJetzt() {}
  virtual void SetOutputValue(int i, Value x);
  virtual void SetOutputText(int i, const std::string& s);
  virtual Value GetOutputValue(int i);
  virtual Value GetInputValue(int i);
  virtual std::string GetInputText(int i);
  virtual std::int64_t GetInputTime(int i);
  virtual void ResetPins();
  virtual void setKonfigData();
  virtual void getKonfigData() {}
  virtual void writeToStream(TWriter& w);
  virtual void readFromStream(TReader& r);
  virtual void FreePins() { Pins.clear(); }
  virtual void SimStart();
  virtual void SimStop() { PortRunning = false; }
  virtual void SimPrepare() {}
  virtual void UpdateInfo();
  virtual void Trigger() {}
  virtual int RequestPortAccess() { return 0; }
  virtual void SetOutputUsed(int i, bool b);
  virtual void SetInputUsed(int i, bool b);
  // Every 50 ms of a run (the component's timer tick): watchdogs and polls of the driver.
  virtual void TimerTick() {}

  // The port is an input port; every pin held now follows (Direction 0 for input).
  void SetInputPort(bool b);
  // A new pin: description first, short name second; value 0, raw range 0..255, Direction 0.
  TPin& AddPin(const std::string& description, const std::string& name, Value min, Value max, bool editable);
  int CountUsedPins();
  bool IntervalElapsed(std::uint32_t ms);
  void SetPinsFromWord(std::uint16_t mask) { SetPinsFromLong(mask); }
  void SetPinsFromLong(std::uint32_t mask);
  std::uint16_t PinsToWord() const;
  std::uint32_t PinsToLong() const;
  TPin& Pin(int i) { return *Pins.at(static_cast<std::size_t>(i)); }
  const TPin& Pin(int i) const { return *Pins.at(static_cast<std::size_t>(i)); }

  bool InputPort = false;
  bool CompiledMode = false;  // copies of the program's flags, set before the settings dialog
  bool SimRunning = false;
  std::vector<std::string> InfoLines;
  std::vector<std::unique_ptr<TPin>> Pins;
  std::uint16_t BaseAddress = 0;
  std::string Name;
  TOptionsDialog* KonfigDlg = nullptr;  // while the settings dialog is open
  std::int32_t Version = 1;
  std::int32_t StoredVersion = 0;
  std::int64_t IntervalStart = 0;
  std::int32_t UsedCount = 0;

 protected:
  // Reads the pin count and the pins of a port record (after name, address and flag).
  void ReadPins(TReader& r);
};

// "Digitalausgänge": 8 output pins DO0..DO7.
class TDOutPort : public TIOPort {
  KEL_IO_CLASS(TDOutPort, TIOPort)
 public:
  TDOutPort();
};
// "Digitaleingänge": 8 input pins DI0..DI7.
class TDInPort : public TIOPort {
  KEL_IO_CLASS(TDInPort, TIOPort)
 public:
  TDInPort();
};
// "Analogausgänge": the driver adds the pins.
class TAOutPort : public TIOPort {
  KEL_IO_CLASS(TAOutPort, TIOPort)
 public:
  TAOutPort();
};
// "Analogeingänge": the driver adds the pins.
class TAInPort : public TIOPort {
  KEL_IO_CLASS(TAInPort, TIOPort)
 public:
  TAInPort();
};

// "Board #0" .. "Board #127", made by the first settings dialog of any device.
const std::vector<std::string>& BoardNames();

// One device as the circuit sees it: a port that owns ports. Its own pin list is the
// aggregated list of configuration copies: hardware outputs first (Direction 1), then hardware
// inputs, each in port and pin order; values and flags live in the ports' own pins.
class TIOInterface : public TIOPort {
  KEL_IO_CLASS(TIOInterface, TIOPort)

 public:
  TIOInterface();
  ~TIOInterface() override;

  int PinCount() const override;
  void MachEsJetzt() override;
  void SetOutputValue(int i, Value x) override;
  void SetOutputText(int i, const std::string& s) override;
  Value GetOutputValue(int i) override;
  Value GetInputValue(int i) override;
  std::string GetInputText(int i) override;
  std::int64_t GetInputTime(int i) override;
  void ResetPins() override;
  void setKonfigData() override;
  void getKonfigData() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void SimStart() override;
  void SimStop() override;
  void UpdateInfo() override;
  void Trigger() override;
  void SetOutputUsed(int i, bool b) override;
  void SetInputUsed(int i, bool b) override;
  void TimerTick() override;
  // Asked when the device's start, step, tick or stop threw: true when the error is a loss the
  // device itself deals with (its line went away and is looked for again), so that it costs
  // the component nothing but that loss.
  virtual bool ErrorIsLoss() { return false; }

  virtual std::string GetInputDescription(int i);
  virtual std::string GetOutputDescription(int i);
  virtual std::string GetInputName(int i);
  virtual std::string GetOutputName(int i);
  virtual void BuildPinList();
  virtual int ShowKonfigDialog();
  virtual std::unique_ptr<TOptionsDialog> CreateKonfigDialog();
  virtual void RestoreKonfigData();
  virtual void UpdatePorts();
  virtual void FreePorts();
  virtual void SaveSettings(TCustomIniFile& ini, const std::string& section);
  virtual void LoadSettings(TCustomIniFile& ini, const std::string& section);
  // Name prefix of the hardware component, library text (vendor CR device), symbol text.
  virtual std::string Praefix() const { return "HW"; }
  virtual std::string BiboName() const { return "Hardware"; }
  virtual std::string Beschriftung() const { return "Interface"; }
  // The number of component inputs: the hardware outputs, unless the device adds inputs that
  // no port pin carries (a receive clock); the component names and drives that many.
  virtual int ComponentInputCount() { return OutputCount; }
  // Files a compiled program needs beside it for this device.
  virtual std::vector<std::string> CompileFiles() const { return {}; }
  // What the class needs of this system to reach its device (hardware/DeviceNeed.h): said
  // beside the code that loads it, read by the supported-hardware table. Most classes talk
  // over a serial line.
  virtual TDeviceNeed Need() const { return TDeviceNeed::Way(TDeviceWay::Com); }

  // The number of hardware inputs (rebuilds the aggregated list).
  int InputPinCount();
  // True while any port of the interface (or the interface itself) waits.
  bool AnyPortWaiting() const;
  TIOPort& Port(int i) { return *Ports.at(static_cast<std::size_t>(i)); }
  // Appends a port built by the constructor; returns it.
  template <class P>
  P& AddPort(std::unique_ptr<P> p) {
    P& ref = *p;
    Ports.push_back(std::move(p));
    return ref;
  }

  std::string PendingAddressText;
  std::int32_t PendingAddress = 0;
  std::vector<std::unique_ptr<TIOPort>> Ports;
  std::int32_t OutputCount = 8;
  std::int32_t HelpContext = 35500;
  bool ListedLast = false;
  // The record taken when the settings dialog opened; empty otherwise.
  std::optional<ByteBuffer> KonfigSnapshot;

 private:
  // The owning port's own pin of aggregated pin i (which must exist).
  TPin& OwnPin(int i);
  TIOPort& OwningPort(int i);
  bool ValidAggregated(int i) const { return i >= 0 && i < static_cast<int>(Pins.size()); }
  // Set while this interface holds one use of the port-access device: a stop whose start never
  // opened it (no library, a failed preparation) must not take another interface's use away.
  bool portAccessOpened_ = false;
};

// A device record read into ports that are not its class's is refused: the port list, or the
// pin count of port i (from 0; the message counts from 1 and names the port), is the field.
void RequirePortCount(const TIOInterface& itf, std::size_t n);
void RequirePinCount(const TIOInterface& itf, std::size_t i, int n);

// ---- interface classes by name --------------------------------------------------------------

using InterfaceFactory = std::unique_ptr<TIOInterface> (*)();
// Registers an interface class under its stored name with the library file it is listed in
// ("hardware.bib"; empty: in no library, for stand-ins). A name registered before stays.
void RegisterInterfaceClass(const char* name, InterfaceFactory factory, const char* libraryFile);
// Forgets a registration (tests that register stand-ins).
void UnregisterInterfaceClass(const std::string& name);
// Names compared without regard to case; nullptr when unknown.
InterfaceFactory FindInterfaceClass(const std::string& name);
struct TInterfaceClassInfo {
  std::string Name;
  std::string LibraryFile;
};
std::vector<TInterfaceClassInfo> RegisteredInterfaceClasses();

template <class T>
struct InterfaceRegistrar {
  explicit InterfaceRegistrar(const char* libraryFile) {
    RegisterInterfaceClass(T::StaticClassName(),
                           []() -> std::unique_ptr<TIOInterface> { return std::make_unique<T>(); }, libraryFile);
  }
};
// One per interface class, in its own .cpp file.
#define KEL_REGISTER_INTERFACE(T, file) static const InterfaceRegistrar<T> kel_interface_##T { file }
