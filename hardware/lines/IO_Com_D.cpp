#include "hardware/lines/IO_Com_D.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "platform/IniFile.h"
#include "core/Props.h"
#include "core/Translator.h"
#include "hardware/DeviceAdvice.h"
#include "hardware/DeviceLoss.h"
#include "hardware/DeviceReport.h"
#include "hardware/IO_srial.h"
#include "platform/Ansi.h"
#include "platform/DeviceNotes.h"
#include "hardware/Pin_edit.h"
#include "platform/devices/SerialPort.h"

namespace {
TPin* PinNamed(TIOPort& p, const char* name) {
  for (auto& pin : p.Pins)
    if (pin->Name == name) return pin.get();
  return nullptr;
}
bool High(TIOPort& p, const char* name) {
  const TPin* pin = PinNamed(p, name);
  return pin && pin->GetValue() > 2.5L;
}
}  // namespace

std::string ComLinesUnavailable(int com) {
  const std::string n = ComName(com);
  return ByLanguage(n + ": Die Steuerleitungen sind nicht erreichbar (Ger\xE4t fehlt, ist belegt oder hat keine Steuerleitungen).",
                    n + ": the control lines cannot be reached (device missing, busy or without control lines).",
                    n + " : les lignes de contr\xF4le sont inaccessibles (p\xE9riph\xE9rique absent, occup\xE9 ou sans lignes de contr\xF4le).");
}

std::string ComLinesUnavailable(int com, const serial::TLineHandle& handle) {
  const serial::TOpenRefusal& r = handle.LastRefusal();
  const bool told = r.Com != 0 && (r.Why == serial::OpenFailure::OtherDevice || r.Why == serial::OpenFailure::InUse ||
                                   (r.Why == serial::OpenFailure::Busy && r.HeldBy != 0));
  return told ? SerialRefusalText(r) : ComLinesUnavailable(com);
}

void RequireComLines(serial::TCate& c, int com) {
  if (com == 0) return;
  if (!c.Connected() || serial::LineBackend().ModemStatus(c.Handle()) < 0) throw std::runtime_error(ComLinesUnavailable(com));
}

TCOM_DOutPort::TCOM_DOutPort() {
  Name = ByLanguage("COM-Ausg\xE4nge", "COM outputs", "Sorties COM");
  Pins.clear();
  AddPin("Data terminal ready", "DTR", 0, 5.0L, false);
  AddPin("Ready to send", "RTS", 0, 5.0L, false);
  AddPin("Transmit data", "TXD", 0, 5.0L, false);
  SetInputPort(false);
}

void TCOM_DOutPort::MachEsJetzt() {
  if (BaseAddress == 0 || !Handle || !Handle->IsOpen()) return;
  // A refused line stays as it was; the next step tries again.
  Handle->SetDtr(High(*this, "DTR"));
  Handle->SetRts(High(*this, "RTS"));
  Handle->SetBreak(High(*this, "TXD"));
}

TCOM_DInPort::TCOM_DInPort() {
  Name = ByLanguage("COM-Eing\xE4nge", "COM inputs", "Entr\xE9""es COM");
  Pins.clear();
  AddPin("Clear to send", "CTS", 0, 5.0L, false);
  AddPin("Data set ready", "DSR", 0, 5.0L, false);
  AddPin("Ring indicator", "RI", 0, 5.0L, false);
  AddPin("Data carrier detect", "DCD", 0, 5.0L, false);
  SetInputPort(true);
}

void TCOM_DInPort::MachEsJetzt() {
  if (BaseAddress == 0) return;
  const int st = Handle ? Handle->ModemStatus() : -1;
  // A status that could not be read (the line lost, the device never opened) reads as four low
  // inputs, as a COM number without a device does; the loss is told on the run's tick.
  static constexpr std::pair<const char*, int> kLines[] = {{"CTS", 0x020}, {"DSR", 0x100}, {"RI", 0x080}, {"DCD", 0x040}};
  for (const auto& [name, bit] : kLines)
    if (TPin* p = PinNamed(*this, name)) p->SetDigital(st >= 0 && (st & bit) != 0);
}

TCOM_D::TCOM_D() {
  Name = "COM-Port";
  FreePorts();
  Ports.push_back(std::make_unique<TCOM_DOutPort>());
  Ports.push_back(std::make_unique<TCOM_DInPort>());
  BuildPinList();
  OutputCount = 3;
  BaseAddress = 0;
  UpdatePorts();
  HelpContext = 18755;
}

std::string TCOM_D::BiboName() const { return ByLanguage("COM-Port\r(direkt)", "COM-Port\r(direct)", "Port COM\r(direct)"); }

int TCOM_D::ComFromStoredAddress(int address) {
  switch (address) {
    case 0x3F8: return 1;
    case 0x2F8: return 2;
    case 0x3E8: return 3;
    case 0x2E8: return 4;
    default: return address > 19 ? 0 : address;
  }
}

bool TCOM_D::OpenDevice() {
  CloseDevice();
  for (auto& p : Ports) {
    if (auto* o = dynamic_cast<TCOM_DOutPort*>(p.get())) o->Handle = &handle_;
    if (auto* i = dynamic_cast<TCOM_DInPort*>(p.get())) i->Handle = &handle_;
  }
  if (BaseAddress == 0) return true;
  if (!handle_.Open(BaseAddress) || handle_.ModemStatus() < 0) {
    handle_.Close();
    return false;
  }
  return true;
}

void TCOM_D::CloseDevice() { handle_.Close(); }

void TCOM_D::SimStart() {
  TIOInterface::SimStart();
  running_ = true;
  started_ = false;
  life_.Begin();
  if (!OpenDevice()) throw std::runtime_error(ComLinesUnavailable(BaseAddress, handle_));
  started_ = true;
}

void TCOM_D::SimStop() {
  TIOInterface::SimStop();
  CloseDevice();
  life_.End();
  running_ = false;
  started_ = false;
}

void TCOM_D::TimerTick() {
  // The outputs are driven at every step, so a line that is back takes them at the next.
  if (running_ && started_) life_.Tick(BaseAddress);
  TIOInterface::TimerTick();
}

void TCOM_D::ResetPins() {
  // The dialog's reset opens the device once, so that a wrong COM shows at once on the lines;
  // outside a run it is closed again. Within a run an open that met something else is the
  // line's loss, told and looked for at the next tick.
  const bool wasRunning = running_;
  OpenDevice();
  TIOInterface::ResetPins();
  for (auto& p : Ports)
    if (!p->InputPort) p->MachEsJetzt();
  if (!wasRunning) CloseDevice();
}

void TCOM_D::getKonfigData() {
  TIOInterface::getKonfigData();
  if (ComList.empty()) {
    ComList.push_back(Translate("Kein"));
    for (int i = 1; i <= 99; ++i) ComList.push_back(ComName(i));
  }
  std::vector<TIOPort*> ports;
  for (auto& p : Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
  if (PendingAddress < 0 || PendingAddress > 99) PendingAddress = 0;
  if (KonfigDlg) KonfigDlg->Rows().AddComboProp("COM", PendingAddress, 130, ComList);
}

void TCOM_D::setKonfigData() {
  BaseAddress = static_cast<std::uint16_t>(std::clamp(PendingAddress, 0, 99));
  TIOInterface::setKonfigData();
  UpdatePorts();
  ResetPins();
  // During a run no start collects what the number's open met: its refusal goes to the run's
  // notes here (a settings dialog says none of its own). Nothing behind the name is the line's
  // loss instead, said and looked for on the run's tick.
  if (!running_ || BaseAddress == 0 || handle_.IsOpen()) return;
  const serial::TOpenRefusal& r = handle_.LastRefusal();
  if (r.Com == BaseAddress && r.Why == serial::OpenFailure::Missing) return;
  // An open that met no refusal and closed again could not read the control lines.
  devnotes::Add({}, r.Com != 0 ? SerialRefusalText(r) : ComLinesUnavailable(BaseAddress));
}

void TCOM_D::readFromStream(TReader& r) {
  TIOInterface::readFromStream(r);
  BaseAddress = static_cast<std::uint16_t>(ComFromStoredAddress(BaseAddress));
  if (Ports.size() == 2 && Ports[0]->Pins.size() < 3 && !PinNamed(*Ports[0], "TXD")) {
    // Records from before TXD existed: the new pin is an output like that of a new object,
    // so the break state follows the circuit as it does in new projects.
    TPin& p = Ports[0]->AddPin("Transmit data", "TXD", 0, 5.0L, false);
    p.RawMax = 5;
    p.Direction = 1;
    BuildPinList();
  }
  UpdatePorts();
}

void TCOM_D::SaveSettings(TCustomIniFile& ini, const std::string& section) {
  ini.WriteString(section, "Name", Name);
  ini.WriteInteger(section, "COM", BaseAddress);
}

void TCOM_D::LoadSettings(TCustomIniFile& ini, const std::string& section) {
  BaseAddress = static_cast<std::uint16_t>(std::clamp(ini.ReadInteger(section, "COM", 0), 0, 99));
  UpdatePorts();
}

KEL_REGISTER_INTERFACE(TCOM_D, "com.bib");
