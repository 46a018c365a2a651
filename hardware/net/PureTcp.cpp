/*
 * Exchanges framed texts over TCP from within a simulation, one short step per call of
 * MachEsJetzt. SimStart turns the settings into bytes, resets the clock memory and takes an entry
 * from the client or the server pool; the steps then look for falling clock edges, move texts and
 * show the state on CN and BSY; SimStop lets go of the entry. Connection, retry times and the mark
 * for a reported loss live in the pool entry, which several interfaces can share. The dialog edits
 * partly copies, which setKonfigData takes over, and the record is read back in the order it was
 * written.
 */
#include "hardware/net/PureTcp.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <stdexcept>

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Translator.h"
#include "hardware/Hex_Fkt.h"
#include "hardware/Pin_edit.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"

namespace {
// The one time stamp of every server-mode interface's send clock.
std::int64_t gLastServerSend = 0;

// The least time between two connection attempts of one client entry (performance counts).
std::int64_t kRetryPause() { return PerformanceFrequency() / 2; }

void RefreshPinDialog(TIOInterface& itf) {
  std::vector<TIOPort*> ports;
  // The dialog gets plain pointers; the ports stay owned by the interface.
  for (auto& p : itf.Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
}

// A falling edge of a clock pin against its stored level; the level is stored.
bool Fell(const TPin& pin, bool& last) {
  // High then low gives true once; a further low gives false. A pulse that starts and ends between
  // two calls goes unseen, and so does a level at which the caller skips this test.
  const bool now = pin.GetDigital();
  const bool fell = last && !now;
  last = now;
  return fell;
}


}  // namespace

std::uint16_t TcpPortNumber(const std::string& s) {
  // strtoll sets errno on overflow but does not reset it, so an old value would look like a
  // failure.
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(s.c_str(), &end, 10);
  // An empty text needs its own test, since *end is 0 there too. "80x" stops at the x and is
  // refused, as is "80 "; leading blanks pass, because strtoll skips them.
  if (s.empty() || *end != 0 || errno != 0 || v < INT32_MIN || v > INT32_MAX)
    throw std::runtime_error(ByLanguage("'" + s + "' ist kein g\xFCltiger Integerwert",
                                        "'" + s + "' is not a valid integer value",
                                        "'" + s + "' n'est pas une valeur enti\xE8re valide"));
  // 70000 passes the test above and is refused here, where the cast would have made 4464 of it.
  // The German literal is split after \xDF because a hex escape takes in the hex digits that
  // follow, and the e of "erhalb" is one.
  if (v < 0 || v > 65535)
    throw std::runtime_error(ByLanguage("Port au\xDF" "erhalb 0..65535: ", "Port outside 0..65535: ",
                                        "Port hors de 0..65535 : ") +
                             s);
  return static_cast<std::uint16_t>(v);
}

std::string ByteSequenceBytes(const std::string& text) {
  std::array<std::uint8_t, kByteSequenceBuffer> buf{};
  const int n = ParseByteSequence(text, buf);
  // The length is passed along, so zero bytes inside a prefix or suffix survive; Framing cuts the
  // delimiter at such a byte.
  return std::string(reinterpret_cast<const char*>(buf.data()), static_cast<std::size_t>(n));
}

TPureTCPOutPort::TPureTCPOutPort() {
  Name = "Transmit";
  // The order of the pins is fixed: the cycles reach them by number, 0 text, 1 send clock, 2
  // receive clock.
  AddPin("Transmit Data", "$TX", 0, 5.0L, false);
  AddPin("Send clock", "|SND", 0, 5.0L, false);
  AddPin("Receive clock", "|REC", 0, 5.0L, false);
  SetInputPort(false);
}

TPureTCPInPort::TPureTCPInPort() {
  Name = "Receive";
  // Numbered like the pins above: 0 text, 1 connected, 2 busy.
  AddPin("Receive Data", "$RX", 0, 5.0L, false);
  AddPin("Connected", "CN", 0, 5.0L, false);
  AddPin("Busy", "BSY", 0, 5.0L, false);
  SetInputPort(true);
}

TPureTCP::TPureTCP() {
  Name = "$TCP";
  // Out and In cast port 0 and port 1 without a check, so the transmit port has to be added first.
  FreePorts();
  AddPort(std::make_unique<TPureTCPOutPort>());
  AddPort(std::make_unique<TPureTCPInPort>());
  BaseAddress = 3389;
  UpdatePorts();
  HelpContext = 35990;
  BuildPinList();
}

net::TFraming TPureTCP::Framing() const {
  net::TFraming f;
  f.Mode = FramingMode;
  f.FixedLength = std::clamp(FixedLength, 1, 1000);
  // The delimiter ends at its first zero byte.
  std::string d = ByteSequenceBytes(Delimiter);
  if (const auto z = d.find('\0'); z != std::string::npos) d.resize(z);
  f.Delimiter = d;
  return f;
}

// Uses the bytes SimStart prepared, so a changed prefix or suffix counts from the next start.
std::string TPureTCP::Framed(const std::string& text) const { return prefixBytes_ + text + suffixBytes_; }

bool TPureTCP::ClientConnected() { return ClientEntry && ClientEntry->Poll(); }

void TPureTCP::ConnectClient(int timeoutMs) {
  TPureClients* pool = PureClientPool();
  ClientEntry = pool ? &pool->FindOrCreate(TcpPort, Host) : nullptr;
  // An attempt under way (of this or another interface of the entry) is left to finish.
  if (!ClientEntry || ClientEntry->Poll() || ClientEntry->Connecting()) return;
  // The first attempt of each half minute goes at once; within it, one per pause at most.
  const std::int64_t now = PerformanceCounter();
  const WallTime wall = WallNow();
  // Numbers the half minutes of a day: 14:07:35 gives (14 * 60 + 7) * 2 + 1 = 1695. The next half
  // minute has another number and so lifts the pause.
  const int window = (wall.Hour * 60 + wall.Minute) * 2 + (wall.Second >= 30 ? 1 : 0);
  // With 1,000,000 counts a second, an attempt at 5,000,000 blocks the window until 5,500,000. A
  // count below 5,000,000 means that the counter went back, and the last condition lets the
  // attempt through instead of waiting for the old mark.
  if (ClientEntry->Attempts > 0 && window == ClientEntry->AttemptWindow && now < ClientEntry->NextAttempt &&
      now >= ClientEntry->NextAttempt - kRetryPause())
    return;
  // Stamped before the attempt starts, so a failed one counts too, for the other users of the
  // entry as well.
  ++ClientEntry->Attempts;
  ClientEntry->AttemptWindow = window;
  ClientEntry->NextAttempt = now + kRetryPause();
  ClientEntry->ReadTimeout = ReadTimeout;
  // The step goes on; CN stays low until the connect is made.
  ClientEntry->BeginConnect(timeoutMs);
}

void TPureTCP::RetryClient(int timeoutMs) {
  // This holds for a whole second and thus for many steps; the window and the pause in
  // ConnectClient keep it to about two attempts.
  if (WallNow().Second % 30 == 0) ConnectClient(timeoutMs);
}

void TPureTCP::ClientLost() {
  if (!ClientEntry) return;
  ClientEntry->Client.Close();
  // WasConnected lets one note through per connection, however often the loss is noticed.
  if (ClientEntry->WasConnected) {
    ClientEntry->WasConnected = false;
    ClientEntry->Note.Lost(Host + ":" + std::to_string(TcpPort));
  }
}

void TPureTCP::SimStart() {
  prefixBytes_ = ByteSequenceBytes(FramePrefix);
  suffixBytes_ = ByteSequenceBytes(FrameSuffix);
  armed_ = false;
  ServerEntry = nullptr;
  ClientEntry = nullptr;
  // With the stored levels low, a clock pin that is low in the first step does not count as a
  // falling edge.
  for (auto& p : Ports)
    if (auto* t = dynamic_cast<TPureTCPPort*>(p.get())) t->LastSnd = t->LastRec = false;
  if (Type == 0) {
    ConnectClient(20000);
  } else if (TPureServers* pool = PureServerPool()) {
    ServerEntry = &pool->FindOrCreate(TcpPort);
    // A server cuts texts by the framing set here, while a client passes its framing to TakeFrame
    // in ClientCycle.
    ServerEntry->Server.SetFraming(Framing());
  }
  TIOInterface::SimStart();
}

void TPureTCP::SimStop() {
  // Tested before the base class stops the interface. A server entry is not closed here but left
  // to its pool.
  if (PortRunning && Type == 0 && ClientEntry) ClientEntry->Client.Close();
  TIOInterface::SimStop();
  // The entries belong to the pools, which the run empties after the stop.
  ServerEntry = nullptr;
  ClientEntry = nullptr;
}

void TPureTCP::MachEsJetzt() {
  // Guards the unchecked casts in Out and In.
  if (!PortRunning || Ports.size() != 2) return;
  if (Type == 0)
    ClientCycle();
  else
    ServerCycle();
}

void TPureTCP::ClientCycle() {
  TPureTCPOutPort& out = Out();
  TPureTCPInPort& in = In();
  if (ClientConnected()) {
    // Fell stands first so that the new level is stored in any case; SendAll runs on an edge
    // alone.
    if (Fell(out.Pin(1), out.LastSnd) && !ClientEntry->Client.SendAll(Framed(out.Pin(0).Text))) ClientLost();
    if (Fell(out.Pin(2), out.LastRec)) {
      in.Pin(2).SetDigital(true);
      armed_ = true;
    }
    // Asked again because a failed send has just closed the connection. Pump runs only while a
    // reception is armed, and armed_ outlasts a lost connection, so BSY stays high until a text
    // arrives after reconnecting.
    if (armed_ && ClientEntry->Client.Connected()) {
      if (!ClientEntry->Client.Pump()) {
        ClientLost();
      } else {
        std::string text;
        const net::TFrameResult r = net::TakeFrame(ClientEntry->Client.Buffer(), Framing(), text);
        if (r == net::TFrameResult::Message) {
          in.Pin(0).Text = text;
          in.Pin(2).SetDigital(false);
          armed_ = false;
        } else if (r == net::TFrameResult::TooLong) {
          // A text without end: the connection is dropped, as a server drops such a peer, and
          // the note says why rather than that it was lost.
          ClientEntry->Client.Buffer().clear();
          ClientEntry->Client.Close();
          // Without this the next step would take the closed connection for a lost one and add a
          // second note.
          ClientEntry->WasConnected = false;
          const std::string peer = Host + ":" + std::to_string(TcpPort);
          ReportNetFailure(ByLanguage("Verbindung getrennt: " + peer + " sandte 64 KiB ohne Trennzeichen.",
                                      "Connection dropped: " + peer + " sent 64 KiB without a delimiter.",
                                      "Connexion coup\xE9" "e : " + peer + " a envoy\xE9 64 Kio sans d\xE9limiteur."));
        }
      }
    } else if (ClientEntry->WasConnected && !ClientEntry->Client.Connected()) {
      ClientLost();
    }
  } else {
    if (ClientEntry && ClientEntry->WasConnected) ClientLost();
    RetryClient(10000);
  }
  // Asked afresh, since the step may have closed the connection.
  in.Pin(1).SetDigital(ClientConnected());
}

void TPureTCP::ServerCycle() {
  TPureTCPOutPort& out = Out();
  TPureTCPInPort& in = In();
  if (TPureServers* pool = PureServerPool()) pool->ApplyAllowedPeers();
  if (!ServerEntry) {
    in.Pin(1).SetDigital(false);
    return;
  }
  net::TTcpServer& server = ServerEntry->Server;
  // Runs ahead of the receive clock below: if a text is complete it is shown and BSY falls, and a
  // new edge in the same step can raise BSY again and arm the next reception.
  if (!server.Armed()) {
    in.Pin(0).Text = server.Received();
    in.Pin(2).SetDigital(false);
  }
  in.Pin(1).SetDigital(server.PeerCount() > 0);
  if (Fell(out.Pin(2), out.LastRec)) {
    in.Pin(2).SetDigital(true);
    server.Arm();
  }
  const std::int64_t now = PerformanceCounter();
  // A counter that went back (another clock installed) counts as time passed.
  if (now - gLastServerSend >= PerformanceFrequency() / 1000 || now < gLastServerSend) {
    gLastServerSend = now;
    if (Fell(out.Pin(1), out.LastSnd)) {
      server.SendToAll(Framed(out.Pin(0).Text));
      ReportOverflowDrops(server, ServerEntry->Port);
    }
  }
}

void TPureTCP::AddTcpRows(bool withType) {
  TPropRows& rows = KonfigDlg->Rows();
  rows.AddCaptionProp("TCP");
  typeRow_ = nullptr;
  // Without this row typeRow_ stays null, and UpdateRows and setKonfigData leave Type as it is.
  if (withType && !CompiledMode && !SimRunning) {
    typeRow_ = &rows.AddComboProp(Translate("Typ"), TypeIndex, 120, typeItems_);
    typeRow_->OnChange = [this](TPropRow&) { UpdateRows(); };
  }
  hostRow_ = &rows.AddEditProp(withType ? "Host" : "Host [IP]", Host, 120, 0);
  rows.AddEditProp("Port [TCP]", PortText, 60, 6);
}

void TPureTCP::getKonfigData() {
  TIOInterface::getKonfigData();
  if (typeItems_.empty()) typeItems_ = {"Client", "Server"};
  framingItems_ = {Translate("Trennzeichen"), Translate("Fest") + " (n Bytes)"};
  TypeIndex = Type;
  // Mode 2 has no entry in the list and shows as the delimiter.
  FramingIndex = FramingMode == 1 ? 1 : 0;
  PortText = std::to_string(TcpPort);
  RefreshPinDialog(*this);
  if (!KonfigDlg) return;
  TPropRows& rows = KonfigDlg->Rows();
  AddTcpRows(true);
  rows.AddCaptionProp("RX");
  framingRow_ = &rows.AddComboProp("Synchronisation", FramingIndex, 120, framingItems_);
  framingRow_->OnChange = [this](TPropRow&) { UpdateRows(); };
  delimiterRow_ = &rows.AddSyncProp(Translate("Trennzeichen"), Delimiter);
  fixedRow_ = &rows.AddSpinProp(Translate("Fest") + " (n Bytes)", FixedLength, 60, 1000, 1);
  rows.AddCaptionProp("TX");
  rows.AddFrameProp(Translate("Rahmen"), FramePrefix, FrameSuffix);
  rows.AddCaptionProp(Translate("Optionen"));
  UpdateRows();
}

void TPureTCP::UpdateRows() {
  // Type changes at once, while the dialog is still open; the framing is only read here and stored
  // by setKonfigData.
  if (typeRow_) Type = typeRow_->ItemIndex() == 1 ? 1 : 0;
  const int framing = framingRow_ ? framingRow_->ItemIndex() : FramingMode;
  const auto shade = [](TPropRow* row, bool on) {
    if (!row) return;
    row->SetEnabled(on);
    row->SetFontColor(on ? 0 : 0x808080);
  };
  shade(hostRow_, Type == 0);
  shade(delimiterRow_, framing == 0);
  shade(fixedRow_, framing == 1);
  RefreshPinDialog(*this);
}

void TPureTCP::setKonfigData() {
  TIOInterface::setKonfigData();
  if (typeRow_) Type = TypeIndex == 1 ? 1 : 0;
  // Throws on a text that is no port number, with TcpPort unchanged.
  TcpPort = TcpPortNumber(PortText);
  FramingMode = FramingIndex == 1 ? 1 : 0;
  FixedLength = std::clamp(FixedLength, 1, 1000);
  // The rows belong to the dialog; null pointers keep UpdateRows from using them later.
  typeRow_ = framingRow_ = hostRow_ = delimiterRow_ = fixedRow_ = nullptr;
  UpdatePorts();
}

void TPureTCP::writeToStream(TWriter& w) {
  TIOInterface::writeToStream(w);
  // Values go out without names, so readFromStream has to take them in this very order.
  w.Integer(Type);
  w.String(Host);
  w.Integer(TcpPort);
  w.Integer(FramingMode);
  w.Integer(FixedLength);
  w.String(Delimiter);
  w.String(FramePrefix);
  w.String(FrameSuffix);
  w.Integer(ReadTimeout);
}

bool TPureTCP::PortsIntact() const {
  return Ports.size() == 2 && Ports[0]->PinCount() == 3 && Ports[1]->PinCount() == 3;
}

void TPureTCP::readFromStream(TReader& r) {
  TIOInterface::readFromStream(r);
  // Checked before the fields because the cycles reach the pins by number.
  CheckField(PortsIntact(), "Pins");
  TRecordField field("Type");
  const std::int32_t type = field.Checked(r.Integer(), 0, 1);
  field.Is("Host");
  std::string host = r.String();
  field.Is("Port");
  const std::int32_t port = field.Checked(r.Integer(), 0, 65535);
  // 2 is the Modbus client's "no receive framing"; a raw interface reads it as a delimiter.
  field.Is("Framing");
  const std::int32_t framing = field.Checked(r.Integer(), 0, 2);
  field.Is("Fixed length");
  const std::int32_t fixed = field.Checked(r.Integer(), 1, 1000);
  field.Is("Delimiter");
  std::string delimiter = r.String();
  field.Is("Prefix");
  std::string prefix = r.String();
  field.Is("Suffix");
  std::string suffix = r.String();
  field.Is("Read timeout");
  const std::int32_t timeout = field.Checked(r.Integer(), 0, 600000);
  // Assigned after the last check, so a refused field leaves these settings as they were.
  Type = type;
  Host = std::move(host);
  TcpPort = static_cast<std::uint16_t>(port);
  FramingMode = framing;
  FixedLength = fixed;
  Delimiter = std::move(delimiter);
  FramePrefix = std::move(prefix);
  FrameSuffix = std::move(suffix);
  ReadTimeout = timeout;
  UpdatePorts();
}

void TPureTCP::SaveSettings(TCustomIniFile& ini, const std::string& section) {
  ini.WriteString(section, "Name", Name);
  ini.WriteString(section, "ADDRESS", Host);
}

void TPureTCP::LoadSettings(TCustomIniFile& ini, const std::string& section) {
  Host = ini.ReadString(section, "ADDRESS", "0");
}

KEL_REGISTER_INTERFACE(TPureTCP, "hardware.bib");
