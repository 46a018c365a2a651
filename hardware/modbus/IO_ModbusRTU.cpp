/*
 * Runs one Modbus request at a time over a serial line, spread over many steps so that no step
 * waits for the answer. A falling clock only marks a request as pending; a later step sends it
 * once no other master owns the bus, and the following steps collect the answer until it is
 * complete or too late. EndTransaction is the common exit that frees the bus, and SimStart,
 * SimStop and the destructor release it as well. The ports are reached by fixed index with
 * unchecked casts, so their order and pin counts must hold before a step uses them.
 */
#include "hardware/modbus/IO_ModbusRTU.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Props.h"
#include "core/Translator.h"
#include "hardware/DeviceReport.h"
#include "hardware/Io_helpers.h"
#include "platform/Clock.h"
#include "platform/UiServices.h"
#include "core/RecordError.h"

// Serves as a mark only: the code here tests it for null or compares it with this, and does not
// follow it.
TModbusRTU* ModbusRTUBusOwner = nullptr;

namespace {
// A serial failure inside a run: on standard error every time, in one message box per run.
bool gFailureShown = false;


// An input of 300 addresses unit 255 and a negative one unit 0, which is the broadcast address.
std::uint8_t ClampedUnit(const TPin& p) {
  return static_cast<std::uint8_t>(p.DeviceInt(std::clamp<Value>(p.GetValue(), 0, 255), 0, 255));
}
}  // namespace

TRTUOutPort::TRTUOutPort() {
  Name = "Control";
  AddPin("Unit-ID", "UID", 0, 255.0L, false);
  AddPin("Send Clock", "|CLK", 0, 5.0L, false);
  SetInputPort(false);
}

TRTUInPort::TRTUInPort() {
  Name = "Status";
  AddPin("Receive Data", "$RX", 0, 5.0L, false);
  AddPin("Connected", "CN", 0, 5.0L, false);
  AddPin("Busy", "BSY", 0, 5.0L, false);
  SetInputPort(true);
}

TModbusRTU::TModbusRTU() {
  Name = "Modbus/RTU";
  HelpContext = 36010;
  // The inherited ports go first, because Control, Status and Data expect indexes 0, 1 and 2 in
  // just this order.
  FreePorts();
  AddPort(std::make_unique<TRTUOutPort>());
  auto& status = AddPort(std::make_unique<TRTUInPort>());
  status.Pin(0).Name = "ERR";
  status.Pin(0).Description = "Error";
  AddPort(std::make_unique<TModbusRTUDataPort>());
  BuildPinList();
  UpdatePorts();
}

TModbusRTU::~TModbusRTU() {
  // A destroyed owner that stayed registered would block every other master until the next start.
  if (ModbusRTUBusOwner == this) ModbusRTUBusOwner = nullptr;
}

void TModbusRTU::SetFunctionClass(int code) {
  // The code must be set before Beschriftung is called, which derives the label from it. The pin
  // list is rebuilt after SetFunction has changed the data pins.
  FunctionCode = code;
  Data().SetFunction(code, 1);
  BuildPinList();
  Name = "Modbus/RTU-" + Beschriftung();
  UpdatePorts();
}

std::string TModbusRTU::Beschriftung() const { return modbus::FunctionLabel(FunctionCode); }

std::string TModbusRTU::BiboName() const { return modbus::FunctionBiboName(FunctionCode); }

bool TModbusRTU::PortsIntact() const {
  return Ports.size() == 3 && Ports[0]->PinCount() == 2 && Ports[1]->PinCount() == 3 &&
         modbus::ValidChannelCount(FunctionCode, Ports[2]->PinCount()) &&
         Ports[2]->InputPort == modbus::IsReadFunction(FunctionCode);
}

void TModbusRTU::SimStart() {
  TSerialInterface::SimStart();
  ModbusRTUBusOwner = nullptr;
  AwaitingAnswer = false;
  answer_.clear();
  gFailureShown = false;
}

void TModbusRTU::SimStop() {
  if (ModbusRTUBusOwner == this) ModbusRTUBusOwner = nullptr;
  AwaitingAnswer = false;
  TSerialInterface::SimStop();
}

void TModbusRTU::Failed(const std::string& what) {
  const std::string text = Name + " (COM " + std::to_string(ComNumber) + "): " + what;
  std::fprintf(stderr, "%s\n", text.c_str());
  if (!gFailureShown) {
    // Set before the report, so a further failure while it is being shown would not open a second
    // one.
    gFailureShown = true;
    ReportDevice("Kelvanto", text, true);
  }
}

// Leaves "ERR" to the caller. The owner is compared first because this also runs after a failed
// send, when the bus may not belong to this object.
void TModbusRTU::EndTransaction() {
  AwaitingAnswer = false;
  answer_.clear();
  if (ModbusRTUBusOwner == this) ModbusRTUBusOwner = nullptr;
  Status().Pin(2).SetDigital(false);
}

void TModbusRTU::MachEsJetzt() {
  if (!PortRunning || Waiting || !PortsIntact()) return;
  TRTUOutPort& control = Control();
  // Read in every step, so "UID" may change while an answer is awaited; the open transaction keeps
  // to sentUnit_.
  runUnit_ = ClampedUnit(control.Pin(0));
  try {
    if (AwaitingAnswer) {
      GatherAnswer();
    } else if (RequestPending && !ModbusRTUBusOwner) {
      SendRequest();
      // Reached only if SendRequest did not throw; otherwise the request stays pending.
      RequestPending = false;
      return;
    }
  } catch (const std::exception& e) {
    // A line that fails inside the cycle: the transaction ends, the run goes on. A line that
    // hung up has its own note already.
    EndTransaction();
    Status().Pin(1).SetDigital(false);
    if (!ErrorIsLoss()) Failed(e.what());
  }
  // The clock is sampled after the sending branch, so an edge seen now is served in the next step
  // at the earliest. A step that sends returns before this point, and LastClock lets the following
  // step still notice the change.
  const bool clock = control.Pin(1).GetDigital();
  if (clock != control.LastClock) {
    control.LastClock = clock;
    if (!clock) RequestPending = true;
  }
}

void TModbusRTU::SendRequest() {
  SendTime = TickCount();
  serial::TCate& c = Comm();
  sentUnit_ = static_cast<std::uint8_t>(runUnit_);
  const std::string frame = modbus::RtuFrame(sentUnit_, modbus::RequestPdu(FunctionCode, StartAddress, Data()));
  if (c.Port() != 0) {
    // Late bytes of an earlier answer must not become the start of this one.
    c.PurgeIn();
    std::uint8_t buf[256];
    // At most 64 reads of 256 bytes, 16384 in all, so a device that sends without pause cannot
    // hold up the step.
    for (int i = 0; i < 64 && c.InQueCount() > 0; ++i)
      if (c.Read(buf, static_cast<int>(sizeof buf)) <= 0) break;
    c.Write(frame.data(), static_cast<int>(frame.size()));
  }
  answer_.clear();
  // Unit 0 is a broadcast, which no slave answers: success is reported at once and the bus is not
  // taken.
  if (runUnit_ != 0) {
    Status().Pin(2).SetDigital(true);
    AwaitingAnswer = true;
    ModbusRTUBusOwner = this;
  } else {
    Status().Pin(0).SetValue(modbus::kErrNone);
  }
}

void TModbusRTU::GatherAnswer() {
  serial::TCate& c = Comm();
  const int channels = Data().PinCount();
  // The expected length is worked out anew after each read, since it depends on the bytes received
  // so far.
  int want = modbus::RtuAnswerLength(FunctionCode, channels, answer_);
  // Never more than the answer needs: what follows stays for the flush of the next request.
  for (int round = 0; round < 3 && static_cast<int>(answer_.size()) < want && c.Port() != 0; ++round) {
    const int waiting = c.InQueCount();
    if (waiting <= 0) break;
    char buf[256];
    // If 9 bytes are wanted and 4 are waiting, this reads 4; a later round or step then asks for
    // no more than the missing 5.
    const int n = c.Read(buf, std::min({waiting, want - static_cast<int>(answer_.size()), 256}));
    if (n <= 0) break;
    answer_.append(buf, static_cast<std::size_t>(n));
    want = modbus::RtuAnswerLength(FunctionCode, channels, answer_);
  }
  TRTUInPort& status = Status();
  if (static_cast<int>(answer_.size()) >= want) {
    // A complete answer counts as connected, whatever error code its evaluation gives.
    status.Pin(1).SetDigital(true);
    status.Pin(0).SetValue(modbus::ReadRtuAnswer(FunctionCode, sentUnit_, answer_, Data()));
    // Must follow ReadRtuAnswer, because it empties answer_.
    EndTransaction();
    return;
  }
  const std::int32_t timeout = std::clamp(ResponseTimeout, 0, 20000);
  // The clamp keeps the limit from being negative, which the cast would turn into a huge number.
  // With 2000 ms the wait ends at 2001, not at 2000.
  if (TicksSince(SendTime) > static_cast<std::uint32_t>(timeout)) {
    // No answer, or one that stopped short: the pins keep their values.
    status.Pin(1).SetDigital(false);
    status.Pin(0).SetValue(modbus::kErrNoAnswer);
    EndTransaction();
  }
}

void TModbusRTU::getKonfigData() {
  TSerialInterface::getKonfigData();
  // Taken from the real pins, so setKonfigData keeps the present count when the channel row is not
  // offered.
  ChannelCount = std::clamp(Data().PinCount(), 1, modbus::kMaxChannels);
  if (!KonfigDlg) return;
  TPropRows& rows = KonfigDlg->Rows();
  rows.AddCaptionProp(Translate("Parameter"));
  rows.AddComboProp("Baud", SerialBaudIndex, 90, SerialBaudList());
  rows.AddComboProp("Data", SerialDataBitsIndex, 90, SerialDataBitsList());
  rows.AddComboProp("Parity", SerialParityIndex, 90, SerialParityList());
  rows.AddComboProp("Stop", SerialStopBitsIndex, 90, SerialStopBitsList());
  rows.AddCaptionProp(Translate("Funktion") + " " + FunctionText());
  rows.AddSpinProp(ByLanguage("Startadresse", "Start address", "Adresse de d\xE9" "part"), StartAddress, 60, 65536, 1);
  // The channels are the component's pins, which a running board keeps.
  if (!modbus::IsSingleWrite(FunctionCode) && !SimRunning && !CompiledMode)
    rows.AddSpinProp(Translate("Kan\xE4le"), ChannelCount, 60, 64, 1);
  rows.AddCaptionProp(Translate("Optionen"));
  rows.AddSpinProp(ByLanguage("Antwort-Timeout [ms]", "Response timeout [ms]", "D\xE9lai de r\xE9ponse [ms]"), ResponseTimeout, 60, 20000, 0);
}

void TModbusRTU::setKonfigData() {
  TSerialInterface::setKonfigData();
  StartAddress = std::clamp(StartAddress, 1, 65536);
  ResponseTimeout = std::clamp(ResponseTimeout, 0, 20000);
  // Rebuilds the data pins for the chosen count; the pin list and the ports are brought up to date
  // afterwards.
  Data().SetFunction(FunctionCode, std::clamp(ChannelCount, 1, modbus::kMaxChannels));
  BuildPinList();
  UpdatePorts();
}

void TModbusRTU::writeToStream(TWriter& w) {
  TSerialInterface::writeToStream(w);
  serial::TCate& c = Comm();
  // The order of these fields is the record format and must match readFromStream. The stored unit
  // is written, not the one "UID" gave during a run.
  w.Integer(UnitId);
  w.Integer(StartAddress);
  w.Integer(ResponseTimeout);
  w.Integer(ComNumber);
  w.Integer(c.BaudRate());
  w.Integer(c.Parity());
  w.Integer(c.Databits());
  w.Integer(c.Stopbits());
}

void TModbusRTU::readFromStream(TReader& r) {
  TSerialInterface::readFromStream(r);
  // The stored data pins size every frame: they must be the function's set.
  CheckField(PortsIntact(), "Pins");
  std::int32_t unit, start, timeout, com, baud, parity, data, stop;
  {
    TRecordField field("Unit id");
    unit = field.Checked(r.Integer(), 0, 255);
    field.Is("Start address");
    start = field.Checked(r.Integer(), 1, 65536);
    field.Is("Response timeout");
    timeout = field.Checked(r.Integer(), 0, 20000);
    field.Is("COM");
    com = field.Checked(r.Integer(), 0, 100);
    field.Is("Baud rate");
    baud = field.Checked(r.Integer(), 0, serial::kBaudRateCount - 1);
    field.Is("Parity");
    parity = field.Checked(r.Integer(), 0, serial::paSpace);
    field.Is("Data bits");
    data = field.Checked(r.Integer(), 0, serial::db8);
    field.Is("Stop bits");
    stop = field.Checked(r.Integer(), 0, serial::sb2);
  }
  // The members change only after the last field has been checked, so a bad record does not leave
  // half of its values here.
  UnitId = unit;
  StartAddress = start;
  ResponseTimeout = timeout;
  SetCom(com);
  serial::TCate& c = Comm();
  // A serial error does not stop the loading: the settings that follow the failing one are skipped
  // and the rest of the project can still be read.
  try {
    c.SetBaudRate(baud);
    c.SetParity(parity);
    c.SetDatabits(data);
    c.SetStopbits(stop);
  } catch (const serial::ECommError&) {
  }
  UpdatePorts();
}

KEL_REGISTER_INTERFACE(TModbusRTU, "ModbusRTU.bib");
KEL_REGISTER_INTERFACE(TModbusRTU_ReadCoils, "ModbusRTU.bib");
KEL_REGISTER_INTERFACE(TModbusRTU_ReadDiscreteInputs, "ModbusRTU.bib");
KEL_REGISTER_INTERFACE(TModbusRTU_ReadRegs, "ModbusRTU.bib");
KEL_REGISTER_INTERFACE(TModbusRTU_ReadInputRegs, "ModbusRTU.bib");
KEL_REGISTER_INTERFACE(TModbusRTU_WriteSingleCoil, "ModbusRTU.bib");
KEL_REGISTER_INTERFACE(TModbusRTU_WriteSingleReg, "ModbusRTU.bib");
KEL_REGISTER_INTERFACE(TModbusRTU_WriteCoils, "ModbusRTU.bib");
KEL_REGISTER_INTERFACE(TModbusRTU_WriteRegs, "ModbusRTU.bib");
