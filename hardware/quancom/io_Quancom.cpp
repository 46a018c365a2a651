/*
 * Runs QUANCOM cards as simulation interfaces, one port each for digital input, digital output,
 * analogue input or analogue output. SimStart opens the card and hands its handle to the port; the
 * port's MachEsJetzt then moves data between pins and card until SimStop closes it. A handle of 0
 * keeps the port idle. The chosen function index ties everything together: it selects the library
 * call, the pin count of the digital ports and the calls the driver check asks for.
 */
#include "hardware/quancom/io_Quancom.h"

#include <cmath>
#include <limits>

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Translator.h"
#include "hardware/Io_helpers.h"
#include "hardware/Pin_edit.h"
#include "hardware/quancom/QLIB.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"

namespace {

// Indexed by function: 0 is the single line, 4 the 64 lines. The call tables and function names
// below must keep this order.
constexpr int kPinsByFunction[5] = {1, 8, 16, 32, 64};

int PinsFor(int f) { return f >= 0 && f < 5 ? kPinsByFunction[f] : 1; }

// True while the port may call the library: a card is open and the library still bound.
bool CardOpen(const TQuancomPort& p) { return p.Handle != 0 && QlibBinding().Loaded(); }

}  // namespace

// ---- ports ------------------------------------------------------------------------------------

TQuancom_DINPort::TQuancom_DINPort() { SetFunction(1); }

// Rebuilds the pins from scratch, so f = 2 leaves DIN1 to DIN16.
void TQuancom_DINPort::SetFunction(int f) {
  TQuancomPort::SetFunction(f);
  Name = "DIN";
  FreePins();
  for (int n = 1; n <= PinsFor(f); ++n) AddPin("DIN" + std::to_string(n), "IN" + std::to_string(n), 0, 5.0L, false);
  SetInputPort(true);
}

void TQuancom_DINPort::MachEsJetzt() {
  if (!CardOpen(*this)) return;
  const TQlibApi& q = Qlib();
  const QReadDIFn reads[5] = {q.ReadDI1, q.ReadDI8, q.ReadDI16, q.ReadDI32, q.ReadDI64};
  const QReadDIFn read = Function < 5 ? reads[Function] : nullptr;
  // Null when the function is out of range or the library has no such call.
  if (!read) return;
  // Bit 0 belongs to the first pin: v = 5 sets DIN1 and DIN3 and clears the others.
  const std::uint32_t v = read(Handle, static_cast<std::uint32_t>(Channel), static_cast<std::uint32_t>(Mode));
  // The call delivers 32 bits: the upper inputs of a 64-line card keep their value (0) until
  // a call delivers them.
  for (std::size_t i = 0; i < Pins.size() && i < 32; ++i) Pins[i]->SetDigital((v >> i) & 1u);
  Wait(kWaitMs);
}

TQuancom_ADPort::TQuancom_ADPort() {
  Name = "AD";
  AddPin("AD", "AD", 0, 5.0L, false);
  SetInputPort(true);
}

void TQuancom_ADPort::MachEsJetzt() {
  if (!CardOpen(*this) || !Qlib().ReadAD) return;
  // The signed reading goes to the pin unscaled.
  Pins[0]->SetValue(Qlib().ReadAD(Handle, static_cast<std::uint32_t>(Channel), static_cast<std::uint32_t>(Mode)));
  Wait(kWaitMs);
}

TQuancom_DAPort::TQuancom_DAPort() {
  Name = "DA";
  AddPin("DA", "DA", 0, 5.0L, false);
  SetInputPort(false);
}

void TQuancom_DAPort::MachEsJetzt() {
  if (!CardOpen(*this) || !Qlib().WriteDA) return;
  const Value x = Pins[0]->GetValue();
  // The nearest integer the library's Integer can hold (a pin may carry any value).
  constexpr std::int32_t lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
  // Clamped before the conversion, since casting a floating value outside the target range is
  // undefined. The explicit Value argument is needed because x and the limits differ in type.
  const auto v = static_cast<std::int32_t>(Pins[0]->DeviceInt(std::clamp<Value>(x, lo, hi), lo, hi));
  // Writes only on a change. MustWrite forces the first write of a run, when the value may equal
  // the one left over from the run before.
  if (MustWrite || v != LastWritten) {
    MustWrite = false;
    LastWritten = v;
    Qlib().WriteDA(Handle, static_cast<std::uint32_t>(Channel), v, static_cast<std::uint32_t>(Mode));
    // Function 1 adds a latch call, which has to follow the write.
    if (Function == 1 && Qlib().LatchDA) Qlib().LatchDA(Handle);
  }
  Wait(kWaitMs);
}

TQuancom_DOUTPort::TQuancom_DOUTPort() { SetFunction(1); }

void TQuancom_DOUTPort::SetFunction(int f) {
  TQuancomPort::SetFunction(f);
  Name = "DOUT";
  FreePins();
  for (int n = 1; n <= PinsFor(f); ++n) AddPin("DOUT" + std::to_string(n), "DO" + std::to_string(n), 0, 5.0L, false);
  SetInputPort(false);
}

void TQuancom_DOUTPort::MachEsJetzt() {
  if (!CardOpen(*this)) return;
  std::uint64_t mask = 0;
  // The 1 is widened to 64 bits before the shift; a plain int could not reach pins 33 to 64. DOUT1
  // and DOUT4 high give mask 9.
  for (std::size_t i = 0; i < Pins.size() && i < 64; ++i)
    if (Pins[i]->GetDigital()) mask |= std::uint64_t{1} << i;
  if (MustWrite || mask != LastMask) {
    const TQlibApi& q = Qlib();
    // WriteDO64 stays out of the table because its value parameter is 64 bits wide. The other four
    // lose nothing in the cast to 32 bits, having at most 32 pins.
    const QWriteDOFn writes[4] = {q.WriteDO1, q.WriteDO8, q.WriteDO16, q.WriteDO32};
    const auto ch = static_cast<std::uint32_t>(Channel), mode = static_cast<std::uint32_t>(Mode);
    MustWrite = false;
    LastMask = mask;
    if (Function < 4 && writes[Function])
      writes[Function](Handle, ch, static_cast<std::uint32_t>(mask), mode);
    else if (Function == 4 && q.WriteDO64)
      q.WriteDO64(Handle, ch, mask, mode);
  }
  Wait(kWaitMs);
}

// ---- the interfaces ---------------------------------------------------------------------------

TQuancomInterface::TQuancomInterface() {
  Name = "QLIB";
  HelpContext = 36014;
}

// The row number is the card id itself, so all 256 values need a row; 114 to 255 read "RESERVED".
// readFromStream accepts the same range.
const std::vector<std::string>& TQuancomInterface::CardTypeItems() {
  static const std::vector<std::string> items = [] {
    std::vector<std::string> v;
    for (int n = 0; n < 256; ++n) v.push_back(std::to_string(n) + " = " + QuancomCardTypeName(n));
    return v;
  }();
  return items;
}

// The 16 rows match the limits in LoadSettings and readFromStream; change them together.
const std::vector<std::string>& TQuancomInterface::DeviceItems() {
  static const std::vector<std::string> items = [] {
    std::vector<std::string> v;
    for (int n = 0; n < 16; ++n) v.push_back("Device #" + std::to_string(n));
    return v;
  }();
  return items;
}

// Asks only for open, close and the calls of the current function, so the answer can change with
// the function.
bool TQuancomInterface::DriverLoaded() {
  std::vector<const char*> calls{"QAPIExtOpenCard", "QAPIExtCloseCard"};
  for (const char* c : FunctionCalls()) calls.push_back(c);
  return EnsureVendorLibrary(QlibBinding().Check(calls), "QLIB");
}

// An index out of range falls back to 0. port_ must exist by now, and the pin list is built last
// because the port may just have replaced its pins.
void TQuancomInterface::SetFunction(int f) {
  if (f < 0 || f >= FunctionCount()) f = 0;
  FunctionIndex = static_cast<std::uint8_t>(f);
  FunctionRow = f;
  port_->SetFunction(f);
  BuildPinList();
}

void TQuancomInterface::getKonfigData() {
  TIOInterface::getKonfigData();
  // Starts from the function in force, dropping a row left by an earlier dialog.
  FunctionRow = FunctionIndex;
  functionChoice_.Reset();
  if (!KonfigDlg) return;
  if (FunctionItems.empty()) FunctionItems = FunctionNames();
  TPropRows& rows = KonfigDlg->Rows();
  rows.AddCaptionProp("QUANCOM QLIB");
  std::vector<TIOPort*> ports;
  for (auto& p : Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
  const int* pins = pinsByFunction_;
  const int now = FunctionRow;
  // The filter passes functions with as many pins as the current one. The digital counts all
  // differ, so from ReadDI16 only ReadDI16 itself passes; without a pin table every function does.
  functionChoice_.Add(rows, Translate("Funktion"), 200, FunctionItems, now, SimRunning || CompiledMode,
                      [pins, now](int f) { return !pins || pins[f] == pins[now]; });
  rows.AddCaptionProp(Translate("Parameter") + " (QLIB)");
  rows.AddComboProp("CardID", CardId, 200, CardTypeItems());
  rows.AddComboProp("DevNo", DevNo, 200, DeviceItems());
  rows.AddSpinProp("Channel", port_->Channel, 50, 255, 0);
  rows.AddSpinProp("Mode", port_->Mode, 50, 255, 0);
  rows.AddCaptionProp(Translate("Optionen"));
}

void TQuancomInterface::setKonfigData() {
  TIOInterface::setKonfigData();
  FunctionRow = functionChoice_.Chosen(FunctionRow);
  // Checks the range again and, for the digital ports, rebuilds the pins even when the function
  // stayed the same.
  SetFunction(FunctionRow);
}

int TQuancomInterface::ShowKonfigDialog() {
  // The result is ignored: the settings can be edited without the library.
  DriverLoaded();
  return TIOInterface::ShowKonfigDialog();
}

void TQuancomInterface::SimStart() {
  // Cleared first, so a failed driver check leaves 0 and the port does nothing. The port gets the
  // handle before the base class starts the run.
  Handle = 0;
  if (DriverLoaded()) Handle = Qlib().OpenCard(static_cast<std::uint32_t>(CardId), static_cast<std::uint32_t>(DevNo));
  port_->Handle = Handle;
  StartTime = TickCount();
  TIOInterface::SimStart();
}

void TQuancomInterface::SimStop() {
  // The reverse of the start: the base class stops while the card is still open. Zeroing both
  // copies of the handle afterwards keeps a second stop from closing it again.
  TIOInterface::SimStop();
  if (Handle != 0 && QlibBinding().Loaded() && Qlib().CloseCard) Qlib().CloseCard(Handle);
  Handle = 0;
  port_->Handle = 0;
}

// Only the name and device number go here; card id, function, channel and mode are kept by the
// stream alone.
void TQuancomInterface::SaveSettings(TCustomIniFile& ini, const std::string& section) {
  ini.WriteString(section, "Name", Name);
  ini.WriteString(section, "Device", HexWord(static_cast<std::uint16_t>(DevNo)));
}

void TQuancomInterface::LoadSettings(TCustomIniFile& ini, const std::string& section) {
  // A missing key reads as device 0. "000F" is taken as 15, "0010" is 16 and ignored.
  const std::uint16_t d = HexToWord(ini.ReadString(section, "Device", "0000"));
  // The device list has 16 entries: another number keeps the one the project holds.
  if (d < 16) DevNo = d;
}

// Field order is the record format: readFromStream must read the same five integers in the same
// sequence.
void TQuancomInterface::writeToStream(TWriter& w) {
  TIOInterface::writeToStream(w);
  w.Integer(CardId);
  w.Integer(DevNo);
  w.Integer(FunctionIndex);
  w.Integer(port_->Channel);
  w.Integer(port_->Mode);
}

void TQuancomInterface::readFromStream(TReader& r) {
  TIOInterface::readFromStream(r);
  TRecordField field("Card id");
  const std::int32_t card = field.Checked(r.Integer(), 0, 255);
  field.Is("Device number");
  const std::int32_t dev = field.Checked(r.Integer(), 0, 15);
  field.Is("Function");
  const std::int32_t f = field.Checked(r.Integer(), 0, FunctionCount() - 1);
  field.Is("Channel");
  const std::int32_t ch = field.Checked(r.Integer(), 0, 255);
  field.Is("Mode");
  const std::int32_t mode = field.Checked(r.Integer(), 0, 255);
  // Members change only after all five values have been read and checked. SetFunction comes last,
  // as it rebuilds the pins.
  CardId = card;
  DevNo = dev;
  port_->Channel = ch;
  port_->Mode = mode;
  SetFunction(f);
}

// ---- the four functions -----------------------------------------------------------------------

TQuancom_ReadDI::TQuancom_ReadDI() {
  Name = "QLIB - Read Digital Inputs";
  FreePorts();
  // The port must be in place before SetFunction, which calls through port_. Function 1 makes 8
  // lines the default.
  port_ = &AddPort(std::make_unique<TQuancom_DINPort>());
  pinsByFunction_ = kPinsByFunction;
  SetFunction(1);
}

std::vector<std::string> TQuancom_ReadDI::FunctionNames() const {
  return {"ReadDI1", "ReadDI8", "ReadDI16", "ReadDI32", "ReadDI64"};
}

std::vector<const char*> TQuancom_ReadDI::FunctionCalls() const {
  static const char* const names[5] = {"QAPIExtReadDI1", "QAPIExtReadDI8", "QAPIExtReadDI16", "QAPIExtReadDI32",
                                       "QAPIExtReadDI64"};
  return {names[FunctionIndex < 5 ? FunctionIndex : 0]};
}

TQuancom_ReadAD::TQuancom_ReadAD() {
  Name = "QLIB - Read Analogue Input";
  FreePorts();
  port_ = &AddPort(std::make_unique<TQuancom_ADPort>());
  SetFunction(0);
}

TQuancom_WriteDA::TQuancom_WriteDA() {
  Name = "QLIB - Write Analogue Output";
  FreePorts();
  port_ = &AddPort(std::make_unique<TQuancom_DAPort>());
  SetFunction(0);
}

std::vector<const char*> TQuancom_WriteDA::FunctionCalls() const {
  // The latch call is demanded only by the function that uses it.
  if (FunctionIndex == 1) return {"QAPIExtWriteDA", "QAPIExtLatchDA"};
  return {"QAPIExtWriteDA"};
}

void TQuancom_WriteDA::SimStart() {
  // Set before the base start, so the port's first pass already sees it.
  static_cast<TQuancom_DAPort*>(port_)->MustWrite = true;
  TQuancomInterface::SimStart();
}

TQuancom_WriteDO::TQuancom_WriteDO() {
  Name = "QLIB - Write Digital Outputs";
  FreePorts();
  port_ = &AddPort(std::make_unique<TQuancom_DOUTPort>());
  pinsByFunction_ = kPinsByFunction;
  SetFunction(1);
}

std::vector<std::string> TQuancom_WriteDO::FunctionNames() const {
  return {"WriteDO1", "WriteDO8", "WriteDO16", "WriteDO32", "WriteDO64"};
}

std::vector<const char*> TQuancom_WriteDO::FunctionCalls() const {
  static const char* const names[5] = {"QAPIExtWriteDO1", "QAPIExtWriteDO8", "QAPIExtWriteDO16", "QAPIExtWriteDO32",
                                       "QAPIExtWriteDO64"};
  return {names[FunctionIndex < 5 ? FunctionIndex : 0]};
}

void TQuancom_WriteDO::SimStart() {
  // Without this, a run starting with the same pin levels as the last one ended with would not
  // write them to the newly opened card.
  static_cast<TQuancom_DOUTPort*>(port_)->MustWrite = true;
  TQuancomInterface::SimStart();
}

KEL_REGISTER_INTERFACE(TQuancom_ReadDI, "Quancom.bib");
KEL_REGISTER_INTERFACE(TQuancom_ReadAD, "Quancom.bib");
KEL_REGISTER_INTERFACE(TQuancom_WriteDA, "Quancom.bib");
KEL_REGISTER_INTERFACE(TQuancom_WriteDO, "Quancom.bib");
