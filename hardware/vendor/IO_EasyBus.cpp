#include "hardware/vendor/IO_EasyBus.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <set>

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "hardware/DeviceAdvice.h"
#include "hardware/Io_helpers.h"
#include "platform/devices/VendorLibrary.h"
#include "hardware/Pin_edit.h"
#include "hardware/vendor/DLL_EasyBus.h"
#include "platform/IniFile.h"

namespace {

constexpr int kConverters = 20, kComs = 30, kFunctions = 512;

// Shared by all instances, GUI thread only.
struct TBusState {
  std::vector<TEasyBus*> running;  // in start order
  std::size_t turn = 0;
  std::set<TEasyBus*> all;         // every live instance (a stop waits for any transfer)
  bool open = false;               // the bus the last EBOpenCom opened
  std::int32_t com = 0, converter = 0;
  // A transfer did not end within the bound: the driver is taken as stuck, and no stop or
  // deletion waits for it again until every transfer has ended.
  bool stuck = false;
  // Transfers of deleted instances whose driver call never returned: their threads still write
  // into them, so they are kept (and never joined, not even at exit).
  std::vector<TTransmitThread*> abandoned;
};
TBusState& Bus() {
  // Never destroyed: an abandoned transfer's thread may still be inside the driver at exit, and
  // its object must stay reachable for as long as the process lives.
  static TBusState& s = *new TBusState;
  return s;
}

std::int32_t NearestInt(const TPin& p) {
  // Halves to even, kept inside the 32-bit range; not a number keeps what was sent last.
  return static_cast<std::int32_t>(p.DeviceInt(std::clamp<Value>(p.GetValue(), INT32_MIN, INT32_MAX), INT32_MIN, INT32_MAX));
}

void OpenBus(std::int32_t com, std::int32_t converter) {
  EasyBus().OpenCom(com, TEasyBus::kBaud, converter);
  TBusState& b = Bus();
  b.open = true;
  b.com = com;
  b.converter = converter;
}

// Waits for the transfers of every instance together, within one bound for all of them.
bool JoinAll(TBusState& b) {
  const auto end =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(b.stuck ? 0 : std::max(TEasyBus::JoinBoundMs, 0));
  bool ended = true;
  for (TEasyBus* e : b.all) {
    if (!e->Transfer) continue;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
    if (!e->Transfer->Join(static_cast<int>(std::max<long long>(left, 0)))) ended = false;
  }
  b.stuck = !ended;
  return ended;
}

}  // namespace

// ---- ports ---------------------------------------------------------------------------------------

TEasyBusOutPort::TEasyBusOutPort() {
  Name = "Send";
  AddPin("Floating point value", "VAL", 0, 5.0L, false);
  AddPin("Integer value", "INT", 0, 5.0L, false);
  AddPin("Priority value", "PRI", 0, 5.0L, false);
  AddPin("Trigger transmission", "|TRG", 0, 5.0L, false);
  SetInputPort(false);
}

TEasyBusInPort::TEasyBusInPort() {
  Name = "Receive";
  AddPin("Floating point value", "VAL", 0, 5.0L, false);
  AddPin("Integer value", "INT", 0, 5.0L, false);
  AddPin("Priority value", "PRI", 0, 5.0L, false);
  AddPin("Busy", "BSY", 0, 5.0L, false);
  SetInputPort(true);
}

// ---- transfer thread ------------------------------------------------------------------------------

TTransmitThread::~TTransmitThread() {
  if (thread_.joinable()) thread_.join();
}

void TTransmitThread::Start() {
  const EBTransmitFn transmit = EasyBus().Transmit;
  thread_ = std::thread([this, transmit] {
    transmit(Address, Function, &Priority, &Value, &Integer);
    {
      std::lock_guard<std::mutex> lock(m_);
      finished_.store(true, std::memory_order_release);
    }
    cv_.notify_all();
  });
}

bool TTransmitThread::Join(int ms) {
  {
    std::unique_lock<std::mutex> lock(m_);
    if (!cv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return finished_.load(std::memory_order_acquire); }))
      return false;
  }
  if (thread_.joinable()) thread_.join();
  return true;
}

// ---- interface ---------------------------------------------------------------------------------------

TEasyBus::TEasyBus() {
  Name = "EasyBus - EBTransmit";
  Send = &AddPort(std::make_unique<TEasyBusOutPort>());
  Receive = &AddPort(std::make_unique<TEasyBusInPort>());
  Converter = 8;
  BuildPinList();
  OutputCount = 4;
  BaseAddress = 0;
  UpdatePorts();
  HelpContext = 41360;
  Bus().all.insert(this);
}

TEasyBus::~TEasyBus() {
  TBusState& b = Bus();
  b.all.erase(this);
  b.running.erase(std::remove(b.running.begin(), b.running.end(), this), b.running.end());
  if (b.turn >= b.running.size()) b.turn = 0;
  if (Transfer && !Transfer->Join(b.stuck ? 0 : JoinBoundMs)) {
    // The driver never returned: the thread still writes into its object, so the object stays.
    std::fprintf(stderr, "EasyBus: a transfer did not end; its thread is left running\n");
    b.stuck = true;
    // Its thread is still inside the driver's code, which must outlive every unload.
    vendor::KeepMapped("B32E.drv");
    Transfer->Detach();
    b.abandoned.push_back(Transfer.release());
  }
}

const std::vector<TEasyBus*>& TEasyBus::Running() { return Bus().running; }
std::size_t TEasyBus::Turn() { return Bus().turn; }

const std::vector<std::string>& TEasyBus::ConverterList() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> v;
    for (int i = 0; i < kConverters; ++i) {
      std::string s = std::to_string(i) + " ";
      if (i == 0) s += "EB2000";
      if (i == 1) s += "EB3000";
      if (i == 6) s += "EBW1,EBW64,EBW240";
      if (i == 7) s += "EBW64E (universal Echo)";
      if (i == 8) s += "GRS3100, GRS3105 (for hand-held devices)";
      v.push_back(s);
    }
    return v;
  }();
  return list;
}

const std::vector<std::string>& TEasyBus::FunctionList() {
  static const std::vector<std::string> list = [] {
    static const std::pair<int, const char*> named[] = {
        {0, "EB_GetValue"}, {1, "EB_SetValue"}, {3, "EB_GetStatus"}, {6, "EB_GetMinValue"}, {7, "EB_GetMaxValue"},
        {12, "EB_GetSerialNumber"}, {13, "EB_SetNewAddress"}, {14, "EB_GetAddress"}, {22, "EB_GetMinAlarm"},
        {23, "EB_GetMaxAlarm"}, {24, "EB_GetAlarmdelay"}, {25, "EB_GetAlarmfunction"}, {32, "EB_GetConfigFlag"},
        {100, "EB_SetStatus"}, {102, "EB_SetMinAlarm"}, {103, "EB_SetMaxAlarm"}, {104, "EB_SetAlarmdelay"},
        {105, "EB_SetAlarmfunction"}, {160, "EB_SetConfigFlag"}, {174, "EB_ClearMinValue"}, {175, "EB_ClearMaxValue"},
        {176, "EB_GetMinRange"}, {177, "EB_GetMaxRange"}, {178, "EB_GetUnitCode"}, {179, "EB_GetDecimalPoint"},
        {180, "EB_GetMeasCode"}, {191, "EB_SetDispMeasCode"}, {192, "EB_SetDispMinRange"}, {193, "EB_SetDispMaxRange"},
        {194, "EB_SetDispUnitCode"}, {195, "EB_SetDispDecPoint"}, {199, "EB_GetDispMeasuring"},
        {200, "EB_GetDispMinRange"}, {201, "EB_GetDispMaxRange"}, {202, "EB_GetDispUnitCode"},
        {203, "EB_GetBatteryState"}, {204, "EB_GetDispDecPoint"}, {208, "EB_GetChannelcount"},
        {210, "EB_GetElectrodeState"}, {214, "EB_GetSlopeCorrection"}, {215, "EB_SetSlopeCorrection"},
        {216, "EB_GetOffsetCorrection"}, {217, "EB_SetOffsetCorrection"}, {218, "EB_GetCorrFactor"},
        {219, "EB_SetCorrFactor"}, {220, "EB_GetAltitude"}, {221, "EB_SetAltitude"}, {222, "EB_GetPowerOffTime"},
        {223, "EB_SetPowerOffTime"}, {224, "EB_GetLoggerData"}, {225, "EB_GetLoggerCycle"},
        {226, "EB_SetLoggerCycle"}, {227, "EB_StartLogger"}, {228, "EB_GetLoggerCount"}, {229, "EB_GetLoggerstate"},
        {233, "EB_GetRealtimeClock"}, {234, "EB_SetRealtimeClock"}, {236, "EB_GetLoggerSize"}, {240, "EB_Reset"},
        {248, "EB_ModuleSpecific"}, {254, "EB_GetSoftwareInfo"}};
    std::vector<std::string> v;
    for (int i = 0; i <= kFunctions; ++i) v.push_back(std::to_string(i));
    for (const auto& [code, name] : named) v[static_cast<std::size_t>(code)] += std::string(" ") + name;
    return v;
  }();
  return list;
}

const std::vector<std::string>& TEasyBus::ComList() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> v{Translate("Kein")};
    for (int i = 1; i <= kComs; ++i) v.push_back(ComName(i));
    return v;
  }();
  return list;
}

void TEasyBus::SimPrepare() {
  TIOInterface::SimPrepare();
  LoadEasyBusDriver();
}

void TEasyBus::SimStart() {
  started_ = false;
  // Without the driver nothing may be called: the instance does not start and takes no turn.
  if (!EnsureVendorLibrary(EasyBusBinding().Check(), "EasyBus")) return;
  TBusState& b = Bus();
  // A driver that has returned everything since is waited for again.
  if (b.stuck &&
      std::none_of(b.all.begin(), b.all.end(), [](TEasyBus* e) { return e->Transfer && !e->Transfer->Finished(); }) &&
      std::none_of(b.abandoned.begin(), b.abandoned.end(), [](TTransmitThread* t) { return !t->Finished(); }))
    b.stuck = false;
  if (std::find(b.running.begin(), b.running.end(), this) == b.running.end()) b.running.push_back(this);
  b.turn = 0;
  UpdatePorts();
  OpenBus(Com, Converter);
  started_ = true;
  TIOInterface::SimStart();
}

void TEasyBus::SimStop() {
  TBusState& b = Bus();
  b.running.clear();
  b.turn = 0;
  TIOInterface::SimStop();
  if (!started_) return;
  started_ = false;
  // A transfer of any instance may still be inside EBTransmit: the bus closes only after it.
  // The instances of a board stop one after another; a stuck driver holds up only the first.
  const bool ended = JoinAll(b);
  if (!ended) {
    std::fprintf(stderr, "EasyBus: a transfer did not end; the bus stays open\n");
    vendor::KeepMapped("B32E.drv");
    return;
  }
  if (b.open && EasyBus().CloseCom) {
    EasyBus().CloseCom();
    b.open = false;
  }
}

void TEasyBus::PassTurn() {
  TBusState& b = Bus();
  ++b.turn;
  if (b.turn >= b.running.size()) b.turn = 0;
}

bool TEasyBus::EnsureBusOpen() {
  const TEasyBusApi& api = EasyBus();
  if (!api.OpenCom || !api.Transmit) return false;
  const TBusState& b = Bus();
  if (!b.open || b.com != Com || b.converter != Converter) OpenBus(Com, Converter);
  return true;
}

void TEasyBus::MachEsJetzt() {
  if (!PortRunning || !started_) return;
  TPin& trg = Send->Pin(3);
  const bool level = trg.GetDigital();
  if (level != trg.LastState) {
    if (!level) Requested = true;
    trg.LastState = level;
  }
  Receive->Pin(3).SetDigital(Requested);
  TBusState& b = Bus();
  if (b.turn >= b.running.size() || b.running[b.turn] != this) return;
  if (!Transfer) {
    if (!Requested || !EnsureBusOpen()) {
      PassTurn();
      return;
    }
    Transfer = std::make_unique<TTransmitThread>();
    Transfer->Address = Send->BaseAddress;
    Transfer->Function = Function;
    Transfer->Value = static_cast<double>(Send->Pin(0).GetValue());
    Transfer->Integer = NearestInt(Send->Pin(1));
    Transfer->Priority = NearestInt(Send->Pin(2));
    Transfer->Start();
    return;
  }
  if (!Transfer->Finished()) return;
  Receive->Pin(0).SetValue(Transfer->Value);
  Receive->Pin(1).SetValue(Transfer->Integer);
  Receive->Pin(2).SetValue(Transfer->Priority);
  Transfer->Join(JoinBoundMs);
  Transfer.reset();
  PassTurn();
  Requested = false;
}

void TEasyBus::getKonfigData() {
  TIOInterface::getKonfigData();
  if (!KonfigDlg) return;
  std::vector<TIOPort*> ports;
  for (auto& p : Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
  TPropRows& rows = KonfigDlg->Rows();
  rows.AddComboProp("COM", Com, 80, ComList());
  rows.AddComboProp("Converter", Converter, 250, ConverterList());
  rows.AddSpinProp(Translate("Adresse") + " [0..255]", PendingAddress, 60, 255, 0);
  rows.AddComboProp("Function", Function, 250, FunctionList());
}

void TEasyBus::setKonfigData() {
  TIOInterface::setKonfigData();
  BaseAddress = static_cast<std::uint16_t>(std::clamp(PendingAddress, 0, 255));
  UpdatePorts();
}

void TEasyBus::writeToStream(TWriter& w) {
  TIOInterface::writeToStream(w);
  w.Integer(Converter);
  w.Integer(Com);
  w.Integer(Function);
}

void TEasyBus::readFromStream(TReader& r) {
  TIOInterface::readFromStream(r);
  RequirePortCount(*this, 2);
  RequirePinCount(*this, 0, 4);
  RequirePinCount(*this, 1, 4);
  TRecordField field("Converter");
  const std::int32_t converter = field.Checked(r.Integer(), 0, kConverters - 1);
  field.Is("COM port");
  const std::int32_t com = field.Checked(r.Integer(), 0, kComs);
  field.Is("Function");
  const std::int32_t function = field.Checked(r.Integer(), 0, kFunctions);
  Converter = converter;
  Com = com;
  Function = function;
  UpdatePorts();
}

void TEasyBus::SaveSettings(TCustomIniFile& ini, const std::string& section) {
  ini.WriteString(section, "Name", Name);
  ini.WriteString(section, "Device", HexWord(BaseAddress));
}

void TEasyBus::LoadSettings(TCustomIniFile& ini, const std::string& section) {
  BaseAddress = HexToWord(ini.ReadString(section, "Device", "0000"));
  UpdatePorts();
}

KEL_REGISTER_INTERFACE(TEasyBus, "HW_Andere.bib");
