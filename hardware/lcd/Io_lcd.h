#pragma once
// A character display of the HD44780 kind on a printer port: the eight data lines on the data
// register, E, R/W and RS and a backlight switch on the control register. The circuit picks one
// of 256 screens with eight inputs and feeds eight value inputs; the display is written at its
// own pace, one bus operation per step with its settling wait, and only rows whose text changed
// are sent again. The bus levels show on the component's outputs, so the display also works
// without a port (base address 0).
#include <deque>
#include <memory>
#include <vector>

#include "hardware/lcd/LcdScreen.h"
#include "hardware/ports/Io_Port.h"

struct TOutputCommand {
  enum Kind : std::uint8_t { E = 0, RS = 1, RW = 2, Data = 3 };
  std::uint8_t Kind = E;
  std::uint8_t Value = 0;
  std::int32_t Delay = 0;  // milliseconds to wait after the operation
};

// The bus as hardware inputs D0..D7, RS, R/W, E; it owns the queue of bus operations.
class TLCDControlPort : public TDInPort {
  KEL_IO_CLASS(TLCDControlPort, TDInPort)
 public:
  TLCDControlPort();
  void MachEsJetzt() override;
  void SimStart() override;

  void Enqueue(std::uint8_t kind, std::uint8_t value, std::int32_t delay) { Queue.push_back({kind, value, delay}); }
  void Strobe();
  void WriteByte(std::uint8_t b, std::int32_t delay);
  void SetCursor(std::uint8_t address);
  void WriteText(const std::string& s);
  void InitDisplay();
  // Renders the screen and queues the rows whose text differs from what was sent last.
  void SendScreen(TLCDScreen& screen);

  std::uint8_t DisplayType = 11;
  std::deque<TOutputCommand> Queue;
  TLCDScreen Shadow;
  bool Backlight = false;
  // Set by the interface while its registers may be written.
  bool RegistersOn = false;
};

class TLCDSelectScreenPort : public TDOutPort {
  KEL_IO_CLASS(TLCDSelectScreenPort, TDOutPort)
 public:
  TLCDSelectScreenPort();
};

// $IN0..$IN7 (value and text) and BL.
class TLCDAnalogPort : public TDOutPort {
  KEL_IO_CLASS(TLCDAnalogPort, TDOutPort)
 public:
  TLCDAnalogPort();
};

class TLCD : public TDirectPortInterface {
  KEL_IO_CLASS(TLCD, TDirectPortInterface)
 public:
  TLCD();
  std::string Praefix() const override { return "LCD"; }
  std::string BiboName() const override;
  std::string Beschriftung() const override { return BiboName(); }
  std::uint32_t PortSpan() const override { return 4; }
  bool Configured() const override { return BaseAddress > 255; }

  void MachEsJetzt() override;
  void SimStart() override;
  void SimStop() override;
  void getKonfigData() override;
  void setKonfigData() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;

  TLCDControlPort& Control() { return static_cast<TLCDControlPort&>(Port(0)); }
  TIOPort& Select() { return Port(1); }
  TIOPort& Values() { return Port(2); }
  // The screen the select inputs pick now.
  int SelectedByInputs() { return Select().PinsToWord() & 0xFF; }

  std::vector<TLCDScreen> Screens = std::vector<TLCDScreen>(kLcdScreens);
  std::int32_t DialogScreen = 0;
  bool ClearOnStop = false;
  std::int32_t Reserved = 0;
  std::int32_t DialogResult = 0;

 private:
  void BindInserts(bool bind);
  bool started_ = false;
};
