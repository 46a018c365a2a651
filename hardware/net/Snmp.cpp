/*
 * Polls network modules by SNMP over UDP and maps the replies to pins. TSNMPC alternates between
 * two states, asking and awaiting a reply, and does not block a step while it waits; Timer holds
 * the moment of the last request and serves both the period and the timeout. The module class
 * fills in what to ask or set through RequestNow and BuildRequest, and takes the outcome through
 * ReplyReceived or NoReply. TTeracom does this from a table of pins and object identifiers, so its
 * two modules differ in their table alone. The host is resolved in SimStart, which has to come
 * before the first step.
 */
#include "hardware/net/Snmp.h"

#include <algorithm>

#include "core/Props.h"
#include "core/Translator.h"
#include "core/formats.h"
#include "hardware/Pin_edit.h"
#include "hardware/net/NetPools.h"
#include "platform/Clock.h"
#include "core/RecordError.h"

namespace {

// The awaited reply among what waits: from the host and port asked, with the request's id,
// whole and decodable. Everything else is dropped.
bool TakeReply(TSNMPC& c, snmp::TMessage& reply) {
  std::string bytes;
  std::uint32_t from = 0;
  std::uint16_t fromPort = 0;
  bool truncated = false;
  // Bounded: a flood of stray datagrams cannot hold the step.
  for (int k = 0; k < 64 && c.Socket.Receive(bytes, from, fromPort, truncated, snmp::kMaxDatagram); ++k) {
    // A cut datagram cannot be decoded whole, and one from another address or port is not the
    // module's reply.
    if (truncated || from != c.PeerAddress || fromPort != static_cast<std::uint16_t>(c.SnmpPort)) continue;
    snmp::TMessage m;
    // Decode stands first because it fills m. A late reply to a request already given up carries
    // another id and is dropped here.
    if (!snmp::Decode(bytes, m) || m.PduType != snmp::kGetResponse || m.RequestId != c.PendingId) continue;
    reply = std::move(m);
    return true;
  }
  return false;
}
}  // namespace

TSNMPC::TSNMPC() {
  Name = "SNMP Client";
  FreePorts();
  BaseAddress = 0;
  BuildPinList();
  UpdatePorts();
}

// The derived class starts from an empty message, with no bindings left over from the request
// before.
void TSNMPC::BuildRequest(snmp::TMessage& request) { request = snmp::TMessage{}; }

void TSNMPC::SimStart() {
  AwaitingReply = false;
  // Set one period back so that the first step asks at once. With a delay of 5 and a tick count of
  // 200, the timer wraps to 4294966996, and 200 minus that is 500 again in unsigned arithmetic.
  Timer = TickCount() - static_cast<std::uint32_t>(RequestDelay) * 100u;
  Socket.Close();
  PeerAddress = 0;
  // Without a host nothing is asked; a host that cannot be resolved leaves the module silent.
  if (!Host.empty() && net::ResolveHost(Host, PeerAddress)) Socket.Open();
  TIOInterface::SimStart();
}

void TSNMPC::SimStop() {
  TIOInterface::SimStop();
  Socket.Close();
}

void TSNMPC::MachEsJetzt() {
  // Without a resolved host the socket was not opened, and the step ends here.
  if (!PortRunning || !Socket.IsOpen()) return;
  if (AwaitingReply) {
    snmp::TMessage reply;
    if (!TakeReply(*this, reply)) {
      // Unsigned differences of the tick count stay right across its wrap (and across the
      // start, whose timer lies one period back).
      const std::uint32_t t = TickCount();
      if (t - Timer < kReplyTimeoutMs) return;
      AwaitingReply = false;
      // Again one period back, so the next step asks anew without a further wait.
      Timer = t - static_cast<std::uint32_t>(RequestDelay) * 100u;
      NoReply();
      return;
    }
    // Timer keeps the moment of sending, so the period runs from request to request: with 500 ms
    // and a reply after 120 ms, the next one is due 380 ms later.
    AwaitingReply = false;
    // A reply that reports an error carries no usable values and is shown like a lost one.
    if (reply.ErrorStatus != 0)
      NoReply();
    else
      ReplyReceived(reply);
    return;
  }
  const std::uint32_t t = TickCount();
  // RequestNow is asked only while the period still runs; an edge then sends a request ahead of
  // time.
  if (t - Timer >= static_cast<std::uint32_t>(RequestDelay) * 100u || RequestNow()) {
    snmp::TMessage request;
    BuildRequest(request);
    // Version 1 of SNMP is written as 0 in the message.
    request.Version = 0;
    // The low 16 bits of the tick count: 70000 gives 4464. TakeReply compares the reply with this
    // id.
    request.RequestId = static_cast<std::int32_t>(t & 0xFFFF);
    std::string bytes;
    if (snmp::Encode(request, bytes) && Socket.SendTo(PeerAddress, static_cast<std::uint16_t>(SnmpPort), bytes)) {
      PendingId = request.RequestId;
      ++SentRequests;
    } else {
      ReportRefusedPeer(Socket.RefusedPeer());
    }
    // A request that could not go out is waited for like a lost one.
    AwaitingReply = true;
    Timer = TickCount();
  }
}

void TSNMPC::UpdateInfo() {
  TIOInterface::UpdateInfo();
  InfoLines.push_back("SNMP: " + (Host.empty() ? std::string("-") : Host) + ":" + std::to_string(SnmpPort));
  if (WriteCommunity.empty())
    InfoLines.push_back(ByLanguage("Keine Write Community: es wird nichts gesetzt",
                                   "No write community: nothing is set", "Pas de write community : rien n'est mis"));
}

void TSNMPC::getKonfigData() {
  TIOInterface::getKonfigData();
  std::vector<TIOPort*> ports;
  for (auto& p : Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
  // Host and port are edited as copies and taken over by setKonfigData; the delay is edited in
  // place.
  dialogHost_ = Host;
  dialogPort_ = SnmpPort;
  if (!KonfigDlg) return;
  TPropRows& rows = KonfigDlg->Rows();
  rows.AddCaptionProp("Host");
  rows.AddEditProp("IP", dialogHost_, 120, 0);
  rows.AddSpinProp("SNMP Port", dialogPort_, 120, 65535, 0);
  rows.AddSpinProp("Request Delay [x 100ms]", RequestDelay, 120, 65535, 0);
}

void TSNMPC::setKonfigData() {
  BaseAddress = static_cast<std::uint16_t>(PendingAddress);
  // A new host counts from the next start, which resolves it; SnmpPort is read anew for each
  // request.
  Host = dialogHost_;
  SnmpPort = std::clamp(dialogPort_, 0, 65535);
  RequestDelay = std::clamp(RequestDelay, 0, 65535);
  UpdatePorts();
  TIOInterface::setKonfigData();
  UpdateInfo();
}

void TSNMPC::writeToStream(TWriter& w) {
  TIOInterface::writeToStream(w);
  // The order is the format: readFromStream takes the values in the same sequence.
  w.String(Host);
  w.Integer(SnmpPort);
  w.Integer(RequestDelay);
  w.String(ReadCommunity);
  w.String(WriteCommunity);
}

void TSNMPC::readFromStream(TReader& r) {
  TIOInterface::readFromStream(r);
  TRecordField field("Host");
  std::string host = r.String();
  field.Is("Port");
  const std::int32_t port = field.Checked(r.Integer(), 0, 65535);
  field.Is("Request delay");
  const std::int32_t delay = field.Checked(r.Integer(), 0, 65535);
  field.Is("Read community");
  std::string rc = r.String();
  field.Is("Write community");
  std::string wc = r.String();
  // Both range checks lie behind us here, so a refused field leaves these settings untouched.
  Host = std::move(host);
  SnmpPort = port;
  RequestDelay = delay;
  ReadCommunity = std::move(rc);
  WriteCommunity = std::move(wc);
  UpdatePorts();
}

// ---- Teracom modules ----------------------------------------------------------------------------

namespace {
// The lists go together by position: read pin i shows read identifier i, and write pin i sets
// write identifier i. The number 4 says how many of the read pins, from the front, are digital:
// RL1, RL2, DI1 and DI2. Clock 0 writes the relays, and clock k + 1 fires pulse identifier k.
const TTeracomModel kTCW120B{
    "Teracom TCW120B",
    "TCW120B",
    "TCW2B-",
    "Teracom TCW120B",
    {{"RL1", "REL1"}, {"RL2", "REL2"}},
    {"1.3.6.1.4.1.17095.3.1.1.0", "1.3.6.1.4.1.17095.3.1.2.0"},
    {{"RL1", "REL1"}, {"RL2", "REL2"}, {"DI1", "DIN1"}, {"DI2", "DIN2"}, {"A1", "AIN1"}, {"A2", "AIN2"},
     {"T", "TEMP [\xB0" "C]"}},
    {"1.3.6.1.4.1.17095.3.1.1.0", "1.3.6.1.4.1.17095.3.1.2.0", "1.3.6.1.4.1.17095.3.3.1.0",
     "1.3.6.1.4.1.17095.3.3.2.0", "1.3.6.1.4.1.17095.3.2.1.0", "1.3.6.1.4.1.17095.3.2.3.0", "1.3.6.1.4.1.17095.3.4.0"},
    4,
    {"1.3.6.1.4.1.17095.3.1.3.0", "1.3.6.1.4.1.17095.3.1.4.0"},
    {{"|SET", "Set REL"}, {"|PR1", "Pulse REL1"}, {"|PR2", "Pulse REL2"}}};
// Here two read pins are digital, RL and DI; AI and T are taken as numbers.
const TTeracomModel kTCW110{
    "Teracom TCW110",
    "TCW110",
    "TCW110-",
    "Teracom TCW110",
    {{"RL1", "REL1"}},
    {"1.3.6.1.4.1.17095.3.1.1.0"},
    {{"RL", "REL"}, {"DI", "DIN"}, {"AI", "AIN"}, {"T", "TEMP [\xB0" "C]"}},
    {"1.3.6.1.4.1.17095.3.1.1.0", "1.3.6.1.4.1.17095.3.3.1.0", "1.3.6.1.4.1.17095.3.2.1.0", "1.3.6.1.4.1.17095.3.4.0"},
    2,
    {"1.3.6.1.4.1.17095.3.1.3.0"},
    {{"|SET", "Set REL"}, {"|PR1", "Pulse REL"}}};
}  // namespace

TTeracom::TTeracom(const TTeracomModel& model) : model_(model) {
  Name = model.Name;
  FreePorts();
  auto& w = AddPort(std::make_unique<TIOPort>());
  w.Name = "Status (Write)";
  // The table holds the short name first, while AddPin wants the description first.
  for (auto& [n, d] : model.WritePins) w.AddPin(d, n, 0, 5.0L, false);
  w.SetInputPort(false);
  auto& r = AddPort(std::make_unique<TIOPort>());
  r.Name = "Status (Read)";
  for (auto& [n, d] : model.ReadPins) r.AddPin(d, n, 0, 5.0L, false);
  r.SetInputPort(true);
  auto& c = AddPort(std::make_unique<TIOPort>());
  c.Name = "Control";
  for (auto& [n, d] : model.Clocks) c.AddPin(d, n, 0, 5.0L, false);
  c.SetInputPort(false);
  // Added behind the clocks, so its number equals the number of clocks; BuildRequest and
  // ReplyReceived find it that way.
  c.AddPin("Busy", "BSY", 0, 5.0L, false).Direction = 0;
  for (const char* o : model.ReadOids) ReadOids.push_back(o);
  for (const char* o : model.WriteOids) WriteOids.push_back(o);
  ClockLevels.assign(model.Clocks.size(), false);
  BuildPinList();
  UpdatePorts();
}

void TTeracom::getKonfigData() {
  TSNMPC::getKonfigData();
  if (!KonfigDlg) return;
  TPropRows& rows = KonfigDlg->Rows();
  rows.AddCaptionProp("SNMP");
  rows.AddEditProp("Read Community", ReadCommunity, 120, 0);
  rows.AddEditProp("Write Community", WriteCommunity, 120, 0).SetMasked(true);
}

void TTeracom::readFromStream(TReader& r) {
  TSNMPC::readFromStream(r);
  // The port count is tested first, since the accessors behind it need the ports. The 1 added is
  // the busy pin: three clocks make four pins.
  CheckField(Ports.size() == 3 && WritePort().PinCount() == static_cast<int>(model_.WritePins.size()) &&
           ReadPort().PinCount() == static_cast<int>(model_.ReadPins.size()) &&
           ControlPort().PinCount() == static_cast<int>(model_.Clocks.size()) + 1,
             "Pins");
}

bool TTeracom::RequestNow() {
  // A mask left from an edge has had its request; it is cleared and one more request asked for,
  // which then reads the state back.
  if (PendingSetMask != 0) {
    PendingSetMask = 0;
    return true;
  }
  std::uint8_t mask = 0;
  for (std::size_t i = 0; i < ClockLevels.size(); ++i) {
    const bool now = ControlPort().Pin(static_cast<int>(i)).GetDigital();
    // Clock i sets bit i: "|SET" and "|PR2" falling in the same step give 1 + 4 = 5.
    if (ClockLevels[i] && !now) mask |= static_cast<std::uint8_t>(1u << i);
    ClockLevels[i] = now;
  }
  PendingSetMask = mask;
  return mask != 0;
}

void TTeracom::BuildRequest(snmp::TMessage& request) {
  TSNMPC::BuildRequest(request);
  ControlPort().Pin(static_cast<int>(model_.Clocks.size())).SetDigital(true);
  // Without a write community the edge leads to a plain read instead.
  if (PendingSetMask != 0 && !WriteCommunity.empty()) {
    request.Community = WriteCommunity;
    request.PduType = snmp::kSetRequest;
    if (PendingSetMask & 1)
      for (int i = 0; i < WritePort().PinCount() && i < 2; ++i)
        request.Bindings.push_back(
            {WriteOids[static_cast<std::size_t>(i)], snmp::kInteger, WritePort().Pin(i).GetDigital() ? "1" : "0"});
    // Bit 0 belongs to "|SET", so pulse k is tested with 2 shifted by k. A mask of 5 yields both
    // relay values and the second pulse in a single request.
    for (std::size_t k = 0; k < model_.PulseOids.size(); ++k)
      if (PendingSetMask & (2u << k)) request.Bindings.push_back({model_.PulseOids[k], snmp::kInteger, "1"});
    return;
  }
  request.Community = ReadCommunity;
  request.PduType = snmp::kGetRequest;
  // A read request carries the identifiers with null values, which the module fills in.
  for (const std::string& o : ReadOids) request.Bindings.push_back({o, snmp::kNull, ""});
}

void TTeracom::ReplyReceived(const snmp::TMessage& reply) {
  ControlPort().Pin(static_cast<int>(model_.Clocks.size())).SetDigital(false);
  for (const snmp::TBinding& b : reply.Bindings) {
    // Matched by identifier, not by position. The reply to a set request repeats the relay
    // identifiers, which also stand among the read ones and update their pins; pulse identifiers
    // are not found and are skipped.
    const auto it = std::find(ReadOids.begin(), ReadOids.end(), b.Oid);
    if (it == ReadOids.end()) continue;
    const int i = static_cast<int>(it - ReadOids.begin());
    if (i >= ReadPort().PinCount()) continue;
    TPin& p = ReadPort().Pin(i);
    p.Text = b.Value;
    const Value v = TextToNumber(b.Value);
    // For kTCW120B the positions 0 to 3 become levels, 4 to 6 numbers.
    if (i < model_.DigitalReads)
      p.SetDigital(v != 0);
    else
      p.SetValue(v);
  }
}

void TTeracom::NoReply() {
  for (auto& p : ReadPort().Pins) {
    // Replaces the last values so that old readings do not pass for current ones.
    p->Text = "no reply";
    p->SetValue(0);
  }
}

TCW100::TCW100() : TTeracom(kTCW120B) {}
TCW110::TCW110() : TTeracom(kTCW110) {}

KEL_REGISTER_INTERFACE(TCW100, "Teracom.bib");
KEL_REGISTER_INTERFACE(TCW110, "Teracom.bib");
