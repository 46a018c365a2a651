#pragma once
// Bit-level simulators of the converters and modules that are clocked through control lines.
// The converters are modelled at their own pins (clock, chip select, data in, data out, ready)
// so that a test can wire them to COM control lines (TChipOnLines) or to the bits of a port
// register alike; the Kolter modules are modelled at the COM lines they are built for.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "hardware/FakeLineBackend.h"

// ---- converters at their pins ------------------------------------------------------------------

class TChipSim {
 public:
  virtual ~TChipSim() = default;
  // The levels of the converter's inputs after a change (cs: true = selected).
  virtual void Pins(bool clk, bool cs, bool din) = 0;
  virtual bool Dout() const = 0;
  virtual bool Ready() const { return true; }

 protected:
  bool Rising(bool clk) { const bool r = clk && !clk_; clk_ = clk; return r; }
  bool clk_ = false;
};

// ADS12 (8 channels, 12 bits): a frame of 8 clocks latches a control byte on the rising edges
// and converts the channel it names; a frame of 16 clocks shifts the result out, most
// significant bit first, one bit after each falling edge, then Trailing for clocks 13..16.
class TSimADS12 : public TChipSim {
 public:
  void Pins(bool clk, bool cs, bool din) override;
  bool Dout() const override { return dout_; }
  std::array<std::uint16_t, 8> Raw{};  // 0..4095 per channel
  bool Trailing = false;
  std::vector<std::uint8_t> Commands;  // control bytes received
 private:
  bool cs_ = false, dout_ = false;
  int clocks_ = 0;
  std::uint8_t cmd_ = 0;
  std::uint16_t result_ = 0;
};

// A shift register read out after a load pulse: Load (the chip select's falling edge) puts the
// most significant of Bits bits on the output, each falling clock edge the next one. Busy keeps
// the output high (the LTC2400's end-of-conversion line).
class TSimShiftOut : public TChipSim {
 public:
  explicit TSimShiftOut(int bits) : bits_(bits) {}
  void Pins(bool clk, bool cs, bool din) override;
  bool Dout() const override;
  std::uint32_t Word = 0;
  bool Busy = false;
  int Loads = 0;
 private:
  int bits_, pos_ = 0;
  bool cs_ = false;
};
// The LTC2400's 32-bit word: end of conversion 0, a dummy 0, sign, extended range, 28 bits.
std::uint32_t Ltc2400Word(bool sign, bool extended, std::uint32_t value28);

// Conrad 8-channel board: 12 clocks a transfer; each rising edge latches a command bit and puts
// out the next bit of the previous command's result (most significant first).
class TSimConrad8 : public TChipSim {
 public:
  // Counts clocks afresh (the edges the port made while it opened are no transfer).
  void Sync() {
    clocks_ = 0;
    cmd_ = 0;
  }
  void Pins(bool clk, bool cs, bool din) override;
  bool Dout() const override { return dout_; }
  std::array<std::uint16_t, 8> Raw{};
  std::uint16_t PowerOnResult = 0;  // what the first transfer returns
  std::vector<int> Channels;        // channels commanded
 private:
  bool dout_ = false;
  int clocks_ = 0;
  std::uint16_t cmd_ = 0, last_ = 0;
  bool first_ = true;
};

// SERAI 8-12: 8 command clocks (rising edges latch), then 16 read clocks; after each of the
// first 12 falling edges one result bit, most significant first.
class TSimSerai812 : public TChipSim {
 public:
  // Counts clocks afresh (the edges the port made while it opened are no transfer).
  void Sync() {
    clocks_ = 0;
    cmd_ = 0;
  }
  void Pins(bool clk, bool cs, bool din) override;
  bool Dout() const override { return dout_; }
  std::array<std::uint16_t, 8> Raw{};
  std::vector<int> Channels;
 private:
  bool dout_ = false;
  int clocks_ = 0;
  std::uint8_t cmd_ = 0;
  std::uint16_t result_ = 0;
};

// SERAI 6-10: 10 clocks a transfer; each rising edge latches an address bit (4 bits, then 0)
// and puts out the next bit of the previous address's 10-bit result.
class TSimSerai610 : public TChipSim {
 public:
  // Counts clocks afresh (the edges the port made while it opened are no transfer).
  void Sync() {
    clocks_ = 0;
    addr_ = 0;
  }
  void Pins(bool clk, bool cs, bool din) override;
  bool Dout() const override { return dout_; }
  bool Ready() const override { return ReadyLine; }
  std::array<std::uint16_t, 16> Raw{};
  bool ReadyLine = true;
  int Transfers = 0;
 private:
  bool dout_ = false;
  int clocks_ = 0;
  std::uint8_t addr_ = 0;
  std::uint16_t last_ = 0;
};

// Wires a converter to COM control lines: which output line is its clock, chip select and
// data input (the chip select active when its line is on, or off when CsActiveLow), and whether
// data out (to CTS) and ready (to DSR) arrive inverted.
enum class TLine { None, Dtr, Rts, Brk };
struct TChipWiring {
  TLine Clk = TLine::Dtr, Cs = TLine::None, Din = TLine::Rts;
  bool CsActiveLow = false, DoutInverted = false, ReadyOnDsr = false;
};
class TChipOnLines : public TLineDevice {
 public:
  TChipOnLines(TChipSim& chip, TChipWiring w) : chip_(chip), w_(w) {}
  void Lines(bool dtr, bool rts, bool brk) override;
  int Outputs() const override;
 private:
  TChipSim& chip_;
  TChipWiring w_;
};

// The wirings of the boards on a COM port.
TChipWiring Ads12Wiring();    // RTS clock, DTR data, break = chip select (on = idle), CTS inverted
TChipWiring Ltc2400Wiring();  // DTR clock, RTS chip select pulse, CTS data
TChipWiring Conrad8Wiring();  // DTR clock, RTS data, CTS inverted
TChipWiring Serai812Wiring(); // DTR clock, RTS data, CTS data
TChipWiring Serai610Wiring(); // DTR clock, RTS address, CTS data, DSR ready
TChipWiring Serai18Wiring();  // DTR clock, RTS start pulse, CTS data

// ---- Kolter modules at the COM lines -----------------------------------------------------------

// DTR carries data to the module, CTS data from it; RTS frames a word written; a DTR pulse while
// RTS is off loads the module's answer, and the bit clock moves on one bit. The clock is the
// rising edge of break (mini modules, RS232 VModul), or a byte written (USB VModul A/D, I/O).
// Bits travel least significant first.
class TKolterSim : public TLineDevice {
 public:
  void Lines(bool dtr, bool rts, bool brk) override;
  void Byte(unsigned char b) override;
  int Outputs() const override;

  bool ClockOnByte = false;
  bool InvertedOut = false;  // the USB A/D modules deliver their data inverted
  // Words written (value, bit count), in order.
  std::vector<std::pair<std::uint32_t, int>> Writes;
  // The next answers to load pulses; when empty, Answer() (or 0).
  std::deque<std::uint32_t> Replies;
  std::function<std::uint32_t()> Answer;
  int Clocks = 0, Loads = 0;
 private:
  void Clock();
  bool dtr_ = false, rts_ = false, brk_ = false;
  std::uint32_t word_ = 0, out_ = 0;
  int bits_ = 0;
};
