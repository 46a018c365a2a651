#pragma once
// An I2C bus master driven from a circuit. Its step program (start, addresses, data bytes,
// acknowledges, stop, one loop) is expanded at the high-to-low change of "|NOW" into a queue of
// elementary bus phases; every clock event (each change of "CLK", or each step with the
// internal clock) performs the next phase on the open-collector outputs "/SCL" and "/SDA" and
// samples "SDA". One busy mark shared by every master of the program lets only one of them
// run a transfer at a time.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "core/GrundBT.h"

// Step codes of the program.
enum TI2CStep : std::int32_t {
  i2cStart = 0, i2cSendReadAddress = 1, i2cSendWriteAddress = 2, i2cSendData = 3, i2cReceive = 4,
  i2cStop = 5, i2cAcknowledge = 6, i2cWaitAcknowledge = 7, i2cNoAcknowledge = 8, i2cLoopStart = 9,
  i2cLoopEnd = 10
};

// The text of a step in the program list, as the dialog shows it.
std::string I2CStepText(std::int32_t code);

class TBT_I2C_Master : public TGrundBT {
  KEL_CLASS(TBT_I2C_Master)

 public:
  // Phases of the queue: 0 pull SCL, 1 release SCL, 2 pull SDA, 3 release SDA, 4..11 sample
  // bit (phase - 4) of the receive byte (4 ends the byte), 12 wait for the acknowledge.
  static constexpr int kPhaseWaitAck = 12;
  // The dialog's bounds of the loop count; a record beyond them is damaged.
  static constexpr std::int32_t kMaxLoops = 100000;
  static constexpr std::int32_t kMaxSteps = 65536;
  // However the program loops, one start request queues no more phases than this.
  static constexpr std::size_t kMaxQueued = std::size_t{1} << 26;

  TBT_I2C_Master();
  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  int Eigenschaften() override;
  void Calculate() override;
  void SimStart() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;

  // Appends the phases of the whole program to the queue, for the address byte given (bit 0
  // clear), as a start request does.
  void Expand(int addressByte);

  // The program-wide busy mark.
  static bool BusBusy();

  bool PrevClock = false;
  bool PrevStart = false;
  std::uint8_t ReceiveByte = 0;
  std::vector<std::int32_t> Program;
  std::deque<std::uint8_t> Phases;
  std::string Received;
  std::string SendText;
  int SendPos = 1;
  bool InternalClock = true;
  std::uint32_t AckWaitStart = 0;  // tick of the wait's start; 0 = no wait going on
  std::int32_t LoopCounter = 0;
  std::int32_t LoopCount = 1;

 private:
  void StartRequest();
  void ClockEvent();
  void SendByte(std::uint8_t b);
  void ReceiveByteSteps();
  void RemoveFirst();
};
