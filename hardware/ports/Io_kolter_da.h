#pragma once
// Kolter output and counter cards at a base address: the PCI-DAC 416/412 (four 16-bit outputs
// with a chosen range and mode, two digital outputs), the DAC-4 (four 12-bit outputs at 0300,
// no settings) and the PCI-Counter (three 24-bit counters read every step, an oscillator chosen
// at run start, three digital outputs). Every step writes all outputs; nothing is written at
// stop, so the outputs hold and the counters count on.
#include "hardware/ports/Io_Port.h"

// ---- PCI-DAC 416/412 ---------------------------------------------------------------------------
class TDAC416AOutPort : public TAOutPort {
  KEL_IO_CLASS(TDAC416AOutPort, TAOutPort)
 public:
  TDAC416AOutPort();
  void MachEsJetzt() override;
  // Max 2.5, 5 or 10 V (any other range: 10 V), Min 0 when unipolar, else -Max; raw 0..65535.
  void SetRange();
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;

  std::uint8_t OutputRange = 0;
  bool Unipolar = false;
};
class TDAC416DigitalOutPort : public TDOutPort {
  KEL_IO_CLASS(TDAC416DigitalOutPort, TDOutPort)
 public:
  TDAC416DigitalOutPort();
  void MachEsJetzt() override;
};
class TDAC416 : public TDirectPortInterface {
  KEL_IO_CLASS(TDAC416, TDirectPortInterface)
 public:
  TDAC416();
  std::string Praefix() const override { return "DA"; }
  std::string BiboName() const override { return "Kolter\rPCI-DAC 416/412"; }
  std::string Beschriftung() const override { return "PCI-DAC 416/412"; }
  std::uint32_t PortSpan() const override { return 81; }
  void getKonfigData() override;
  void setKonfigData() override;
  void RestoreKonfigData() override;
  // Either combo changed: the pins show their new range while the dialog is open.
  void RangeChanged();
  TDAC416AOutPort& Outputs() { return static_cast<TDAC416AOutPort&>(Port(0)); }

  std::int32_t RangeChoice = 0;
  std::int32_t ModeChoice = 1;  // 0 unipolar, 1 bipolar

 private:
  class TPropRow* rangeRow_ = nullptr;
  class TPropRow* modeRow_ = nullptr;
};

// ---- DAC-4 -------------------------------------------------------------------------------------
class TDAC4AOutPort : public TAOutPort {
  KEL_IO_CLASS(TDAC4AOutPort, TAOutPort)
 public:
  TDAC4AOutPort();
  void MachEsJetzt() override;
};
class TDAC4 : public TDirectPortInterface {
  KEL_IO_CLASS(TDAC4, TDirectPortInterface)
 public:
  TDAC4();
  std::string Praefix() const override { return "DAC4-"; }
  std::string BiboName() const override { return "Kolter\rDAC-4"; }
  std::string Beschriftung() const override { return "DAC-4"; }
  std::uint32_t PortSpan() const override { return 9; }
  void SimStart() override;
  // No settings: a message box tells the card's fixed data; the answer is always OK.
  int ShowKonfigDialog() override;
  void setKonfigData() override;
};

// ---- PCI-Counter -------------------------------------------------------------------------------
class TCounter1CounterPort : public TDInPort {
  KEL_IO_CLASS(TCounter1CounterPort, TDInPort)
 public:
  TCounter1CounterPort();
  void MachEsJetzt() override;
};
class TCounter1DigitalPort : public TDOutPort {
  KEL_IO_CLASS(TCounter1DigitalPort, TDOutPort)
 public:
  TCounter1DigitalPort();
  void MachEsJetzt() override;
};
class TCounter1 : public TDirectPortInterface {
  KEL_IO_CLASS(TCounter1, TDirectPortInterface)
 public:
  TCounter1();
  std::string Praefix() const override { return "CNT"; }
  std::string BiboName() const override { return "Kolter\rPCI-Counter"; }
  std::string Beschriftung() const override { return "CNT"; }
  std::uint32_t PortSpan() const override { return 256; }
  void ResetPins() override;
  void SimStart() override;
  void getKonfigData() override;
  void setKonfigData() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;

  std::uint8_t Oscillator = 2;  // 0 external, 1 4 MHz, 2 20 MHz
  std::int32_t OscillatorChoice = 2;
};
