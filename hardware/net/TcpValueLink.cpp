#include "hardware/net/TcpValueLink.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "core/Props.h"
#include "core/Translator.h"
#include "hardware/Pin_edit.h"
#include "hardware/net/PureTcp.h"
#include "hardware/net/NetPools.h"
#include "platform/Clock.h"
#include "core/RecordError.h"

bool KVLinkSending = false;

namespace {

void RefreshPinDialog(TIOInterface& itf) {
  std::vector<TIOPort*> ports;
  for (auto& p : itf.Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
}

}  // namespace

TTCPOutPort::TTCPOutPort() {
  Name = "Tranmit";
  SetKind(0);
  SetInputPort(false);
}

void TTCPOutPort::SetKind(int kind) {
  FreePins();
  if (kind == 1)
    for (int i = 0; i < 16; ++i) AddPin("Transmit " + std::to_string(i), "TX" + std::to_string(i), 0, 5.0L, false);
  else
    AddPin("Transmit", "TX", 0, 5.0L, false);
  AddPin("Transmit Enable", "EN", 0, 5.0L, false);
  SetInputPort(false);
}

TTCPInPort::TTCPInPort() {
  Name = "Receive";
  SetKind(0);
  SetInputPort(true);
}

void TTCPInPort::SetKind(int kind) {
  FreePins();
  if (kind == 1)
    for (int i = 0; i < 16; ++i) AddPin("Receive " + std::to_string(i), "RX" + std::to_string(i), 0, 5.0L, false);
  else
    AddPin("Receive", "RX", 0, 5.0L, false);
  AddPin("Connected", "CN", 0, 5.0L, false);
  SetInputPort(true);
}

TTCP::TTCP() {
  Name = "Kelvanto TCP";
  FreePorts();
  AddPort(std::make_unique<TTCPOutPort>());
  AddPort(std::make_unique<TTCPInPort>());
  BaseAddress = 3389;
  UpdatePorts();
  HelpContext = 35990;
  BuildPinList();
}

void TTCP::SetKind(int kind) {
  kind = kind == 1 ? 1 : 0;
  if (kind == Kind) return;
  Kind = kind;
  Out().SetKind(kind);
  In().SetKind(kind);
  BuildPinList();
}

double TTCP::TransmitValue() {
  TTCPOutPort& out = Out();
  if (Kind == 1) return static_cast<double>(out.PinsToWord()) + 0.1;
  return static_cast<double>(out.Pin(0).GetValue());
}

void TTCP::ShowReceived(double v) {
  TTCPInPort& in = In();
  if (Kind == 1) {
    // A word arrives as word + 0.1: rounding gives the word back; what is no word counts as 0.
    const double r = std::nearbyint(v);
    in.SetPinsFromWord(std::isfinite(r) && r >= 0 && r <= 65535 ? static_cast<std::uint16_t>(r) : 0);
  } else {
    in.Pin(0).SetValue(static_cast<Value>(v));
  }
}

bool TTCP::Connected() { return ClientEntry && ClientEntry->Connected(); }

void TTCP::ConnectClient() {
  RequestPending = true;
  TKVClients* pool = ValueLinkClientPool();
  ClientEntry = pool ? &pool->FindOrCreate(TcpPort, Host) : nullptr;
  if (!ClientEntry) return;
  // The step goes on; CN stays low until the connect is made, and the reader starts then.
  ClientEntry->BeginConnect(20000);
  // A connection made by another interface of the entry may have lost its reader at a stop.
  if (ClientEntry->Connected()) ClientEntry->StartReader();
}

void TTCP::SimStart() {
  ServerEntry = nullptr;
  ClientEntry = nullptr;
  Out().LastSent = 0;
  ConnectionMinute = WallNow().Minute;
  if (Type == 0) {
    ConnectClient();
  } else if (TKVServers* pool = ValueLinkServerPool()) {
    ServerEntry = &pool->FindOrCreate(TcpPort);
    ServerEntry->Serve(Channel);
  }
  TIOInterface::SimStart();
}

void TTCP::SimStop() {
  TIOInterface::SimStop();
  if (Type == 0 && ClientEntry) ClientEntry->Disconnect();
  // The entries belong to the pools, which the run empties after the stop.
  ServerEntry = nullptr;
  ClientEntry = nullptr;
}

void TTCP::MachEsJetzt() {
  if (!PortRunning || Ports.size() != 2 || KVLinkSending) return;
  if (Type == 0)
    ClientCycle();
  else
    ServerCycle();
}

void TTCP::ClientCycle() {
  TTCPOutPort& out = Out();
  TTCPInPort& in = In();
  const int cn = in.PinCount() - 1;
  if (!ClientEntry) {
    in.Pin(cn).SetDigital(false);
    return;
  }
  if (ClientEntry->Poll()) ClientEntry->StartReader();
  if (ClientEntry->Connected() && ClientEntry->HasReader()) {
    if (out.Pin(out.PinCount() - 1).GetDigital()) {
      const double v = TransmitValue();
      bool ok = true;
      if (static_cast<Value>(v) != out.LastSent || RequestPending) {
        KVLinkSending = true;
        ok = ClientEntry->Send(v, vlink::kValue, static_cast<std::uint8_t>(Channel));
        KVLinkSending = false;
        if (ok && RequestPending) ok = ClientEntry->Send(0, vlink::kRequest, static_cast<std::uint8_t>(Channel));
        if (ok) {
          RequestPending = false;
          out.LastSent = static_cast<Value>(v);
        }
      }
    }
    if (ClientEntry->Connected()) ShowReceived(ClientEntry->Channel(Channel));
  }
  if (!ClientEntry->Connected()) {
    if (ClientEntry->WasConnected) {
      ClientEntry->WasConnected = false;
      ClientEntry->Disconnect();
      ClientEntry->Note.Lost(Host + ":" + std::to_string(TcpPort));
    }
    // At most one attempt per minute of the wall clock.
    const int minute = WallNow().Minute;
    if (minute != ConnectionMinute) {
      ConnectionMinute = minute;
      ConnectClient();
    }
  }
  in.Pin(cn).SetDigital(Connected());
}

void TTCP::ServerCycle() {
  TTCPOutPort& out = Out();
  TTCPInPort& in = In();
  const int cn = in.PinCount() - 1;
  if (TKVServers* pool = ValueLinkServerPool()) pool->ApplyAllowedPeers();
  if (!ServerEntry) {
    in.Pin(cn).SetDigital(false);
    return;
  }
  ShowReceived(ServerEntry->Channel(Channel));
  in.Pin(cn).SetDigital(ServerEntry->Server.PeerCount() > 0);
  const int requested = ServerEntry->RequestedChannel();
  const bool asked = requested == Channel;
  if (!out.Pin(out.PinCount() - 1).GetDigital()) {
    // Disabled, it sends nothing, so nothing is owed: its channel's request must not hold back
    // the changes of the server's other channels.
    if (asked) ServerEntry->ClearRequest(Channel);
    return;
  }
  const double v = TransmitValue();
  // A change waits while another channel's request is open; it goes out once that is served.
  if (!asked && (static_cast<Value>(v) == out.LastSent || requested != -1)) return;
  if (asked) ServerEntry->ClearRequest(Channel);
  KVLinkSending = true;
  ServerEntry->Server.SendToAll(vlink::EncodePacket(v, vlink::kValue, static_cast<std::uint8_t>(Channel)));
  KVLinkSending = false;
  ReportOverflowDrops(ServerEntry->Server, ServerEntry->Port);
  out.LastSent = static_cast<Value>(v);
}

void TTCP::getKonfigData() {
  TIOInterface::getKonfigData();
  if (typeItems_.empty()) {
    typeItems_ = {"Client", "Server"};
    signalItems_ = {Translate("Analog"), Translate("Digital")};
  }
  TypeIndex = Type;
  SignalIndex = Kind;
  ChannelValue = Channel;
  PortText = std::to_string(TcpPort);
  RefreshPinDialog(*this);
  typeRow_ = signalRow_ = hostRow_ = nullptr;
  if (!KonfigDlg) return;
  TPropRows& rows = KonfigDlg->Rows();
  if (!CompiledMode && !SimRunning) {
    typeRow_ = &rows.AddComboProp(Translate("Typ"), TypeIndex, 120, typeItems_);
    typeRow_->OnChange = [this](TPropRow&) { UpdateRows(); };
  }
  rows.AddEditProp("Port [TCP]", PortText, 60, 6);
  hostRow_ = &rows.AddEditProp("Host", Host, 120, 0);
  rows.AddCaptionProp(Translate("\xDC" "bertragung"));
  rows.AddSpinProp(Translate("Kanal"), ChannelValue, 60, 255, 0);
  if (!CompiledMode && !SimRunning) {
    signalRow_ = &rows.AddComboProp(Translate("Signal"), SignalIndex, 120, signalItems_);
    signalRow_->OnChange = [this](TPropRow&) { UpdateRows(); };
  }
  UpdateRows();
}

void TTCP::UpdateRows() {
  if (typeRow_) Type = typeRow_->ItemIndex() == 1 ? 1 : 0;
  if (signalRow_) SetKind(signalRow_->ItemIndex());
  if (hostRow_) {
    hostRow_->SetEnabled(Type == 0);
    hostRow_->SetFontColor(Type == 0 ? 0 : 0x808080);
  }
  RefreshPinDialog(*this);
}

void TTCP::setKonfigData() {
  // The port text is checked first, so a refused dialog changes nothing.
  const std::uint16_t port = TcpPortNumber(PortText);
  TIOInterface::setKonfigData();
  if (typeRow_) Type = TypeIndex == 1 ? 1 : 0;
  Channel = std::clamp(ChannelValue, 0, 255);
  TcpPort = port;
  if (signalRow_) SetKind(SignalIndex);
  typeRow_ = signalRow_ = hostRow_ = nullptr;
  UpdatePorts();
}

void TTCP::writeToStream(TWriter& w) {
  TIOInterface::writeToStream(w);
  w.Integer(Type);
  w.String(Host);
  w.Integer(TcpPort);
  w.Integer(Channel);
  w.Integer(Kind);
}

void TTCP::readFromStream(TReader& r) {
  TIOInterface::readFromStream(r);
  std::int32_t type, port, channel, kind;
  std::string host;
  {
    TRecordField field("Type");
    type = field.Checked(r.Integer(), 0, 1);
    field.Is("Host");
    host = r.String();
    field.Is("Port");
    port = field.Checked(r.Integer(), 0, 65535);
    field.Is("Channel");
    channel = field.Checked(r.Integer(), 0, 255);
    field.Is("Signal kind");
    kind = field.Checked(r.Integer(), 0, 1);
  }
  // The port records hold the pins of the kind; a record whose pins do not match is damage.
  const int pins = kind == 1 ? 17 : 2;
  CheckField(Ports.size() == 2 && Ports[0]->PinCount() == pins && Ports[1]->PinCount() == pins, "Pins");
  Type = type;
  Host = std::move(host);
  TcpPort = static_cast<std::uint16_t>(port);
  Channel = channel;
  Kind = kind;
  UpdatePorts();
}

KEL_REGISTER_INTERFACE(TTCP, "hardware.bib");
