#pragma once
// Kolter's VModul modules on a COM port (RS232 models and USB models on a virtual COM port),
// clocked through the port's control lines on a handle of the interface's own: A/D modules with
// 16 inputs (one on the mini module) and a jumper range, I/O modules with 16 relay or TTL
// outputs and 16 opto or TTL inputs.
#include <cstdint>
#include <string>
#include <vector>

#include "hardware/Io_ports.h"
#include "hardware/lines/LineHandleLife.h"
#include "platform/devices/LineHandle.h"

// ---- A/D ---------------------------------------------------------------------------------------

class TVModulADAInPort : public TAInPort {
  KEL_IO_CLASS(TVModulADAInPort, TAInPort)
 public:
  TVModulADAInPort();
  void MachEsJetzt() override;
  // The jumper range of index i (any other index: +/- 10 V) on every pin, raw 0..65535.
  virtual void SetRange(int index);
  virtual void KanalAnfordern();
  virtual void Receive();

  bool Pending = false;
  std::uint8_t Channel = 0;
  serial::TLineHandle* Handle = nullptr;
  std::uint32_t LastAction = 0;

 protected:
  void Data(bool high);
  virtual void Clock();
  // The RS232 modules count 16 channels, the USB models their own pins.
  virtual int ChannelCount() const { return 16; }
  virtual bool InvertedData() const { return false; }
};

class TVModulADUSBAInPort : public TVModulADAInPort {
  KEL_IO_CLASS(TVModulADUSBAInPort, TVModulADAInPort)
 public:
  void KanalAnfordern() override;

 protected:
  void Clock() override;
  int ChannelCount() const override { return PinCount(); }
  bool InvertedData() const override { return true; }
};

class TMini_ADAInPort : public TVModulADUSBAInPort {
  KEL_IO_CLASS(TMini_ADAInPort, TVModulADUSBAInPort)
 public:
  TMini_ADAInPort();
};

// The jumper ranges: minimum, maximum, dialog text.
struct TVModulRange {
  Value Min, Max;
  const char* Text;
};
const TVModulRange& VModulRange(int index);

class TVModulAD : public TIOInterface {
  KEL_IO_CLASS(TVModulAD, TIOInterface)
 public:
  TVModulAD();
  void setKonfigData() override;
  void getKonfigData() override;
  void SimStart() override;
  void SimStop() override;
  // The run's tick: a line that went away is said, looked for and taken back (TLineHandleLife).
  void TimerTick() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void SaveSettings(TCustomIniFile& ini, const std::string& section) override;
  void LoadSettings(TCustomIniFile& ini, const std::string& section) override;
  std::string Praefix() const override { return "VM-AD"; }
  std::string BiboName() const override { return "Kolter\rVModul-A/D"; }
  std::string Beschriftung() const override { return "Kolter VModul A/D (RS232)"; }

  std::int32_t RangeIndex = 0;
  std::int32_t PendingRange = 0;
  std::vector<std::string> ComList, RangeList;
  const serial::TLineHandle& Handle() const { return handle_; }

 protected:
  // The module's reset sequence (about 29 ms, the board does not step).
  void ResetModule();
  void ApplyRange();
  // The line is open (at the start, or back after a loss): the module is made ready for it.
  virtual void PrepareLine() { ResetModule(); }
  serial::TLineHandle handle_;
  TLineHandleLife life_{handle_};
  bool started_ = false;  // the run's start opened the line
};

class TVModulADUSB : public TVModulAD {
  KEL_IO_CLASS(TVModulADUSB, TVModulAD)
 public:
  TVModulADUSB();
  std::string Praefix() const override { return "VM-AD"; }
  std::string BiboName() const override { return "Kolter\rVModul-A/D-USB"; }
  std::string Beschriftung() const override { return "Kolter VModul A/D-USB"; }

 protected:
  void PrepareLine() override;
};

class TMini_AD : public TVModulADUSB {
  KEL_IO_CLASS(TMini_AD, TVModulADUSB)
 public:
  TMini_AD();
  std::string Praefix() const override { return "VAD"; }
  std::string BiboName() const override { return "Kolter mini\rVModul-A/D-USB"; }
  std::string Beschriftung() const override { return "A/D"; }
};

// ---- I/O ---------------------------------------------------------------------------------------

class TVModulOutPort : public TDOutPort {
  KEL_IO_CLASS(TVModulOutPort, TDOutPort)
 public:
  TVModulOutPort();
  void MachEsJetzt() override;
  virtual void set_relais(std::uint16_t mask);
  serial::TLineHandle* Handle = nullptr;
  // The mask last written; at run start a value no mask takes, so every run writes at once.
  std::int32_t LastMask = -1;
};

class TVModulInPort : public TDInPort {
  KEL_IO_CLASS(TVModulInPort, TDInPort)
 public:
  TVModulInPort();
  void MachEsJetzt() override;
  serial::TLineHandle* Handle = nullptr;
  std::uint32_t LastPoll = 0;

 protected:
  void ReadInputs(bool usb);
};

class TVModulUSBOutPort : public TVModulOutPort {
  KEL_IO_CLASS(TVModulUSBOutPort, TVModulOutPort)
 public:
  TVModulUSBOutPort();
  void set_relais(std::uint16_t mask) override;
};

class TVModulUSBInPort : public TVModulInPort {
  KEL_IO_CLASS(TVModulUSBInPort, TVModulInPort)
 public:
  TVModulUSBInPort();
  void MachEsJetzt() override;
};

class TxcomUSBOutPort : public TVModulUSBOutPort {
  KEL_IO_CLASS(TxcomUSBOutPort, TVModulUSBOutPort)
 public:
  TxcomUSBOutPort();
};

class TVModul : public TIOInterface {
  KEL_IO_CLASS(TVModul, TIOInterface)
 public:
  TVModul();
  void ResetPins() override;
  void setKonfigData() override;
  void getKonfigData() override;
  void SimStart() override;
  void SimStop() override;
  // The run's tick: a line that went away is said, looked for and taken back (TLineHandleLife).
  void TimerTick() override;
  void SaveSettings(TCustomIniFile& ini, const std::string& section) override;
  void LoadSettings(TCustomIniFile& ini, const std::string& section) override;
  std::string Praefix() const override { return "VModul"; }
  std::string BiboName() const override { return "Kolter\rVModul-I/O"; }
  std::string Beschriftung() const override { return "Kolter VModul-I/O (RS232)"; }

  std::vector<std::string> ComList;
  const serial::TLineHandle& Handle() const { return handle_; }

 protected:
  // Opens the COM on the own handle and arms the ports; false when it cannot be used.
  bool OpenDevice();
  // The line is open (at an open, or back after a loss): the module is made ready for it and
  // the ports send and read anew.
  virtual void PrepareLine();
  serial::TLineHandle handle_;
  TLineHandleLife life_{handle_};
  bool running_ = false;
  bool started_ = false;  // the run's start opened the line
};

class TVModulUSB : public TVModul {
  KEL_IO_CLASS(TVModulUSB, TVModul)
 public:
  TVModulUSB();
  std::string Praefix() const override { return "VM"; }
  std::string BiboName() const override { return "Kolter\rVModul-I/O-USB"; }
  std::string Beschriftung() const override { return "Kolter VModul-I/O-USB"; }

 protected:
  void PrepareLine() override;
};

class TxcomUSB : public TVModulUSB {
  KEL_IO_CLASS(TxcomUSB, TVModulUSB)
 public:
  TxcomUSB();
  std::string Praefix() const override { return "Proto"; }
  std::string BiboName() const override { return "Kolter\rUSB-PROTO"; }
  std::string Beschriftung() const override { return "Kolter USB-Proto"; }
};

// The reset sequence of the VModul modules on a handle (blocks about 29 ms).
void VModulResetSequence(serial::TLineHandle& h);
