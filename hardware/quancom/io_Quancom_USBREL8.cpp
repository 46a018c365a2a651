/*
 * Drives one eight-line QUANCOM USB module as relay outputs or opto inputs. At run start the
 * interface opens the card and hands the handle to its single port, which then does the library
 * calls of each step; at run end the pins are reset before the card is closed. The module type is
 * held twice, in the interface and in the port, so a change has to go through the interface's
 * SetType, which sets both and rebuilds the pin list.
 */
#include "hardware/quancom/io_Quancom_USBREL8.h"

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Translator.h"
#include "hardware/Io_helpers.h"
#include "hardware/Pin_edit.h"
#include "hardware/quancom/QLIB.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"

namespace {
constexpr int kModules = 4;
constexpr int kTypes = 4;
}  // namespace

void TQuancom_USBREL8_DOutPort::SetType(int t) {
  ModuleType = static_cast<std::uint8_t>(t);
  FreePins();
  if (Relay()) {
    const std::string relay = ByLanguage("Relais", "Relay", "Relais");
    Name = relay;
    for (int n = 1; n <= 8; ++n) AddPin(relay + std::to_string(n), "R" + std::to_string(n), 0, 5.0L, false);
    SetInputPort(false);
  } else {
    Name = "Opto IN";
    for (int n = 1; n <= 8; ++n) AddPin("Opto IN" + std::to_string(n), "IN" + std::to_string(n), 0, 5.0L, false);
    SetInputPort(true);
  }
}

// The word is compared with the last one written, so an unchanged pattern costs neither a library
// call nor a wait. With LastWritten 0 and word 5 it writes and returns true; the next step with 5
// returns false.
bool TQuancom_USBREL8_DOutPort::WriteRelays() {
  const std::uint16_t w = PinsToWord();
  if (w == LastWritten || !Qlib().WriteDO8) return false;
  LastWritten = w;
  Qlib().WriteDO8(Handle, 0, w, 0);
  return true;
}

void TQuancom_USBREL8_DOutPort::MachEsJetzt() {
  if (Handle == 0 || !QlibBinding().Loaded()) return;
  if (Relay()) {
    if (WriteRelays()) Wait(kWaitMs);
    return;
  }
  if (!Qlib().ReadDI8) return;
  SetPinsFromWord(static_cast<std::uint16_t>(Qlib().ReadDI8(Handle, 0, 0) & 0xFFFFu));
  Wait(kWaitMs);
}

void TQuancom_USBREL8_DOutPort::ResetPins() {
  if (Handle == 0 || !QlibBinding().Loaded()) return;
  TDOutPort::ResetPins();
  // The run ends here: the relays go off without a wait, which would step the stopping board.
  if (Relay()) WriteRelays();
}

TQuancom_USBREL8::TQuancom_USBREL8() {
  Name = "Quancom";
  HelpContext = 37000;
  FreePorts();
  // The port list takes ownership; Port is only a borrowed pointer. It must be set before SetType,
  // which dereferences it.
  Port = &AddPort(std::make_unique<TQuancom_USBREL8_DOutPort>());
  SetType(0);
  BaseAddress = 0;
  UpdatePorts();
  BuildPinList();
}

// The index is the module type, with the relay kinds at 0 and 1 because Relay() tests for less
// than 2. Type 2 gives 65; an index out of range gives 64.
std::uint32_t TQuancom_USBREL8::CardTypeId(int type) {
  static const std::uint32_t ids[kTypes] = {64, 67, 65, 68};
  return type >= 0 && type < kTypes ? ids[type] : ids[0];
}

void TQuancom_USBREL8::SetType(int t) {
  if (t < 0 || t >= kTypes) t = 0;
  ModuleType = static_cast<std::uint8_t>(t);
  Port->SetType(t);
  BuildPinList();
}

bool TQuancom_USBREL8::DriverLoaded() {
  return EnsureVendorLibrary(
      QlibBinding().Check({"QAPIExtOpenCard", "QAPIExtCloseCard", ModuleType < 2 ? "QAPIExtWriteDO8" : "QAPIExtReadDI8"}),
      "Quancom");
}

void TQuancom_USBREL8::getKonfigData() {
  TIOInterface::getKonfigData();
  if (CardItems.empty())
    for (int n = 0; n < kModules; ++n) CardItems.push_back(Translate("Karte") + " #" + std::to_string(n));
  if (TypeItems.empty()) TypeItems = {"USBREL8", "USBREL8LC", "USBOPTO8", "USBOPTO8LC"};
  if (PendingAddress >= kModules) PendingAddress = 0;
  TypeRow = ModuleType;
  if (!KonfigDlg) return;
  std::vector<TIOPort*> ports;
  for (auto& p : Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
  KonfigDlg->Rows().AddComboProp(Translate("Karte"), PendingAddress, 120, CardItems);
  KonfigDlg->Rows().AddComboProp(Translate("Typ"), TypeRow, 120, TypeItems);
}

void TQuancom_USBREL8::setKonfigData() {
  TIOInterface::setKonfigData();
  // A row outside 0..3 leaves the module as it was.
  if (PendingAddress >= 0 && PendingAddress < kModules) BaseAddress = static_cast<std::uint16_t>(PendingAddress);
  UpdatePorts();
  SetType(TypeRow);
}

int TQuancom_USBREL8::ShowKonfigDialog() {
  DriverLoaded();
  return TIOInterface::ShowKonfigDialog();
}

void TQuancom_USBREL8::SimStart() {
  // Cleared first, so that a library that does not load leaves the port with handle 0 and
  // therefore idle.
  Handle = 0;
  if (DriverLoaded()) Handle = Qlib().OpenCard(CardTypeId(ModuleType), BaseAddress);
  Port->Handle = Handle;
  StartTime = TickCount();
  TIOInterface::SimStart();
}

void TQuancom_USBREL8::SimStop() {
  // Must come before CloseCard and before the handles are cleared: the port's ResetPins needs an
  // open card to switch the relays off.
  ResetPins();
  TIOInterface::SimStop();
  if (Handle != 0 && QlibBinding().Loaded() && Qlib().CloseCard) Qlib().CloseCard(Handle);
  Handle = 0;
  Port->Handle = 0;
}

void TQuancom_USBREL8::SaveSettings(TCustomIniFile& ini, const std::string& section) {
  ini.WriteString(section, "Name", Name);
  ini.WriteString(section, "Device", HexWord(BaseAddress));
}

void TQuancom_USBREL8::LoadSettings(TCustomIniFile& ini, const std::string& section) {
  const std::uint16_t d = HexToWord(ini.ReadString(section, "Device", "0000"));
  // Four modules: another number keeps the one the project holds.
  if (d < kModules) BaseAddress = d;
  UpdatePorts();
}

// Type and module share the address only while the base class writes it: USBOPTO8 (type 2) as
// module 3 is stored as 2 * 256 + 3 = 515. Afterwards the plain module number is put back, since
// SimStart passes BaseAddress to OpenCard.
void TQuancom_USBREL8::writeToStream(TWriter& w) {
  const std::uint16_t module = BaseAddress & 0xFF;
  BaseAddress = static_cast<std::uint16_t>(ModuleType * 256 + module);
  TIOInterface::writeToStream(w);
  BaseAddress = module;
}

void TQuancom_USBREL8::readFromStream(TReader& r) {
  TIOInterface::readFromStream(r);
  const int type = BaseAddress >> 8, module = BaseAddress & 0xFF;
  // The module type travels in the high byte of the base address.
  TRecordField field("Base address");
  // Checked before SetType, which would quietly turn an unknown type into 0.
  field.Check(type < kTypes && module < kModules);
  SetType(type);
  BaseAddress = static_cast<std::uint16_t>(module);
  UpdatePorts();
}

KEL_REGISTER_INTERFACE(TQuancom_USBREL8, "Quancom.bib");
