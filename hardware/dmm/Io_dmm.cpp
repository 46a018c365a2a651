#include "hardware/dmm/Io_dmm.h"

#include <algorithm>

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "hardware/Pin_edit.h"
#include "platform/Clock.h"

const std::vector<TDMMModel>& DMMModelTable() {
  static const std::vector<TDMMModel> table = {
      {"M 3610 D", 0},      {"M 3640 D", 0},    {"M 3650 D", 0},     {"M 3830", 0},      {"M 3850", 0},
      {"M 4650 CR", 0},     {"MS 9150", 0},     {"MS 9160", 0},      {"Protek 506", 2},  {"M 3860 M", 1},
      {"M 4660", 1},        {"GDM 703", 3},     {"GDM 705", 3},      {"ME-22", 4},       {"ME-32", 5},
      {"VC 350 (alt)", 6},  {"VC 630", 7},      {"VC 650", 7},       {"VC 670", 7},      {"VC 350 (neu)", 8},
      {"MXD 4660A", 1},     {"M 3850 M", 1},    {"ME-42", 11},       {"VC 635", 13},     {"VC 655", 13},
      {"VC 675", 13},       {"GDM 704", 3},     {"VC 820", 14},      {"VC 840", 14},     {"VC 608", 15},
      {"DMM 750", 19},      {"DT 4000 ZC", 20}, {"MAS-345", 11},     {"DVM 345 DI", 11}, {"UT60E", 14},
      {"VC 920", 21},       {"VC 960", 21},     {"LX 1108", 22},     {"MS-1280", 23},    {"VC 940", 21},
      {"VA18B", 24},        {"Benning MM10", 26}, {"UT803", 27},     {"UT70D", 28},      {"UT70B", 29},
      {"VC 870", 30},       {"VC 850", 31},     {"VC 830", 31},      {"UT803-V2", 32},
  };
  return table;
}

// ---- port --------------------------------------------------------------------------------------

TDMMInPort::TDMMInPort() {
  SetInputPort(true);
  FreePins();
  AddPin(ByLanguage("DMM-Kanal", "DMM channel", "Canal DMM"), "Kx", 0, 5.0L, true);
  SetInputPort(true);
}

TDMMInPort::~TDMMInPort() {
  if (Meter) Meter->StopTimers();
}

void TDMMInPort::BuildPins() {
  FreePins();
  if (Meter)
    for (int k = 1; k <= Meter->KanalAnz(); ++k)
      AddPin(Meter->LongNames[static_cast<std::size_t>(k - 1)], Meter->ShortNames[static_cast<std::size_t>(k - 1)], 0,
             5.0L, true);
  AddPin("Error", "ERR", 0, 5.0L, true);
  SetInputPort(true);
}

Value TDMMInPort::GetInputValue(int i) {
  if (!Meter || i < 0 || i >= PinCount()) return 0;
  if (LineDown || (Meter->SerialPort && Meter->SerialPort->Lost())) return i == PinCount() - 1 ? 5.0L : 0.0L;
  if (i == PinCount() - 1)
    return !Meter->Online() || Meter->DisplayText().find("O.L") != std::string::npos ? 5.0L : 0.0L;
  return static_cast<Value>(Meter->ChannelValue(i + 1));
}

std::int64_t TDMMInPort::GetInputTime(int) { return PerformanceCounter(); }

void TDMMInPort::TimerTick() {
  if (Meter) Meter->Tick();
}

// ---- interface ----------------------------------------------------------------------------------

TDMMInterface::TDMMInterface() {
  FreePorts();
  FillDeviceList(DeviceList);
  auto port = std::make_unique<TDMMInPort>();
  port->Name = ByLanguage("DMM-Kan\xE4le", "DMM channels", "Canaux DMM");
  port->Meter = CreateMultimeter(0);
  Name = "M 3610 D";
  port->BuildPins();
  AddPort(std::move(port));
  OutputCount = 0;
  BuildPinList();
  UpdatePorts();
  HelpContext = 36000;
}

TDMMInterface::~TDMMInterface() {
  if (!Ports.empty()) Meter().StopTimers();
}

TDMMInPort& TDMMInterface::MeterPort() { return static_cast<TDMMInPort&>(*Ports.at(0)); }

std::string TDMMInterface::BiboName() const {
  return ByLanguage("Multimeter\r(COM)", "Multimeter\r(COM)", "Multim\xE8tre\r(COM)");
}

int TDMMInterface::ModelOfDevice(const std::string& name) {
  for (const auto& m : DMMModelTable())
    if (name == m.Name) return m.Type;
  return 0;
}

std::unique_ptr<TSerialMultimeter> TDMMInterface::CreateMultimeter(int type) { return CreateMeterDecoder(type); }

void TDMMInterface::FillDeviceList(std::vector<std::string>& list) {
  list.clear();
  for (const auto& m : DMMModelTable())
    if (MeterDecoderRegistered(m.Type)) list.emplace_back(m.Name);
}

void TDMMInterface::MakeSortedDevices() {
  if (!SortedDevices.empty()) return;
  if (DeviceList.empty()) FillDeviceList(DeviceList);
  SortedDevices = DeviceList;
  std::sort(SortedDevices.begin(), SortedDevices.end());
}

void TDMMInterface::RenewMeter() {
  TDMMInPort& p = MeterPort();
  if (p.Meter) {
    p.Meter->StopTimers();
    // During a run the old decoder only leaves the line: it is the COM number's, and closing it
    // would take it from every meter on it.
    if (!MeterRunning) p.Meter->SetPort(0);
  }
  p.Meter = CreateMultimeter(ModelType);
  p.BuildPins();
  BuildPinList();
  if (!MeterRunning) return;
  // A decoder renewed during a run (OK in its options dialog) reads the run's line from now on,
  // and lives the line's life as the one before: its silence watched, a polled meter asked.
  const bool wasOpen = CommRef()->Connected();
  UpdatePorts();
  Meter().WatchdogTimer.Restart();
  if (wasOpen && !LineGone()) Meter().Request();
}

void TDMMInterface::SetModel(int type) {
  ModelType = type;
  RenewMeter();
}

void TDMMInterface::Rebrand(int type, const std::string& portName, const std::string& deviceName) {
  TDMMInPort& p = MeterPort();
  p.Meter->StopTimers();
  p.Meter->SetPort(0);
  // The model type follows the decoder, so a dialog that may not change the model (compiled
  // program, running) renews the same decoder.
  ModelType = type;
  p.Meter = CreateMultimeter(type);
  p.Name = portName;
  Name = deviceName;
  p.BuildPins();
  BuildPinList();
  UpdatePorts();
}

void TDMMInterface::UpdatePorts() {
  // The port does not take the COM number as its address (it stays 0 in the record, as on every
  // serial interface). The decoder reads through the interface's shared line of the COM number:
  // a line of its own beside it would be a second open of the same device, refused by the
  // lock ("busy") while the first reads.
  // The decoder holds its line only while a run is on: outside a run the device stays free for
  // other programs.
  if (!MeterRunning || Ports.empty()) return;
  Meter().ShareLine(CommRef());
  // A meter that finds the line open already (another on the same number opened it) is on that
  // number all the same: a decoder that reads on its own tick reads only a numbered line.
  Meter().ComNumber = static_cast<std::uint8_t>(ComNumber);
  // A line that is gone is opened again by the loss road, which tells its return.
  if (LineGone()) return;
  if (Meter().SerialPort->Port() != ComNumber || !Meter().SerialPort->Connected()) Meter().SetPort(ComNumber);
}

void TDMMInterface::SetDeviceDefaults(serial::TCate& c) { TSerialInterface::SetDeviceDefaults(c); }

void TDMMInterface::SimStart() {
  MeterPort().LineDown = false;
  Meter().WatchdogTimer.Restart();
  MeterRunning = true;
  TSerialInterface::SimStart();
}

void TDMMInterface::SimStop() {
  // The timers first: the telegram window reads the line on a thread of its own.
  MeterRunning = false;
  Meter().StopTimers();
  TSerialInterface::SimStop();
  Meter().SetPort(0);
  Meter().PurgeInput();  // nothing of this run is read in the next
}

void TDMMInterface::LineLost() {
  if (Ports.empty()) return;
  TDMMInPort& p = MeterPort();
  p.LineDown = true;
  // What the decoder holds is from before the loss: a window open on the timer thread is shut
  // first, then the readings go as after a long silence.
  TSerialMultimeter& m = Meter();
  m.TelegramTimer.SetEnabled(false);
  m.Telegram.clear();
  m.PurgeInput();
  m.Received.store(false);
  m.SilentTicks.store(2);
  m.ZeroValues();
  m.SetOnline(false);
}

void TDMMInterface::LineReturned() {
  if (Ports.empty()) return;
  MeterPort().LineDown = false;
  TSerialMultimeter& m = Meter();
  m.WatchdogTimer.Restart();
  m.Request();  // a polled meter is asked at once
}

void TDMMInterface::getKonfigData() {
  MakeSortedDevices();
  if (KonfigDlg) KonfigDlg->ShowPinButton(false);
  auto it = std::find(SortedDevices.begin(), SortedDevices.end(), Name);
  if (it != SortedDevices.end()) DeviceIndex = static_cast<std::int32_t>(it - SortedDevices.begin());
  if (KonfigDlg && !CompiledMode && !SimRunning)
    KonfigDlg->Rows().AddComboProp(Translate("Ger\xE4t"), DeviceIndex, 120, SortedDevices);
  TSerialInterface::getKonfigData();
  if (KonfigDlg) {
    KonfigDlg->ShowPinButton(false);
    if (!DialogCaption().empty()) KonfigDlg->SetCaption(DialogCaption());
  }
}

void TDMMInterface::setKonfigData() {
  TSerialInterface::setKonfigData();
  MakeSortedDevices();
  if (!CompiledMode && !SimRunning && DeviceIndex >= 0 && DeviceIndex < static_cast<std::int32_t>(SortedDevices.size())) {
    const std::string chosen = SortedDevices[static_cast<std::size_t>(DeviceIndex)];
    ModelType = ModelOfDevice(chosen);
    Name = chosen;
  }
  RenewMeter();
}

void TDMMInterface::writeToStream(TWriter& w) {
  TSerialInterface::writeToStream(w);
  w.Integer(ModelType);
  w.Integer(ComNumber);
}

void TDMMInterface::readFromStream(TReader& r) {
  TSerialInterface::readFromStream(r);
  SetModel(ModelOfDevice(Name));
  TRecordField field("Model type");
  (void)r.Integer();  // the stored type: the name decides
  field.Is("COM port");
  const std::int32_t com = r.Integer();
  SetCom(com);
  UpdatePorts();
}

// ---- the balance, the instrument family and the panel meter ------------------------------------

TSartoriusInterface::TSartoriusInterface() {
  Rebrand(12, ByLanguage("Sartorius-Waage", "Sartorius scales", "Balances Sartorius"),
          ByLanguage("Sartorius-Waage", "Sartorius scale", "Balance Sartorius"));
  FillDeviceList(DeviceList);
  HelpContext = 18765;
}

std::string TSartoriusInterface::BiboName() const {
  return ByLanguage("Sartorius-Waage", "Sartorius-Scales", "Balances Sartorius");
}

int TSartoriusInterface::ModelOfDevice(const std::string&) { return 12; }

void TSartoriusInterface::FillDeviceList(std::vector<std::string>& list) { list.assign(1, "Sartorius-Waage"); }

namespace {
const TDMMModel kHygrotecModels[] = {
    {"Hygrometer 8711", 10},  {"Anemometer 8903", 9},      {"Thermometer 8851", 16},
    {"Manometer 82...", 17},  {"Anemometer 89...", 9},     {"Hygrometer 87...", 10},
    {"Schallpegel 89...", 17}, {"pH/mV-Meter 86...", 17},  {"Thermometer 8856", 18},
};
}  // namespace

THygrotecInterface::THygrotecInterface() {
  Rebrand(10, ByLanguage("Kan\xE4le", "channels", "canaux"), "Hygrometer 8711");
  FillDeviceList(DeviceList);
  ListedLast = true;
  HelpContext = 36000;
}

std::string THygrotecInterface::BiboName() const {
  return ByLanguage("HYGROSENS\rMessger\xE4te", "HYGROSENS\rmeter", "HYGROSENS\rvum\xE8tre");
}

int THygrotecInterface::ModelOfDevice(const std::string& name) {
  for (const auto& m : kHygrotecModels)
    if (name == m.Name) return m.Type;
  return 10;
}

void THygrotecInterface::FillDeviceList(std::vector<std::string>& list) {
  list.clear();
  for (const auto& m : kHygrotecModels) list.emplace_back(m.Name);
}

TTrumeter::TTrumeter() {
  Rebrand(25, "Trumeter", "DPM822");
  FillDeviceList(DeviceList);
  HelpContext = 36000;
}

int TTrumeter::ModelOfDevice(const std::string&) { return 25; }

void TTrumeter::FillDeviceList(std::vector<std::string>& list) { list = {"DPM821", "DPM822"}; }

KEL_REGISTER_INTERFACE(TDMMInterface, "dmm.bib");
KEL_REGISTER_INTERFACE(TSartoriusInterface, "dmm.bib");
KEL_REGISTER_INTERFACE(THygrotecInterface, "dmm.bib");
KEL_REGISTER_INTERFACE(TTrumeter, "dmm.bib");
