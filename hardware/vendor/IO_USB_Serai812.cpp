#include "hardware/vendor/IO_USB_Serai812.h"

#include <algorithm>
#include <cstdio>

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "hardware/DeviceLoss.h"
#include "hardware/DeviceReport.h"
#include "hardware/Io_helpers.h"
#include "hardware/Pin_edit.h"
#include "hardware/vendor/SeraiFirmware.h"
#include "platform/Clock.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/UiServices.h"
#include "platform/devices/VendorLibrary.h"

namespace {
// The controller takes a program in pieces of at most this many bytes.
constexpr std::size_t kChunk = 64;

void Report(const std::string& text) { ReportDevice("SERAI 8/12 USB", text); }

// What the notes call the run's device when it is lost and back.
std::string LossName(std::uint16_t device) { return "SERAI USB #" + std::to_string(device); }

// The placeholder only idles the controller: what the run needs is the maker's program.
std::string PlaceholderNote() {
  std::string folder = vendor::Folder();
  if (folder.empty())
    folder = ByLanguage("(keiner gew\xE4hlt - Optionen, \"Herstellerbibliotheken\")",
                        "(none chosen - Options, \"Vendor libraries\")",
                        "(aucun choisi - Options, \"Biblioth\xE8ques des fabricants\")");
  const std::string in = std::string("\"") + serai::MakerImageName(false) + "\"";
  const std::string out = std::string("\"") + serai::MakerImageName(true) + "\"";
  return ByLanguage("Das Programm des Herstellers f\xFCr den Wandler fehlt; ohne es misst er nicht, und die Pins "
                    "bleiben auf ihren Ruhewerten. Legen Sie " + in + " (Port C als Eingang) und " + out +
                        " (Port C als Ausgang) in den Herstellerordner " + folder + ".",
                    "The maker's program for the converter is missing; without it the converter does not measure, "
                    "and its pins stay at their idle values. Put " + in + " (Port C as input) and " + out +
                        " (Port C as output) in the vendor folder " + folder + ".",
                    "Le programme du fabricant pour le convertisseur manque ; sans lui il ne mesure pas, et ses "
                    "broches restent \xE0 leurs valeurs de repos. Placez " + in + " (port C en entr\xE9""e) et " + out +
                        " (port C en sortie) dans le dossier fabricant " + folder + ".");
}
}  // namespace

TSerai812USBAnalogInPort::TSerai812USBAnalogInPort() {
  for (int i = 0; i < 8; ++i) {
    TPin& p = AddPin(ByLanguage("Analog ", "Analogue ", "Analogique ") + std::to_string(i) + " (S1-" +
                         std::to_string(i + 1) + ")",
                     "An" + std::to_string(i), 0, 4.095L, false);
    p.RawMin = 0;
    p.RawMax = 0xFFF;
  }
  SetInputPort(true);
}

TSerai812USBPortA::TSerai812USBPortA() {
  Name = "Port A";
  AddPin("Port A-Bit 4 (S2-11)", "PA4", 0, 5.0L, false);
  AddPin("Port A-Bit 5 (S2-12)", "PA5", 0, 5.0L, false);
  SetInputPort(true);
}

TSerai812USBPortB::TSerai812USBPortB() {
  Name = "Port B";
  AddPin("Port B-Bit 5 (S2-6)", "PB5", 0, 5.0L, false);
  AddPin("Port B-Bit 6 (S2-7)", "PB6", 0, 5.0L, false);
  AddPin("Port B-Bit 7 (S2-8)", "PB7", 0, 5.0L, false);
  SetInputPort(true);
}

TSerai812USBPortC::TSerai812USBPortC() {
  Name = "Port C";
  for (int i = 0; i < 8; ++i)
    AddPin("Port C-Bit " + std::to_string(i) + " (S3-" + std::to_string(i + 1) + ")", "PC" + std::to_string(i), 0, 5.0L,
           false);
  SetInputPort(true);
}

TSerai812_USB::TSerai812_USB() {
  Records = serai::PlaceholderRecords(false);
  AddPort(std::make_unique<TSerai812USBAnalogInPort>());
  AddPort(std::make_unique<TSerai812USBPortA>());
  AddPort(std::make_unique<TSerai812USBPortB>());
  AddPort(std::make_unique<TSerai812USBPortC>());
  Name = "SERAI 8/12 USB";
  BaseAddress = 0;
  SetPortCOutput(false);
  UpdatePorts();
  HelpContext = 41365;
}

void TSerai812_USB::SetPortCOutput(bool output) {
  PortCOutput = output;
  Port(3).SetInputPort(!output);
  BuildPinList();
  const std::vector<std::string> variant = serai::PlaceholderRecords(output);
  Records[0] = variant[0];
  Records[10] = variant[10];
  OutputCount = output ? 8 : 0;
}

ezusb::TIds TSerai812_USB::DeviceIds() {
  TIniFile ini(files::SettingsDir() + "Devices.ini");
  ezusb::TIds ids = ezusb::ParseIds(ini.ReadString("USB", "EZUSB", kDefaultIds));
  return ids.empty() ? ezusb::ParseIds(kDefaultIds) : ids;
}

void TSerai812_USB::getKonfigData() {
  TIOInterface::getKonfigData();
  if (DirectionList.empty()) DirectionList = {Translate("Eingang"), Translate("Ausgang")};
  if (DeviceList.empty()) {
    DeviceList.push_back(Translate("Kein"));
    for (int n = 1; n <= 9; ++n) DeviceList.push_back("SERAI USB #" + std::to_string(n));
  }
  if (PendingAddress < 0 || PendingAddress >= static_cast<std::int32_t>(DeviceList.size())) PendingAddress = 0;
  DirectionIndex = PortCOutput ? 1 : 0;
  if (!KonfigDlg) return;
  std::vector<TIOPort*> ports;
  for (auto& p : Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
  KonfigDlg->Rows().AddComboProp(Translate("Ger\xE4t"), PendingAddress, 130, DeviceList);
  // Port C's direction moves its eight pins to the component's other side, which a running
  // board keeps: during a run only another device can be chosen.
  if (!SimRunning && !CompiledMode) KonfigDlg->Rows().AddComboProp("Port C", DirectionIndex, 130, DirectionList);
}

void TSerai812_USB::setKonfigData() {
  TIOInterface::setKonfigData();
  BaseAddress = static_cast<std::uint16_t>(std::clamp(PendingAddress, 0, 9));
  // Opened during a run or in a compiled program, the dialog showed no direction: it stays.
  if (!SimRunning && !CompiledMode) SetPortCOutput(DirectionIndex == 1);
  BuildPinList();
  UpdatePorts();
}

void TSerai812_USB::writeToStream(TWriter& w) {
  TIOInterface::writeToStream(w);
  w.Boolean(PortCOutput);
}

void TSerai812_USB::readFromStream(TReader& r) {
  TIOInterface::readFromStream(r);
  static const int counts[] = {8, 2, 3, 8};
  RequirePortCount(*this, 4);
  for (std::size_t i = 0; i < 4; ++i) RequirePinCount(*this, i, counts[i]);
  TRecordField field("Port C output");
  SetPortCOutput(r.Boolean());
  BuildPinList();
  UpdatePorts();
}

void TSerai812_USB::VendorWrite(std::uint16_t address, std::uint8_t value) {
  if (Handle >= 0) Checked(ezusb::Backend().Write(Handle, address, &value, 1));
}

bool TSerai812_USB::Checked(bool ok) {
  if (!ok && Handle >= 0 && ezusb::Backend().Gone(Handle)) Lost();
  return ok;
}

void TSerai812_USB::Download() {
  if (Handle < 0 || !image_) return;
  VendorWrite(kReset, 1);
  for (int at = 0; Handle >= 0 && at <= image_->Highest; at += static_cast<int>(kChunk)) {
    const std::size_t n = std::min<std::size_t>(kChunk, static_cast<std::size_t>(image_->Highest + 1 - at));
    Checked(ezusb::Backend().Write(Handle, static_cast<std::uint16_t>(at), image_->Bytes.data() + at, n));
  }
  VendorWrite(kReset, 0);
}

// The dead handle goes at once (a device plugged in again is a new one to open), and what the
// input pins showed must not pass as current while it is gone.
void TSerai812_USB::Lost() {
  const int old = Handle;
  Handle = -1;
  ezusb::Backend().Close(old);
  for (int p = 0; p < 4; ++p)
    if (Port(p).InputPort)
      for (auto& pin : Port(p).Pins) pin->SetValue(0);
  loss_.Lost(LossName(BaseAddress), "EZ-USB device " + LossName(BaseAddress));
}

void TSerai812_USB::SimStart() {
  started_ = false;
  loss_.Reset();
  if (BaseAddress == 0) return;
  ezusb::TEzUsbBackend& usb = ezusb::Backend();
  const std::string why = usb.Unavailable();
  if (!why.empty()) {
    Report(ByLanguage("USB ist nicht verf\xFC""gbar", "USB is not available", "USB n'est pas disponible") + " (" + why + ").");
    return;
  }
  // The maker's image replaces the placeholder; either goes through the one bounded parse.
  std::string fileWhy;
  const auto maker = serai::MakerImage(PortCOutput, &fileWhy);
  std::string parseWhy;
  image_ = fileWhy.empty() ? serai::ParseRecords(maker ? *maker : Records, &parseWhy) : std::nullopt;
  if (!image_) {
    Report(ByLanguage("Das Programm des Wandlers wurde abgelehnt: ", "The converter's program was refused: ",
                      "Le programme du convertisseur a \xE9t\xE9 refus\xE9 : ") +
           (fileWhy.empty() ? parseWhy : fileWhy));
    return;
  }
  LastPortC = -1;
  // Without the maker's program the controller measures nothing: the run's list says what is
  // missing and where it goes, and the pins keep their idle values instead of the controller's RAM.
  Placeholder = !maker;
  if (Placeholder) {
    devnotes::Add({}, PlaceholderNote());
    for (int p = 0; p < 4; ++p)
      if (Port(p).InputPort)
        for (auto& pin : Port(p).Pins) pin->SetValue(0);
  }
  Handle = usb.Open(BaseAddress - 1, DeviceIds());
  Download();
  started_ = true;
  TIOInterface::SimStart();
}

void TSerai812_USB::SimStop() {
  if (BaseAddress == 0) return;
  TIOInterface::SimStop();
  if (!started_) return;
  started_ = false;
  VendorWrite(kReset, 1);
  const int old = Handle;
  Handle = -1;
  if (old >= 0) ezusb::Backend().Close(old);
  loss_.Reset();
}

void TSerai812_USB::MachEsJetzt() {
  if (BaseAddress == 0 || !started_ || !PortRunning) return;
  const std::uint32_t tick = TickCount();
  if (tick == LastTick) return;
  LastTick = tick;
  // A missing or gone device, or one running the placeholder: the pins keep their values (0
  // while it is gone).
  if (Handle < 0 || Placeholder) return;
  ezusb::TEzUsbBackend& usb = ezusb::Backend();
  std::uint8_t results[16] = {}, pins[3] = {};
  if (Checked(usb.Read(Handle, kResults, results, sizeof results)))
    for (int i = 0; i < 8; ++i) Port(0).Pin(i).SetRaw(static_cast<std::uint16_t>(16 * results[2 * i] + results[2 * i + 1]));
  if (Handle < 0) return;
  const bool pinsRead = Checked(usb.Read(Handle, kPins, pins, sizeof pins));
  if (Handle < 0) return;
  if (PortCOutput) {
    const auto b = static_cast<std::int32_t>(Port(3).PinsToWord() & 0xFF);
    if (b != LastPortC) {
      VendorWrite(kPortCOut, static_cast<std::uint8_t>(b));
      LastPortC = b;
    }
  } else if (pinsRead) {
    Port(3).SetPinsFromWord(pins[2]);
  }
  if (!pinsRead) return;
  Port(1).Pin(0).SetDigital(pins[0] & 0x10);
  Port(1).Pin(1).SetDigital(pins[0] & 0x20);
  Port(2).Pin(0).SetDigital(pins[1] & 0x20);
  Port(2).Pin(1).SetDigital(pins[1] & 0x40);
  Port(2).Pin(2).SetDigital(pins[1] & 0x80);
}

// Looked for on the run's tick, never in the step: a search of the buses must not hold the run's
// steps, and once a second is enough for a device plugged in by hand.
void TSerai812_USB::TimerTick() {
  TIOInterface::TimerTick();
  if (!PortRunning || !loss_.LookNow()) return;
  Handle = ezusb::Backend().Open(BaseAddress - 1, DeviceIds());
  if (Handle < 0) return;
  // A controller plugged in again runs nothing: it gets the run's program as at the start, and
  // Port C as an output what the circuit drives now. A loss meanwhile is told anew.
  Download();
  if (Handle >= 0 && PortCOutput) {
    const auto b = static_cast<std::int32_t>(Port(3).PinsToWord() & 0xFF);
    VendorWrite(kPortCOut, static_cast<std::uint8_t>(b));
    LastPortC = b;
  }
  if (Handle >= 0) loss_.Back("EZ-USB device " + LossName(BaseAddress));
}

void TSerai812_USB::SaveSettings(TCustomIniFile& ini, const std::string& section) {
  ini.WriteString(section, "Name", Name);
  ini.WriteString(section, "Device", HexWord(BaseAddress));
}

void TSerai812_USB::LoadSettings(TCustomIniFile& ini, const std::string& section) {
  BaseAddress = HexToWord(ini.ReadString(section, "Device", "0000"));
  UpdatePorts();
}

KEL_REGISTER_INTERFACE(TSerai812_USB, "HW_Andere.bib");
