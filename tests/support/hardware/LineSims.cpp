/*
 * Steps each simulated converter from the pin levels it is given: Pins compares the new clock with
 * the stored one, acts on the edge and updates what Dout shows. TChipOnLines translates COM lines
 * into those pins and the chip's answers back into CTS and DSR, following a TChipWiring.
 * TKolterSim works on the COM lines without that step. Since edges come from remembered levels, a
 * call that repeats the same levels moves no clock.
 */
#include "hardware/LineSims.h"

#include <sys/ioctl.h>

#include <algorithm>

namespace {
// A negative index reads as 0, so callers may count past the last bit.
bool Bit(std::uint32_t v, int i) { return i >= 0 && ((v >> i) & 1u) != 0; }
}  // namespace

void TSimADS12::Pins(bool clk, bool cs, bool din) {
  const bool rise = clk && !clk_, fall = !clk && clk_;
  clk_ = clk;
  if (cs && !cs_) {
    clocks_ = 0;
    cmd_ = 0;
  } else if (!cs && cs_ && clocks_ == 8) {
    // Only a frame of exactly 8 clocks is a command; after a 16-clock read the result stays as it
    // was.
    Commands.push_back(cmd_);
    // Bit 6 is the channel's lowest bit and bits 5 and 4 the upper two: 0xD0 gives 1 + 2 = channel
    // 3.
    const int ch = ((cmd_ >> 6) & 1) | (((cmd_ >> 4) & 3) << 1);
    result_ = static_cast<std::uint16_t>(std::min<int>(Raw[static_cast<std::size_t>(ch)], 4095));
  }
  cs_ = cs;
  if (!cs) return;
  if (rise) {
    ++clocks_;
    if (clocks_ <= 8) cmd_ = static_cast<std::uint8_t>((cmd_ << 1) | (din ? 1 : 0));
  } else if (fall) {
    // The first falling edge shows bit 11, the twelfth bit 0.
    dout_ = clocks_ <= 12 ? Bit(result_, 12 - clocks_) : Trailing;
  }
}

void TSimShiftOut::Pins(bool clk, bool cs, bool din) {
  const bool fall = !clk && clk_;
  clk_ = clk;
  if (!cs && cs_) {
    pos_ = 0;
    ++Loads;
  }
  cs_ = cs;
  // Stops at bits_, from where Dout reads low until the next load.
  if (fall && pos_ < bits_) ++pos_;
}

bool TSimShiftOut::Dout() const {
  if (Busy) return true;
  return pos_ < bits_ && Bit(Word, bits_ - 1 - pos_);
}

std::uint32_t Ltc2400Word(bool sign, bool extended, std::uint32_t value28) {
  return (sign ? 1u << 29 : 0u) | (extended ? 1u << 28 : 0u) | (value28 & 0x0FFFFFFFu);
}

void TSimConrad8::Pins(bool clk, bool, bool din) {
  const bool rise = clk && !clk_;
  clk_ = clk;
  if (!rise) return;
  // Fetched at the first clock edge, so a test can still set PowerOnResult after construction.
  if (first_) {
    last_ = PowerOnResult;
    first_ = false;
  }
  ++clocks_;
  cmd_ = static_cast<std::uint16_t>((cmd_ << 1) | (din ? 1 : 0));
  dout_ = Bit(last_, 12 - clocks_);
  if (clocks_ == 12) {
    // Bits 10, 8 and 9 weigh 1, 2 and 4: a command of 0x600 names channel 5.
    const int ch = ((cmd_ >> 10) & 1) | (((cmd_ >> 8) & 1) << 1) | (((cmd_ >> 9) & 1) << 2);
    Channels.push_back(ch);
    // Stored after the last bit went out, so this sample appears during the next transfer.
    last_ = Raw[static_cast<std::size_t>(ch)];
    clocks_ = 0;
    cmd_ = 0;
  }
}

void TSimSerai812::Pins(bool clk, bool, bool din) {
  const bool rise = clk && !clk_, fall = !clk && clk_;
  clk_ = clk;
  if (rise) {
    ++clocks_;
    if (clocks_ <= 8) cmd_ = static_cast<std::uint8_t>((cmd_ << 1) | (din ? 1 : 0));
    if (clocks_ == 8) {
      // Lists the code for each channel, and the search inverts it: code 1 stands at index 5,
      // hence channel 5. All eight codes occur, so the search always finds one.
      static constexpr int kCode[8] = {7, 3, 6, 2, 5, 1, 4, 0};
      const int code = (cmd_ >> 4) & 7;
      const int ch = static_cast<int>(std::find(kCode, kCode + 8, code) - kCode);
      Channels.push_back(ch);
      result_ = Raw[static_cast<std::size_t>(ch)];
    }
  } else if (fall && clocks_ > 8) {
    // Clock 9 puts out bit 11 and clock 20 bit 0; the last four clocks read low.
    const int j = clocks_ - 8;
    dout_ = j <= 12 && Bit(result_, 12 - j);
    if (clocks_ == 24) {
      clocks_ = 0;
      cmd_ = 0;
    }
  }
}

void TSimSerai610::Pins(bool clk, bool, bool din) {
  const bool rise = clk && !clk_;
  clk_ = clk;
  if (!rise) return;
  ++clocks_;
  if (clocks_ <= 4) addr_ = static_cast<std::uint8_t>((addr_ << 1) | (din ? 1 : 0));
  dout_ = Bit(last_, 10 - clocks_);
  if (clocks_ == 10) {
    ++Transfers;
    // As the bits shown came from last_ already, this address is answered one transfer later.
    last_ = Raw[addr_ & 15u];
    clocks_ = 0;
    addr_ = 0;
  }
}

void TChipOnLines::Lines(bool dtr, bool rts, bool brk) {
  auto level = [&](TLine l) { return l == TLine::Dtr ? dtr : l == TLine::Rts ? rts : l == TLine::Brk ? brk : false; };
  // Without a select line the chip is always selected. With CsActiveLow, a line that is off
  // selects it.
  const bool cs = w_.Cs == TLine::None ? true : level(w_.Cs) != w_.CsActiveLow;
  chip_.Pins(level(w_.Clk), cs, level(w_.Din));
}

int TChipOnLines::Outputs() const {
  return (chip_.Dout() != w_.DoutInverted ? TIOCM_CTS : 0) | (w_.ReadyOnDsr && chip_.Ready() ? TIOCM_DSR : 0);
}

TChipWiring Ads12Wiring() { return {TLine::Rts, TLine::Brk, TLine::Dtr, true, true, false}; }
TChipWiring Ltc2400Wiring() { return {TLine::Dtr, TLine::Rts, TLine::None, false, false, false}; }
TChipWiring Conrad8Wiring() { return {TLine::Dtr, TLine::None, TLine::Rts, false, true, false}; }
TChipWiring Serai812Wiring() { return {TLine::Dtr, TLine::None, TLine::Rts, false, false, false}; }
TChipWiring Serai610Wiring() { return {TLine::Dtr, TLine::None, TLine::Rts, false, false, true}; }
TChipWiring Serai18Wiring() { return {TLine::Dtr, TLine::Rts, TLine::None, false, false, false}; }

void TKolterSim::Lines(bool dtr, bool rts, bool brk) {
  if (rts && !rts_) {
    word_ = 0;
    bits_ = 0;
  } else if (!rts && rts_ && bits_ > 0) {
    Writes.emplace_back(word_, bits_);
  }
  // The answer is loaded when DTR falls, at the end of the pulse.
  if (!rts && !dtr && dtr_) {
    ++Loads;
    if (!Replies.empty()) {
      out_ = Replies.front();
      Replies.pop_front();
    } else {
      out_ = Answer ? Answer() : 0;
    }
  }
  // The edge is found before brk_ is overwritten, but Clock runs after the updates because it
  // reads the new dtr_ and rts_.
  const bool clock = brk && !brk_ && !ClockOnByte;
  dtr_ = dtr;
  rts_ = rts;
  brk_ = brk;
  if (clock) Clock();
}

void TKolterSim::Byte(unsigned char) {
  if (ClockOnByte) Clock();
}

void TKolterSim::Clock() {
  ++Clocks;
  if (rts_) {
    // Bits past the 32nd are counted but not stored, as a shift by 32 would be undefined.
    if (bits_ < 32 && dtr_) word_ |= 1u << bits_;
    ++bits_;
  } else {
    out_ >>= 1;
  }
}

// The lowest bit is on the line: an answer of 5 shows 1, 0, 1 over successive clocks, or the
// reverse levels with InvertedOut.
int TKolterSim::Outputs() const { return ((out_ & 1u) != 0) != InvertedOut ? TIOCM_CTS : 0; }
