/*
 * Drives two kinds of USB measuring interface through device controls, with their differences kept
 * as dispatch ids in TFamily. The interface owns the control in holder_ and its ports refer to
 * that holder, so they see the control as soon as EnsureControl makes it. SimStart opens the
 * device, MachEsJetzt serves the ports in turn, and SimStop ends the run. The device number in
 * BaseAddress is copied into the ports by UpdatePorts, which has to follow a change of the number
 * or of the port list.
 */
#include "hardware/controls/AdUsb.h"

#include <algorithm>

#include "core/Props.h"
#include "core/Translator.h"
#include "hardware/Io_helpers.h"
#include "hardware/Pin_edit.h"
#include "platform/IniFile.h"

namespace adusb {
const ctl::TControlClass kAdUsb4{"TAD_USB", "{A65DC4E4-C4EE-11D3-B92D-F8F51A18FC47}", "AD_USB.ocx"};
const ctl::TControlClass kAdUsb3{"TAD_USB2XX", "{3FA65AAD-3DF5-4D30-8FA7-799205B01C91}", "AD_USB2XX.ocx"};
// The numbers are the analogue, digital and close ids in that order; the 0 makes SimStop skip the
// close call.
const TFamily kUsb4{kAdUsb4, 10, 8, 0};
const TFamily kUsb3{kAdUsb3, 13, 14, 12};
}  // namespace adusb

using ctl::TVariant;

namespace {
constexpr double kCallWaitMs = 3;
std::string AnalogName(bool in) {
  return in ? ByLanguage("Analog IN", "Analogue IN", "Analogique IN") : ByLanguage("Analog OUT", "Analogue OUT", "Analogique OUT");
}
}  // namespace

// ---- ports --------------------------------------------------------------------------------------

TVariant TVoltcraftPort::Device() const { return TVariant::Smallint(static_cast<std::int16_t>(BaseAddress)); }

TVoltcraftAInPort::TVoltcraftAInPort(TControlHolder& h, const adusb::TFamily& f) : TVoltcraftPort(h, f) {
  Name = AnalogName(true);
  for (int n = 0; n < 8; ++n) AddPin(Name + std::to_string(n), "AI" + std::to_string(n), -10, 10, false);
  SetInputPort(true);
}

void TVoltcraftAInPort::MachEsJetzt() {
  for (int n = 0; n < 8 && n < PinCount(); ++n) {
    // Control and run state are looked up again for each channel because a Wait lies between two
    // calls: if the run stops or the control goes meanwhile, the loop ends before the next call.
    ctl::TControl* c = Holder.Control.get();
    if (!c || !PortRunning) return;
    Pin(n).SetValue(c->Get(Family.AnalogDispid, {Device(), TVariant::Smallint(static_cast<std::int16_t>(n))}).AsDouble());
    Wait(kCallWaitMs);
  }
}

TVoltcraftAOutPort::TVoltcraftAOutPort(TControlHolder& h, const adusb::TFamily& f) : TVoltcraftPort(h, f) {
  Name = AnalogName(false);
  for (int n = 0; n < 2; ++n) AddPin(Name + std::to_string(n), "AO" + std::to_string(n), -10, 10, false);
  SetInputPort(false);
}

void TVoltcraftAOutPort::MachEsJetzt() {
  for (int n = 0; n < 2 && n < PinCount(); ++n) {
    ctl::TControl* c = Holder.Control.get();
    if (!c || !PortRunning) return;
    c->Put(Family.AnalogDispid, {Device(), TVariant::Smallint(static_cast<std::int16_t>(n)), TVariant::Double(static_cast<double>(Pin(n).GetValue()))});
    Wait(kCallWaitMs);
  }
}

TVoltcraftDinPort::TVoltcraftDinPort(TControlHolder& h, const adusb::TFamily& f) : TVoltcraftPort(h, f) {
  Name = "Digital IN";
  for (int n = 0; n < 8; ++n) AddPin("Digital IN" + std::to_string(n), "DI" + std::to_string(n), 0, 5, false);
  SetInputPort(true);
}

void TVoltcraftDinPort::MachEsJetzt() {
  ctl::TControl* c = Holder.Control.get();
  if (!c || !PortRunning) return;
  // Eight pins need only the low eight bits: 0x0105 becomes 0x05, and a negative result loses its
  // sign bits.
  SetPinsFromWord(static_cast<std::uint16_t>(c->Get(Family.DigitalDispid, {Device()}).AsInteger() & 0xFF));
  Wait(kCallWaitMs);
}

TVoltcraftDoutPort::TVoltcraftDoutPort(TControlHolder& h, const adusb::TFamily& f) : TVoltcraftPort(h, f) {
  Name = "Digital OUT";
  for (int n = 0; n < 8; ++n) AddPin("Digital OUT" + std::to_string(n), "DO" + std::to_string(n), 0, 5, false);
  SetInputPort(false);
}

void TVoltcraftDoutPort::MachEsJetzt() {
  ctl::TControl* c = Holder.Control.get();
  if (!c || !PortRunning) return;
  c->Put(Family.DigitalDispid, {Device(), TVariant::Smallint(static_cast<std::int16_t>(PinsToWord()))});
  Wait(kCallWaitMs);
}

// ---- the interfaces -----------------------------------------------------------------------------

TVoltcraftAdUsb::TVoltcraftAdUsb(const adusb::TFamily& f) : Family(f) {
  ListedLast = true;
  FreePorts();
  // Two analogue and eight digital outputs, the pins of the output ports which the derived
  // constructors add.
  OutputCount = 10;
  BaseAddress = 0;
}

// A failed creation leaves the holder empty, so the next call tries again; callers have to check
// for null.
ctl::TControl* TVoltcraftAdUsb::EnsureControl() {
  if (!holder_.Control) holder_.Control = ctl::Create(Family.Class);
  return holder_.Control.get();
}

void TVoltcraftAdUsb::UpdatePorts() {
  for (auto& p : Ports) p->BaseAddress = BaseAddress;
}

void TVoltcraftAdUsb::getKonfigData() {
  TIOInterface::getKonfigData();
  PendingAddress = BaseAddress;
  EnsureControl();
  if (!KonfigDlg) return;
  std::vector<TIOPort*> ports;
  for (auto& p : Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
  KonfigDlg->Rows().AddSpinProp(Translate("Ger\xE4t") + " #", PendingAddress, 50, kMaxDevice, 0);
}

void TVoltcraftAdUsb::setKonfigData() {
  TIOInterface::setKonfigData();
  // Clamped while still signed: -1 becomes 0 and 200 becomes 126, whereas a cast done first would
  // turn -1 into 65535.
  BaseAddress = static_cast<std::uint16_t>(std::clamp<std::int32_t>(PendingAddress, 0, kMaxDevice));
  UpdatePorts();
  BuildPinList();
}

// Goes by the control that getKonfigData tried to create and does not try itself, so getKonfigData
// has to come first.
int TVoltcraftAdUsb::ShowKonfigDialog() {
  if (!holder_.Control) {
    ShowDriverMissing(Name);
    RestoreKonfigData();
    return mrCancel;
  }
  return TIOInterface::ShowKonfigDialog();
}

void TVoltcraftAdUsb::readFromStream(TReader& r) {
  TIOInterface::readFromStream(r);
  UpdatePorts();
  BuildPinList();
}

void TVoltcraftAdUsb::SaveSettings(TCustomIniFile& ini, const std::string& section) {
  ini.WriteString(section, "Name", Name);
  ini.WriteString(section, "Device", HexWord(BaseAddress));
}

// The number is read as hexadecimal, as SaveSettings writes it, and a missing key gives device 0.
void TVoltcraftAdUsb::LoadSettings(TCustomIniFile& ini, const std::string& section) {
  BaseAddress = HexToWord(ini.ReadString(section, "Device", "0000"));
  UpdatePorts();
}

void TVoltcraftAdUsb::SimStart() {
  // False from the start, so a missing control or a refused open leaves MachEsJetzt and SimStop
  // with nothing to do.
  Opened = false;
  ctl::TControl* c = EnsureControl();
  if (!c) return;
  Current = 0;
  // A device that does not open stays out of this run; nothing is reported.
  Opened = c->Call(adusb::kOpen, {TVariant::Smallint(static_cast<std::int16_t>(BaseAddress))}).AsBool();
  if (!Opened) return;
  UpdatePorts();
  TIOInterface::SimStart();
}

void TVoltcraftAdUsb::SimStop() {
  ctl::TControl* c = holder_.Control.get();
  if (!c || !Opened) return;
  // Cleared first, so that no further step serves a port and a second SimStop returns at once. The
  // base class is stopped before the device is closed.
  Opened = false;
  TIOInterface::SimStop();
  if (Family.CloseDispid != 0) c->Call(Family.CloseDispid);
}

// With four ports the order is 0, 1, 2, 3, then 0 again. Current moves on before the port is
// served, so it names the next port even if the call throws. The test for an empty list also
// prevents a remainder by zero.
void TVoltcraftAdUsb::MachEsJetzt() {
  if (!Opened || AnyPortWaiting() || Ports.empty()) return;
  TIOPort& p = Port(Current % static_cast<int>(Ports.size()));
  Current = static_cast<std::uint8_t>((Current + 1) % Ports.size());
  p.MachEsJetzt();
}

// The order of the AddPort calls is the order of serving. UpdatePorts comes after the last of
// them, or a port added later would miss the device number.
TVoltcraft_AD_USB4::TVoltcraft_AD_USB4() : TVoltcraftAdUsb(adusb::kUsb4) {
  Name = "Voltcraft AD-USB 4";
  AddPort(std::make_unique<TVoltcraft_AD_USB4_AInPort>(holder_, Family));
  AddPort(std::make_unique<TVoltcraft_AD_USB4_AOutPort>(holder_, Family));
  AddPort(std::make_unique<TVoltcraft_AD_USB4_DinPort>(holder_, Family));
  AddPort(std::make_unique<TVoltcraft_AD_USB4_DoutPort>(holder_, Family));
  HelpContext = 41709;
  UpdatePorts();
  BuildPinList();
}

TVoltcraft_AD_USB3::TVoltcraft_AD_USB3() : TVoltcraftAdUsb(adusb::kUsb3) {
  Name = "Voltcraft AD-USB 3";
  AddPort(std::make_unique<TVoltcraft_AD_USB3_AInPort>(holder_, Family));
  AddPort(std::make_unique<TVoltcraft_AD_USB3_AOutPort>(holder_, Family));
  AddPort(std::make_unique<TVoltcraft_AD_USB3_DinPort>(holder_, Family));
  AddPort(std::make_unique<TVoltcraft_AD_USB3_DoutPort>(holder_, Family));
  HelpContext = 41710;
  UpdatePorts();
  BuildPinList();
}

KEL_REGISTER_INTERFACE(TVoltcraft_AD_USB4, "HW_Andere.bib");
KEL_REGISTER_INTERFACE(TVoltcraft_AD_USB3, "HW_Andere.bib");
