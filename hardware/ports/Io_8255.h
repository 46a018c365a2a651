#pragma once
// An 8255 programmable peripheral interface in mode 0: ports A and B (8 bits each) and the two
// halves of port C, each an input or an output. The control word is written at run start;
// port C's outputs go bit by bit through the chip's bit set/reset command.
#include <array>
#include <cstdint>

#include "hardware/ports/Io_Port.h"

class T8255Port : public TIOPort {
  KEL_IO_CLASS(T8255Port, TIOPort)
 public:
  virtual void SetAsInput() { SetInputPort(true); }
  virtual void SetAsOutput() { SetInputPort(false); }
  void MachEsJetzt() override;
};

// A and B: 8 pins at base + 0 and base + 1.
class T8255PortA : public T8255Port {
  KEL_IO_CLASS(T8255PortA, T8255Port)
 public:
  T8255PortA() : T8255PortA('A') {}
  void SetAsInput() override;
  void SetAsOutput() override;

 protected:
  explicit T8255PortA(char letter);
  void NamePins();
  char letter_;
};
class T8255PortB : public T8255PortA {
  KEL_IO_CLASS(T8255PortB, T8255PortA)
 public:
  T8255PortB() : T8255PortA('B') {}
};

// The halves of port C: 4 pins each; their address is the control register (base + 3), port C
// itself is read at base + 2.
class T8255PortCL : public T8255Port {
  KEL_IO_CLASS(T8255PortCL, T8255Port)
 public:
  T8255PortCL() : T8255PortCL(0) {}
  void SetAsInput() override;
  void SetAsOutput() override;
  void MachEsJetzt() override;

 protected:
  explicit T8255PortCL(int firstBit);
  void NamePins();
  int firstBit_;
};
class T8255PortCH : public T8255PortCL {
  KEL_IO_CLASS(T8255PortCH, T8255PortCL)
 public:
  T8255PortCH() : T8255PortCL(4) {}
};

class T8255Interface : public TDirectPortInterface {
  KEL_IO_CLASS(T8255Interface, TDirectPortInterface)
 public:
  T8255Interface();
  std::string Praefix() const override { return "8255-"; }
  std::string BiboName() const override;
  std::string Beschriftung() const override { return "8255"; }
  std::uint32_t PortSpan() const override { return 4; }
  void UpdatePorts() override;
  void ResetPins() override;
  void SimStart() override;
  void getKonfigData() override;
  void setKonfigData() override;
  void RestoreKonfigData() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  // The combo rows changed: the ports take the directions shown, so the pin dialog follows.
  void DirectionChanged();

  std::uint8_t ControlWord = 0x8A;
  // Dialog variables: 0 input, 1 output, for A, B, CL, CH.
  std::array<std::int32_t, 4> Direction{};

 private:
  T8255Port& PortAt(int i) { return static_cast<T8255Port&>(Port(i)); }
  std::array<class TPropRow*, 4> rows_{};
};
