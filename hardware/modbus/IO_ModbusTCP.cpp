/*
 * Runs Modbus requests over a TCP client connection, one transaction at a time among the objects
 * that share the bus owner. While connected, a step sends a pending request, or else collects an
 * awaited answer and samples the clock, whose falling edge makes the next request pending. While
 * disconnected, it ends an open transaction, reports the state and tries to connect again.
 * Connection handling and two of the three ports come from TPureTCP; the data port is added as the
 * third.
 */
#include "hardware/modbus/IO_ModbusTCP.h"

#include <algorithm>

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Translator.h"
#include "hardware/Pin_edit.h"
#include "platform/Clock.h"

TModbusTCP* ModbusTCPBusOwner = nullptr;

TModbusTCP::TModbusTCP() {
  Name = "Modbus/TCP";
  HelpContext = 36010;
  TcpPort = 502;
  Type = 0;
  TIOPort& control = Port(0);
  control.Name = "Control";
  // The inherited control port is reduced to the clock, while the status port keeps its pins and
  // only the first is renamed. PortsIntact later expects exactly 1 and 3 pins.
  control.FreePins();
  control.AddPin("Send Clock", "|CLK", 0, 5.0L, false);
  control.SetInputPort(false);
  TIOPort& status = Port(1);
  status.Name = "Status";
  status.Pin(0).Name = "ERR";
  status.Pin(0).Description = "Error";
  AddPort(std::make_unique<TModbusTCPDataPort>());
  FramingMode = kNoReceiveFraming;
  BuildPinList();
  UpdatePorts();
}

TModbusTCP::~TModbusTCP() {
  // Without this, a destroyed owner would keep the others from sending until the next start.
  if (ModbusTCPBusOwner == this) ModbusTCPBusOwner = nullptr;
}

void TModbusTCP::SetFunctionClass(int code) {
  FunctionCode = code;
  Data().SetFunction(code, 1);
  BuildPinList();
  Name = "Modbus/TCP-" + Beschriftung();
  UpdatePorts();
}

std::string TModbusTCP::Beschriftung() const { return modbus::FunctionLabel(FunctionCode); }

std::string TModbusTCP::BiboName() const { return modbus::FunctionBiboName(FunctionCode); }

bool TModbusTCP::PortsIntact() const {
  return Ports.size() == 3 && Ports[0]->PinCount() == 1 && Ports[1]->PinCount() == 3 &&
         modbus::ValidChannelCount(FunctionCode, Ports[2]->PinCount()) &&
         Ports[2]->InputPort == modbus::IsReadFunction(FunctionCode);
}

void TModbusTCP::SimStart() {
  // Modbus cuts its own frames by the header's length.
  FramingMode = kNoReceiveFraming;
  Type = 0;
  AwaitingAnswer = false;
  TPureTCP::SimStart();
  // Every object clears the shared owner when it starts, so nothing from an earlier run can block
  // the bus.
  ModbusTCPBusOwner = nullptr;
}

void TModbusTCP::SimStop() {
  if (ModbusTCPBusOwner == this) ModbusTCPBusOwner = nullptr;
  AwaitingAnswer = false;
  TPureTCP::SimStop();
}

// Sets "BSY" low and writes the outcome to "ERR" together. Leftover bytes in the client's buffer
// are the caller's business.
void TModbusTCP::EndTransaction(int err) {
  AwaitingAnswer = false;
  if (ModbusTCPBusOwner == this) ModbusTCPBusOwner = nullptr;
  Status().Pin(2).SetDigital(false);
  Status().Pin(0).SetValue(err);
}

void TModbusTCP::MachEsJetzt() {
  if (!PortRunning || Waiting || !PortsIntact()) return;
  TPureTCPOutPort& control = Control();
  TPureTCPInPort& status = Status();
  try {
    if (ClientConnected()) {
      if (RequestPending && !ModbusTCPBusOwner) {
        SendRequest();
        // Cleared even if the send failed inside SendRequest: that request is given up, not
        // repeated.
        RequestPending = false;
        // The send may have lost the connection, so "CN" is refreshed before the early return too.
        status.Pin(1).SetDigital(ClientConnected());
        return;
      }
      if (AwaitingAnswer) GatherAnswer();
      const bool clock = control.Pin(0).GetDigital();
      // The clock is watched only while connected. If it fell during an outage and is still low,
      // the difference from LastSnd shows up after reconnecting and makes a request pending; a
      // full pulse within the outage goes unnoticed.
      if (clock != control.LastSnd) {
        control.LastSnd = clock;
        if (!clock) RequestPending = true;
      }
    } else {
      // A connection lost while an answer was awaited frees the bus for the others.
      if (AwaitingAnswer) EndTransaction(modbus::kErrTcpNoAnswer);
      if (ClientEntry && ClientEntry->WasConnected) ClientLost();
      // Overwrites the no-answer code that EndTransaction may have set just before, so the step
      // ends with "not connected" on "ERR".
      status.Pin(0).SetValue(modbus::kErrNotConnected);
      RetryClient(3000);
    }
  } catch (const std::exception&) {
    if (AwaitingAnswer) EndTransaction(modbus::kErrTcpNoAnswer);
    ClientLost();
  }
  status.Pin(1).SetDigital(ClientConnected());
}

void TModbusTCP::SendRequest() {
  // Relies on the caller having found the client connected; ClientEntry is not checked here.
  net::TTcpClient& client = ClientEntry->Client;
  // What a slave sent after an answer was taken belongs to no request.
  if (client.Pump()) client.Buffer().clear();
  const std::string frame = modbus::TcpFrame(static_cast<std::uint8_t>(std::clamp(UnitId, 0, 255)),
                                             modbus::RequestPdu(FunctionCode, StartAddress, Data()));
  SendTime = TickCount();
  if (!client.SendAll(frame)) {
    if (ModbusTCPBusOwner == this) ModbusTCPBusOwner = nullptr;
    ClientLost();
    return;
  }
  // Busy state and bus ownership are taken only after the whole frame was sent, so a failed send
  // has no transaction to undo.
  Status().Pin(2).SetDigital(true);
  AwaitingAnswer = true;
  ModbusTCPBusOwner = this;
}

void TModbusTCP::GatherAnswer() {
  net::TTcpClient& client = ClientEntry->Client;
  if (!client.Pump()) {
    EndTransaction(modbus::kErrTcpNoAnswer);
    ClientLost();
    return;
  }
  std::string& buffer = client.Buffer();
  // A negative length means an invalid header, 0 an answer still incomplete, and a positive number
  // the size of a complete frame.
  const int length = modbus::TcpAnswerLength(buffer);
  if (length < 0) {
    // No answer header of any request: nothing of it can be trusted.
    buffer.clear();
    EndTransaction(modbus::kErrTcpNoAnswer);
    return;
  }
  if (length > 0) {
    // If 18 bytes are buffered and the length is 13, the first 13 become the frame and 5 remain,
    // which the next request discards before it is sent.
    const std::string frame = buffer.substr(0, static_cast<std::size_t>(length));
    buffer.erase(0, static_cast<std::size_t>(length));
    // The answer is evaluated first, as the argument, so the data pins are set before "BSY" falls.
    EndTransaction(modbus::ReadTcpAnswer(FunctionCode, static_cast<std::uint8_t>(std::clamp(UnitId, 0, 255)), frame,
                                         Data()));
    return;
  }
  if (TicksSince(SendTime) > static_cast<std::uint32_t>(std::clamp(ReadTimeout, 0, 20000))) {
    // An unfinished answer is thrown away, so it cannot be taken for the start of the next one.
    buffer.clear();
    EndTransaction(modbus::kErrTcpNoAnswer);
  }
}

void TModbusTCP::getKonfigData() {
  // Calls TIOInterface directly and passes over the version of TPureTCP, so the port text and the
  // pin editor's list are prepared here.
  TIOInterface::getKonfigData();
  PortText = std::to_string(TcpPort);
  ChannelCount = std::clamp(Data().PinCount(), 1, modbus::kMaxChannels);
  std::vector<TIOPort*> ports;
  for (auto& p : Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
  if (!KonfigDlg) return;
  TPropRows& rows = KonfigDlg->Rows();
  rows.AddCaptionProp("TCP");
  hostRow_ = &rows.AddEditProp("Host [IP]", Host, 120, 0);
  rows.AddEditProp("Port [TCP]", PortText, 60, 6);
  rows.AddCaptionProp(Translate("Funktion") + " " + FunctionText());
  rows.AddSpinProp(ByLanguage("Startadresse", "Start address", "Adresse de d\xE9" "part"), StartAddress, 60, 65536, 1);
  // The channels are the component's pins, which a running board keeps.
  if (!modbus::IsSingleWrite(FunctionCode) && !SimRunning && !CompiledMode)
    rows.AddSpinProp(Translate("Kan\xE4le"), ChannelCount, 60, 64, 1);
  rows.AddCaptionProp(Translate("Optionen"));
  rows.AddSpinProp(ByLanguage("Stations-ID", "Unit ID", "ID d'unit\xE9"), UnitId, 60, 255, 0);
  rows.AddSpinProp(ByLanguage("Antwort-Timeout [ms]", "Response timeout [ms]", "D\xE9lai de r\xE9ponse [ms]"), ReadTimeout, 60, 20000, 0);
}

void TModbusTCP::setKonfigData() {
  TPureTCP::setKonfigData();
  // Set again after the inherited call, so that it cannot leave another framing or type behind.
  FramingMode = kNoReceiveFraming;
  Type = 0;
  UnitId = std::clamp(UnitId, 0, 255);
  StartAddress = std::clamp(StartAddress, 1, 65536);
  ReadTimeout = std::clamp(ReadTimeout, 0, 20000);
  Data().SetFunction(FunctionCode, std::clamp(ChannelCount, 1, modbus::kMaxChannels));
  BuildPinList();
  UpdatePorts();
}

void TModbusTCP::writeToStream(TWriter& w) {
  TPureTCP::writeToStream(w);
  // These two follow the inherited record, and readFromStream expects them in the same order.
  w.Integer(UnitId);
  w.Integer(StartAddress);
}

void TModbusTCP::readFromStream(TReader& r) {
  TPureTCP::readFromStream(r);
  // The client speaks only as a TCP client.
  CheckField(Type == 0, "Type");
  TRecordField field("Unit id");
  const std::int32_t unit = field.Checked(r.Integer(), 0, 255);
  field.Is("Start address");
  const std::int32_t start = field.Checked(r.Integer(), 1, 65536);
  // Assigned only when both numbers have been checked.
  UnitId = unit;
  StartAddress = start;
}

KEL_REGISTER_INTERFACE(TModbusTCP, "ModbusTCP.bib");
KEL_REGISTER_INTERFACE(TModbus_ReadCoils, "ModbusTCP.bib");
KEL_REGISTER_INTERFACE(TModbus_ReadDiscreteInputs, "ModbusTCP.bib");
KEL_REGISTER_INTERFACE(TModbus_ReadRegs, "ModbusTCP.bib");
KEL_REGISTER_INTERFACE(TModbus_ReadInputRegs, "ModbusTCP.bib");
KEL_REGISTER_INTERFACE(TModbus_WriteSingleCoil, "ModbusTCP.bib");
KEL_REGISTER_INTERFACE(TModbus_WriteSingleReg, "ModbusTCP.bib");
KEL_REGISTER_INTERFACE(TModbus_WriteCoils, "ModbusTCP.bib");
KEL_REGISTER_INTERFACE(TModbus_WriteRegs, "ModbusTCP.bib");
