#pragma once
// The decoders of the meters that send digit codes, segment bits or packed decimal digits: each
// fixes its line settings, channels, request and reading mode and hands its telegram to the
// layout of its model (hardware/dmm/MeterCodes.h). Each decoder keeps its own telegram and
// state, so a serial and a USB meter of one model can run side by side.
#include <cstdint>
#include <string>

#include "hardware/dmm/MeterCodes.h"
#include "hardware/dmm/Multimeter.h"

// Puts a reading into the decoder's channels and display text as one frame; a reading that
// says so takes the meter off line or purges the bytes waiting at its port.
void ApplyReading(TSerialMultimeter& meter, const meter::TReading& reading);

// ---- window mode: the base collects one telegram, the model parses it -------------------------

class TVC850 : public TSerialMultimeter {
 public:
  TVC850();
  void Parse() override;
  void Request() override {}
};

class TVC870 : public TSerialMultimeter {
 public:
  TVC870();
  void Parse() override;
  void Request() override {}
  // Function, range and secondary flag of the last telegram; used by the parser alone.
  meter::TVC870State Last;
};

class TUT70B : public TSerialMultimeter {
 public:
  TUT70B();
  void Parse() override;
  void Request() override {}
};

class TUT803 : public TSerialMultimeter {
 public:
  TUT803();
  void Parse() override;
  void Request() override {}
};

// The second version of the UT803 sends without parity.
class TUT803II : public TUT803 {
 public:
  TUT803II();
};

class TUT70D : public TSerialMultimeter {
 public:
  TUT70D();
  void Parse() override;
  void Request() override;
};

class TVC9x0 : public TSerialMultimeter {
 public:
  TVC9x0();
  void Parse() override;
  void Request() override {}
};

class TVC8x0 : public TSerialMultimeter {
 public:
  TVC8x0();
  void Parse() override;
  void Request() override {}
};

// Deferred window: the receive event only opens the window; asked with "D" after each telegram.
class TMetexMS1280 : public TSerialMultimeter {
 public:
  explicit TMetexMS1280(int type = 23);
  void Parse() override;
  void RxChar(int count) override;

 private:
  bool own_;
};

// ---- timer poll: the watchdog's tick reads whole blocks --------------------------------------

class TPollMeter : public TSerialMultimeter {
 public:
  void Request() override {}
  void Watchdog() override;

 protected:
  // own: the model's settings apply (a poll interval of 300 ms, the port's receive event off);
  // otherwise the object behaves as a plain decoder base.
  TPollMeter(bool own, int maxSilent, bool sevenBit);
  // Decodes the whole blocks in Telegram; returns the blocks taken.
  virtual std::size_t TakeBlocks() = 0;
  bool Own() const { return own_; }

 private:
  bool own_;
  int maxSilent_;
  bool sevenBit_;
};

class TBenningMM10 : public TPollMeter {
 public:
  explicit TBenningMM10(int type = 26);

 protected:
  std::size_t TakeBlocks() override;
};

class TDPM8xx : public TPollMeter {
 public:
  explicit TDPM8xx(int type = 25);

 protected:
  std::size_t TakeBlocks() override;
};

class TVA18B : public TPollMeter {
 public:
  explicit TVA18B(int type = 24);

 protected:
  std::size_t TakeBlocks() override;
};

// ---- terminator: the receive event reads and decodes ------------------------------------------

class TDT_4000ZC : public TSerialMultimeter {
 public:
  explicit TDT_4000ZC(int type = 20);
  void Request() override {}
  void RxChar(int count) override;

 private:
  bool own_;
};

// The watchdog runs only during a run (the interface starts it); its request is empty.
class THC608 : public TSerialMultimeter {
 public:
  THC608();
  void Request() override {}
  void RxChar(int count) override;
  // The bytes not yet framed and the decimal point of the last telegram.
  meter::THC608State Frames;
};
