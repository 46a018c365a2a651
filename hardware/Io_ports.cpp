/*
 * Pins, ports and interfaces form three layers. A port owns its pins with their values; an
 * interface owns ports and keeps a flat list of pin copies, outputs first, each holding the port
 * and pin index of its original. Calls on an interface look up the copy and pass on to the owning
 * port, so the list must be rebuilt whenever the ports or their pins change. The same objects
 * write and read their own records, and the settings dialog uses such a record to undo a cancelled
 * change. A table of factories by name, blind to case, stands at the end.
 */
#include "hardware/Io_ports.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>

#include "core/Bibo.h"
#include "core/Iobt.h"
#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Translator.h"
#include "hardware/DRV_NT40.h"
#include "hardware/Io_helpers.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"

bool LibraryLoadingNow() { return BiboLoading; }

// Unsigned subtraction stays right when the counter wraps: from 0xFFFFFFF0 to 0x10 gives 32.
std::uint32_t TicksSince(std::uint32_t start) { return TickCount() - start; }

// ---- pins -------------------------------------------------------------------------------------

void TPin::AssignConfig(const TPin& src) {
  // Only the configuration is copied. Value, history, text, Used and the two indices stay as they
  // are; BuildPinList sets the indices of its copy just before this call.
  Description = src.Description;
  Name = src.Name;
  Min = src.Min;
  Max = src.Max;
  Editable = src.Editable;
  RawMin = src.RawMin;
  RawMax = src.RawMax;
  OptionA = src.OptionA;
  OptionB = src.OptionB;
  Direction = src.Direction;
  Option1 = src.Option1;
  Option2 = src.Option2;
  PinKind = src.PinKind;
  Params = src.Params;
}

// Stores the value and brings the history to FilterLength entries, newest first. A growing history
// is filled with the new value, so the median starts there and not at 0. With length 3, the values
// 2, 9, 3 give {2,2,2}, {9,2,2}, {3,9,2} and so the medians 2, 2, 3: the spike never shows.
void TPin::SetValue(Value x) {
  TimeStamp = PerformanceCounter();
  Val = x;
  // A negative length counts as 0, which empties the history and turns the filter off.
  const std::size_t n = FilterLength > 0 ? static_cast<std::size_t>(FilterLength) : 0;
  while (History.size() < n) History.push_back(x);
  while (History.size() > n) History.pop_front();
  if (!History.empty()) {
    History.pop_back();
    History.push_front(x);
  }
}

// Sorts a copy, because the history must keep its order of arrival. With an even count the upper
// of the two middle values is taken: {1,2,3,4} gives 3.
Value TPin::MedianValue() const {
  if (History.empty()) return Val;
  std::vector<Value> sorted(History.begin(), History.end());
  std::sort(sorted.begin(), sorted.end());
  return sorted[sorted.size() / 2];
}

// A median needs at least three values to drop an outlier; with a shorter history the last value
// counts.
Value TPin::GetValue() const { return History.size() > 2 ? MedianValue() : Val; }

std::uint16_t TPin::GetRaw() const {
  // (value - Min) / ScaleFactor, with the factor's division moved last: 2.5 of 0..5 V is then
  // exactly 127.5 of 0..255 and rounds to the even 128.
  const Value r = (GetValue() - Min) * (static_cast<Value>(RawMax) - static_cast<Value>(RawMin)) / (Max - Min) +
                  static_cast<Value>(RawMin);
  // A value outside the pin's range is clipped to the nearest end and not refused: 6 V on a 0..5 V
  // pin with 0..255 computes to 306 and gives 255. A NaN fails both comparisons and goes on to
  // DeviceInt.
  if (r > static_cast<Value>(RawMax)) return RawMax;
  if (r < static_cast<Value>(RawMin)) return RawMin;
  // Not a number (the value's, or a range of no width): the device keeps what it got last.
  return static_cast<std::uint16_t>(DeviceInt(r, RawMin, RawMax));
}

// Gives the integer for the device and remembers it in the pin, even though the method is const.
// The result always lies within lo..hi.
std::int64_t TPin::DeviceInt(Value x, std::int64_t lo, std::int64_t hi) const {
  // With nothing sent yet, or when the last integer does not fit this range, the start is the
  // value nearest to 0 within it: 10 for 10..20.
  if (!SentIntValid || SentInt < lo || SentInt > hi) {
    SentInt = std::clamp<std::int64_t>(0, lo, hi);
    SentIntValid = true;
  }
  // The result may be ignored: on a refusal SentInt still holds the earlier integer, and that is
  // what goes out.
  TakeDeviceInt(x, lo, hi, SentInt);
  return SentInt;
}

// The way back from GetRaw: 51 of 0..255 on a 0..5 V pin gives 1 V.
void TPin::SetRaw(std::uint16_t raw) {
  TimeStamp = PerformanceCounter();
  Val = ScaleFactor() * (static_cast<Value>(raw) - static_cast<Value>(RawMin)) + Min;
}

std::int64_t TPin::GetRounded() const {
  return DeviceInt(std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
}

namespace {
// A "^" of a stored text becomes a blank, in the object itself: the reader splits the first
// string at its first "^" and reads the rest as the version, so any caret left in the text
// would make the record unreadable.
void ReplaceCaret(std::string& s) {
  for (char& c : s)
    if (c == '^') c = ' ';
}
}  // namespace

// Splits "Bit 0^1" into "Bit 0" and 1. A text without a caret is a record of version 0; a caret
// with no number after it is an error.
std::pair<std::string, std::int32_t> SplitRecordVersion(const std::string& s) {
  const auto at = s.find('^');
  if (at == std::string::npos) return {s, 0};
  const std::string v = s.substr(at + 1);
  // A decimal integer, optionally signed, as the class library's conversion takes it.
  std::size_t i = 0;
  bool neg = false;
  if (i < v.size() && (v[i] == '-' || v[i] == '+')) neg = v[i++] == '-';
  if (i >= v.size()) throw StreamError(StreamError::InvalidValue);
  std::int64_t n = 0;
  for (; i < v.size(); ++i) {
    if (v[i] < '0' || v[i] > '9') throw StreamError(StreamError::InvalidValue);
    n = n * 10 + (v[i] - '0');
    // Tested after every digit, so n cannot overflow its 64 bits however long the text is. The
    // limit applies before the sign, which also refuses -2147483648.
    if (n > std::numeric_limits<std::int32_t>::max()) throw StreamError(StreamError::InvalidValue);
  }
  return {s.substr(0, at), static_cast<std::int32_t>(neg ? -n : n)};
}

// The order and types of these fields are the stored format, and readFromStream must follow them
// one by one. The version travels behind the description and tells the reader whether the option
// fields follow.
void TPin::writeToStream(TWriter& w) {
  ReplaceCaret(Description);
  w.String(Description + "^" + std::to_string(Version));
  w.String(Name);
  w.Integer(PortIndex);
  w.Integer(PinIndex);
  w.Float(Min);
  w.Float(Max);
  w.Boolean(Editable);
  // The filtered value is stored, not the last raw one.
  w.Float(GetValue());
  w.Integer(RawMin);
  w.Integer(RawMax);
  if (Version >= 1) {
    w.Float(OptionA);
    w.Float(OptionB);
    w.Integer(Direction);
    w.Integer(Option1);
    w.Integer(Option2);
    w.Integer(PinKind);
    for (std::int32_t p : Params) w.Integer(p);
  }
}

// Reads one pin record. Without takeTexts the two strings are still read, since the stream must
// move past them, but the pin keeps the description and name it has.
void TPin::readFromStream(TReader& r, bool takeTexts) {
  TRecordField field("Description");
  auto [description, version] = SplitRecordVersion(r.String());
  field.Is("Name");
  std::string name = r.String();
  if (takeTexts) {
    Description = std::move(description);
    Name = std::move(name);
  }
  field.Is("Port index");
  PortIndex = r.Integer();
  field.Is("Pin index");
  PinIndex = r.Integer();
  field.Is("Min");
  Min = r.Float();
  field.Is("Max");
  Max = r.Float();
  field.Is("Editable");
  Editable = r.Boolean();
  field.Is("Value");
  // Goes through SetValue, so the stored value also enters the history and gets a fresh time
  // stamp.
  SetValue(r.Float());
  field.Is("RawMin");
  RawMin = static_cast<std::uint16_t>(r.Integer());
  field.Is("RawMax");
  RawMax = static_cast<std::uint16_t>(r.Integer());
  if (version >= 1) {
    field.Is("Option A");
    OptionA = r.Float();
    field.Is("Option B");
    OptionB = r.Float();
    field.Is("Direction");
    Direction = static_cast<std::uint8_t>(r.Integer());
    field.Is("Input mode");
    Option1 = static_cast<std::uint8_t>(r.Integer());
    field.Is("Polarity");
    Option2 = static_cast<std::uint8_t>(r.Integer());
    field.Is("Direction selectable");
    PinKind = static_cast<std::uint8_t>(r.Integer());
    int i = 0;
    for (std::int32_t& p : Params) {
      field.Is("Option", i++);
      p = r.Integer();
    }
  } else {
    // A record of version 0 ends before these fields. They are set here so that a pin read in
    // place does not keep options from before.
    OptionA = 1.0L;
    OptionB = 0.0L;
    Direction = Option1 = Option2 = PinKind = 0;
    Params.fill(0);
  }
}

// ---- ports ------------------------------------------------------------------------------------

TIOPort::TIOPort() { PortRunning = false; }
TIOPort::~TIOPort() = default;

// An index out of range throws here, through at(), whereas the input getters below answer with 0
// or an empty text.
void TIOPort::SetOutputValue(int i, Value x) { Pins.at(static_cast<std::size_t>(i))->SetValue(x); }
void TIOPort::SetOutputText(int i, const std::string& s) { Pins.at(static_cast<std::size_t>(i))->Text = s; }
Value TIOPort::GetOutputValue(int i) { return Pins.at(static_cast<std::size_t>(i))->GetValue(); }

Value TIOPort::GetInputValue(int i) {
  if (i < 0 || i >= static_cast<int>(Pins.size())) return 0;
  return Pins[static_cast<std::size_t>(i)]->GetValue();
}

std::string TIOPort::GetInputText(int i) {
  if (i < 0 || i >= static_cast<int>(Pins.size())) return {};
  return Pins[static_cast<std::size_t>(i)]->Text;
}

std::int64_t TIOPort::GetInputTime(int i) {
  if (i < 0 || i >= static_cast<int>(Pins.size())) return 0;
  return Pins[static_cast<std::size_t>(i)]->TimeStamp;
}

// Inputs are set to 0 as well, not only outputs.
void TIOPort::ResetPins() {
  for (int i = 0; i < PinCount(); ++i) SetOutputValue(i, 0);
}

void TIOPort::setKonfigData() { UpdateInfo(); }

// The pin count stands before the pins because ReadPins needs it to know how many records follow.
void TIOPort::writeToStream(TWriter& w) {
  ReplaceCaret(Name);
  w.String(Name + "^" + std::to_string(Version));
  w.Integer(BaseAddress);
  w.Boolean(InputPort);
  w.Integer(static_cast<std::int32_t>(Pins.size()));
  for (auto& p : Pins) p->writeToStream(w);
}

namespace {
// Devices whose name is a chosen model or device take the stored name; every other port keeps
// the name its constructor gave in the current language.
bool TakesStoredName(const char* cls) {
  static const char* const names[] = {"TDMMInterface", "THygrotecInterface", "THID_DMM",        "TSartoriusInterface",
                                      "TMIDIInterface", "TMIDIReceiveInterface", "TMIDIThruInterface", "TTrumeter",
                                      "TIDSPort"};
  for (const char* n : names)
    if (std::string(cls) == n) return true;
  return false;
}
// The smallest pin record: two empty strings, two small Integers, two Floats, a Boolean, a
// Float and two small Integers.
constexpr std::size_t kMinPinRecord = 2 + 2 + 3 * 11 + 1 + 2;
}  // namespace

// Reads the head of the record, then the pins. The inner block ends the "Name" field before
// ReadPins opens one of its own.
void TIOPort::readFromStream(TReader& r) {
  // The port is named as its constructor calls it; the stored name may be anything.
  TRecordField port(dynamic_cast<const TIOInterface*>(this) ? "Interface" : "Port", -1, &Name);
  {
    TRecordField field("Name");
    auto [name, version] = SplitRecordVersion(r.String());
    StoredVersion = version;
    if (TakesStoredName(ClassName())) Name = name;
    field.Is("Base address");
    BaseAddress = static_cast<std::uint16_t>(r.Integer());
    field.Is("Input port");
    SetInputPort(r.Boolean());
  }
  ReadPins(r);
  // A port record without a version takes no direction from its pins: they all follow InputPort,
  // whatever the pin records left there.
  if (StoredVersion < 1)
    for (auto& p : Pins) p->Direction = InputPort ? 0 : 1;
}

// Pins are either read in place or replaced as a whole, depending on whether a library is loading
// and the counts agree.
void TIOPort::ReadPins(TReader& r) {
  TRecordField pin("Pin count");
  // The count is checked by division, so a huge number cannot overflow: with kMinPinRecord at 40,
  // a rest of 400 bytes allows at most 10 pins.
  const std::int32_t n = r.Integer();
  // A count the rest of the stream cannot hold is damage, not a reason to make pins.
  if (n < 0 || static_cast<std::size_t>(n) > r.Remaining() / kMinPinRecord) throw StreamError(StreamError::InvalidValue);
  // In this case the existing pins stay and keep their own texts, so a library shows them as the
  // constructor named them.
  if (static_cast<int>(Pins.size()) == n && LibraryLoadingNow()) {
    for (int i = 0; i < n; ++i) {
      pin.Is("Pin", i + 1);
      Pins[static_cast<std::size_t>(i)]->readFromStream(r, false);
    }
    return;
  }
  // Read into new pins first: a damaged record leaves the port as it was.
  std::vector<std::unique_ptr<TPin>> pins;
  pins.reserve(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    pin.Is("Pin", i + 1);
    auto p = std::make_unique<TPin>();
    p->readFromStream(r, true);
    pins.push_back(std::move(p));
  }
  // References to the old pins end here, and an interface's pin list must be built anew
  // afterwards.
  FreePins();
  Pins = std::move(pins);
}

// Counting comes first, because CountUsedPins returns the old count once PortRunning is set. The
// last call starts the interval timer from now.
void TIOPort::SimStart() {
  CountUsedPins();
  PortRunning = true;
  IntervalElapsed(0);
}

// An address up to 254 is shown as none.
void TIOPort::UpdateInfo() {
  InfoLines.clear();
  if (BaseAddress > 254)
    InfoLines.push_back(Name + ": " + HexWord(BaseAddress));
  else
    InfoLines.push_back(Name + ": keine");
}

void TIOPort::SetOutputUsed(int i, bool b) { Pins.at(static_cast<std::size_t>(i))->Used = b; }

void TIOPort::SetInputUsed(int i, bool b) {
  if (i < 0 || i >= static_cast<int>(Pins.size())) return;
  Pins[static_cast<std::size_t>(i)]->Used = b;
}

// Reaches only the pins that exist at the call. AddPin sets no direction, so a pin added later
// keeps the one a new TPin has.
void TIOPort::SetInputPort(bool b) {
  InputPort = b;
  for (auto& p : Pins) p->Direction = b ? 0 : 1;
}

// The returned reference stays valid while more pins are added, since Pins holds pointers; it ends
// when the pin is freed.
TPin& TIOPort::AddPin(const std::string& description, const std::string& name, Value min, Value max, bool editable) {
  auto p = std::make_unique<TPin>();
  p->Description = description;
  p->Name = name;
  p->SetValue(0);
  p->Min = min;
  p->Max = max;
  p->Editable = editable;
  p->RawMin = 0;
  p->RawMax = 255;
  Pins.push_back(std::move(p));
  return *Pins.back();
}

// Besides counting, this sets unused inputs to 0 so that they show no old reading. During a run
// the count is frozen and no pin is touched.
int TIOPort::CountUsedPins() {
  if (PortRunning) return UsedCount;
  UsedCount = 0;
  for (auto& p : Pins) {
    if (p->Used)
      ++UsedCount;
    else if (p->Direction == 0)
      p->SetValue(0);
  }
  return UsedCount;
}

// True when more than ms have passed since the last true answer. The new interval starts at this
// call and not at the due time, so lateness is not made up: with 100 ms and calls at 60 and 130,
// the second is true and the next falls due after 230.
bool TIOPort::IntervalElapsed(std::uint32_t ms) {
  const std::int64_t freq = PerformanceFrequency();
  const std::int64_t now = PerformanceCounter();
  // A start that lies ahead of the counter would hold the interval back, so it is moved to now.
  if (now < IntervalStart) IntervalStart = now;
  const bool elapsed = static_cast<long double>(now - IntervalStart) / static_cast<long double>(freq) >
                       static_cast<long double>(ms) / 1000.0L;
  if (elapsed) IntervalStart = now;
  return elapsed;
}

// Bit i sets pin i to 5 or 0: mask 5 raises pins 0 and 2. All pins share one time stamp, as they
// come from one reading.
void TIOPort::SetPinsFromLong(std::uint32_t mask) {
  const std::int64_t now = PerformanceCounter();
  for (std::size_t i = 0; i < Pins.size(); ++i) {
    // The remainder keeps the shift below 32, where it is defined; pin 32 shows bit 0 again.
    Pins[i]->Val = (mask >> (i % 32)) & 1u ? 5.0L : 0.0L;
    Pins[i]->TimeStamp = now;
  }
}

std::uint16_t TIOPort::PinsToWord() const { return static_cast<std::uint16_t>(PinsToLong() & 0xFFFFu); }

// A pin counts as high only above 2.5, so exactly 2.5 is low: 5, 0, 2.5, 3 gives 9. Pins from the
// 33rd on have no bit and are left out.
std::uint32_t TIOPort::PinsToLong() const {
  std::uint32_t m = 0;
  for (std::size_t i = 0; i < Pins.size() && i < 32; ++i)
    if (Pins[i]->GetValue() > 2.5L) m |= 1u << i;
  return m;
}

// ---- port kinds -------------------------------------------------------------------------------

TDOutPort::TDOutPort() {
  Name = ByLanguage("Digitalausg\xE4nge", "Digital outputs", "Sorties digitales");
  for (int i = 0; i < 8; ++i) AddPin("Bit " + std::to_string(i), "DO" + std::to_string(i), 0, 5.0L, false);
  // Called after the pins are made, so that all eight become outputs.
  SetInputPort(false);
}

TDInPort::TDInPort() {
  Name = ByLanguage("Digitaleing\xE4nge", "Digital inputs", "Entr\xE9""es digitales");
  SetInputPort(true);
  for (int i = 0; i < 8; ++i) AddPin("Bit " + std::to_string(i), "DI" + std::to_string(i), 0, 5.0L, false);
}

TAOutPort::TAOutPort() { Name = ByLanguage("Analogausg\xE4nge", "Analogue outputs", "Sorties analogiques"); }

TAInPort::TAInPort() {
  Name = ByLanguage("Analogeing\xE4nge", "Analogue inputs", "Entr\xE9""es analogiques");
  SetInputPort(true);
}

// ---- interfaces -------------------------------------------------------------------------------

const std::vector<std::string>& BoardNames() {
  // Built once at the first call; the reference given out stays valid from then on.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (int i = 0; i < 128; ++i) v.push_back("Board #" + std::to_string(i));
    return v;
  }();
  return names;
}

TIOInterface::TIOInterface() = default;

// Closes the port access of a run that was never stopped.
TIOInterface::~TIOInterface() {
  if (portAccessOpened_) PortAccess().CloseDevice();
  FreePorts();
}

int TIOInterface::PinCount() const {
  int n = 0;
  for (const auto& p : Ports) n += p->PinCount();
  return n;
}

bool TIOInterface::AnyPortWaiting() const {
  if (Waiting) return true;
  for (const auto& p : Ports)
    if (p->Waiting) return true;
  return false;
}

void TIOInterface::MachEsJetzt() {
  // A nested step reached the interface while one of its ports waits inside its transfer: the
  // component still moves values, but no port of this device talks to it now.
  for (auto& p : Ports) {
    // Asked before each port and not once before the loop, so a wait that still stands after one
    // transfer also holds back the ports behind it.
    if (AnyPortWaiting()) return;
    p->MachEsJetzt();
  }
}

// Follows the copy's PortIndex to the real port. The index i counts in the whole list, so callers
// with an input number must add OutputCount first; an index out of range throws.
TIOPort& TIOInterface::OwningPort(int i) {
  const TPin& copy = *Pins.at(static_cast<std::size_t>(i));
  return *Ports.at(static_cast<std::size_t>(copy.PortIndex));
}

TPin& TIOInterface::OwnPin(int i) {
  const TPin& copy = *Pins.at(static_cast<std::size_t>(i));
  return OwningPort(i).Pin(copy.PinIndex);
}

// Outputs stand first in the list, so an output number is also its list index. The value goes to
// the port's own pin; the copy in the list is not changed.
void TIOInterface::SetOutputValue(int i, Value x) {
  OwningPort(i).SetOutputValue(Pins.at(static_cast<std::size_t>(i))->PinIndex, x);
}

void TIOInterface::SetOutputText(int i, const std::string& s) {
  OwningPort(i).SetOutputText(Pins.at(static_cast<std::size_t>(i))->PinIndex, s);
}

Value TIOInterface::GetOutputValue(int i) {
  return OwningPort(i).GetOutputValue(Pins.at(static_cast<std::size_t>(i))->PinIndex);
}

Value TIOInterface::GetInputValue(int i) {
  // Inputs follow the outputs: with 8 outputs, input 2 is entry 10 of the list.
  const int a = OutputCount + i;
  if (!ValidAggregated(a)) return 0;
  return OwningPort(a).GetInputValue(Pins[static_cast<std::size_t>(a)]->PinIndex);
}

std::string TIOInterface::GetInputText(int i) {
  const int a = OutputCount + i;
  if (!ValidAggregated(a)) return {};
  return OwningPort(a).GetInputText(Pins[static_cast<std::size_t>(a)]->PinIndex);
}

std::int64_t TIOInterface::GetInputTime(int i) {
  const int a = OutputCount + i;
  if (!ValidAggregated(a)) return 0;
  return OwningPort(a).GetInputTime(Pins[static_cast<std::size_t>(a)]->PinIndex);
}

void TIOInterface::ResetPins() {
  for (auto& p : Ports) p->ResetPins();
}

// The new settings are accepted, so the record kept for undoing them is dropped.
void TIOInterface::setKonfigData() { KonfigSnapshot.reset(); }

// Keeps the whole interface as a record before the dialog changes anything; RestoreKonfigData
// reads it back on a cancel.
void TIOInterface::getKonfigData() {
  KonfigSnapshot.emplace();
  TWriter w(*KonfigSnapshot);
  writeToStream(w);
  PendingAddress = BaseAddress;
  PendingAddressText = HexWord(BaseAddress);
  BoardNames();
}

// The number of ports is not written, so a reader must already have the same ports in the same
// order.
void TIOInterface::writeToStream(TWriter& w) {
  TIOPort::writeToStream(w);
  for (auto& p : Ports) p->writeToStream(w);
}

// The ports must exist before this call, as they read their records in turn. The list is then
// rebuilt from them, which replaces the copies the base record brought.
void TIOInterface::readFromStream(TReader& r) {
  TIOPort::readFromStream(r);
  for (auto& p : Ports) p->readFromStream(r);
  BuildPinList();
}

void RequirePortCount(const TIOInterface& itf, std::size_t n) { CheckField(itf.Ports.size() == n, "Ports"); }

void RequirePinCount(const TIOInterface& itf, std::size_t i, int n) {
  // Must come before the next line, which takes Ports[i] unchecked.
  CheckField(i < itf.Ports.size(), "Ports");
  const TIOPort& p = *itf.Ports[i];
  TRecordField port("Port", static_cast<int>(i) + 1, &p.Name);
  CheckField(p.PinCount() == n, "Pin count");
}

void TIOInterface::SimStart() {
  // The port-access driver: opened, the device's ranges asked for, the grants applied. A device
  // that needs direct port access and gets none fails in its own transfers.
  if (!portAccessOpened_) {
    // The flag pairs one open with one close: a second start without a stop between opens nothing,
    // and the close comes from SimStop or the destructor.
    PortAccess().OpenDevice();
    portAccessOpened_ = true;
  }
  RequestPortAccess();
  PortAccess().ActivateIOPM();
  PortRunning = true;
  for (auto& p : Ports) p->SimStart();
}

void TIOInterface::SimStop() {
  PortRunning = false;
  // Whoever still waits on this interface or its ports is forgotten at the stop, so nothing is
  // carried into the next run.
  OnWait.Clear();
  for (auto& p : Ports) {
    p->SimStop();
    p->OnWait.Clear();
  }
  // After the ports: their stop writes still need the grants.
  if (portAccessOpened_) {
    portAccessOpened_ = false;
    PortAccess().CloseDevice();
  }
}

void TIOInterface::UpdateInfo() {
  InfoLines.clear();
  for (auto& p : Ports) {
    p->UpdateInfo();
    InfoLines.insert(InfoLines.end(), p->InfoLines.begin(), p->InfoLines.end());
  }
}

void TIOInterface::Trigger() {
  for (auto& p : Ports) p->Trigger();
}

void TIOInterface::SetOutputUsed(int i, bool b) {
  OwningPort(i).SetOutputUsed(Pins.at(static_cast<std::size_t>(i))->PinIndex, b);
}

// An input number outside the list is ignored, while SetOutputUsed throws for a bad index.
void TIOInterface::SetInputUsed(int i, bool b) {
  const int a = OutputCount + i;
  if (!ValidAggregated(a)) return;
  OwningPort(a).SetInputUsed(Pins[static_cast<std::size_t>(a)]->PinIndex, b);
}

void TIOInterface::TimerTick() {
  for (auto& p : Ports) p->TimerTick();
}

std::string TIOInterface::GetInputDescription(int i) {
  const int a = OutputCount + i;
  return ValidAggregated(a) ? Pins[static_cast<std::size_t>(a)]->Description : "Pin nicht vorhanden!";
}

std::string TIOInterface::GetOutputDescription(int i) {
  return ValidAggregated(i) ? Pins[static_cast<std::size_t>(i)]->Description : "Pin nicht vorhanden!";
}

std::string TIOInterface::GetInputName(int i) {
  const int a = OutputCount + i;
  return ValidAggregated(a) ? Pins[static_cast<std::size_t>(a)]->Name : "!!!";
}

std::string TIOInterface::GetOutputName(int i) {
  return ValidAggregated(i) ? Pins[static_cast<std::size_t>(i)]->Name : "!!!";
}

// Builds the flat list in two passes over the ports: pass 1 takes the outputs and counts them,
// pass 0 the inputs. With 8 inputs on port 0 and 8 outputs on port 1, entry 3 is pin 3 of port 1
// and entry 11 is pin 3 of port 0. A pin with another Direction value enters in neither pass.
// Earlier references into the list end here.
void TIOInterface::BuildPinList() {
  FreePins();
  OutputCount = 0;
  for (int pass = 1; pass >= 0; --pass) {
    for (std::size_t pi = 0; pi < Ports.size(); ++pi) {
      TIOPort& port = *Ports[pi];
      for (std::size_t k = 0; k < port.Pins.size(); ++k) {
        const TPin& own = *port.Pins[k];
        if (own.Direction != pass) continue;
        auto copy = std::make_unique<TPin>();
        copy->PortIndex = static_cast<std::int32_t>(pi);
        copy->PinIndex = static_cast<std::int32_t>(k);
        copy->AssignConfig(own);
        Pins.push_back(std::move(copy));
        if (pass == 1) ++OutputCount;
      }
    }
  }
}

// A missing dialog counts as a cancel, and anything but OK puts the old settings back.
int TIOInterface::ShowKonfigDialog() {
  const int result = KonfigDlg ? KonfigDlg->ShowModal() : mrCancel;
  if (result != mrOK) RestoreKonfigData();
  return result;
}

std::unique_ptr<TOptionsDialog> TIOInterface::CreateKonfigDialog() {
  auto d = NewOptionsDialog();
  d->SetHelpContext(0);
  d->SetCaption(Name);
  d->ShowPinButton(true);
  return d;
}

void TIOInterface::RestoreKonfigData() {
  if (KonfigSnapshot) {
    // The snapshot is taken out before it is read, so it is used once only, even if the reading
    // throws.
    ByteBuffer snapshot = std::move(*KonfigSnapshot);
    KonfigSnapshot.reset();
    TReader r(snapshot);
    readFromStream(r);
  }
  BuildPinList();
}

void TIOInterface::UpdatePorts() {
  for (auto& p : Ports) p->BaseAddress = BaseAddress;
}

// The copies go first, as their indices mean nothing without the ports.
void TIOInterface::FreePorts() {
  FreePins();
  Ports.clear();
}

void TIOInterface::SaveSettings(TCustomIniFile& ini, const std::string& section) {
  ini.WriteString(section, "Name", Name);
  ini.WriteString(section, "Basisadresse", HexWord(BaseAddress));
}

// A missing entry gives address 0. UpdatePorts must follow, because the ports work with their own
// copy of the address.
void TIOInterface::LoadSettings(TCustomIniFile& ini, const std::string& section) {
  BaseAddress = HexToWord(ini.ReadString(section, "Basisadresse", "0000"));
  UpdatePorts();
}

// Rebuilds the list first, because OutputCount comes from the last build while PinCount asks the
// ports as they are now.
int TIOInterface::InputPinCount() {
  BuildPinList();
  return PinCount() - OutputCount;
}

// ---- interface classes by name ----------------------------------------------------------------

namespace {
// The cast to unsigned char is needed: tolower is undefined for the negative values that
// characters above 127 can have.
std::string Folded(const std::string& s) {
  std::string f(s);
  for (char& c : f) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return f;
}
// Both members hold the same folded names; registering and unregistering must change them
// together, or the listing's at() would throw.
struct InterfaceRegistry {
  std::map<std::string, std::pair<InterfaceFactory, TInterfaceClassInfo>> byName;
  std::vector<std::string> order;  // folded names in registration order
};
// Made at the first call, so classes may register during static initialisation, whatever order the
// files are initialised in.
InterfaceRegistry& Interfaces() {
  static InterfaceRegistry r;
  return r;
}
}  // namespace

// The first registration of a name wins. A second one, even in other letter case, changes neither
// the factory nor the order.
void RegisterInterfaceClass(const char* name, InterfaceFactory factory, const char* libraryFile) {
  auto& r = Interfaces();
  const std::string f = Folded(name);
  if (r.byName.emplace(f, std::make_pair(factory, TInterfaceClassInfo{name, libraryFile ? libraryFile : ""})).second)
    r.order.push_back(f);
}

void UnregisterInterfaceClass(const std::string& name) {
  auto& r = Interfaces();
  const std::string f = Folded(name);
  r.byName.erase(f);
  r.order.erase(std::remove(r.order.begin(), r.order.end(), f), r.order.end());
}

// An unknown name gives nullptr, which the caller must test before calling.
InterfaceFactory FindInterfaceClass(const std::string& name) {
  auto& r = Interfaces();
  auto it = r.byName.find(Folded(name));
  return it == r.byName.end() ? nullptr : it->second.first;
}

std::vector<TInterfaceClassInfo> RegisteredInterfaceClasses() {
  std::vector<TInterfaceClassInfo> out;
  for (const std::string& f : Interfaces().order) out.push_back(Interfaces().byName.at(f).second);
  return out;
}
