#pragma once
// The one port of a MIDI interface: send ports turn pin values into short messages for the MIDI
// OUT device, receive ports keep the messages of the MIDI IN device that pass their filter in a
// queue and show one at a time with a falling clock, at most one every 12 steps.
//
// Threads: Receive runs on the MIDI back end's input thread, everything else in the GUI thread.
// The queue is locked and bounded; the filter reads copies of the filter pins that the step
// keeps.
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

#include "hardware/Io_ports.h"

int MidiClamp127(const TPin& p);
int MidiClamp15(const TPin& p);
// Low 7 bits first, then the next 7.
void MidiSplit14(const TPin& p, std::uint8_t& lo, std::uint8_t& hi);
std::uint32_t MidiShortMsg(std::uint8_t status, std::uint8_t d1, std::uint8_t d2);

class TMidiPort : public TIOPort {
  KEL_IO_CLASS(TMidiPort, TIOPort)
 public:
  // Messages a receive port holds at most; the oldest goes when one more arrives.
  static constexpr std::size_t kQueueLimit = 4096;

  TMidiPort();
  void SimStart() override;
  // The clock of a send port: ClockFell in the step in which it went from high to low.
  void MachEsJetzt() override;

  virtual void Receive(std::uint32_t message) {}
  virtual void ShowMessage(std::uint32_t message) {}
  virtual void SetChannelFixed(bool fixed) { ChannelFixed = fixed; }
  virtual void SetParamFixed(bool fixed) { ParamFixed = fixed; }

  bool ChannelFixed = false;
  bool ParamFixed = false;
  int DeviceHandle = 0;  // the MIDI OUT handle of a send port while running
  bool ClockFell = false;
  bool LastClock = true;
  std::uint8_t Countdown = 0;

  std::size_t Queued() const;
  std::uint64_t Dropped() const { return dropped_.load(); }

 protected:
  TPin& ClockPin() { return Pin(PinCount() - 1); }
  void AddClock(bool sendPort, bool wideRange);
  // Appends under the lock, dropping the oldest beyond the bound.
  void Enqueue(std::uint32_t message);
  bool Dequeue(std::uint32_t& message);
  void ClearQueue();
  void Send(std::uint32_t message);

  mutable std::mutex queueMu_;
  std::deque<std::uint32_t> queue_;
  std::atomic<std::uint64_t> dropped_{0};
};

// ---- send ports -------------------------------------------------------------------------------

// A channel message sent when its value changed or the clock fell.
class TMidiSendChannelPort : public TMidiPort {
  KEL_IO_CLASS(TMidiSendChannelPort, TMidiPort)
 public:
  void MachEsJetzt() override;
  std::int32_t LastSent = 0;

 protected:
  virtual std::int32_t Current() = 0;
  virtual std::uint32_t Message() = 0;
  std::uint8_t Channel() { return static_cast<std::uint8_t>(MidiClamp15(Pin(0))); }
  std::uint8_t Val7(int pin) { return static_cast<std::uint8_t>(MidiClamp127(Pin(pin))); }
};

class TMidiSendNotePort : public TMidiSendChannelPort {
  KEL_IO_CLASS(TMidiSendNotePort, TMidiSendChannelPort)
 public:
  TMidiSendNotePort();
  void MachEsJetzt() override;

 protected:
  std::int32_t Current() override { return Pin(0).GetDigital(); }
  std::uint32_t Message() override;
};

class TMidiSendPolyAftertouchPort : public TMidiSendChannelPort {
  KEL_IO_CLASS(TMidiSendPolyAftertouchPort, TMidiSendChannelPort)
 public:
  TMidiSendPolyAftertouchPort();

 protected:
  std::int32_t Current() override { return Val7(2); }
  std::uint32_t Message() override { return MidiShortMsg(0xA0 | Channel(), Val7(1), Val7(2)); }
};

class TMidiSendControlChangePort : public TMidiSendChannelPort {
  KEL_IO_CLASS(TMidiSendControlChangePort, TMidiSendChannelPort)
 public:
  TMidiSendControlChangePort();

 protected:
  std::int32_t Current() override { return Val7(2); }
  std::uint32_t Message() override { return MidiShortMsg(0xB0 | Channel(), Val7(1), Val7(2)); }
};

class TMidiSendPrgChangePort : public TMidiSendChannelPort {
  KEL_IO_CLASS(TMidiSendPrgChangePort, TMidiSendChannelPort)
 public:
  TMidiSendPrgChangePort();

 protected:
  std::int32_t Current() override { return Val7(1); }
  std::uint32_t Message() override { return MidiShortMsg(0xC0 | Channel(), Val7(1), 0); }
};

class TMidiSendChannelAftertouchPort : public TMidiSendChannelPort {
  KEL_IO_CLASS(TMidiSendChannelAftertouchPort, TMidiSendChannelPort)
 public:
  TMidiSendChannelAftertouchPort();

 protected:
  std::int32_t Current() override { return Val7(1); }
  std::uint32_t Message() override { return MidiShortMsg(0xD0 | Channel(), Val7(1), 0); }
};

class TMidiSendPitchwheelPort : public TMidiSendChannelPort {
  KEL_IO_CLASS(TMidiSendPitchwheelPort, TMidiSendChannelPort)
 public:
  TMidiSendPitchwheelPort();

 protected:
  std::int32_t Current() override;
  std::uint32_t Message() override;
};

// System messages (type 2, 3, 6, 8, 10, 11, 12, 14, 15), sent only when the clock fell.
class TMidiSendOthersPort : public TMidiPort {
  KEL_IO_CLASS(TMidiSendOthersPort, TMidiPort)
 public:
  TMidiSendOthersPort();
  void SetType(int type);
  void MachEsJetzt() override;
  int Type = 10;
};

// ---- receive ports ----------------------------------------------------------------------------

class TMidiReceivePort : public TMidiPort {
  KEL_IO_CLASS(TMidiReceivePort, TMidiPort)
 public:
  void SimStart() override;
  // The clock pulse: a message with a falling clock, low for 6 steps, high for at least 6.
  void MachEsJetzt() override;
  void Receive(std::uint32_t message) override;
  void SetChannelFixed(bool fixed) override;
  void SetParamFixed(bool fixed) override;

 protected:
  // The status bytes accepted: (status & mask) == match.
  std::uint8_t match_ = 0, mask_ = 0xF0;
  int channelPin_ = -1, paramPin_ = -1;
  // The filter values as the last step saw them (the input thread reads them).
  std::atomic<int> channel_{0}, param_{0};
  std::atomic<bool> channelFixed_{false}, paramFixed_{false};
  void TakeFilter();
  void SetPinIfShown(int pin, bool fixedFilter, Value v);
};

class TMidiReceiveNotePort : public TMidiReceivePort {
  KEL_IO_CLASS(TMidiReceiveNotePort, TMidiReceivePort)
 public:
  TMidiReceiveNotePort();
  void ShowMessage(std::uint32_t message) override;
};

class TMidiReceivePolyAftertouchPort : public TMidiReceivePort {
  KEL_IO_CLASS(TMidiReceivePolyAftertouchPort, TMidiReceivePort)
 public:
  TMidiReceivePolyAftertouchPort();
  void ShowMessage(std::uint32_t message) override;
};

class TMidiReceiveControlChangePort : public TMidiReceivePort {
  KEL_IO_CLASS(TMidiReceiveControlChangePort, TMidiReceivePort)
 public:
  TMidiReceiveControlChangePort();
  void ShowMessage(std::uint32_t message) override;
};

class TMidiReceivePrgChangePort : public TMidiReceivePort {
  KEL_IO_CLASS(TMidiReceivePrgChangePort, TMidiReceivePort)
 public:
  TMidiReceivePrgChangePort();
  void ShowMessage(std::uint32_t message) override;
};

class TMidiReceiveChannelAftertouchPort : public TMidiReceivePort {
  KEL_IO_CLASS(TMidiReceiveChannelAftertouchPort, TMidiReceivePort)
 public:
  TMidiReceiveChannelAftertouchPort();
  void ShowMessage(std::uint32_t message) override;
};

class TMidiReceivePitchwheelPort : public TMidiReceivePort {
  KEL_IO_CLASS(TMidiReceivePitchwheelPort, TMidiReceivePort)
 public:
  TMidiReceivePitchwheelPort();
  void ShowMessage(std::uint32_t message) override;
};

class TMidiReceiveOthersPort : public TMidiReceivePort {
  KEL_IO_CLASS(TMidiReceiveOthersPort, TMidiReceivePort)
 public:
  TMidiReceiveOthersPort();
  void SetType(int type);
  void ShowMessage(std::uint32_t message) override;
  int Type = 10;
};

// The text of a system message type ("Tune Request" for 6 ...); empty for others.
std::string MidiSystemText(int type);
