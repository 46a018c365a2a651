#pragma once
// Kolter's small USB modules: a virtual COM port whose control lines clock the module bit by
// bit (DTR data to it, CTS data from it, RTS held on while a word is written, a DTR pulse loads
// a word to read, the break state of the transmit line the bit clock). No character travels.
// Every transfer runs in the board step; its waits keep the board stepping.
#include <cstdint>
#include <string>

#include "hardware/IO_srial.h"

class TKolterUSBPort : public TSerialPort {
  KEL_IO_CLASS(TKolterUSBPort, TSerialPort)
 public:
  TKolterUSBPort();
  // Bits 0..highBit of value, least significant first, inside one RTS frame.
  virtual void SendBits(std::uint16_t value, int highBit);
  // highBit + 1 bits, least significant first; the first is sampled before the first clock.
  virtual std::uint16_t ReadBits(int highBit);
  virtual void DataHigh();
  virtual void DataLow();
  virtual void ClockPulse();

 protected:
  bool Connected() const { return Comm && Comm->Connected(); }
  // Bit i set when pin i is above 2.5.
  std::uint16_t Mask() const;
};

class TKolterUSBInterface : public TSerialInterface {
  KEL_IO_CLASS(TKolterUSBInterface, TSerialInterface)
 public:
  TKolterUSBInterface();
  void MachEsJetzt() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void SimStart() override;
  void SetDeviceDefaults(serial::TCate& c) override;
  // The module's reset sequence on the lines (about 29 ms, the board does not step).
  virtual void ResetModule();

  int NextPort = 0;
};

// ---- devices -------------------------------------------------------------------------------

class TOpto4InInPort : public TKolterUSBPort {
  KEL_IO_CLASS(TOpto4InInPort, TKolterUSBPort)
 public:
  TOpto4InInPort();
  void MachEsJetzt() override;
};
class TOpto4In : public TKolterUSBInterface {
  KEL_IO_CLASS(TOpto4In, TKolterUSBInterface)
 public:
  TOpto4In();
  std::string Praefix() const override { return "INP"; }
  std::string BiboName() const override { return "Kolter mini\rUSB OPTO-4 INP"; }
  std::string Beschriftung() const override { return "OPTO-4"; }
};

// An output port that sends its pins' mask when it changed; -1 at run start, so a run's first
// cycle always sends.
class TKolterMaskOutPort : public TKolterUSBPort {
  KEL_IO_CLASS(TKolterMaskOutPort, TKolterUSBPort)
 public:
  void MachEsJetzt() override;
  void SimStart() override;
  std::int32_t LastSent = -1;
};
class TOpto4OutOutPort : public TKolterMaskOutPort {
  KEL_IO_CLASS(TOpto4OutOutPort, TKolterMaskOutPort)
 public:
  TOpto4OutOutPort();
};
class TOpto4Out : public TKolterUSBInterface {
  KEL_IO_CLASS(TOpto4Out, TKolterUSBInterface)
 public:
  TOpto4Out();
  std::string Praefix() const override { return "OUT"; }
  std::string BiboName() const override { return "Kolter mini\rUSB OPTO-4 OUT"; }
  std::string Beschriftung() const override { return "OPTO-4"; }
};

class TMini_ProtoOutPort : public TKolterMaskOutPort {
  KEL_IO_CLASS(TMini_ProtoOutPort, TKolterMaskOutPort)
 public:
  TMini_ProtoOutPort();
};
class TMini_ProtoInPort : public TKolterUSBPort {
  KEL_IO_CLASS(TMini_ProtoInPort, TKolterUSBPort)
 public:
  TMini_ProtoInPort();
  void MachEsJetzt() override;
};
class TMini_Proto : public TKolterUSBInterface {
  KEL_IO_CLASS(TMini_Proto, TKolterUSBInterface)
 public:
  TMini_Proto();
  std::string Praefix() const override { return "I/O"; }
  std::string BiboName() const override { return "Kolter mini\rVModul-Proto-USB"; }
  std::string Beschriftung() const override { return "USB-PROTO"; }
};

class TMini_IOOutPort : public TKolterMaskOutPort {
  KEL_IO_CLASS(TMini_IOOutPort, TKolterMaskOutPort)
 public:
  TMini_IOOutPort();
};
class TMini_IOInPort : public TKolterUSBPort {
  KEL_IO_CLASS(TMini_IOInPort, TKolterUSBPort)
 public:
  TMini_IOInPort();
  void MachEsJetzt() override;
};
class TMini_IO : public TKolterUSBInterface {
  KEL_IO_CLASS(TMini_IO, TKolterUSBInterface)
 public:
  TMini_IO();
  std::string Praefix() const override { return "I/O"; }
  std::string BiboName() const override { return "Kolter mini\rVModul-I/O-USB"; }
  std::string Beschriftung() const override { return "I/O"; }
};

// The DAC word is the ones' complement of the raw value; the last word sent lives as long as the
// port, so an unchanged value is not sent again after a restart.
class TMini_DACOutPort : public TKolterUSBPort {
  KEL_IO_CLASS(TMini_DACOutPort, TKolterUSBPort)
 public:
  TMini_DACOutPort();
  void MachEsJetzt() override;
  std::uint16_t LastSent = 0;
};
class TMini_DAC : public TKolterUSBInterface {
  KEL_IO_CLASS(TMini_DAC, TKolterUSBInterface)
 public:
  TMini_DAC();
  std::string Praefix() const override { return "DAC"; }
  std::string BiboName() const override { return "Kolter mini\rVModul-D/A-USB"; }
  std::string Beschriftung() const override { return "DAC"; }
};

class TMini_CounterInPort : public TKolterUSBPort {
  KEL_IO_CLASS(TMini_CounterInPort, TKolterUSBPort)
 public:
  TMini_CounterInPort();
  void MachEsJetzt() override;
  // The count of the two words the module answers: high * 65536 + low, never negative.
  static std::uint32_t Count(std::uint16_t high, std::uint16_t low) { return (std::uint32_t{high} << 16) | low; }
};
class TMini_CounterOutPort : public TKolterUSBPort {
  KEL_IO_CLASS(TMini_CounterOutPort, TKolterUSBPort)
 public:
  TMini_CounterOutPort();
  void MachEsJetzt() override;
  void SimStart() override;
  bool LastLevel = false;
};
class TMini_Counter : public TKolterUSBInterface {
  KEL_IO_CLASS(TMini_Counter, TKolterUSBInterface)
 public:
  TMini_Counter();
  std::string Praefix() const override { return "CNT"; }
  std::string BiboName() const override { return "Kolter mini\rUSB-Counter "; }
  std::string Beschriftung() const override { return "CNT"; }
};
