#pragma once
// Reading or writing any 8-bit or 16-bit port at an address the user enters. Unlike the cards,
// these transfer only on a falling edge of their extra clock input "|CK", once per edge: a
// write device writes what its data inputs hold in that step, a read device keeps what it
// read until the next edge. The clock is no port pin: the device reports one more hardware
// output than its port holds at the moments the hardware component counts its inputs.
#include "hardware/ports/Io_Port.h"

class TGenericPort : public TDirectPortInterface {
  KEL_IO_CLASS(TGenericPort, TDirectPortInterface)
 public:
  std::uint32_t PortSpan() const override { return width_ / 8; }
  std::string GetOutputName(int i) override;
  void SetOutputValue(int i, Value x) override;
  void SetOutputUsed(int i, bool b) override;
  void MachEsJetzt() override;
  void SimStart() override;
  void getKonfigData() override;
  void setKonfigData() override;
  void readFromStream(TReader& r) override;

  bool ClockLevel = false;
  bool TransferPending = false;

 protected:
  TGenericPort(bool write, int width);
  // The component's inputs: the write devices' data pins, then the clock.
  void CountClock() { OutputCount = (write_ ? width_ : 0) + 1; }
  int ClockIndex() const { return write_ ? width_ : 0; }

 private:
  bool write_;
  int width_;
};

class TrPortDInPort : public TDInPort {
  KEL_IO_CLASS(TrPortDInPort, TDInPort)
 public:
  TrPortDInPort() : TrPortDInPort(8) {}
  void MachEsJetzt() override;

 protected:
  explicit TrPortDInPort(int width);
};
class TrPort16DInPort : public TrPortDInPort {
  KEL_IO_CLASS(TrPort16DInPort, TrPortDInPort)
 public:
  TrPort16DInPort() : TrPortDInPort(16) {}
};
class TwPortDOutPort : public TDOutPort {
  KEL_IO_CLASS(TwPortDOutPort, TDOutPort)
 public:
  TwPortDOutPort() : TwPortDOutPort(8) {}
  void MachEsJetzt() override;

 protected:
  explicit TwPortDOutPort(int width);
};
class TwPort16DOutPort : public TwPortDOutPort {
  KEL_IO_CLASS(TwPort16DOutPort, TwPortDOutPort)
 public:
  TwPort16DOutPort() : TwPortDOutPort(16) {}
};

class TrPort : public TGenericPort {
  KEL_IO_CLASS(TrPort, TGenericPort)
 public:
  TrPort();
  std::string Praefix() const override { return "RPort8-"; }
  std::string BiboName() const override;
  std::string Beschriftung() const override { return BiboName(); }
};
class TwPort : public TGenericPort {
  KEL_IO_CLASS(TwPort, TGenericPort)
 public:
  TwPort();
  std::string Praefix() const override { return "WPort8-"; }
  std::string BiboName() const override;
  std::string Beschriftung() const override { return BiboName(); }
};
class TrPort16 : public TGenericPort {
  KEL_IO_CLASS(TrPort16, TGenericPort)
 public:
  TrPort16();
  std::string Praefix() const override { return "RPort16-"; }
  std::string BiboName() const override;
  std::string Beschriftung() const override;
};
class TwPort16 : public TGenericPort {
  KEL_IO_CLASS(TwPort16, TGenericPort)
 public:
  TwPort16();
  std::string Praefix() const override { return "WPort16-"; }
  std::string BiboName() const override;
  std::string Beschriftung() const override;
};
