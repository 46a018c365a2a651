/*
 * Clocks A/D and relay/input modules bit by bit over the control lines of a COM port. The
 * interfaces own the line handle and lend it to their ports by pointer; the ports do the transfers
 * in MachEsJetzt and stay idle while the handle is closed. A run start opens the line and calls
 * PrepareLine, which brings port state and module to a common starting point, and TimerTick calls
 * it again when a lost line is back. The USB classes keep the same flow but send a zero byte as
 * the clock where the RS232 classes pulse the break state.
 */
#include "hardware/lines/IO_VModul.h"

#include <algorithm>
#include <stdexcept>

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/RunSeams.h"
#include "core/Translator.h"
#include "hardware/DeviceAdvice.h"
#include "hardware/Pin_edit.h"
#include "hardware/lines/IO_Com_D.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"

namespace {
// The position in this table is what the record stores and what the dialog's range list returns,
// so entries must keep their order. Entry 0 also serves for unknown indices.
constexpr TVModulRange kRanges[6] = {{-10, 10, "+/- 10,0 V"}, {0, 10, "0...10,0 V"},  {-5, 5, "+/-  5,0 V"},
                                     {0, 5, "0 .. 5,0 V"},   {0, 2.5L, "0 .. 2,5 V"}, {0, 25, "0 .. 25 mA (Shunt)"}};

// The French literal is split because a hex escape takes in all hex digits that follow it, and the
// e of "es" would count as one.
std::string AnalogInputs() { return ByLanguage("Analogeing\xE4nge", "Analogue inputs", "Entr\xE9""es analogiques"); }

// The index in the list is the COM number itself: entry 0 means no port, entry 7 is COM 7. The
// limits of 0 to 19 in the dialog methods rest on this length. A list already filled is left
// alone, so reopening the dialog does not append a second set.
void BuildComList(std::vector<std::string>& list) {
  if (!list.empty()) return;
  list.push_back(Translate("Kein"));
  for (int i = 1; i <= 19; ++i) list.push_back(ComName(i));
}

// The editor gets plain pointers; the interface goes on owning the ports.
void GivePortsToEditor(TIOInterface& itf) {
  std::vector<TIOPort*> ports;
  for (auto& p : itf.Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
}

}  // namespace

const TVModulRange& VModulRange(int index) { return kRanges[index >= 0 && index < 6 ? index : 0]; }

// Brings all three lines to rest, then gives eight pulses on RTS with DTR held low. The sleeps add
// up to 5 + 8 * 3 = 29 ms, during which the caller is blocked. A closed handle is passed over, so
// callers need not test for a chosen COM port.
void VModulResetSequence(serial::TLineHandle& h) {
  if (!h.IsOpen()) return;
  h.SetBreak(false);
  h.SetDtr(false);
  h.SetRts(false);
  RunPlatform().Sleep(5);
  for (int i = 0; i < 8; ++i) {
    h.SetDtr(false);
    h.SetRts(true);
    RunPlatform().Sleep(3);
    h.SetDtr(false);
    h.SetRts(false);
  }
}

// ---- A/D ports -------------------------------------------------------------------------------

TVModulADAInPort::TVModulADAInPort() {
  Name = AnalogInputs();
  Pins.clear();
  for (int i = 0; i < 16; ++i)
    AddPin(ByLanguage("Analog ", "Analogue ", "Analogique ") + std::to_string(i), "A" + std::to_string(i), -10, 10, false);
  SetInputPort(true);
  SetRange(0);
}

// Only the scale changes, not the raw value: with index 1, raw 0 stands for 0 V and raw 65535 for
// 10 V.
void TVModulADAInPort::SetRange(int index) {
  const TVModulRange& r = VModulRange(index);
  for (auto& p : Pins) {
    p->Min = r.Min;
    p->Max = r.Max;
    p->RawMin = 0;
    p->RawMax = 65535;
  }
}

// The level is held for a while before the caller's clock pulse, so that it is stable when the
// module takes it.
void TVModulADAInPort::Data(bool high) {
  Handle->SetDtr(high);
  Wait(1.0);
}

void TVModulADAInPort::Clock() {
  // Break is cleared first so that the next call makes a real edge even if the line was left in
  // the break state.
  Handle->SetBreak(false);
  Handle->SetBreak(true);
  Wait(1.0);
  Handle->SetBreak(false);
}

void TVModulADUSBAInPort::Clock() {
  // A byte of zeros at 256000 baud: its start bit and data bits are the clock pulse.
  Handle->WriteByte(0);
  // The start bit and seven zero data bits last 8 bit times, about 31 microseconds at 256000 baud;
  // this wait sets the distance between pulses, not their width.
  Wait(2.0);
}

// Asks for one conversion: the channel number plus one goes out as eight bits, lowest first,
// framed by RTS high. Channel 4 gives code 5, so DTR carries 1,0,1,0,0,0,0,0. Pending then makes
// the next action a Receive instead of another request.
void TVModulADAInPort::KanalAnfordern() {
  const int code = Channel + 1;
  Handle->SetRts(true);
  Wait(2.0);
  for (int b = 0; b < 8; ++b) {
    Data((code >> b) & 1);
    Clock();
  }
  Handle->SetRts(false);
  Pending = true;
}

void TVModulADUSBAInPort::KanalAnfordern() {
  // The same code as on the RS232 modules. With a single pin, as on the mini module, Channel stays
  // 0 and the code is 1.
  const int code = Channel + 1;
  Pending = true;
  Handle->SetRts(true);
  Wait(1.0);
  for (int b = 0; b < 8; ++b) {
    Data((code >> b) & 1);
    Clock();
  }
  Handle->SetRts(false);
}

// Fetches the word asked for by KanalAnfordern: a pulse on DTR opens the transfer, then 16 bits
// come in, lowest first. If only the first and the last bit read as 1, the word is 0x8001, or
// 32769 of 65535. On the USB models InvertedData turns the sense round, so a set status bit counts
// as 0.
void TVModulADAInPort::Receive() {
  Handle->SetDtr(true);
  Wait(1.0);
  Handle->SetDtr(false);
  std::uint32_t word = 0;
  bool read = true;
  for (int i = 0; i < 16; ++i) {
    // The level is sampled before the clock, which moves the module on to the next bit; the other
    // way round the first bit would be lost.
    const int st = Handle->ModemStatus();
    // A failed status is negative and would still yield a bit below, so one failure marks the
    // whole word as unusable.
    read = read && st >= 0;
    if (((st & 0x020) != 0) != InvertedData()) word |= 1u << i;
    Clock();
  }
  // Cleared before the check for a lost line: after a failed reading the next action requests the
  // same channel again, since Channel has not moved on.
  Pending = false;
  // A word clocked over a line that went away is no reading: the channel keeps its last one,
  // and the loss is told on the run's tick.
  if (!read || Handle->HungUp()) return;
  // A record may have left fewer pins than channels: the channel always names a pin.
  if (Channel < PinCount()) Pin(Channel).SetRaw(static_cast<std::uint16_t>(word));
  ++Channel;
  // With 16 channels but only 4 pins left, the sequence is 0, 1, 2, 3, 0. MachEsJetzt turns away
  // an empty pin list, so the limit is at least 1.
  if (Channel >= std::min(ChannelCount(), PinCount())) Channel = 0;
}

// Request and reading take turns, one per action, so a channel needs two actions and a full round
// of 16 channels needs 32. The module gets the pause between them for its conversion.
void TVModulADAInPort::MachEsJetzt() {
  if (BaseAddress == 0 || !Handle || !Handle->IsOpen() || Pins.empty()) return;
  const std::uint32_t now = TickCount();
  const std::uint32_t elapsed = now < LastAction ? 0 : now - LastAction;
  if (elapsed <= 8) return;
  if (Pending)
    Receive();
  else
    KanalAnfordern();
  // The tick is read anew because the transfer itself takes time; the pause of more than 8 ticks
  // counts from its end.
  LastAction = TickCount();
}

TMini_ADAInPort::TMini_ADAInPort() {
  Name = ByLanguage("Analogeingang", "Analogue input", "Entr\xE9""e analogique");
  // The base constructor has already made 16 pins; they give way to the single one.
  Pins.clear();
  AddPin(Name, "A", -10, 10, false);
  SetInputPort(true);
  SetRange(0);
}

// ---- A/D interfaces --------------------------------------------------------------------------

TVModulAD::TVModulAD() {
  Name = "Kolter VModul A/D";
  ListedLast = true;
  FreePorts();
  Ports.push_back(std::make_unique<TVModulADAInPort>());
  BuildPinList();
  OutputCount = 0;
  BaseAddress = 0;
  UpdatePorts();
}

// The pin list is rebuilt after the new limits are set. An interface without ports is tolerated.
void TVModulAD::ApplyRange() {
  if (auto* p = Ports.empty() ? nullptr : dynamic_cast<TVModulADAInPort*>(Ports[0].get())) p->SetRange(RangeIndex);
  BuildPinList();
}

// Port state and module go back together. Were Pending left true, the first action after the reset
// would clock in a word that nobody had requested.
void TVModulAD::ResetModule() {
  for (auto& p : Ports)
    if (auto* a = dynamic_cast<TVModulADAInPort*>(p.get())) {
      a->Pending = false;
      a->Channel = 0;
      a->LastAction = 0;
    }
  VModulResetSequence(handle_);
}

void TVModulAD::SimStart() {
  TIOInterface::SimStart();
  started_ = false;
  life_.Begin();
  handle_.Close();
  // A device that opens but cannot report its modem status is refused too, as the data bits are
  // read from there. COM number 0 is no error: the run starts with a closed handle and the port
  // stays idle.
  if (BaseAddress != 0 && (!handle_.Open(BaseAddress) || handle_.ModemStatus() < 0)) {
    handle_.Close();
    throw std::runtime_error(ComLinesUnavailable(BaseAddress, handle_));
  }
  for (auto& p : Ports)
    if (auto* a = dynamic_cast<TVModulADAInPort*>(p.get())) a->Handle = &handle_;
  PrepareLine();
  // Set last, so after a failed start TimerTick does not look for the line and a new number in the
  // dialog does not open one.
  started_ = true;
}

void TVModulAD::SimStop() {
  TIOInterface::SimStop();
  // The ports keep their pointer to the handle, which lives as long as the interface; their IsOpen
  // test stops them from here on.
  handle_.Close();
  life_.End();
  started_ = false;
}

void TVModulAD::TimerTick() {
  // A module plugged in anew knows nothing: it is reset and asked from the first channel.
  if (started_ && life_.Tick(BaseAddress) == TLineHandleLife::TChange::Back) PrepareLine();
  TIOInterface::TimerTick();
}

void TVModulAD::getKonfigData() {
  TIOInterface::getKonfigData();
  BuildComList(ComList);
  if (RangeList.empty())
    for (const auto& r : kRanges) RangeList.push_back(r.Text);
  GivePortsToEditor(*this);
  // A number outside the list, say 25, is shown as entry 0, and confirming the dialog then stores
  // 0. The rows edit the Pending values, so the working ones change only in setKonfigData.
  if (PendingAddress < 0 || PendingAddress > 19) PendingAddress = 0;
  PendingRange = RangeIndex >= 0 && RangeIndex < 6 ? RangeIndex : 0;
  if (!KonfigDlg) return;
  KonfigDlg->Rows().AddComboProp("COM", PendingAddress, 130, ComList);
  KonfigDlg->Rows().AddComboProp(Translate("Bereich") + " [Jumper]", PendingRange, 130, RangeList);
}

void TVModulAD::setKonfigData() {
  const int before = BaseAddress;
  BaseAddress = static_cast<std::uint16_t>(std::clamp(PendingAddress, 0, 19));
  RangeIndex = std::clamp(PendingRange, 0, 5);
  ApplyRange();
  TIOInterface::setKonfigData();
  UpdatePorts();
  // A number changed during the run: the module is read on the new number's line from now on,
  // never through the old number's adapter. A line that does not open is the loss, said and
  // looked for at the next tick, as after the run's own loss.
  if (started_ && BaseAddress != before) {
    // A change to 0 ends here as well: the handle is closed and not opened again.
    handle_.Close();
    if (BaseAddress != 0 && handle_.Open(BaseAddress) && handle_.ModemStatus() >= 0)
      PrepareLine();
    else
      handle_.Close();
  }
}

void TVModulAD::writeToStream(TWriter& w) {
  // The range stands before the base record; readFromStream must take both in this order.
  w.Integer(RangeIndex);
  TIOInterface::writeToStream(w);
}

void TVModulAD::readFromStream(TReader& r) {
  // The lambda ends the life of the field marker right after this integer, before the base record
  // is read.
  const std::int32_t range = [&r] {
    TRecordField field("Range");
    return r.Integer();
  }();
  TIOInterface::readFromStream(r);
  // Any index names a range (unknown ones the widest); the stored pin ranges give way to it.
  RangeIndex = range;
  ApplyRange();
  UpdatePorts();
}

void TVModulAD::SaveSettings(TCustomIniFile& ini, const std::string& section) {
  ini.WriteString(section, "Name", Name);
  ini.WriteInteger(section, "COM", BaseAddress);
}

void TVModulAD::LoadSettings(TCustomIniFile& ini, const std::string& section) {
  // Accepts numbers up to 255, beyond the 19 of the dialog list. The jumper range is not among
  // these settings; it travels with the record.
  BaseAddress = static_cast<std::uint16_t>(std::clamp(ini.ReadInteger(section, "COM", 0), 0, 255));
  UpdatePorts();
}

TVModulADUSB::TVModulADUSB() {
  Name = "VModul A/D-USB";
  ListedLast = false;
  // The base constructor has already added an RS232 port. It must go, because ApplyRange works on
  // Ports[0], which has to be the USB port.
  FreePorts();
  auto p = std::make_unique<TVModulADUSBAInPort>();
  Ports.push_back(std::move(p));
  BuildPinList();
  OutputCount = 0;
  UpdatePorts();
}

void TVModulADUSB::PrepareLine() {
  // The line plays no part in the protocol but its bytes are the clock: 256000 baud, 7N1.
  handle_.SetLine(256000, 7);
  // The reset follows the line setting, so the format is in place before the first request sends
  // clock bytes, also after a loss.
  ResetModule();
}

TMini_AD::TMini_AD() {
  Name = "VModul A/D-USB -mini-";
  FreePorts();
  auto p = std::make_unique<TMini_ADAInPort>();
  Ports.push_back(std::move(p));
  BuildPinList();
  OutputCount = 0;
  UpdatePorts();
}

// ---- I/O ports -------------------------------------------------------------------------------

TVModulOutPort::TVModulOutPort() {
  Name = ByLanguage("Relais", "Relays", "Relais");
  Pins.clear();
  for (int i = 1; i <= 16; ++i)
    AddPin(ByLanguage("Relais ", "Relay ", "Relais ") + std::to_string(i), "R" + std::to_string(i), 0, 5.0L, false);
  SetInputPort(false);
}

// Sends only when the mask differs from the last one sent. LastMask is wider than the mask, so its
// -1 equals none of the 65536 masks and forces a transfer.
void TVModulOutPort::MachEsJetzt() {
  if (BaseAddress == 0 || !Handle || !Handle->IsOpen()) return;
  const std::uint16_t mask = PinsToWord();
  if (mask == LastMask) return;
  set_relais(mask);
  LastMask = mask;
}

// Shifts all 16 bits out, lowest first, while RTS is high. For mask 0x0005 DTR is high at the
// first and third clock only. The waits add up to 5 + 16 * 4 + 1 = 70, so every change sends the
// full word at that cost.
void TVModulOutPort::set_relais(std::uint16_t mask) {
  Handle->SetRts(true);
  Wait(5.0);
  for (int i = 0; i < 16; ++i) {
    Handle->SetDtr((mask >> i) & 1u);
    Wait(1.0);
    Handle->SetBreak(false);
    Handle->SetBreak(true);
    Wait(3.0);
    Handle->SetBreak(false);
  }
  Handle->SetRts(false);
  Wait(1.0);
}

TVModulUSBOutPort::TVModulUSBOutPort() { Name = ByLanguage("Relais des VModul-I/O", "VModul relays", "Relais VModul"); }

void TVModulUSBOutPort::set_relais(std::uint16_t mask) {
  Handle->SetRts(true);
  Wait(1.0);
  for (int i = 0; i < 16; ++i) {
    Handle->SetDtr((mask >> i) & 1u);
    Wait(1.0);
    Handle->SetBreak(false);
    // The zero byte is the clock pulse, so it must follow the DTR level of its bit.
    Handle->WriteByte(0);
  }
  Handle->SetRts(false);
  Wait(1.0);
}

TxcomUSBOutPort::TxcomUSBOutPort() {
  Name = ByLanguage("TTL-Ausg\xE4nge", "TTL outputs", "Sorties TTL");
  Pins.clear();
  for (int i = 1; i <= 16; ++i)
    AddPin(ByLanguage("Ausgang ", "Output ", "Sortie ") + std::to_string(i), "O" + std::to_string(i), 0, 5.0L, false);
  SetInputPort(false);
}

TVModulInPort::TVModulInPort() {
  Name = ByLanguage("Optoeing\xE4nge", "Opto inputs", "Entr\xE9""es Opto");
  Pins.clear();
  for (int i = 1; i <= 16; ++i)
    AddPin(ByLanguage("Eingang ", "Input ", "Entr\xE9""e ") + std::to_string(i), "I" + std::to_string(i), 0, 5.0L, false);
  SetInputPort(true);
}

// Opens the transfer with a pulse on DTR, then samples one input per clock. The levels are
// gathered first and given to the pins only after the last clock, so a line lost halfway leaves no
// mix of old and new inputs.
void TVModulInPort::ReadInputs(bool usb) {
  Handle->SetRts(false);
  Handle->SetDtr(true);
  Wait(1.0);
  Handle->SetDtr(false);
  if (usb) Handle->SetRts(false);
  bool levels[16] = {};
  bool read = true;
  // A record may hold fewer pins than the module has inputs; the rest are then not clocked at all.
  const int count = std::min(16, PinCount());
  for (int i = 0; i < count; ++i) {
    const int st = Handle->ModemStatus();
    read = read && st >= 0;
    levels[i] = st >= 0 && (st & 0x020) != 0;
    Handle->SetBreak(false);
    if (usb) {
      Handle->WriteByte(0);
      Wait(7.0);
    } else {
      Handle->SetBreak(true);
      Wait(3.0);
      Handle->SetBreak(false);
    }
  }
  // Taken before the check for a lost line, so failed attempts are spaced like good ones.
  LastPoll = TickCount();
  // Inputs clocked over a line that went away are no reading: they keep their last levels, and
  // the loss is told on the run's tick.
  if (!read || Handle->HungUp()) return;
  for (int i = 0; i < count; ++i) Pin(i).SetDigital(levels[i]);
}

void TVModulInPort::MachEsJetzt() {
  if (BaseAddress == 0 || !Handle || !Handle->IsOpen()) return;
  if (TickCount() - LastPoll <= 10) return;
  ReadInputs(false);
}

TVModulUSBInPort::TVModulUSBInPort() { Name = ByLanguage("Opto-Eing\xE4nge des VModul-I/O", "VModul inputs", "Entr\xE9""es VModul"); }

void TVModulUSBInPort::MachEsJetzt() {
  if (BaseAddress == 0 || !Handle || !Handle->IsOpen()) return;
  const std::uint32_t now = TickCount();
  // If the tick has fallen below LastPoll, the pause starts again from now: with LastPoll 500 and
  // a tick of 100, the next reading comes above 115. Without this the unsigned difference would be
  // huge and start a reading at once.
  if (now < LastPoll) LastPoll = now;
  if (now - LastPoll <= 15) return;
  ReadInputs(true);
}

// ---- I/O interfaces --------------------------------------------------------------------------

TVModul::TVModul() {
  Name = "VModul-I/O";
  ListedLast = true;
  FreePorts();
  Ports.push_back(std::make_unique<TVModulOutPort>());
  Ports.push_back(std::make_unique<TVModulInPort>());
  BuildPinList();
  OutputCount = 16;
  BaseAddress = 0;
  UpdatePorts();
}

// Hands the handle to the ports before trying the line, so they can test it even when the open
// fails. No COM port chosen counts as success, with the handle left closed.
bool TVModul::OpenDevice() {
  handle_.Close();
  for (auto& p : Ports) {
    if (auto* o = dynamic_cast<TVModulOutPort*>(p.get())) {
      o->Handle = &handle_;
      o->LastMask = -1;
    }
    if (auto* i = dynamic_cast<TVModulInPort*>(p.get())) {
      i->Handle = &handle_;
      i->LastPoll = 0;
    }
  }
  if (BaseAddress == 0) return true;
  if (handle_.Open(BaseAddress) && handle_.ModemStatus() >= 0) {
    PrepareLine();
    return true;
  }
  handle_.Close();
  return false;
}

// Forgets what was sent and read: the next step writes the full mask, and the inputs are polled
// without waiting out an old pause.
void TVModul::PrepareLine() {
  for (auto& p : Ports) {
    if (auto* o = dynamic_cast<TVModulOutPort*>(p.get())) o->LastMask = -1;
    if (auto* i = dynamic_cast<TVModulInPort*>(p.get())) i->LastPoll = 0;
  }
}

void TVModul::SimStart() {
  TIOInterface::SimStart();
  // Set before the open, unlike started_: running_ says that a run is on, started_ that its line
  // was opened. TimerTick needs both.
  running_ = true;
  started_ = false;
  life_.Begin();
  if (!OpenDevice()) throw std::runtime_error(ComLinesUnavailable(BaseAddress, handle_));
  started_ = true;
}

void TVModul::SimStop() {
  TIOInterface::SimStop();
  handle_.Close();
  life_.End();
  running_ = false;
  started_ = false;
}

void TVModul::TimerTick() {
  // Relays plugged in anew know nothing of what they were set to: the mask goes out again.
  if (running_ && started_ && life_.Tick(BaseAddress) == TLineHandleLife::TChange::Back) PrepareLine();
  TIOInterface::TimerTick();
}

void TVModul::ResetPins() {
  // The dialog's reset opens the module once (outside a run it is closed again). Within a run
  // an open that met something else is the line's loss, told and looked for at the next tick.
  const bool wasRunning = running_;
  OpenDevice();
  TIOInterface::ResetPins();
  // Outside a run only the effect on the module remains; on the USB models PrepareLine has sent
  // the reset sequence by then.
  if (!wasRunning) handle_.Close();
}

void TVModul::getKonfigData() {
  TIOInterface::getKonfigData();
  BuildComList(ComList);
  GivePortsToEditor(*this);
  if (PendingAddress < 0 || PendingAddress > 19) PendingAddress = 0;
  if (KonfigDlg) KonfigDlg->Rows().AddComboProp("COM", PendingAddress, 130, ComList);
}

void TVModul::setKonfigData() {
  BaseAddress = static_cast<std::uint16_t>(std::clamp(PendingAddress, 0, 19));
  TIOInterface::setKonfigData();
  UpdatePorts();
  // Opens the line under the new number. During a run the handle stays open, and the cleared
  // LastMask makes the outputs go out again.
  ResetPins();
}

void TVModul::SaveSettings(TCustomIniFile& ini, const std::string& section) {
  ini.WriteString(section, "Name", Name);
  ini.WriteInteger(section, "COM", BaseAddress);
}

void TVModul::LoadSettings(TCustomIniFile& ini, const std::string& section) {
  BaseAddress = static_cast<std::uint16_t>(std::clamp(ini.ReadInteger(section, "COM", 0), 0, 255));
  UpdatePorts();
}

TVModulUSB::TVModulUSB() {
  Name = "VModul-I/O-USB";
  ListedLast = false;
  FreePorts();
  Ports.push_back(std::make_unique<TVModulUSBOutPort>());
  Ports.push_back(std::make_unique<TVModulUSBInPort>());
  BuildPinList();
  OutputCount = 16;
  UpdatePorts();
}

// The line format and the reset come before any output, as the relays are written only in the next
// MachEsJetzt.
void TVModulUSB::PrepareLine() {
  TVModul::PrepareLine();
  handle_.SetLine(256000, 7);
  VModulResetSequence(handle_);
}

TxcomUSB::TxcomUSB() {
  Name = "Kolter USB-PROTO";
  FreePorts();
  Ports.push_back(std::make_unique<TxcomUSBOutPort>());
  // The inputs differ from those of the relay module only in the port's name, so the same class
  // serves; the outputs have a class of their own for their pin names.
  auto in = std::make_unique<TVModulUSBInPort>();
  in->Name = ByLanguage("TTL-Eing\xE4nge", "TTL inputs", "Entr\xE9""es TTL");
  Ports.push_back(std::move(in));
  BuildPinList();
  OutputCount = 16;
  UpdatePorts();
}

KEL_REGISTER_INTERFACE(TVModulAD, "kolter.bib");
KEL_REGISTER_INTERFACE(TVModulADUSB, "kolter.bib");
KEL_REGISTER_INTERFACE(TMini_AD, "kolter.bib");
KEL_REGISTER_INTERFACE(TVModul, "kolter.bib");
KEL_REGISTER_INTERFACE(TVModulUSB, "kolter.bib");
KEL_REGISTER_INTERFACE(TxcomUSB, "kolter.bib");
