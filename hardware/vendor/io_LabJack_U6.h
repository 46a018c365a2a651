#pragma once
// LabJack U6 (io_LabJack_U3.h): analog inputs single-ended or differential with the next
// channel, the internal temperature, DACs, digital CIO/FIO/EIO lines, four timers and two
// counters from a pin offset.
#include "hardware/vendor/io_LabJack_U3.h"

class TU6FlexiblePort : public TLJFlexPort {
  KEL_IO_CLASS(TU6FlexiblePort, TLJFlexPort)
 public:
  explicit TU6FlexiblePort(char letter);
  std::int32_t NegativeChannel(const TPin& p, int line) const override { return line + 1; }
};

class TLabJack_U6 : public TLabJackFlex {
  KEL_IO_CLASS(TLabJack_U6, TLabJackFlex)
 public:
  static constexpr double kWaitMs = 5;
  TLabJack_U6();
  std::string Praefix() const override { return "U6"; }
  void EditPin(TPinEdit& editor) override;
};
