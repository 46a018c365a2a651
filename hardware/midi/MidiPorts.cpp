/*
 * Turns pin values into MIDI short messages and received messages back into pin values. A send
 * port samples its clock in the base step, then sends when the watched value changed or the clock
 * fell. On the receiving side, Receive filters on the input thread and queues, while the step
 * takes one message at a time, shows it on the pins and then lowers the clock. The two threads
 * meet in the locked queue and in atomic copies of the filter pins. Constructors and SetType must
 * add the clock last, because ClockPin takes the last pin.
 */
#include "hardware/midi/MidiPorts.h"

#include <algorithm>
#include <cmath>

#include "platform/devices/Midi.h"

namespace {
// Clamped to 0..hi, then the pin's integer for a device: not a number keeps the one sent last.
int ClampRound(const TPin& p, int hi) {
  return static_cast<int>(p.DeviceInt(std::clamp<Value>(p.GetValue(), 0, hi), 0, hi));
}
// A short message holds the status in its lowest byte and the data bytes in the next two; the mask
// keeps 7 bits of each. 0x643C90 has status 0x90, D1 60 and D2 100.
std::uint8_t D1(std::uint32_t m) { return (m >> 8) & 0x7F; }
std::uint8_t D2(std::uint32_t m) { return (m >> 16) & 0x7F; }

TPin& Out(TIOPort& p, const std::string& description, const std::string& name, Value max) {
  TPin& pin = p.AddPin(description, name, 0, max, false);
  pin.Direction = 1;
  return pin;
}
TPin& In(TIOPort& p, const std::string& description, const std::string& name, Value max) {
  TPin& pin = p.AddPin(description, name, 0, max, false);
  pin.Direction = 0;
  return pin;
}
}  // namespace

int MidiClamp127(const TPin& p) { return ClampRound(p, 127); }
int MidiClamp15(const TPin& p) { return ClampRound(p, 15); }
// A value of 1000 gives lo 104 and hi 7, since 7 * 128 + 104 = 1000. The limit of 16383 keeps hi
// within 7 bits too.
void MidiSplit14(const TPin& p, std::uint8_t& lo, std::uint8_t& hi) {
  const int x = ClampRound(p, 16383);
  lo = static_cast<std::uint8_t>(x & 0x7F);
  hi = static_cast<std::uint8_t>(x >> 7);
}
std::uint32_t MidiShortMsg(std::uint8_t status, std::uint8_t d1, std::uint8_t d2) { return midi::ShortMsg(status, d1, d2); }

// The type is the low nibble of a system status byte, so 10 belongs to 0xFA.
std::string MidiSystemText(int type) {
  switch (type) {
    case 2: return "Song Position";
    case 3: return "Song Select";
    case 6: return "Tune Request";
    case 8: return "Timing Clock";
    case 10: return "Start";
    case 11: return "Continue";
    case 12: return "Stop";
    case 14: return "Active Sensing";
    case 15: return "System Reset";
    default: return {};
  }
}

// ---- base ---------------------------------------------------------------------------------------

TMidiPort::TMidiPort() {
  Name = "MIDI";
  Pins.clear();
  SetInputPort(false);
}

// With LastClock preset to high, a clock that is already low in the first step counts as a falling
// edge. Messages left from an earlier run are discarded, but the count of dropped ones goes on.
void TMidiPort::SimStart() {
  LastClock = true;
  Countdown = 0;
  ClearQueue();
  TIOPort::SimStart();
}

void TMidiPort::MachEsJetzt() {
  // Cleared first, so that an edge is visible for one step only.
  ClockFell = false;
  // Without pins ClockPin would ask for index -1.
  if (PinCount() == 0) return;
  const bool level = ClockPin().GetDigital();
  if (level != LastClock) {
    LastClock = level;
    ClockFell = !level;
  }
}

void TMidiPort::AddClock(bool sendPort, bool wideRange) {
  TPin& c = AddPin("Clock", "|CLK", 0, wideRange ? 5 : 0, false);
  c.Direction = sendPort ? 1 : 0;
}

std::size_t TMidiPort::Queued() const {
  std::lock_guard<std::mutex> l(queueMu_);
  return queue_.size();
}

void TMidiPort::Enqueue(std::uint32_t message) {
  std::lock_guard<std::mutex> l(queueMu_);
  if (queue_.size() >= kQueueLimit) {
    // At the limit the oldest message makes room, so the queue keeps the newest 4096. The counter
    // is atomic because Dropped reads it without the lock.
    queue_.pop_front();
    dropped_.fetch_add(1);
  }
  queue_.push_back(message);
}

// Returns false on an empty queue and leaves the argument untouched.
bool TMidiPort::Dequeue(std::uint32_t& message) {
  std::lock_guard<std::mutex> l(queueMu_);
  if (queue_.empty()) return false;
  message = queue_.front();
  queue_.pop_front();
  return true;
}

void TMidiPort::ClearQueue() {
  std::lock_guard<std::mutex> l(queueMu_);
  queue_.clear();
}

void TMidiPort::Send(std::uint32_t message) {
  // Without a device handle the message is silently discarded; callers need no check of their own.
  if (DeviceHandle > 0) midi::Backend().SendShort(DeviceHandle, message);
}

// ---- send ports ---------------------------------------------------------------------------------

void TMidiSendChannelPort::MachEsJetzt() {
  TMidiPort::MachEsJetzt();
  if (PinCount() < 2) return;
  const std::int32_t v = Current();
  // Only the value from Current is compared. Moving a controller's value from 64 to 65 sends at
  // once, while a new channel or controller number waits for the falling clock or the next change
  // of value.
  if (v == LastSent && !ClockFell) return;
  LastSent = v;
  Send(Message());
}

TMidiSendNotePort::TMidiSendNotePort() {
  Name = "Send Note ON/OFF";
  Out(*this, "ON/OFF", "ON", 5);
  Out(*this, "Channel", "CHN", 15);
  Out(*this, "Note", "NOTE", 127);
  Out(*this, "Velocity", "VEL", 127);
  AddClock(true, true);
}

void TMidiSendNotePort::MachEsJetzt() { TMidiSendChannelPort::MachEsJetzt(); }

std::uint32_t TMidiSendNotePort::Message() {
  // The channel is pin 1 here because ON/OFF comes first, so the inherited Channel, which reads
  // pin 0, does not fit. Channel 2, note 60 and velocity 100 with ON high give the bytes 0x92, 60,
  // 100.
  const std::uint8_t ch = static_cast<std::uint8_t>(MidiClamp15(Pin(1)));
  return MidiShortMsg((Pin(0).GetDigital() ? 0x90 : 0x80) | ch, Val7(2), Val7(3));
}

TMidiSendPolyAftertouchPort::TMidiSendPolyAftertouchPort() {
  Name = "Send Poly Aftertouch";
  Out(*this, "Channel", "CHN", 15);
  Out(*this, "Note", "NOTE", 127);
  Out(*this, "Polyphonic Aftertouch", "PAT", 127);
  AddClock(true, false);
}

TMidiSendControlChangePort::TMidiSendControlChangePort() {
  Name = "Send Control Change";
  Out(*this, "Channel", "CHN", 15);
  Out(*this, "Control", "CTL", 127);
  Out(*this, "Value", "VAL", 127);
  AddClock(true, false);
}

TMidiSendPrgChangePort::TMidiSendPrgChangePort() {
  Name = "Send Program Change";
  Out(*this, "Channel", "CHN", 15);
  Out(*this, "Program", "PRG", 127);
  AddClock(true, false);
}

TMidiSendChannelAftertouchPort::TMidiSendChannelAftertouchPort() {
  Name = "Send Channel Aftertouch";
  Out(*this, "Channel", "CHN", 15);
  Out(*this, "Channel Aftertouch", "CAT", 127);
  AddClock(true, false);
}

TMidiSendPitchwheelPort::TMidiSendPitchwheelPort() {
  Name = "Send Pitchwheel";
  Out(*this, "Channel", "CHN", 15);
  Out(*this, "Pitchwheel", "PTCH", 16383);
  AddClock(true, false);
}

std::int32_t TMidiSendPitchwheelPort::Current() {
  std::uint8_t lo, hi;
  MidiSplit14(Pin(1), lo, hi);
  // Joins the halves again, so the comparison sees exactly the clamped 14-bit number that Message
  // sends.
  return lo | (hi << 7);
}

std::uint32_t TMidiSendPitchwheelPort::Message() {
  std::uint8_t lo, hi;
  MidiSplit14(Pin(1), lo, hi);
  return MidiShortMsg(0xE0 | Channel(), lo, hi);
}

TMidiSendOthersPort::TMidiSendOthersPort() { SetType(10); }

void TMidiSendOthersPort::SetType(int type) {
  // The pins depend on the type, so they are rebuilt from nothing: types 2 and 3 get a data pin at
  // index 0, the others have the clock alone.
  FreePins();
  Type = type;
  Name = "Send " + MidiSystemText(type);
  if (type == 2) Out(*this, "Position", "POS", 0);
  if (type == 3) Out(*this, "Song", "SONG", 0);
  AddClock(true, false);
}

void TMidiSendOthersPort::MachEsJetzt() {
  TMidiPort::MachEsJetzt();
  if (!ClockFell) return;
  const std::uint8_t status = static_cast<std::uint8_t>(0xF0 + (Type & 0x0F));
  // With a single pin, Pin(0) would be the clock and not a position; the message then goes out as
  // a bare status byte.
  if (Type == 2 && PinCount() > 1) {
    std::uint8_t lo, hi;
    MidiSplit14(Pin(0), lo, hi);
    Send(MidiShortMsg(status, lo, hi));
  } else if (Type == 3 && PinCount() > 1) {
    Send(MidiShortMsg(status, static_cast<std::uint8_t>(MidiClamp127(Pin(0))), 0));
  } else {
    Send(status);
  }
}

// ---- receive ports ------------------------------------------------------------------------------

void TMidiReceivePort::SimStart() {
  TMidiPort::SimStart();
  // Fills the filter copies before the first step, as Receive may already be called by then.
  TakeFilter();
}

void TMidiReceivePort::TakeFilter() {
  if (channelPin_ >= 0 && channelPin_ < PinCount()) channel_ = MidiClamp15(Pin(channelPin_));
  if (paramPin_ >= 0 && paramPin_ < PinCount()) param_ = MidiClamp127(Pin(paramPin_));
}

void TMidiReceivePort::MachEsJetzt() {
  // Runs ahead of the countdown's early return, so the input thread gets fresh filter values even
  // between two clock edges.
  TakeFilter();
  if (PinCount() == 0) return;
  TPin& clock = ClockPin();
  if (Countdown > 0) {
    --Countdown;
    return;
  }
  // A message is taken only while the clock is high. If the queue is empty the step returns with
  // Countdown still 0, so a new message is shown in the very next step.
  if (clock.GetDigital()) {
    std::uint32_t m;
    if (!Dequeue(m)) return;
    // The data pins are set before the clock falls, so they are valid at the edge.
    ShowMessage(m);
    clock.SetDigital(false);
  } else {
    clock.SetDigital(true);
  }
  // Five steps count down and the sixth acts: an edge in step 0 is followed by the next in step 6
  // at the earliest.
  Countdown = 5;
}

void TMidiReceivePort::Receive(std::uint32_t message) {
  const std::uint8_t status = message & 0xFF;
  // With match 0xB0 and mask 0xF0, status 0xB3 passes here; if the channel is fixed to 2, the next
  // test rejects it because its low nibble is 3.
  if ((status & mask_) != match_) return;
  if (channelFixed_ && channelPin_ >= 0 && (status & 0x0F) != channel_) return;
  if (paramFixed_ && paramPin_ >= 0 && D1(message) != param_) return;
  Enqueue(message);
}

// The base keeps the flag that ShowMessage reads, the atomic copy serves Receive on the other
// thread. A fixed pin is a filter to read (direction 1), a free one displays the received channel
// (direction 0).
void TMidiReceivePort::SetChannelFixed(bool fixed) {
  TMidiPort::SetChannelFixed(fixed);
  channelFixed_ = fixed;
  if (channelPin_ >= 0 && channelPin_ < PinCount()) Pin(channelPin_).Direction = fixed ? 1 : 0;
}

void TMidiReceivePort::SetParamFixed(bool fixed) {
  TMidiPort::SetParamFixed(fixed);
  paramFixed_ = fixed;
  if (paramPin_ >= 0 && paramPin_ < PinCount()) Pin(paramPin_).Direction = fixed ? 1 : 0;
}

// A fixed pin is left alone, since writing to it would overwrite the filter value.
void TMidiReceivePort::SetPinIfShown(int pin, bool fixedFilter, Value v) {
  if (!fixedFilter && pin >= 0 && pin < PinCount()) Pin(pin).SetValue(v);
}

TMidiReceiveNotePort::TMidiReceiveNotePort() {
  Name = "Receive Note ON/OFF";
  In(*this, "ON/OFF", "ON", 5);
  Out(*this, "Channel", "CHN", 15);
  Out(*this, "Note", "NOTE", 127);
  In(*this, "Velocity", "VEL", 127);
  AddClock(false, true);
  match_ = 0x80;
  // The mask ignores bit 4, so 0x80 to 0x8F and 0x90 to 0x9F both match: one port gets note off
  // and note on.
  mask_ = 0xE0;
  channelPin_ = 1;
  paramPin_ = 2;
}

void TMidiReceiveNotePort::ShowMessage(std::uint32_t m) {
  const std::uint8_t status = m & 0xFF;
  // By MIDI convention a note on with velocity 0 means note off, so ON needs a velocity above 0.
  Pin(0).SetDigital((status & 0xF0) == 0x90 && D2(m) > 0);
  SetPinIfShown(1, ChannelFixed, status & 0x0F);
  SetPinIfShown(2, ParamFixed, D1(m));
  Pin(3).SetValue(D2(m));
}

TMidiReceivePolyAftertouchPort::TMidiReceivePolyAftertouchPort() {
  Name = "Receive Poly Aftertouch";
  Out(*this, "Channel", "CHN", 15);
  Out(*this, "Note", "NOTE", 127);
  In(*this, "PolyAftertouch", "PAT", 127);
  AddClock(false, true);
  match_ = 0xA0;
  channelPin_ = 0;
  paramPin_ = 1;
}

void TMidiReceivePolyAftertouchPort::ShowMessage(std::uint32_t m) {
  SetPinIfShown(0, ChannelFixed, m & 0x0F);
  SetPinIfShown(1, ParamFixed, D1(m));
  Pin(2).SetValue(D2(m));
}

TMidiReceiveControlChangePort::TMidiReceiveControlChangePort() {
  Name = "Receive Control Change";
  Out(*this, "Channel", "CHN", 15);
  Out(*this, "Control", "CTL", 127);
  In(*this, "Value", "VAL", 127);
  AddClock(false, true);
  match_ = 0xB0;
  channelPin_ = 0;
  paramPin_ = 1;
}

void TMidiReceiveControlChangePort::ShowMessage(std::uint32_t m) {
  SetPinIfShown(0, ChannelFixed, m & 0x0F);
  SetPinIfShown(1, ParamFixed, D1(m));
  Pin(2).SetValue(D2(m));
}

TMidiReceivePrgChangePort::TMidiReceivePrgChangePort() {
  Name = "Receive Program Change";
  Out(*this, "Channel", "CHN", 15);
  In(*this, "Program", "PRG", 127);
  AddClock(false, true);
  match_ = 0xC0;
  channelPin_ = 0;
  // The program number doubles as the parameter filter: when fixed, pin 1 selects the program
  // instead of showing it.
  paramPin_ = 1;
}

void TMidiReceivePrgChangePort::ShowMessage(std::uint32_t m) {
  SetPinIfShown(0, ChannelFixed, m & 0x0F);
  SetPinIfShown(1, ParamFixed, D1(m));
}

TMidiReceiveChannelAftertouchPort::TMidiReceiveChannelAftertouchPort() {
  Name = "Receive Channel Aftertouch";
  Out(*this, "Channel", "CHN", 15);
  In(*this, "Channel Aftertouch", "CAT", 127);
  AddClock(false, true);
  match_ = 0xD0;
  // paramPin_ stays -1, so the parameter filter never applies to this port.
  channelPin_ = 0;
}

void TMidiReceiveChannelAftertouchPort::ShowMessage(std::uint32_t m) {
  SetPinIfShown(0, ChannelFixed, m & 0x0F);
  Pin(1).SetValue(D1(m));
}

TMidiReceivePitchwheelPort::TMidiReceivePitchwheelPort() {
  Name = "Receive Pitchwheel";
  Out(*this, "Channel", "CHN", 15);
  In(*this, "Pitchwheel", "PTCH", 127);
  AddClock(false, true);
  match_ = 0xE0;
  channelPin_ = 0;
}

void TMidiReceivePitchwheelPort::ShowMessage(std::uint32_t m) {
  SetPinIfShown(0, ChannelFixed, m & 0x0F);
  // Reverses MidiSplit14: data bytes 0 and 64 stand for 64 * 128 + 0 = 8192.
  Pin(1).SetValue(D2(m) * 128 + D1(m));
}

TMidiReceiveOthersPort::TMidiReceiveOthersPort() { SetType(10); }

void TMidiReceiveOthersPort::SetType(int type) {
  FreePins();
  Type = type;
  Name = "Receive " + MidiSystemText(type);
  if (type == 2) In(*this, "Song Position", "POS", 0);
  if (type == 3) In(*this, "Song", "SONG", 0);
  AddClock(false, true);
  match_ = static_cast<std::uint8_t>(0xF0 + (type & 0x0F));
  // The low nibble of a system status is the type and not a channel, so the whole byte must match;
  // channelPin_ stays -1 and skips the channel test.
  mask_ = 0xFF;
}

void TMidiReceiveOthersPort::ShowMessage(std::uint32_t m) {
  // Types without a data pin show nothing here; the falling clock that follows is the whole event.
  if (Type == 2 && PinCount() > 1) Pin(0).SetValue(D2(m) * 128 + D1(m));
  if (Type == 3 && PinCount() > 1) Pin(0).SetValue(D1(m));
}
