/*
 * Drives six kinds of USB device through one vendor library, with a kind number from 0 to 5
 * choosing the names, library entries, ports and waits. A probe opens the device briefly, asks for
 * its channel counts and rebuilds the pins to match. A simulation start opens it again and hands
 * the handle to the ports, which from then on write their pins to the library, or read the device,
 * wait and copy the values into their pins. The ports stay idle until the start has set Opened,
 * and the stop closes the handle.
 */
#include "hardware/vendor/io_Phidgets.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/Props.h"
#include "core/Translator.h"
#include "hardware/Io_helpers.h"
#include "hardware/Pin_edit.h"
#include "platform/IniFile.h"

namespace {
std::string N(int i) { return std::to_string(i); }
// The three tables are indexed by Kind, so their order must match the numbers the device classes
// pass to the constructor.
const char* const kNames[6] = {"Interface Kit", "Accelerometer", "Temp. Sensor", "RFID", "Servo", "Encoder"};
const char* const kPrefixes[6] = {"IFK-", "ACC-", "TMP-", "RFID-", "SRV-", "ENC-"};
const char* const kLabels[6] = {"IFK", "ACC", "TEMP", "RFID", "SERVO", "ENC"};
}  // namespace

// ---- ports ------------------------------------------------------------------------------------

bool TPhidgets_Port::Live() const { return Owner && Owner->Opened && PortRunning && PhidgetsBinding().Loaded(); }

// A port without pins skips the wait as well and costs the step no time. An Interface Kit with
// pins on both input ports comes here twice a step, so it waits 2 x 50 = 100 ms.
void TPhidgets_Port::ReadAndWait() {
  if (PinCount() == 0) return;
  // Kinds 4 and 5 have no read call here; their ports fetch the positions channel by channel after
  // the wait.
  if (Kind <= 3) Phidgets().Read[Kind](Handle);
  Wait(Owner->ReadWaitMs());
}

// The port's constructor calls this while Kind is still 0, so a servo's port starts with the DO
// names and gets M0, M1 and so on only when a probe rebuilds it.
void TPhidgets_DOutPort::Rebuild(int n) {
  FreePins();
  if (Kind == 4) {
    Name = ByLanguage("Motoren", "Motors", "Moteurs");
    for (int i = 0; i < n; ++i) AddPin("Mot " + N(i), "M" + N(i), -23, 232, false);
  } else {
    Name = ByLanguage("Digitalausg\xE4nge", "Digital outputs", "Sorties digitales");
    for (int i = 0; i < n; ++i) AddPin("DOut" + N(i), "DO" + N(i), 0, 5.0L, false);
  }
  SetInputPort(false);
}

void TPhidgets_DOutPort::SimStart() {
  TIOPort::SimStart();
  // The opposite of every level now: the first step writes every output.
  for (auto& p : Pins) p->LastState = !p->GetDigital();
}

// Motor positions are sent in every step. Digital outputs are sent only when the level differs
// from LastState, which is updated after the write so that an unchanged pin causes no further
// call.
void TPhidgets_DOutPort::MachEsJetzt() {
  if (!Live()) return;
  const TPhidgetsApi& api = Phidgets();
  for (int i = 0; i < PinCount(); ++i) {
    TPin& p = Pin(i);
    if (Kind == 4) {
      api.SetMotorPosition(Handle, i, static_cast<double>(p.GetValue()));
      continue;
    }
    const bool level = p.GetDigital();
    if (level == p.LastState) continue;
    api.SetOutputState(Handle, i, level ? 1 : 0);
    p.LastState = level;
  }
}

void TPhidgets_DInPort::Rebuild(int n) {
  FreePins();
  // The literal is split after \xE9 because the following "e" is a hex digit and would otherwise
  // be taken into the escape.
  Name = ByLanguage("Digitaleing\xE4nge", "Digital inputs", "Entr\xE9""es digitales");
  for (int i = 0; i < n; ++i) AddPin("DIn" + N(i), "DI" + N(i), 0, 5.0L, false);
  SetInputPort(true);
}

void TPhidgets_DInPort::MachEsJetzt() {
  if (!Live()) return;
  ReadAndWait();
  // One bit per input, input 0 lowest: inputs 0 and 2 high give 0x0005. The loop stops at 16
  // because the mask has no more bits.
  std::uint16_t mask = 0;
  for (int i = 0; i < PinCount() && i < 16; ++i) {
    std::int32_t state = 0;
    Phidgets().GetInputState(Handle, i, &state);
    if (state > 0) mask |= static_cast<std::uint16_t>(1u << i);
  }
  SetPinsFromWord(mask);
}

void TPhidgets_Sensors::Rebuild(int n) {
  FreePins();
  if (Kind == 4) {
    Name = "Position";
    for (int i = 0; i < n; ++i) AddPin("Position " + N(i), "P" + N(i), -23, 232, false);
  } else {
    Name = ByLanguage("Sensoreing\xE4nge", "Sensor inputs", "Entr\xE9""es sondes");
    for (int i = 0; i < n; ++i) AddPin(ByLanguage("Sensor ", "Sensor ", "Sondes ") + N(i), "S" + N(i), 0, 5.0L, false);
  }
  SetInputPort(true);
}

void TPhidgets_Sensors::MachEsJetzt() {
  if (!Live()) return;
  ReadAndWait();
  const TPhidgetsApi& api = Phidgets();
  for (int i = 0; i < PinCount(); ++i) {
    // Both start at 0 for each channel, so a call that stores nothing cannot pass on the reading
    // of the channel before.
    std::int32_t n = 0;
    double d = 0;
    switch (Kind) {
      case 0: api.GetSensorRawValue(Handle, i, &n); Pin(i).SetValue(n); break;
      // A reading that is no number (NaN, infinity) leaves the pin as it was.
      case 1: api.GetAcceleration(Handle, i, &d); if (std::isfinite(d)) Pin(i).SetValue(d); break;
      case 2: api.GetTemperature(Handle, i, &d); if (std::isfinite(d)) Pin(i).SetValue(d); break;
      case 4: api.GetMotorPosition(Handle, i, &d); if (std::isfinite(d)) Pin(i).SetValue(d); break;
      case 5: api.GetEncoderPosition(Handle, i, &n); Pin(i).SetValue(n); break;
      default: break;  // the RFID reader's pin is not written
    }
  }
}

// ---- the interface ----------------------------------------------------------------------------

TPhidgets::TPhidgets(int kind) : Kind(static_cast<std::uint8_t>(std::clamp(kind, 0, 5))) {
  Name = kNames[Kind];
  FreePorts();
  // DOut and DIn stay null for the kinds that lack them, so they must be tested before use.
  // Sensors exists for every kind.
  if (Kind == 0 || Kind == 4) DOut = &AddPort(std::make_unique<TPhidgets_DOutPort>());
  if (Kind == 0) DIn = &AddPort(std::make_unique<TPhidgets_DInPort>());
  Sensors = &AddPort(std::make_unique<TPhidgets_Sensors>());
  // The ports need Owner before they can run: Live and ReadAndWait reach the device's state and
  // wait time through it.
  for (auto& p : Ports) {
    auto& pp = static_cast<TPhidgets_Port&>(*p);
    pp.Kind = Kind;
    pp.Owner = this;
  }
  BuildPinList();
  BaseAddress = 0;
  UpdatePorts();
  HelpContext = 41330 + Kind;
}

std::string TPhidgets::Praefix() const { return kPrefixes[Kind]; }
std::string TPhidgets::Beschriftung() const { return kLabels[Kind]; }

double TPhidgets::ReadWaitMs() const { return Kind == 1 ? 10 : Kind == 2 ? 200 : 50; }

bool TPhidgets::DriverLoaded() { return EnsureVendorLibrary(PhidgetsBinding().Check(PhidgetEntries(Kind)), Name); }

// The device is closed again before the pins are rebuilt, so no handle from here reaches the
// ports. An Interface Kit that refuses its counts ends up without pins.
void TPhidgets::ProbeDevice() {
  if (!PhidgetsBinding().Loaded() || !PhidgetsBinding().Check(PhidgetEntries(Kind)).Usable()) return;
  const TPhidgetsApi& api = Phidgets();
  PhidgetHandle h = 0;
  api.Open[Kind](&h, 0, BaseAddress);
  // A count the library refuses is 0; one beyond what a device has is damage.
  auto count = [&](PhidgetCountFn fn) {
    std::int32_t n = 0;
    if (!fn || fn(h, &n) != 0) return 0;
    return std::clamp<std::int32_t>(n, 0, kMaxPins);
  };
  int outputs = count(api.GetNumOutputs), inputs = count(api.GetNumInputs);
  int values = Kind == 0 ? count(api.GetNumSensors) : 0;
  // These kinds have fixed value counts, whatever the library answers; a servo gets four outputs
  // and four positions.
  switch (Kind) {
    case 1: case 2: values = 2; break;
    case 3: values = 1; break;
    case 4: outputs = 4; values = 4; break;
    case 5: inputs = 0; values = 1; break;
    default: break;
  }
  api.Close(h);
  if (DOut) DOut->Rebuild(outputs);
  if (DIn) DIn->Rebuild(inputs);
  Sensors->Rebuild(values);
  BuildPinList();
}

void TPhidgets::getKonfigData() {
  TIOInterface::getKonfigData();
  DriverLoaded();
  if (!KonfigDlg) return;
  std::vector<TIOPort*> ports;
  for (auto& p : Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
  PendingAddressText = std::to_string(BaseAddress);
  KonfigDlg->Rows().AddEditProp(Translate("Seriennummer"), PendingAddressText, 100, 0);
}

int TPhidgets::ShowKonfigDialog() {
  if (!PhidgetsBinding().Loaded()) {
    RestoreKonfigData();
    return mrCancel;
  }
  return TIOInterface::ShowKonfigDialog();
}

void TPhidgets::setKonfigData() {
  // A decimal number; any other text keeps the serial number as it was.
  const std::string& t = PendingAddressText;
  std::uint32_t serial = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), serial);
  // The whole text must be digits: "12a" stops at the "a", so end falls short and the old number
  // stays.
  if (ec == std::errc() && end == t.data() + t.size() && !t.empty()) BaseAddress = static_cast<std::uint16_t>(serial);
  TIOInterface::setKonfigData();
  ProbeDevice();
  BuildPinList();
  UpdatePorts();
}

void TPhidgets::SimStart() {
  Opened = false;
  if (!DriverLoaded()) return;
  // Address 0 means the first device found, which the library expects as -1.
  const std::int32_t serial = BaseAddress == 0 ? -1 : BaseAddress;
  Handle = 0;
  Phidgets().Open[Kind](&Handle, 0, serial);
  // The ports call the library with their own copy of the handle, so it must be renewed at each
  // start, before they run.
  for (auto& p : Ports) static_cast<TPhidgets_Port&>(*p).Handle = Handle;
  Opened = true;
  TIOInterface::SimStart();
  UpdatePorts();
}

void TPhidgets::SimStop() {
  // A missing library is told at the stop again, as at the start.
  if (!DriverLoaded()) {
    Opened = false;
    return;
  }
  // The ports are stopped first, while the handle they use is still open.
  TIOInterface::SimStop();
  if (Opened) Phidgets().Close(Handle);
  Opened = false;
}

void TPhidgets::readFromStream(TReader& r) {
  TIOInterface::readFromStream(r);
  ProbeDevice();
}

void TPhidgets::SaveSettings(TCustomIniFile& ini, const std::string& section) {
  ini.WriteString(section, "Name", Name);
  ini.WriteString(section, "Device", HexWord(BaseAddress));
}

void TPhidgets::LoadSettings(TCustomIniFile& ini, const std::string& section) {
  // The number is stored in hexadecimal, so 12345 is kept as 3039. A missing entry gives 0, the
  // first device found.
  BaseAddress = HexToWord(ini.ReadString(section, "Device", "0000"));
  UpdatePorts();
  ProbeDevice();
}

KEL_REGISTER_INTERFACE(TPhidgets_IFK, "phidgets.bib");
KEL_REGISTER_INTERFACE(TPhidgets_ACCEL, "phidgets.bib");
KEL_REGISTER_INTERFACE(TPhidgets_TEMP, "phidgets.bib");
KEL_REGISTER_INTERFACE(TPhidgets_RFID, "phidgets.bib");
KEL_REGISTER_INTERFACE(TPhidgets_Servo, "phidgets.bib");
KEL_REGISTER_INTERFACE(TPhidgets_Encoder, "phidgets.bib");
