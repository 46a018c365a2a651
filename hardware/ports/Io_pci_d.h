#pragma once
// Digital I/O cards at a base address: the Kolter PCI digital cards (five board types), the
// Kolter Opto-3 card and the ELV PIO-32 card. Every step packs the output pins into bytes or
// words and unpacks the input registers into pins; opto inputs read inverted (a clear bit is
// a driven input). Nothing is written at stop: relays keep their last state.
#include "hardware/ports/Io_Port.h"

// ---- Kolter PCI digital card -------------------------------------------------------------------
class TRel8Port : public TDOutPort {
  KEL_IO_CLASS(TRel8Port, TDOutPort)
 public:
  TRel8Port();
  void MachEsJetzt() override;
};
class TRel16Port : public TDOutPort {
  KEL_IO_CLASS(TRel16Port, TDOutPort)
 public:
  TRel16Port();
  void MachEsJetzt() override;
};
class TOpto16OutPort : public TRel16Port {
  KEL_IO_CLASS(TOpto16OutPort, TRel16Port)
 public:
  TOpto16OutPort();
};
class TTTL16OutPort : public TRel16Port {
  KEL_IO_CLASS(TTTL16OutPort, TRel16Port)
 public:
  TTTL16OutPort();
};
class TOpto16InPort : public TDInPort {
  KEL_IO_CLASS(TOpto16InPort, TDInPort)
 public:
  TOpto16InPort();
  void MachEsJetzt() override;

 protected:
  bool inverted_ = true;
};
class TTTL16InPort : public TOpto16InPort {
  KEL_IO_CLASS(TTTL16InPort, TOpto16InPort)
 public:
  TTTL16InPort();
};

class TPCIDigitalkarte : public TDirectPortInterface {
  KEL_IO_CLASS(TPCIDigitalkarte, TDirectPortInterface)
 public:
  TPCIDigitalkarte();
  std::string Praefix() const override { return "PCI-D-"; }
  std::string BiboName() const override;
  std::string Beschriftung() const override { return "Kolter PCI-Digital"; }
  std::uint32_t PortSpan() const override { return 6; }
  void getKonfigData() override;
  void setKonfigData() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  // Frees the ports and makes those of the board type (none for a type outside 0..4).
  void BuildPorts(int type);
  void TypeChanged(int index);

  std::uint8_t BoardType = 4;
  std::int32_t TypeChoice = 4;  // the dialog's variable
};

// ---- Kolter Opto-3 -----------------------------------------------------------------------------
class TOpto3DOutPort : public TDOutPort {
  KEL_IO_CLASS(TOpto3DOutPort, TDOutPort)
 public:
  TOpto3DOutPort();
  void MachEsJetzt() override;
};
class TOpto3DInPort : public TDInPort {
  KEL_IO_CLASS(TOpto3DInPort, TDInPort)
 public:
  TOpto3DInPort();
  void MachEsJetzt() override;
};
class TOpto3 : public TDirectPortInterface {
  KEL_IO_CLASS(TOpto3, TDirectPortInterface)
 public:
  TOpto3();
  std::string Praefix() const override { return "Opto3-"; }
  std::string BiboName() const override { return "Kolter\rOpto3"; }
  std::string Beschriftung() const override { return "Kolter - Opto3"; }
  std::uint32_t PortSpan() const override { return 7; }
  void getKonfigData() override;
  void setKonfigData() override;
};

// ---- ELV PIO-32 --------------------------------------------------------------------------------
class TPIO32DOutPort : public TDOutPort {
  KEL_IO_CLASS(TPIO32DOutPort, TDOutPort)
 public:
  TPIO32DOutPort();
  void MachEsJetzt() override;
};
class TPIO32DInPort : public TDInPort {
  KEL_IO_CLASS(TPIO32DInPort, TDInPort)
 public:
  TPIO32DInPort();
  void MachEsJetzt() override;
};
class TPIO32 : public TDirectPortInterface {
  KEL_IO_CLASS(TPIO32, TDirectPortInterface)
 public:
  TPIO32();
  std::string Praefix() const override { return "PIO-"; }
  std::string BiboName() const override { return "ELV-PIO-32"; }
  std::string Beschriftung() const override { return "ELV-PIO-32"; }
  std::uint32_t PortSpan() const override { return 5; }
  void getKonfigData() override;
  void setKonfigData() override;
  void UpdateInfo() override;
};
