#pragma once
// Kolter A/D cards at a base address: the PCI analog card (16 multiplexed inputs with a jumper
// range, four 12-bit outputs, one digital output and input, four board types), the ISA card
// ADGVT (the result shifted out bit by bit through a control register) and the AD12LC (12 bits
// beside an 8255 whose port A is a digital port).
//
// A multiplexed input converts one channel over several steps: select the next channel (and
// let the input settle), start, then read once the card reports ready. The channels come in the
// order 1, 2, ..., 15, 0 and each pin keeps its value until its channel comes round again. A
// card that never reports ready leaves only its converter port waiting; nothing blocks.
#include "hardware/ports/Io_8255.h"
#include "hardware/ports/Io_Port.h"

// ---- Kolter PCI analog card --------------------------------------------------------------------
class TPCIAnalogADInPort : public TAInPort {
  KEL_IO_CLASS(TPCIAnalogADInPort, TAInPort)
 public:
  TPCIAnalogADInPort();
  void MachEsJetzt() override;
  // Min and Max of the 16 pins for a range of the list (any other index: -10..10 V).
  void SetRange(int index);

  double SettleTime = 0.05;  // ms after selecting a channel
  std::uint8_t CurrentChannel = 0;
  bool Selected = false;
  bool Started = false;
};
class TPCIAnalogDAOutPort : public TAOutPort {
  KEL_IO_CLASS(TPCIAnalogDAOutPort, TAOutPort)
 public:
  TPCIAnalogDAOutPort();
  void MachEsJetzt() override;
};
class TPCIAnalogDigitalOutPort : public TDOutPort {
  KEL_IO_CLASS(TPCIAnalogDigitalOutPort, TDOutPort)
 public:
  TPCIAnalogDigitalOutPort();
  void MachEsJetzt() override;
};
class TPCIAnalogDigitalInPort : public TDInPort {
  KEL_IO_CLASS(TPCIAnalogDigitalInPort, TDInPort)
 public:
  TPCIAnalogDigitalInPort();
  void MachEsJetzt() override;
};

class TPCIAnalogkarte : public TDirectPortInterface {
  KEL_IO_CLASS(TPCIAnalogkarte, TDirectPortInterface)
 public:
  TPCIAnalogkarte();
  std::string Praefix() const override { return "PCI-A-"; }
  std::string BiboName() const override;
  std::string Beschriftung() const override;
  std::uint32_t PortSpan() const override { return 61; }
  void getKonfigData() override;
  void setKonfigData() override;
  void RestoreKonfigData() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  // Frees the ports and makes those of the board type (none for a type outside 0..3).
  void BuildPorts(int type);
  void TypeChanged();
  void RangeChanged();
  // The converter port, when the board type has one.
  TPCIAnalogADInPort* Converter();

  std::uint8_t BoardType = 1;   // 0 PCI-AD, 1 PCI-AD/DA, 2 PCI-DA, 3 PCI-ADGVT
  std::uint8_t InputRange = 0;  // index into the range list
  std::int32_t TypeChoice = 1;  // the dialog's variables
  std::int32_t RangeChoice = 0;

 private:
  class TPropRow* typeRow_ = nullptr;
  class TPropRow* rangeRow_ = nullptr;
};

// ---- Kolter ADGVT 12/16 (ISA) ------------------------------------------------------------------
class TADGVTAInPort : public TAInPort {
  KEL_IO_CLASS(TADGVTAInPort, TAInPort)
 public:
  TADGVTAInPort();
  void MachEsJetzt() override;
  void SetRange(int index);
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;

  std::uint8_t InputRange = 2;  // 0 +/-3.3 V, 1 +/-5 V, 2 +/-10 V
  std::uint8_t CurrentChannel = 0;
  bool Selected = false;
  bool Started = false;

 private:
  // A control write: six times in a row, the card's delay.
  void Control(std::uint8_t v);
};
class TADGVT : public TDirectPortInterface {
  KEL_IO_CLASS(TADGVT, TDirectPortInterface)
 public:
  TADGVT();
  std::string Praefix() const override { return "ADGVT-"; }
  std::string BiboName() const override { return "Kolter\rADGVT 12/16 (ISA)"; }
  std::string Beschriftung() const override { return "Kolter - ADGVT 12/16 Bit"; }
  std::uint32_t PortSpan() const override { return 2; }
  void ResetPins() override;
  void SimStart() override;
  void getKonfigData() override;
  void setKonfigData() override;
  TADGVTAInPort& Converter() { return static_cast<TADGVTAInPort&>(Port(0)); }

  std::int32_t RangeChoice = 2;
};

// ---- Kolter AD12LC -----------------------------------------------------------------------------
class TAD12AInPort : public TAInPort {
  KEL_IO_CLASS(TAD12AInPort, TAInPort)
 public:
  TAD12AInPort();
  void MachEsJetzt() override;
  // 0..5 V unipolar, -2.5..2.5 V bipolar, raw 0..4095.
  void SetRange(bool unipolar);
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;

  bool Unipolar = true;
  std::uint8_t CurrentChannel = 0;
  bool Selected = false;
  bool Started = false;
};
// Port A of the card's 8255: "IO-Port", pins P1..P8.
class TAD12DigitalPort : public T8255PortA {
  KEL_IO_CLASS(TAD12DigitalPort, T8255PortA)
 public:
  TAD12DigitalPort();
  void SetAsInput() override;
  void SetAsOutput() override;

 private:
  void Rename();
};
class TAD12LC : public TDirectPortInterface {
  KEL_IO_CLASS(TAD12LC, TDirectPortInterface)
 public:
  TAD12LC();
  std::string Praefix() const override { return "AD12-"; }
  std::string BiboName() const override { return "Kolter\rAD12LC"; }
  std::string Beschriftung() const override { return "Kolter - AD12LC"; }
  std::uint32_t PortSpan() const override { return 8; }
  void ResetPins() override;
  void SimStart() override;
  void getKonfigData() override;
  void setKonfigData() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  TAD12AInPort& Converter() { return static_cast<TAD12AInPort&>(Port(0)); }
  TAD12DigitalPort& Digital() { return static_cast<TAD12DigitalPort&>(Port(1)); }

  std::uint8_t ControlWord = 0x98;  // port A input, B and C low outputs, C high input
  std::int32_t ModeChoice = 0;       // 0 unipolar, 1 bipolar
  std::int32_t DirectionChoice = 0;  // 0 input, 1 output
};
