/*
 * Runs three USB cards through their library tables: ports exchange pin values with a card, and
 * the card classes own the ports, the settings and the course of a run. SimPrepare finds the
 * device index, SimStart hands it to the ports and opens the card, and then a port's MachEsJetzt
 * makes its transfer when Due allows. The byte inputs have no transfer of their own and show what
 * the output port's exchange brought back. On the analog card the input port's mode also sets the
 * control byte that the output port sends.
 */
#include "hardware/hygrosens/io_HygroSensUSB.h"

#include <algorithm>

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Translator.h"
#include "hardware/Io_helpers.h"
#include "hardware/Pin_edit.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"

namespace {

std::string N(int i) { return std::to_string(i); }

void PortsToPinEditor(TIOInterface& itf) {
  std::vector<TIOPort*> ports;
  for (auto& p : itf.Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
}

// The French literal is split because the e after \xE9 would otherwise be read as another hex
// digit of the escape.
std::string InputsName() { return ByLanguage("Digitaleing\xE4nge", "Digital inputs", "Entr\xE9""es digitales"); }
std::string OutputsName() { return ByLanguage("Digitalausg\xE4nge", "Digital outputs", "Sorties digitales"); }

}  // namespace

// ---- ports --------------------------------------------------------------------------------------

bool THygroPort::Due() {
  if (!PortRunning || !Family->Loaded()) return false;
  const std::uint32_t now = TickCount();
  // A tick count that has wrapped to below LastTick restarts the wait. With LastTick 1000 a call
  // at 1100 is refused and one at 1101 passes.
  if (now < LastTick) LastTick = now;
  if (now - LastTick <= 100) return false;
  LastTick = now;
  return CardIndex != hygro::kNoCard;
}

THygroByteOutPort::THygroByteOutPort(THygroFamily& family, const std::string& name, const std::string& prefix,
                                     const std::string& description)
    : THygroPort(family) {
  Name = name;
  for (int n = 1; n <= 8; ++n) AddPin(description + N(n), prefix + N(n), 0, 5, false);
  SetInputPort(false);
}

void THygroByteOutPort::MachEsJetzt() {
  if (!Due() || !Api().PB_ReadByte) return;
  InputByte = Api().PB_ReadByte(CardIndex, static_cast<std::uint8_t>(PinsToWord() & 0xFF));
}

// Source is a plain pointer, so the output port must live as long as this one; the card owns both.
THygroByteInPort::THygroByteInPort(const THygroByteOutPort& source, const std::string& description) : Source(&source) {
  Name = InputsName();
  for (int n = 0; n < 8; ++n) AddPin(description + N(n), "DI" + N(n), 0, 5, false);
  SetInputPort(true);
}

void THygroByteInPort::MachEsJetzt() {
  if (PortRunning) SetPinsFromWord(Source->InputByte);
}

THT_USB_8841AInPort::THT_USB_8841AInPort() : THygroPort(USB8IOADDBinding()) {
  Name = ByLanguage("Analogeing\xE4nge", "Analogue inputs", "Entr\xE9""es analogiques");
  SetMode(0);
}

// Frees the old pins and builds those of the chosen mode, so edited ranges are lost and the caller
// has to renew lists that hold the pins. Option1 marks a differential pin for MachEsJetzt. Control
// is not touched here; the card derives it at the run's start.
void THT_USB_8841AInPort::SetMode(int m) {
  struct P {
    const char *name, *description;
    bool diff;
  };
  static const std::vector<P> modes[4] = {
      {{"AD0", "AD0", false}, {"AD1", "AD1", false}, {"AD2", "AD2", false}, {"AD3", "AD3", false}},
      {{"AD03", "AD0-AD3", true}, {"AD13", "AD1-AD3", true}, {"AD23", "AD2-AD3", true}},
      {{"AD0", "AD0", false}, {"AD1", "AD1", false}, {"AD23", "AD2-AD3", true}},
      {{"AD01", "AD0-AD1", true}, {"AD23", "AD2-AD3", true}},
  };
  Mode = static_cast<std::uint8_t>(std::clamp(m, 0, 3));
  FreePins();
  // Every differential pin reads -128..127, so one byte shows the same in every mode.
  for (const P& p : modes[Mode]) {
    TPin& pin = AddPin(p.description, p.name, p.diff ? -128 : 0, p.diff ? 127 : 255, true);
    pin.Option1 = p.diff ? 1 : 0;
  }
  SetInputPort(true);
}

void THT_USB_8841AInPort::MachEsJetzt() {
  if (!Due() || !Api().I2C_ReadBlock) return;
  const int n = std::min(PinCount(), 4);
  std::uint8_t buffer[5] = {};
  // One byte more than there are pins: four pins take five bytes, the full size of the buffer.
  Api().I2C_ReadBlock(CardIndex, hygro::kI2CAddress, buffer, n + 1);
  // The first byte is the converter's previous result.
  for (int i = 0; i < n; ++i) {
    std::uint8_t b = buffer[i + 1];
    // Differential results are signed. Flipping the top bit puts them in rising order for the raw
    // value: 0x80 (-128) becomes 0, 0 becomes 128 and 0x7F (127) becomes 255.
    if (Pin(i).Option1 == 1) b ^= 0x80;
    Pin(i).SetRaw(b);
  }
}

THT_USB_8841AOutPort::THT_USB_8841AOutPort(const THT_USB_8841AInPort& control)
    : THygroPort(USB8IOADDBinding()), ControlPort(&control) {
  Name = ByLanguage("Analogausg\xE4nge", "Analogue outputs", "Sorties analogiques");
  AddPin("DA", "DA", 0, 2.5L, true);
  SetInputPort(false);
}

void THT_USB_8841AOutPort::MachEsJetzt() {
  if (PinCount() < 1 || !Due() || !Api().I2C_WriteBlock) return;
  // The raw value is capped before the cast, as 256 would otherwise wrap to 0 in a byte.
  std::uint8_t buffer[2] = {ControlPort->Control, static_cast<std::uint8_t>(std::min<std::uint16_t>(Pin(0).GetRaw(), 255))};
  Api().I2C_WriteBlock(CardIndex, hygro::kI2CAddress, buffer, 2);
}

THT_USB_32In32OutDOutPort::THT_USB_32In32OutDOutPort() : THygroPort(USB32IOBinding()) {
  Name = OutputsName();
  for (int n = 1; n <= 32; ++n) AddPin("OUT " + N(n), "DO" + N(n), 0, 5, false);
  SetInputPort(false);
}

void THT_USB_32In32OutDOutPort::MachEsJetzt() {
  if (!Due() || !Api().PB_WriteBlockInc) return;
  // Low byte first: 0x12345678 goes out as 78 56 34 12, then two zeros.
  const std::uint32_t w = PinsToLong();
  // The last two bytes carry nothing: zero.
  std::uint8_t block[6] = {static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(w >> 8),
                           static_cast<std::uint8_t>(w >> 16), static_cast<std::uint8_t>(w >> 24), 0, 0};
  Api().PB_WriteBlockInc(CardIndex, 0, block, 6);
}

THT_USB_32In32OutDInPort::THT_USB_32In32OutDInPort() : THygroPort(USB32IOBinding()) {
  Name = InputsName();
  for (int n = 0; n < 32; ++n) AddPin("IN " + N(n), "DI" + N(n), 0, 5, false);
  SetInputPort(true);
}

void THT_USB_32In32OutDInPort::MachEsJetzt() {
  if (!Due() || !Api().PB_ReadBlockInc) return;
  std::uint8_t block[4] = {};
  Api().PB_ReadBlockInc(CardIndex, 0, block, 4);
  // block[3] is widened to unsigned first, because a set top bit shifted by 24 would not fit a
  // signed int.
  SetPinsFromLong(block[0] | (block[1] << 8) | (block[2] << 16) | (static_cast<std::uint32_t>(block[3]) << 24));
}

// ---- the cards ----------------------------------------------------------------------------------

THygroCard::THygroCard(THygroFamily& family, std::uint16_t idBase, bool closeAtStop)
    : Family(family), IdBase(idBase), CloseAtStop(closeAtStop) {
  BaseAddress = 0;
}

void THygroCard::getKonfigData() {
  TIOInterface::getKonfigData();
  if (!KonfigDlg) return;
  PortsToPinEditor(*this);
  PendingAddress = std::clamp<std::int32_t>(PendingAddress, 0, 31);
  KonfigDlg->Rows().AddSpinProp(Translate("Karte") + " # [0..31]", PendingAddress, 60, 31, 0);
}

void THygroCard::setKonfigData() {
  TIOInterface::setKonfigData();
  BaseAddress = static_cast<std::uint16_t>(std::clamp<std::int32_t>(PendingAddress, 0, 31));
  UpdatePorts();
}

void THygroCard::SimPrepare() {
  TIOInterface::SimPrepare();
  // Reset first, so a library that fails to load leaves the card absent instead of keeping the
  // index of an earlier run.
  CardIndex = hygro::kNoCard;
  if (!EnsureVendorLibrary(Family.Check(), Name)) return;
  CardIndex = hygro::FindCard(Family, IdBase, static_cast<std::uint8_t>(BaseAddress & 0xFF));
}

void THygroCard::SimStart() {
  UpdatePorts();
  for (auto& p : Ports)
    if (auto* h = dynamic_cast<THygroPort*>(p.get())) h->CardIndex = CardIndex;
  const THygroApi& a = Family.Table();
  if (CardIndex != hygro::kNoCard && a.OpenDevice && a.SetDeviceEnabled) {
    // FindCard closed the device after reading its id, so it is opened again and enabled here,
    // before the base class starts the run.
    a.OpenDevice(CardIndex, "EZUSB", 0, 0);
    a.SetDeviceEnabled(CardIndex, 1);
  }
  TIOInterface::SimStart();
}

void THygroCard::SimStop() {
  TIOInterface::SimStop();
  if (CloseAtStop && CardIndex != hygro::kNoCard && Family.Table().CloseDevice) Family.Table().CloseDevice(CardIndex);
}

void THygroCard::SaveSettings(TCustomIniFile& ini, const std::string& section) {
  ini.WriteString(section, "Name", Name);
  ini.WriteString(section, "Device", HexWord(BaseAddress));
}

void THygroCard::LoadSettings(TCustomIniFile& ini, const std::string& section) {
  BaseAddress = HexToWord(ini.ReadString(section, "Device", "0000"));
  UpdatePorts();
}

THT_USB_8841::THT_USB_8841() : THygroCard(USB8IOADDBinding(), 0x400, false) {
  Name = "OUT8-IN8-AD4-DA";
  FreePorts();
  // The order is fixed: AIn casts Port(2) to the analog input class without a check, and two of
  // the ports take an earlier one as their source.
  auto& out = AddPort(std::make_unique<THygroByteOutPort>(USB8IOADDBinding(), OutputsName(), "DO", "DO "));
  AddPort(std::make_unique<THygroByteInPort>(out, "DI "));
  auto& ain = AddPort(std::make_unique<THT_USB_8841AInPort>());
  AddPort(std::make_unique<THT_USB_8841AOutPort>(ain));
  UpdatePorts();
  BuildPinList();
}

void THT_USB_8841::getKonfigData() {
  THygroCard::getKonfigData();
  // The items stand in the order of the mode numbers in SetMode and ControlFor, so the row index
  // is the mode.
  if (ModeItems.empty()) ModeItems = {"4 SINGLE ENDED", "3 DIFFERENTIAL", "2 SE / 1 DIFF", "2 DIFFERENTIAL"};
  ModeRow = AIn().Mode;
  // The mode sets the converter's pins (four, three or two), which a running board keeps; the
  // card takes a mode only at the run's start.
  if (!KonfigDlg || SimRunning || CompiledMode) return;
  KonfigDlg->Rows().AddComboProp(Translate("Modus"), ModeRow, 180, ModeItems).OnChange = [this](TPropRow& r) {
    ModeChanged(r.ItemIndex());
  };
  ModeChanged(ModeRow);
}

// The pins are made anew only for another mode: the ranges edited for this one stay.
void THT_USB_8841::ModeChanged(int index) {
  if (index < 0 || index > 3 || index == AIn().Mode) return;
  AIn().SetMode(index);
  // SetMode has freed the old pins, so the card's pin list and the editor's ports are renewed
  // before the editor redraws.
  BuildPinList();
  PortsToPinEditor(*this);
  if (PinEditor().OnRefresh) PinEditor().OnRefresh();
}

void THT_USB_8841::setKonfigData() {
  THygroCard::setKonfigData();
  // If ModeChanged has already applied the choice, the modes are equal and the pins keep their
  // edited ranges.
  if (ModeRow >= 0 && ModeRow <= 3 && ModeRow != AIn().Mode) AIn().SetMode(ModeRow);
  BuildPinList();
}

void THT_USB_8841::SimStart() {
  // Set before the ports start, since the analog output sends it: mode 2 gives 0x44 + 0x20 = 0x64.
  AIn().Control = THT_USB_8841AInPort::ControlFor(AIn().Mode);
  THygroCard::SimStart();
}

void THT_USB_8841::writeToStream(TWriter& w) {
  TIOInterface::writeToStream(w);
  w.Integer(AIn().Mode);
}

void THT_USB_8841::readFromStream(TReader& r) {
  TIOInterface::readFromStream(r);
  // The pins come from the record; the mode only sets the converter.
  TRecordField field("Mode");
  const std::int32_t mode = field.Checked(r.Integer(), 0, 3);
  // Assigned directly, because SetMode would replace the pins just read with new ones at default
  // ranges.
  AIn().Mode = static_cast<std::uint8_t>(mode);
}

THT_USB_32In32Out::THT_USB_32In32Out() : THygroCard(USB32IOBinding(), 0x200, true) {
  Name = "USB IN32-OUT32";
  FreePorts();
  AddPort(std::make_unique<THT_USB_32In32OutDOutPort>());
  AddPort(std::make_unique<THT_USB_32In32OutDInPort>());
  UpdatePorts();
  BuildPinList();
}

void THT_USB_32In32Out::SimStart() {
  UpdatePorts();
  Turn = 0;
  const std::uint32_t now = TickCount();
  // Counting from now makes each port wait its full interval before the first transfer.
  for (auto& p : Ports)
    if (auto* h = dynamic_cast<THygroPort*>(p.get())) h->LastTick = now;
  THygroCard::SimStart();
}

void THT_USB_32In32Out::MachEsJetzt() {
  if (AnyPortWaiting()) return;
  if (Turn < static_cast<int>(Ports.size())) Port(Turn).MachEsJetzt();
  // The turn passes on even if the port was not yet due, but stays put while AnyPortWaiting holds
  // the step back.
  Turn = Turn == 0 ? 1 : 0;
}

THT_USB_REL::THT_USB_REL() : THygroCard(USB8IOBinding(), 0x100, true) {
  Name = ByLanguage("USB-Relaiskarte", "USB relay card", "Carte relais USB");
  FreePorts();
  auto& out = AddPort(std::make_unique<THygroByteOutPort>(USB8IOBinding(), ByLanguage("Relais", "Relays", "Relais"), "R",
                                                          ByLanguage("Relais ", "Relay ", "Relais ")));
  // Shows the byte that the relay port's exchange returned, so the inputs are refreshed at that
  // port's pace.
  AddPort(std::make_unique<THygroByteInPort>(out, "Digital IN "));
  UpdatePorts();
  BuildPinList();
  HelpContext = 37000;
}

KEL_REGISTER_INTERFACE(THT_USB_8841, "Hygrosens.bib");
KEL_REGISTER_INTERFACE(THT_USB_32In32Out, "Hygrosens.bib");
KEL_REGISTER_INTERFACE(THT_USB_REL, "Hygrosens.bib");
