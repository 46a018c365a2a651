/*
 * Turns a chosen MIDI device and message kind into a running connection between a port's pins and
 * the MIDI back end. The dialog or a stored record sets the kind, SetType makes the matching port,
 * and SimStart asks the administrator for the device before the base class starts. Send ports get
 * the device handle to send on; receive ports are fed by DispatchIn from the back end's input
 * thread. SimStop runs the reverse way. The client lists of the administrator are the state the
 * interfaces share, and a port must stay in place while it is listed there.
 */
#include "hardware/midi/Io_midi.h"

#include <algorithm>

#include "core/MainFlags.h"
#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Translator.h"
#include "hardware/HardwareConnections.h"
#include "hardware/Pin_edit.h"
#include "platform/IniFile.h"
#include "platform/devices/Midi.h"

namespace {

// Returned by reference so that the administrator's constructor and destructor can set it; null
// means no administrator exists and OpenDevice opens nothing.
TMidiAdministrator*& TheAdministrator() {
  static TMidiAdministrator* a = nullptr;
  return a;
}

std::vector<std::string>& OutNames() {
  static std::vector<std::string> v;
  return v;
}
std::vector<std::string>& InNames() {
  static std::vector<std::string> v;
  return v;
}

// The position in this list is the stored MessageType and also selects the port in MakePort, so
// reordering entries would change the meaning of saved records. Entries from 6 on need a partner
// in kSystemType: index 14, Song Position, takes element 14 - 6 = 8, which is type 2.
const char* const kMessages[TMIDIInterface::kMessageTypes] = {
    "Note On/Off", "Poly Aftertouch", "Control Change", "Program Change", "Channel Aftertouch",
    "Pitchwheel",  "Tune Request",    "Timing Clock",   "Start",          "Continue",
    "Stop",        "Active Sensing",  "System Reset",   "Song Select",    "Song Position"};
// The system message type of message indices 6..14.
constexpr int kSystemType[] = {6, 8, 10, 11, 12, 14, 15, 3, 2};

// The connections dialog lists the MIDI devices by name.
const bool kMidiList = (SetMidiListProvider([](std::vector<std::string>& outs, std::vector<std::string>& ins) {
                          // Lists the devices afresh on each request. The comma expression around
                          // the call yields true, so the provider is set as a side effect of
                          // initialising this constant.
                          ListMidiDevices();
                          outs = MidiOutNames();
                          ins = MidiInNames();
                        }),
                        true);

}  // namespace

void ListMidiDevices() {
  std::vector<std::string> outs, ins;
  midi::Backend().ListDevices(outs, ins);
  // assign drops the previous list and puts the "none" entry at 0, which keeps a combo box index
  // equal to the stored address: index 3 is back end device 2.
  OutNames().assign(1, Translate("Kein"));
  InNames().assign(1, Translate("Kein"));
  OutNames().insert(OutNames().end(), outs.begin(), outs.end());
  InNames().insert(InNames().end(), ins.begin(), ins.end());
}
const std::vector<std::string>& MidiOutNames() { return OutNames(); }
const std::vector<std::string>& MidiInNames() { return InNames(); }

// ---- administrator ------------------------------------------------------------------------------

TMidiAdministrator::TMidiAdministrator() { TheAdministrator() = this; }

// Each call removes the first client of the front's interface, so both lists shrink until empty,
// and the back end handles are closed with the last client of each device.
TMidiAdministrator::~TMidiAdministrator() {
  while (!ins_.empty()) CloseIn(ins_.front().Itf);
  while (!outs_.empty()) CloseOut(outs_.front().Itf);
  // A second administrator made in the meantime stays registered.
  if (TheAdministrator() == this) TheAdministrator() = nullptr;
}

TMidiAdministrator* TMidiAdministrator::Instance() { return TheAdministrator(); }

// Clients whose open failed are listed with handle 0 and skipped here, so the next interface on
// that device tries to open it again instead of inheriting the failure.
int TMidiAdministrator::FindHandle(const std::vector<Client>& list, int device) {
  for (const auto& c : list)
    if (c.Device == device && c.Handle > 0) return c.Handle;
  return 0;
}

void TMidiAdministrator::ListBeforeFirstOpen() {
  // A back end numbers its devices by its own list; a run opens them whether or not a dialog
  // asked for that list before. Only while nothing is open, so no open device is renumbered.
  if (ins_.empty() && outs_.empty()) ListMidiDevices();
}

int TMidiAdministrator::OpenIn(TMIDIInterface* itf, int device) {
  if (device >= 0) ListBeforeFirstOpen();
  // Read without the lock: the lists change only in this same thread, and the input thread merely
  // reads ins_.
  int handle = FindHandle(ins_, device);
  // The back end's input thread must not wait for this lock while we wait for it: it is not
  // held across the back end's calls.
  if (handle == 0 && device >= 0)
    handle = midi::Backend().OpenIn(device, [this, device](std::uint32_t m) { DispatchIn(device, m); });
  std::lock_guard<std::mutex> l(inMu_);
  // The client is listed even for device -1 or a failed open, with handle 0, so CloseIn finds it
  // again. The port pointer is copied now; replacing the interface's port while it is listed would
  // leave DispatchIn with a dangling pointer. A thru interface has no port and gets no messages
  // here.
  ins_.push_back({itf, device, handle, itf ? itf->Port() : nullptr});
  return handle;
}

// Once the entry is erased under the lock, DispatchIn can no longer reach the port. The back end
// is called after the lock is released, for the reason given in OpenIn. With two clients on device
// 1, the first close still finds the other's handle and leaves the device open; the second closes
// it. An interface that is not listed is ignored.
void TMidiAdministrator::CloseIn(TMIDIInterface* itf) {
  Client gone{};
  {
    std::lock_guard<std::mutex> l(inMu_);
    auto it = std::find_if(ins_.begin(), ins_.end(), [&](const Client& c) { return c.Itf == itf; });
    if (it == ins_.end()) return;
    gone = *it;
    ins_.erase(it);
  }
  if (gone.Handle > 0 && FindHandle(ins_, gone.Device) == 0) midi::Backend().CloseIn(gone.Handle);
}

// Unlike OpenIn, "none" (device -1) adds no client. No lock is taken, since the input thread does
// not read outs_.
int TMidiAdministrator::OpenOut(TMIDIInterface* itf, int device) {
  if (device < 0) return 0;
  ListBeforeFirstOpen();
  int handle = FindHandle(outs_, device);
  if (handle == 0) handle = midi::Backend().OpenOut(device);
  outs_.push_back({itf, device, handle, nullptr});
  return handle;
}

void TMidiAdministrator::CloseOut(TMIDIInterface* itf) {
  auto it = std::find_if(outs_.begin(), outs_.end(), [&](const Client& c) { return c.Itf == itf; });
  if (it == outs_.end()) return;
  const Client gone = *it;
  outs_.erase(it);
  if (gone.Handle > 0 && FindHandle(outs_, gone.Device) == 0) midi::Backend().CloseOut(gone.Handle);
}

// The lock is held during Receive, so a CloseIn in the GUI thread waits until a delivery in
// progress has ended. Receive must therefore not call back into anything that takes this lock, as
// the mutex is not recursive.
void TMidiAdministrator::DispatchIn(int device, std::uint32_t message) {
  std::lock_guard<std::mutex> l(inMu_);
  for (const auto& c : ins_)
    if (c.Device == device && c.Port) c.Port->Receive(message);
}

int TMidiAdministrator::InClients() const {
  std::lock_guard<std::mutex> l(inMu_);
  return static_cast<int>(ins_.size());
}

// ---- interfaces ---------------------------------------------------------------------------------

TMIDIInterface::TMIDIInterface() {
  Name = "MIDI OUT message";
  FreePorts();
  MessageType = 1;  // so that the kind 0 is made
  SetType(0);
  HelpContext = 35991;
}

TMIDIInterface::~TMIDIInterface() { CloseDevice(); }

// Expects a type from 0 to 14, which SetType checks beforehand; the default branch indexes
// kSystemType without a check of its own.
std::unique_ptr<TMidiPort> TMIDIInterface::MakePort(int type) {
  switch (type) {
    case 0: return std::make_unique<TMidiSendNotePort>();
    case 1: return std::make_unique<TMidiSendPolyAftertouchPort>();
    case 2: return std::make_unique<TMidiSendControlChangePort>();
    case 3: return std::make_unique<TMidiSendPrgChangePort>();
    case 4: return std::make_unique<TMidiSendChannelAftertouchPort>();
    case 5: return std::make_unique<TMidiSendPitchwheelPort>();
    default: {
      auto p = std::make_unique<TMidiSendOthersPort>();
      p->SetType(kSystemType[type - 6]);
      return p;
    }
  }
}

std::unique_ptr<TMidiPort> TMIDIReceiveInterface::MakePort(int type) {
  switch (type) {
    case 0: return std::make_unique<TMidiReceiveNotePort>();
    case 1: return std::make_unique<TMidiReceivePolyAftertouchPort>();
    case 2: return std::make_unique<TMidiReceiveControlChangePort>();
    case 3: return std::make_unique<TMidiReceivePrgChangePort>();
    case 4: return std::make_unique<TMidiReceiveChannelAftertouchPort>();
    case 5: return std::make_unique<TMidiReceivePitchwheelPort>();
    default: {
      auto p = std::make_unique<TMidiReceiveOthersPort>();
      p->SetType(kSystemType[type - 6]);
      return p;
    }
  }
}

// An unknown or unchanged kind leaves the port and its settings alone. Otherwise the old port is
// destroyed, so pointers to it held elsewhere, such as the pin editor's list, must be renewed.
// port_ only refers to the object Ports owns and stays null when MakePort returns none. The dialog
// methods call this only outside a run, while no client entry points at the port.
void TMIDIInterface::SetType(int type) {
  if (type < 0 || type >= kMessageTypes || type == MessageType) return;
  MessageType = static_cast<std::uint8_t>(type);
  FreePorts();
  port_ = nullptr;
  if (auto p = MakePort(type)) {
    port_ = p.get();
    Ports.push_back(std::move(p));
  }
  BuildPinList();
  UpdatePorts();
}

TMIDIReceiveInterface::TMIDIReceiveInterface() {
  // The base constructor has made a send port, because virtual calls there do not reach this
  // class. Moving the type off 0 gets SetType past its early return, so that MakePort now builds
  // the receive port.
  MessageType = 1;
  SetType(0);
  Name = "MIDI IN message";
}

TMIDIThruInterface::TMIDIThruInterface() {
  // Removes the send port the base constructor made; this kind has no pins.
  FreePorts();
  port_ = nullptr;
  BuildPinList();
  Name = "MIDI THRU";
}

void TMIDIInterface::getKonfigData() {
  TIOInterface::getKonfigData();
  ListMidiDevices();
  if (MessageList.empty()) MessageList.assign(std::begin(kMessages), std::end(kMessages));
  msgIndex_ = MessageType;
  chanFixed_ = port_ && port_->ChannelFixed;
  paramFixed_ = port_ && port_->ParamFixed;
  nameEdit_ = Name;
  // Cleared before the early returns below, so that UpdateRows sees null instead of rows from an
  // earlier dialog.
  msgRow_ = filterHeader_ = chanRow_ = paramRow_ = nullptr;
  if (!KonfigDlg) return;
  KonfigDlg->ShowPinButton(true);
  std::vector<TIOPort*> ports;
  for (auto& p : Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
  auto& rows = KonfigDlg->Rows();
  rows.AddEditProp(Translate("Name"), nameEdit_, 200, 0);
  rows.AddCaptionProp("MIDI");
  const auto& list = Receives() ? MidiInNames() : MidiOutNames();
  rows.AddComboProp(Translate(Receives() ? "Eingang" : "Ausgang"), PendingAddress, 200, list);
  // A new kind would replace the port, so neither the kind nor the filters are offered during a
  // run or in compiled mode.
  if (CompiledMode || SimRunning) return;
  msgRow_ = &rows.AddComboProp("MSG", msgIndex_, 200, MessageList);
  if (!Receives()) return;
  msgRow_->OnChange = [this](TPropRow&) { UpdateRows(); };
  filterHeader_ = &rows.AddCaptionProp(Translate("Filter"));
  chanRow_ = &rows.AddCheckProp("Channel", chanFixed_);
  paramRow_ = &rows.AddCheckProp("Note", paramFixed_);
  UpdateRows();
}

void TMIDIInterface::UpdateRows() {
  if (CompiledMode || SimRunning || !msgRow_) return;
  const int index = msgRow_->ItemIndex();
  // Replaces the port at once, which is why the pin editor gets a new list right after. An index
  // of -1 is ignored by SetType and hides the filter rows below.
  SetType(index);
  std::vector<TIOPort*> ports;
  for (auto& p : Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
  if (!filterHeader_ || !chanRow_ || !paramRow_) return;
  // Kinds 0 to 5 carry a channel, and 0 to 3 also a first value to filter on: index 4, Channel
  // Aftertouch, shows only "Channel", while index 2 shows "Channel" and "Control".
  filterHeader_->SetVisible(index >= 0 && index <= 5);
  chanRow_->SetVisible(index >= 0 && index <= 5);
  chanRow_->SetName("Channel");
  paramRow_->SetVisible(index >= 0 && index <= 3);
  paramRow_->SetName(index <= 1 ? "Note" : index == 2 ? "Control" : "Program");
}

void TMIDIInterface::setKonfigData() {
  BaseAddress = static_cast<std::uint16_t>(std::max(0, PendingAddress));
  if (!nameEdit_.empty()) Name = nameEdit_;
  if (!CompiledMode && !SimRunning) {
    // The kind comes first, since a new port would lose filter flags set before it.
    SetType(msgIndex_);
    if (port_) {
      port_->SetChannelFixed(chanFixed_);
      port_->SetParamFixed(paramFixed_);
    }
  }
  TIOInterface::setKonfigData();
  BuildPinList();
  UpdatePorts();
  msgRow_ = filterHeader_ = chanRow_ = paramRow_ = nullptr;
}

// The order must match readFromStream. The two flags are written only when a port exists, so a
// thru record ends after SecondDevice.
void TMIDIInterface::writeToStream(TWriter& w) {
  TIOInterface::writeToStream(w);
  w.Integer(MessageType);
  w.Integer(SecondDevice);
  if (port_) {
    w.Boolean(port_->ChannelFixed);
    w.Boolean(port_->ParamFixed);
  }
}

void TMIDIInterface::readFromStream(TReader& r) {
  // Remembered because the kind is stored behind the base record, yet the port that reads the base
  // record depends on it.
  const std::size_t start = r.Position();
  TIOInterface::readFromStream(r);
  const std::int32_t type = [&r] {
    TRecordField field("Message type");
    return field.Checked(r.Integer(), 0, kMessageTypes - 1);
  }();
  if (!IsThru() && type != MessageType) {
    // The port of the stored kind takes its own record.
    SetType(type);
    // Second pass over the same bytes, now with the right port; the type is read again merely to
    // move past it.
    r.Seek(start);
    TIOInterface::readFromStream(r);
    TRecordField field("Message type");
    r.Integer();
  }
  TRecordField field("Second device");
  SecondDevice = r.Integer();
  if (port_) {
    field.Is("Channel fixed");
    const bool chan = r.Boolean();
    field.Is("Param fixed");
    const bool param = r.Boolean();
    port_->SetChannelFixed(chan);
    port_->SetParamFixed(param);
  }
  BuildPinList();
  UpdatePorts();
}

void TMIDIInterface::SaveSettings(TCustomIniFile& ini, const std::string& section) {
  ini.WriteString(section, "Name", Name);
  ini.WriteInteger(section, Receives() ? "MIDIIN" : "MIDIOUT", BaseAddress);
}

void TMIDIInterface::LoadSettings(TCustomIniFile& ini, const std::string& section) {
  // Clamped before the cast to 16 bits, where 65536 would otherwise wrap to 0, "none".
  BaseAddress = static_cast<std::uint16_t>(std::clamp(ini.ReadInteger(section, Receives() ? "MIDIIN" : "MIDIOUT", 0), 0, 0xFFFF));
  UpdatePorts();
}

void TMIDIInterface::SimStart() {
  UpdatePorts();
  OpenDevice();
  // Receive ports get 0, as their messages come through DispatchIn.
  if (port_) port_->DeviceHandle = Receives() ? 0 : DeviceHandle;
  TIOInterface::SimStart();
}

void TMIDIInterface::SimStop() {
  TIOInterface::SimStop();
  CloseDevice();
}

// Address 0 becomes device -1. For thru, BaseAddress 2 and SecondDevice 1 open input 1 and output
// 0, and they are connected only if both handles are valid.
void TMIDIInterface::OpenDevice() {
  TMidiAdministrator* a = TMidiAdministrator::Instance();
  if (!a) return;
  if (IsThru()) {
    if (BaseAddress == 0) return;
    DeviceHandle = a->OpenIn(this, BaseAddress - 1);
    SecondHandle = a->OpenOut(this, SecondDevice - 1);
    if (DeviceHandle > 0 && SecondHandle > 0) midi::Backend().Connect(DeviceHandle, SecondHandle);
  } else if (Receives()) {
    if (BaseAddress > 0) DeviceHandle = a->OpenIn(this, BaseAddress - 1);
  } else {
    DeviceHandle = a->OpenOut(this, BaseAddress - 1);
  }
}

// Disconnects while both handles are still open. A repeated call does nothing, since the handles
// are 0 and the clients are gone.
void TMIDIInterface::CloseDevice() {
  TMidiAdministrator* a = TMidiAdministrator::Instance();
  if (a) {
    if (IsThru() && DeviceHandle > 0 && SecondHandle > 0) midi::Backend().Disconnect(DeviceHandle, SecondHandle);
    if (Receives()) a->CloseIn(this);
    if (!Receives() || IsThru()) a->CloseOut(this);
  }
  DeviceHandle = SecondHandle = 0;
  if (port_) port_->DeviceHandle = 0;
}

void TMIDIThruInterface::getKonfigData() {
  // Calls TIOInterface directly, skipping the name, message and filter rows of TMIDIInterface.
  TIOInterface::getKonfigData();
  ListMidiDevices();
  if (!KonfigDlg) return;
  KonfigDlg->ShowPinButton(false);
  auto& rows = KonfigDlg->Rows();
  rows.AddCaptionProp("MIDI");
  rows.AddComboProp(Translate("Eingang"), PendingAddress, 200, MidiInNames());
  rows.AddComboProp("Thru to", SecondDevice, 200, MidiOutNames());
}

void TMIDIThruInterface::setKonfigData() {
  BaseAddress = static_cast<std::uint16_t>(std::max(0, PendingAddress));
  TIOInterface::setKonfigData();
  UpdatePorts();
}

void TMIDIThruInterface::SaveSettings(TCustomIniFile& ini, const std::string& section) {
  ini.WriteString(section, "Name", Name);
  ini.WriteInteger(section, "MIDIIN", BaseAddress);
  ini.WriteInteger(section, "MIDIOUT", SecondDevice);
}

void TMIDIThruInterface::LoadSettings(TCustomIniFile& ini, const std::string& section) {
  BaseAddress = static_cast<std::uint16_t>(std::clamp(ini.ReadInteger(section, "MIDIIN", 0), 0, 0xFFFF));
  // Only negative values need correcting here, as SecondDevice is a 32-bit field, unlike
  // BaseAddress.
  SecondDevice = std::max(0, ini.ReadInteger(section, "MIDIOUT", 0));
  UpdatePorts();
}

KEL_REGISTER_INTERFACE(TMIDIInterface, "MIDI.bib");
KEL_REGISTER_INTERFACE(TMIDIReceiveInterface, "MIDI.bib");
KEL_REGISTER_INTERFACE(TMIDIThruInterface, "MIDI.bib");
