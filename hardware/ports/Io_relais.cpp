#include "hardware/ports/Io_relais.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/Props.h"
#include "core/Translator.h"
#include "hardware/DeviceReport.h"
#include "hardware/Io_helpers.h"
#include "hardware/Pin_edit.h"
#include "hardware/ports/Io_Port.h"
#include "platform/Files.h"
#include "platform/Ansi.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "platform/UiServices.h"
#include "platform/devices/PrinterDevice.h"

namespace {
void ShowPorts(TIOInterface& itf) {
  std::vector<TIOPort*> ports;
  for (auto& p : itf.Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
}

// The printer device refused the byte: once a run in a message, every time on standard error.
void ReportPrinterFailure(TRelaiskarteOutPort& port, int err) {
  const std::string lpt = "LPT" + std::to_string(port.BaseAddress);
  std::fprintf(stderr, "kelvanto: %s (%s): %s\n", lpt.c_str(), files::Shown(port.DevicePath).c_str(), std::strerror(err));
  if (port.FailureReported) return;
  port.FailureReported = true;
  const std::string text = ByLanguage("Die Relaiskarte an " + lpt + " (" + port.DevicePath + ") kann nicht beschrieben werden.",
                                      "Cannot write to the relay card at " + lpt + " (" + port.DevicePath + ").",
                                      "Impossible d'\xE9" "crire sur la carte relais " + lpt + " (" + port.DevicePath + ").");
  ReportDevice("Kelvanto", text, true);
}
}  // namespace

// ---- relay card on the printer device -------------------------------------------------------------

TRelaiskarteOutPort::TRelaiskarteOutPort() {
  Name = ByLanguage("Relais der Relaiskarte", "Relay outputs", "Sorties relais");
  AddDigitalPins(*this, Numbered(ByLanguage("Relais an D", "Relay at D", "Relais en D"), 0, 8), Numbered("RL", 1, 8));
}

void TRelaiskarteOutPort::SimStart() {
  TDOutPort::SimStart();
  DevicePath = LptDevicePath(BaseAddress);
  FailureReported = false;
}

void TRelaiskarteOutPort::MachEsJetzt() {
  if (BaseAddress < 1 || BaseAddress > 3) return;
  const std::int32_t b = PinsToWord() & 0xFF;
  if (b == LastByte) return;
  // An unmapped port has no device: nothing to write, nothing to report.
  if (DevicePath.empty()) {
    LastByte = b;
    return;
  }
  // A byte the device did not take stays unwritten, so the next step tries again.
  if (const int err = WritePrinterByte(DevicePath, static_cast<std::uint8_t>(b)); err != 0) {
    ReportPrinterFailure(*this, err);
    return;
  }
  LastByte = b;
  ++Writes;
}

void TRelaiskarteOutPort::ResetPins() {
  TDOutPort::ResetPins();
  LastByte = -1;
}

TRelaiskarte::TRelaiskarte() {
  ListedLast = true;
  HelpContext = 37000;
  Name = ByLanguage("LPT-Relaiskarte", "Relay card (LPT)", "Carte relais (LPT)");
  AddPort(std::make_unique<TRelaiskarteOutPort>());
  BuildPinList();
  OutputCount = 8;
  BaseAddress = 0;
  UpdatePorts();
}

std::string TRelaiskarte::BiboName() const {
  return ByLanguage("Relaiskarte\ran LPT", "Relay card\r(parallel)", "Carte relais\r(parall\xE8le)");
}

std::string TRelaiskarte::Beschriftung() const {
  return ByLanguage("Relaiskarte an LPT", "Relay card (LPT)", "Carte relais (LPT)");
}

std::vector<std::string> TRelaiskarte::Choices() const { return {Translate("Kein"), "LPT 1", "LPT 2", "LPT 3"}; }

void TRelaiskarte::getKonfigData() {
  TIOInterface::getKonfigData();
  PendingAddress = std::clamp<std::int32_t>(BaseAddress, 0, 3);
  ShowPorts(*this);
  if (KonfigDlg) KonfigDlg->Rows().AddComboProp("LPT", PendingAddress, 130, Choices());
}

void TRelaiskarte::setKonfigData() {
  BaseAddress = static_cast<std::uint16_t>(std::clamp<std::int32_t>(PendingAddress, 0, 3));
  TIOInterface::setKonfigData();
  UpdatePorts();
}

void TRelaiskarte::UpdateInfo() {
  InfoLines.clear();
  if (BaseAddress >= 1 && BaseAddress <= 3)
    InfoLines.push_back(Name + ": LPT " + std::to_string(BaseAddress));
  else
    InfoLines.push_back(Name + ": keine");
}

void TRelaiskarte::SaveSettings(TCustomIniFile& ini, const std::string& section) {
  ini.WriteString(section, "Name", Name);
  ini.WriteInteger(section, "LPT", BaseAddress);
}

void TRelaiskarte::LoadSettings(TCustomIniFile& ini, const std::string& section) {
  const int n = ini.ReadInteger(section, "LPT", 0);
  BaseAddress = static_cast<std::uint16_t>(n >= 1 && n <= 3 ? n : 0);
  UpdatePorts();
}

void TRelaiskarte::readFromStream(TReader& r) {
  TIOInterface::readFromStream(r);
  Relays().LastByte = -1;
}

// ---- HYGROSENS relay card with watchdog ---------------------------------------------------------------

TWatchdogRelOutPort::TWatchdogRelOutPort() {
  Name = ByLanguage("Relais", "Relays", "Relais");
  AddDigitalPins(*this, Numbered(ByLanguage("Relais ", "Relay ", "Relais "), 1, 8), Numbered("R", 1, 8));
}

void TWatchdogRelOutPort::SimStart() {
  TDOutPort::SimStart();
  LastWrite = TickCount();
}

void TWatchdogRelOutPort::MachEsJetzt() {
  if (BaseAddress < 255) return;
  const std::uint32_t t = TickCount();
  if (static_cast<std::int32_t>(t - (LastWrite + 5)) <= 0) return;
  LastWrite = t;
  std::uint8_t m = 0;
  for (int i = 0; i < 8 && i < PinCount(); ++i)
    if (Pin(i).GetValue() > 2.5L) m = static_cast<std::uint8_t>(m | 1u << i);
  const auto ctl = static_cast<std::uint16_t>(BaseAddress + 2);
  PortOutByte(BaseAddress, m);
  PortOutByte(ctl, 1);
  Wait(2);
  PortOutByte(ctl, 0);
}

TWatchdogRelInPort::TWatchdogRelInPort() {
  Name = ByLanguage("Eing\xE4nge (220V!)", "Inputs (220V!)", "Entr\xE9" "es (220V!)");
  AddDigitalPins(*this, Numbered(ByLanguage("Eingang ", "Input ", "Entr\xE9" "e "), 1, 4), Numbered(ByLanguage("E", "I", "I"), 1, 4));
  SetInputPort(true);
}

void TWatchdogRelInPort::MachEsJetzt() {
  if (BaseAddress < 255 || PinCount() < 4) return;
  const std::uint8_t s = PortInByte(static_cast<std::uint16_t>(BaseAddress + 1));
  Pin(0).SetDigital(s & 0x20);
  Pin(1).SetDigital(s & 0x10);
  Pin(2).SetDigital(!(s & 0x80));
  Pin(3).SetDigital(s & 0x08);
}

TWatchdogRel::TWatchdogRel() {
  ListedLast = true;
  HelpContext = 37000;
  Name = ByLanguage("Relaiskarte mit Watchdog", "Relay card with watchdog", "Carte relais avec watchdog");
  AddPort(std::make_unique<TWatchdogRelOutPort>());
  AddPort(std::make_unique<TWatchdogRelInPort>());
  BuildPinList();
  BaseAddress = 0;
  UpdatePorts();
}

std::string TWatchdogRel::BiboName() const {
  return ByLanguage("HYGROSENS-Relais\rmit Watchdog", "HYGROSENS-Relay\rwith Watchdog", "Relais HYGROSENS\ravec Watchdog");
}

std::string TWatchdogRel::Beschriftung() const {
  return ByLanguage("HYGROSENS Relais", "HYGROSENS relay", "Relais HYGROSENS");
}

void TWatchdogRel::getKonfigData() {
  TIOInterface::getKonfigData();
  ShowPortsInPinEditor();
  if (KonfigDlg) KonfigDlg->Rows().AddCaptionProp("LPT1=0378 LPT2=0278 LPT3=03BC");
  AddAddressRow(Translate("Adresse"), " [LPT]");
}

void TWatchdogRel::setKonfigData() {
  TakePendingAddress();
  UpdatePorts();
  TIOInterface::setKonfigData();
}

KEL_REGISTER_INTERFACE(TRelaiskarte, "relais.bib");
KEL_REGISTER_INTERFACE(TWatchdogRel, "relais.bib");
