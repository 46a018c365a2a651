#include "hardware/hid/Io_Oak.h"

#include <array>
#include <cstring>

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Translator.h"
#include "hardware/Pin_edit.h"
#include "platform/Clock.h"

namespace {

constexpr std::size_t kReport = 32;
constexpr int kOutputMode = 5;  // TPin::Params slot: 0 CMOS, 1 open drain

using Report = std::array<std::uint8_t, kReport>;

unsigned U16(const Report& r, std::size_t j) { return r[j] + 256u * r[j + 1]; }
int S16(const Report& r, std::size_t j) { return static_cast<std::int16_t>(U16(r, j)); }

Report ToReport(std::string_view bytes) {
  Report r{};
  std::memcpy(r.data(), bytes.data(), std::min(bytes.size(), kReport));
  return r;
}

std::string OakName(std::uint16_t type) {
  const std::string head = "Toradex Oak";
  switch (type) {
    case oakHumidity: return head + "\rHumidity Sensor";
    case oakPressure: return head + "\rPressure Sensor";
    case oakLux: return head + "\rLux Sensor";
    case oakDistance: return head + "\rDistance Sensor";
    case oakMotion: return head + "\rMotion Detector";
    case oak420mA: return head + "\r4-20mA Sensor";
    case oakTilt: return head + "\rInclination Sensor";
    case oakMagR: return head + "\rRotation Encoder";
    case oakRelais: return head + "\r4 " + Translate("Relais");
    case oak10V: return head + "\r+/-10V ADC";
    case oakOptoIn: return head + "\r8 Opto Inputs";
    case oakDIO: return head + "\rDigital IO";
    case oakAcc: return head + "\rAcceleration Sensor";
    default: return head;
  }
}

}  // namespace

std::vector<double> OakValues(std::uint16_t type, std::string_view bytes) {
  const Report r = ToReport(bytes);
  switch (type) {
    case oakHumidity: return {U16(r, 3) / 10000.0, U16(r, 5) / 100.0};
    case oakPressure: return {U16(r, 3) * 10.0, U16(r, 5) / 10.0};
    case oakLux: return {static_cast<double>(U16(r, 3))};
    case oakDistance: return {U16(r, 3) / 10000.0};
    case oakMotion: return {static_cast<double>(U16(r, 3))};
    case oak420mA: return {U16(r, 3) / 1000.0};
    case oakMagR: return {U16(r, 3) / 10000.0, static_cast<double>(U16(r, 5)), static_cast<double>(U16(r, 7))};
    case oakTilt: return {U16(r, 3) / 1000.0, U16(r, 5) / 10000.0, U16(r, 7) / 10000.0};
    case oakAcc: return {S16(r, 3) / 1000.0, S16(r, 5) / 1000.0, S16(r, 7) / 1000.0};
    case oak10V: {
      std::vector<double> v;
      for (std::size_t i = 0; i < 8; ++i) v.push_back(S16(r, 3 + 2 * i) / 1000.0);
      return v;
    }
    case oakOptoIn: {
      std::vector<double> v;
      for (int i = 0; i < 8; ++i) v.push_back((r[3] >> i) & 1 ? 5.0 : 0.0);
      return v;
    }
    default: return {};
  }
}

std::vector<std::uint8_t> OakFeature(std::uint8_t p, std::uint8_t value) {
  std::vector<std::uint8_t> f(33, 0);
  f[3] = 1;
  f[4] = p;
  f[6] = value;
  return f;
}

std::uint32_t OakInterval(std::uint16_t type) {
  switch (type) {
    case oakHumidity:
    case oakPressure:
    case oakLux: return 1000;
    case oakDistance:
    case oakMotion:
    case oak420mA:
    case oakMagR: return 500;
    case oakTilt:
    case oakAcc: return 100;
    default: return 0;
  }
}

// ---- ports ---------------------------------------------------------------------------------------

THID_OAK_Port::THID_OAK_Port() {
  Name = Translate("Kan\xE4le");
  SetInputPort(true);
}

TOakSensorPort::TOakSensorPort(std::uint16_t type) : Type(type) {
  const std::string ms2 = " [m/s\xB2]";
  switch (type) {
    case oakHumidity:
      AddPin("Humidity", "RH", 0, 1, false);
      AddPin("Temperature [K]", "T", 0, 5, false);
      break;
    case oakPressure:
      AddPin("Pressure [Pa]", "P", 0, 5, false);
      AddPin("Temperature [K]", "T", 0, 5, false);
      break;
    case oakLux: AddPin("Lux", "Lux", 0, 1, false); break;
    case oakDistance: AddPin("Distance [m]", "D", 0, 1, false); break;
    case oakMotion: AddPin("Motion", "M", 0, 1, false); break;
    case oak420mA: AddPin("Current [mA]", "mA", 0, 1, false); break;
    case oakMagR:
      AddPin("Angle [rad]", "RAD", 0, 1, false);
      AddPin("Magnitude", "MAG", 0, 1, false);
      AddPin("Status", "STA", 0, 5, false);
      break;
    case oakTilt:
      AddPin("Accelleration" + ms2, "ACC", 0, 1, false);
      AddPin("Zenith [rad]", "ZEN", 0, 1, false);
      AddPin("Azimuth [rad]", "AZI", 0, 1, false);
      break;
    case oakAcc:
      AddPin("Acceleration X" + ms2, "AX", 0, 1, false);
      AddPin("Acceleration Y" + ms2, "AY", 0, 1, false);
      AddPin("Acceleration Z" + ms2, "AZ", 0, 1, false);
      break;
    case oak10V:
      for (int i = 0; i < 8; ++i) AddPin("Voltage " + std::to_string(i), "CH" + std::to_string(i), 0, 1, false);
      break;
    case oakOptoIn:
      for (int i = 0; i < 8; ++i) AddPin("Opto IN " + std::to_string(i), "CH" + std::to_string(i), 0, 5, false);
      break;
    default: break;
  }
  SetInputPort(true);
}

void TOakSensorPort::MachEsJetzt() {
  const std::uint32_t interval = OakInterval(Type);
  if (Type == oakOptoIn)
    for (auto& p : Pins) p->SetValue(0);
  if (interval > 0) {
    const std::uint32_t t = TickCount();
    // A wrapped counter restarts the interval instead of waiting for the old reading's time.
    if (t < LastRead) LastRead = t;
    if (t - LastRead < interval) return;
    LastRead = t;
  }
  std::array<std::uint8_t, kReport> buf{};
  const int got = ReadHidReport(DeviceHandle, buf.data(), buf.size());
  if (got > 0) {
    const std::vector<double> v = OakValues(Type, std::string_view(reinterpret_cast<const char*>(buf.data()), static_cast<std::size_t>(got)));
    for (std::size_t i = 0; i < v.size() && i < Pins.size(); ++i) Pins[i]->SetValue(v[i]);
  }
  if (interval == 0) Wait(1);
}

TOAK_RelaisPort::TOAK_RelaisPort() {
  for (int i = 0; i < 4; ++i) AddPin(Translate("Relais") + " " + std::to_string(i), "RL" + std::to_string(i), 0, 5, false);
  SetInputPort(false);
}

void TOAK_RelaisPort::MachEsJetzt() {
  bool due = false;
  for (int i = 0; i < 4 && i < PinCount(); ++i) {
    TPin& p = Pin(i);
    const bool on = p.GetDigital();
    if (on != p.LastState) {
      p.LastState = on;
      due = true;
    }
  }
  if (!due) return;
  std::vector<std::uint8_t> report(5, 0);
  for (int i = 0; i < 4 && i < PinCount(); ++i) report[static_cast<std::size_t>(1 + i)] = Pin(i).LastState ? 1 : 0;
  WriteHidReport(DeviceHandle, report);
  Wait(10);
}

void TOAK_DIOPort::SetLetter(char letter) {
  Letter = letter;
  Name = std::string("Port ") + letter;
  FreePins();
  for (int i = 0; i < 8; ++i) {
    const std::string n = std::string(1, letter) + std::to_string(i);
    TPin& p = AddPin(n, n, 0, 5, true);
    p.Direction = (letter == 'C' || (letter == 'A' && i >= 4)) ? 1 : 0;
    p.PinKind = 1;
  }
}

void TOAK_DIOPort::SimStart() {
  TIOPort::SimStart();
  std::uint8_t dir = 0, mode = 0;
  for (int i = 0; i < PinCount() && i < 8; ++i) {
    if (Pin(i).Direction == 1) dir = static_cast<std::uint8_t>(dir | (1u << i));
    if (Pin(i).Params[kOutputMode] != 0) mode = static_cast<std::uint8_t>(mode | (1u << i));
  }
  const auto index = static_cast<std::uint8_t>(Letter - 'A');
  SendHidFeature(DeviceHandle, OakFeature(static_cast<std::uint8_t>(index + 2), dir));
  RunPlatform().Sleep(10);
  SendHidFeature(DeviceHandle, OakFeature(static_cast<std::uint8_t>(index + 5), mode));
  RunPlatform().Sleep(10);
}

// ---- interfaces ---------------------------------------------------------------------------------

THID_OAK::THID_OAK(std::uint16_t type) : ProductFilter(type) {
  Name = OakName(type);
  VendorFilter = kOakVendor;
  EnumDevices(DeviceList, kOakVendor, ProductFilter);
  switch (type) {
    case oakHumidity: AddPort(std::make_unique<TOAK_FeuchtePort>()); break;
    case oakPressure: AddPort(std::make_unique<TOAK_PressurePort>()); break;
    case oakLux: AddPort(std::make_unique<TOAK_LuxPort>()); break;
    case oakDistance: AddPort(std::make_unique<TOAK_DistancePort>()); break;
    case oakMotion: AddPort(std::make_unique<TOAK_MotionPort>()); break;
    case oak420mA: AddPort(std::make_unique<TOAK_420mAPort>()); break;
    case oakTilt: AddPort(std::make_unique<TOAK_TiltPort>()); break;
    case oakMagR: AddPort(std::make_unique<TOAK_MagRPort>()); break;
    case oakRelais: AddPort(std::make_unique<TOAK_RelaisPort>()); break;
    case oak10V: AddPort(std::make_unique<TOAK_10VPort>()); break;
    case oakOptoIn: AddPort(std::make_unique<TOAK_OptoInPort>()); break;
    case oakAcc: AddPort(std::make_unique<TOAK_AccPort>()); break;
    case oakDIO:
      for (char l : {'A', 'B', 'C'}) AddPort(std::make_unique<TOAK_DIOPort>()).SetLetter(l);
      break;
    default: break;
  }
  ProductFilter = static_cast<std::uint16_t>(ProductFilter & 0x0FFF);
  OutputCount = 0;
  BuildPinList();
  UpdatePorts();
}

void THID_OAK::SetActive(std::uint8_t value) { SendHidFeature(DeviceHandle, OakFeature(1, value)); }

void THID_OAK::getKonfigData() {
  TIOInterface::getKonfigData();
  if (KonfigDlg) KonfigDlg->ShowPinButton(true);
  // The pin button shows this interface's ports; without them it showed nothing (or the ports of
  // the device whose dialog came before), and PinSettings was out of reach.
  std::vector<TIOPort*> ports;
  for (auto& p : Ports) ports.push_back(p.get());
  if (!ports.empty()) PinEditor().SetPortliste(ports);
  PinEditor().OnEditPin = [this](TPinEdit& e) { PinSettings(e); };
  AddDeviceRow(Translate("Ger\xE4t"), VendorFilter, ProductFilter);
}

void THID_OAK::setKonfigData() {
  ChooseDevice(SelectedDevice);
  BuildPinList();
  TIOInterface::setKonfigData();
}

void THID_OAK::PinSettings(TPinEdit& editor) {
  TPin* pin = editor.CurrentPin;
  if (!pin) return;
  auto dlg = NewOptionsDialog();
  dlg->SetCaption(pin->Description);
  dlg->SetHelpContext(0);
  dlg->ShowPinButton(false);
  static std::vector<std::string> directions;
  directions = {Translate("Eingang"), Translate("Ausgang")};
  static const std::vector<std::string> modes = {"CMOS", "OPEN DRAIN"};
  std::int32_t direction = pin->Direction ? 1 : 0;
  std::int32_t mode = pin->Params[kOutputMode] != 0 ? 1 : 0;
  // The direction moves the line to the component's other side, which a running board keeps.
  const bool dirRow = !SimRunning && !CompiledMode;
  if (dirRow) dlg->Rows().AddComboProp(Translate("Richtung"), direction, 150, directions);
  dlg->Rows().AddComboProp("Output mode", mode, 150, modes);
  if (dlg->ShowModal() == mrOK) {
    if (dirRow) pin->Direction = direction == 1 ? 1 : 0;
    pin->Params[kOutputMode] = mode == 1 ? 1 : 0;
  }
  PinEditor().OnEditPin = [this](TPinEdit& e) { PinSettings(e); };
}

void THID_OAK::writeToStream(TWriter& w) { WriteDeviceRecord(w); }

void THID_OAK::readFromStream(TReader& r) {
  std::vector<int> counts;
  for (auto& p : Ports) counts.push_back(p->PinCount());
  ReadDeviceRecord(r);
  // The ports' transfers index their pins: a record whose pin counts differ is refused.
  for (std::size_t i = 0; i < Ports.size(); ++i) RequirePinCount(*this, i, counts[i]);
  BuildPinList();
}

void THID_OAK::SimStart() {
  THIDInterface::SimStart();
  if (DeviceHandle) DeviceHandle->Flush();
  SetActive(1);
}

void THID_OAK::DeviceLost() {
  // The module has no error pin: its inputs read 0 rather than pass the last reading as current.
  for (auto& port : Ports)
    for (auto& p : port->Pins)
      if (dynamic_cast<TOakSensorPort*>(port.get()) || (dynamic_cast<TOAK_DIOPort*>(port.get()) && p->Direction == 0))
        p->SetValue(0);
}

void THID_OAK::DeviceReturned() {
  // A module plugged in anew rests until told to run, as at the start.
  if (DeviceHandle) DeviceHandle->Flush();
  SetActive(1);
  // ... and with its relays and outputs off: what the circuit last sent is owed again, so the
  // next step takes every output as changed.
  for (auto& port : Ports)
    for (auto& p : port->Pins)
      if (dynamic_cast<TOAK_RelaisPort*>(port.get()) || (dynamic_cast<TOAK_DIOPort*>(port.get()) && p->Direction == 1))
        p->LastState = !p->GetDigital();
}

void THID_OAK::SimStop() {
  SetActive(0);
  THIDInterface::SimStop();
}

void TOak_DIO::MachEsJetzt() {
  if (Waiting || AnyPortWaiting()) return;
  std::array<std::uint8_t, kReport> buf{};
  const int got = ReadHidReport(DeviceHandle, buf.data(), buf.size());
  if (got > 0) {
    bool due = false;
    std::uint8_t out[3] = {0, 0, 0};
    for (std::size_t k = 0; k < 3 && k < Ports.size(); ++k) {
      TIOPort& port = *Ports[k];
      for (int i = 0; i < 8 && i < port.PinCount(); ++i) {
        TPin& p = port.Pin(i);
        if (p.Direction == 0) {
          p.SetDigital((buf[3 + k] >> i) & 1);
        } else {
          const bool on = p.GetDigital();
          if (on != p.LastState) due = true;
          if (on) out[k] = static_cast<std::uint8_t>(out[k] | (1u << i));
          p.LastState = on;
        }
      }
    }
    if (due) WriteHidReport(DeviceHandle, {0, out[0], 0, out[1], 0, out[2], 0});
  }
  Wait(10);
}

KEL_REGISTER_INTERFACE(THID_OAK, "Toradex.bib");
KEL_REGISTER_INTERFACE(TOak_Feuchte, "Toradex.bib");
KEL_REGISTER_INTERFACE(TOak_Pressure, "Toradex.bib");
KEL_REGISTER_INTERFACE(TOak_Lux, "Toradex.bib");
KEL_REGISTER_INTERFACE(TOak_Distance, "Toradex.bib");
KEL_REGISTER_INTERFACE(TOak_Motion, "Toradex.bib");
KEL_REGISTER_INTERFACE(TOak_420mA, "Toradex.bib");
KEL_REGISTER_INTERFACE(TOak_Tilt, "Toradex.bib");
KEL_REGISTER_INTERFACE(TOak_MagR, "Toradex.bib");
KEL_REGISTER_INTERFACE(TOak_Relais, "Toradex.bib");
KEL_REGISTER_INTERFACE(TOak_10V, "Toradex.bib");
KEL_REGISTER_INTERFACE(TOak_OptoIn, "Toradex.bib");
KEL_REGISTER_INTERFACE(TOak_DIO, "Toradex.bib");
KEL_REGISTER_INTERFACE(TOak_Acc, "Toradex.bib");
