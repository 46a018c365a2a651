#pragma once
// The MIDI interfaces: one message kind to a MIDI OUT device (TMIDIInterface), from a MIDI IN
// device (TMIDIReceiveInterface), or a MIDI IN device straight to a MIDI OUT device
// (TMIDIThruInterface). Devices are shared through the one TMidiAdministrator, which opens a
// device for its first user and closes it with its last. The device index lives in the base
// address: 0 none, i the back end's device i - 1.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "hardware/Io_ports.h"
#include "hardware/midi/MidiPorts.h"

class TPropRow;

class TMIDIInterface : public TIOInterface {
  KEL_IO_CLASS(TMIDIInterface, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Way(TDeviceWay::Midi); }
  static constexpr int kMessageTypes = 15;
  TMIDIInterface();
  ~TMIDIInterface() override;

  // The message kind (index into the message list); a new kind makes the port anew.
  virtual void SetType(int type);
  void getKonfigData() override;
  void setKonfigData() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void SaveSettings(TCustomIniFile& ini, const std::string& section) override;
  void LoadSettings(TCustomIniFile& ini, const std::string& section) override;
  void SimStart() override;
  void SimStop() override;
  std::string Praefix() const override { return "MIDI-"; }
  std::string BiboName() const override { return "MIDI OUT"; }
  std::string Beschriftung() const override { return "MIDI"; }

  virtual bool Receives() const { return false; }
  virtual bool IsThru() const { return false; }
  // The receive interface's dialog: the message row's kind at once, filter rows to match.
  void UpdateRows();

  std::uint8_t MessageType = 0;
  std::vector<std::string> MessageList;
  std::int32_t SecondDevice = 0;  // the thru interface's MIDI OUT index
  int DeviceHandle = 0, SecondHandle = 0;
  TMidiPort* Port() const { return port_; }

 protected:
  virtual std::unique_ptr<TMidiPort> MakePort(int type);
  void OpenDevice();
  void CloseDevice();
  TMidiPort* port_ = nullptr;
  // The dialog's working values and rows.
  std::int32_t msgIndex_ = 0;
  bool chanFixed_ = false, paramFixed_ = false;
  TPropRow *msgRow_ = nullptr, *filterHeader_ = nullptr, *chanRow_ = nullptr, *paramRow_ = nullptr;
  std::string nameEdit_;
};

class TMIDIReceiveInterface : public TMIDIInterface {
  KEL_IO_CLASS(TMIDIReceiveInterface, TMIDIInterface)
 public:
  TMIDIReceiveInterface();
  std::string BiboName() const override { return "MIDI IN"; }
  bool Receives() const override { return true; }

 protected:
  std::unique_ptr<TMidiPort> MakePort(int type) override;
};

class TMIDIThruInterface : public TMIDIInterface {
  KEL_IO_CLASS(TMIDIThruInterface, TMIDIInterface)
 public:
  TMIDIThruInterface();
  void getKonfigData() override;
  void setKonfigData() override;
  void SaveSettings(TCustomIniFile& ini, const std::string& section) override;
  void LoadSettings(TCustomIniFile& ini, const std::string& section) override;
  std::string BiboName() const override { return "MIDI THRU"; }
  bool Receives() const override { return true; }
  bool IsThru() const override { return true; }

 protected:
  std::unique_ptr<TMidiPort> MakePort(int) override { return nullptr; }
};

// The devices shared by the MIDI interfaces. Made by the main window at its creation and freed
// at its destruction; without one, interfaces open no device. Opening and closing run in the
// GUI thread; DispatchIn runs on the back end's input thread, under a lock that opening and
// closing take while they change the input list.
class TMidiAdministrator {
 public:
  TMidiAdministrator();
  ~TMidiAdministrator();
  TMidiAdministrator(const TMidiAdministrator&) = delete;
  TMidiAdministrator& operator=(const TMidiAdministrator&) = delete;
  static TMidiAdministrator* Instance();

  // Device numbers are the back end's (index - 1). The handle, 0 when none.
  int OpenIn(TMIDIInterface* itf, int device);
  void CloseIn(TMIDIInterface* itf);
  int OpenOut(TMIDIInterface* itf, int device);
  void CloseOut(TMIDIInterface* itf);
  void DispatchIn(int device, std::uint32_t message);
  int InClients() const;

 private:
  struct Client {
    TMIDIInterface* Itf;
    int Device;
    int Handle;
    TMidiPort* Port;
  };
  static int FindHandle(const std::vector<Client>& list, int device);
  void ListBeforeFirstOpen();
  mutable std::mutex inMu_;
  std::vector<Client> ins_, outs_;
};

// Both name lists: entry 0 "Kein", entry k device k - 1.
void ListMidiDevices();
const std::vector<std::string>& MidiOutNames();
const std::vector<std::string>& MidiInNames();
