#pragma once
// The converters on the maker's QB704 module: the 12-bit A/D converter (eight single-ended and
// four differential channels, each switching its range with hysteresis), the same converter
// wired for four PT100 sensors, and the two-channel D/A converter on a bit-banged serial line.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "hardware/vendor/io_Norvex.h"

// The scan state of a converter port; it lives as long as the interface.
class TNorvexConverterPort : public TIOPort {
  KEL_IO_CLASS(TNorvexConverterPort, TIOPort)
 public:
  // The 12-bit result read now: the conversion of the channel addressed before.
  std::int32_t Convert(int ch);
  // One scan step (addresses the next usable channel, takes the result of Current).
  void Step();
  virtual bool Usable(int ch) const = 0;

  std::int64_t LastTime = 0;
  int Current = 0, Next = 0;
  std::array<std::uint8_t, 12> RangeBit{};
  std::array<std::uint8_t, 4> Polarity{};
  std::array<std::int32_t, 12> Raw{};
};

class TNORVEX_ADC_Port : public TNorvexConverterPort {
  KEL_IO_CLASS(TNORVEX_ADC_Port, TNorvexConverterPort)
 public:
  TNORVEX_ADC_Port();
  bool Usable(int ch) const override;
};

class TNORVEX_ADC_PT100_Port : public TNorvexConverterPort {
  KEL_IO_CLASS(TNORVEX_ADC_PT100_Port, TNorvexConverterPort)
 public:
  TNORVEX_ADC_PT100_Port();
  bool Usable(int ch) const override { return ch < 8; }
};

// The temperature of a PT100 of resistance r ohms (10000 when it cannot be computed).
Value Pt100Temperature(Value r);

class TNORVEX_ADC : public TQB704Interface {
  KEL_IO_CLASS(TNORVEX_ADC, TQB704Interface)
 public:
  TNORVEX_ADC();
  void MachEsJetzt() override;
  void getKonfigData() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void AfterOpen() override;
  std::vector<const char*> Entries() const override;
  std::string Praefix() const override { return "ADC-"; }
  std::string BiboName() const override { return "NORVEX\rUSB ADC"; }
  std::string Beschriftung() const override { return "ADC"; }
  std::int32_t RefMV = 4095, RequestDelay = 0;

 protected:
  // The request delay passed since the last cycle (and the time taken).
  bool Due();
};

class TNORVEX_ADC_PT100 : public TNORVEX_ADC {
  KEL_IO_CLASS(TNORVEX_ADC_PT100, TNORVEX_ADC)
 public:
  TNORVEX_ADC_PT100();
  void MachEsJetzt() override;
  void getKonfigData() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void AfterOpen() override;
  std::string DeviceName() const override { return "USB ADC(PT100)"; }
  std::string BiboName() const override { return "NORVEX\rUSB ADC(PT100)"; }
  std::string Beschriftung() const override { return "PT100 @ ADC"; }
  std::int32_t Unused = 700;
};

class TNORVEX_DAC_Port : public TIOPort {
  KEL_IO_CLASS(TNORVEX_DAC_Port, TIOPort)
 public:
  TNORVEX_DAC_Port();
  std::int32_t LastA = -1, LastB = -1;
};

// The 100 bytes of the D/A frames for raw values a and b (0..4095).
std::vector<std::uint8_t> DacBitStream(std::uint16_t a, std::uint16_t b);

class TNORVEX_DAC : public TQB704Interface {
  KEL_IO_CLASS(TNORVEX_DAC, TQB704Interface)
 public:
  TNORVEX_DAC();
  void MachEsJetzt() override;
  void AfterOpen() override;
  std::vector<const char*> Entries() const override;
  std::string Praefix() const override { return "DAC-"; }
  std::string BiboName() const override { return "NORVEX\rUSB DAC"; }
  std::string Beschriftung() const override { return "DAC"; }
};
