/*
 * Plays a program of I2C steps onto the SCL and SDA outputs. A falling edge at the NOW input lets
 * StartRequest expand the whole program into the queue Phases; ClockEvent then handles the phase
 * at the front, which switches a line, samples SDA or waits for an acknowledge. Received bytes are
 * collected and appear at the output once the queue is empty. The masters share g_busBusy, which
 * is set when a request has queued phases and cleared with the last one, so a request made
 * meanwhile is dropped.
 */
#include <algorithm>
#include <cmath>

#include "components/digital/DialogSeams.h"
#include "components/digital/DigitalCommon.h"
#include "components/digital/I2CMaster.h"
#include "core/Props.h"
#include "core/Registry.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"

KEL_REGISTER_CLASS(TBT_I2C_Master);

namespace {
// One bus for the whole program, macros included; only the GUI thread's step touches it.
bool g_busBusy = false;

// These are pin indexes and must keep the order of the names in NameInputs and NameOutputs.
enum { inSDA, inSCL, inADR, inWR, inCLK, inNOW };
enum { outERR, outBSY, outRD, outSCL, outSDA };
}  // namespace

std::string I2CStepText(std::int32_t code) {
  // The low seven bits alone select the step, as in Expand.
  switch (code & 0x7F) {
    case i2cStart: return "START";
    case i2cSendReadAddress: return "  SEND READ ADDRESS";
    case i2cSendWriteAddress: return "  SEND WRITE ADDRESS";
    case i2cSendData: return "  SEND DATA BYTE";
    case i2cReceive: return "  RECEIVE DATA BYTE";
    case i2cStop: return "STOP";
    case i2cAcknowledge: return "  ACKNOWLEDE";
    case i2cWaitAcknowledge: return "  WAIT ACKNOWLEDGE";
    case i2cNoAcknowledge: return "  NO ACKNOWLEDE";
    case i2cLoopStart: return "----- LOOP START -----";
    case i2cLoopEnd: return "-----  LOOP END  -----";
    default: return {};
  }
}

bool TBT_I2C_Master::BusBusy() { return g_busBusy; }

TBT_I2C_Master::TBT_I2C_Master() {
  SetInputCount(6);
  SetOutputCount(5);
  Prefix = "I2CM";
  HasOptions = true;
  HelpContext = 18757;
}

void TBT_I2C_Master::NameInputs() { digital::NamePins(Inputs(), {"SDA", "SCL", "ADR", "$WR", "CLK", "|NOW"}); }
void TBT_I2C_Master::NameOutputs() { digital::NamePins(Outputs(), {"ERR", "BSY", "$RD", "/SCL", "/SDA"}); }

std::string TBT_I2C_Master::BiboName() const { return "I\xB2" "C Master"; }

void TBT_I2C_Master::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  DrawSymbolText(c, BiboName(), digital::MarkColor(*this, clBlack));
}

void TBT_I2C_Master::writeToStream(TWriter& w) {
  TGrundBT::writeToStream(w);
  w.Boolean(InternalClock);
  w.Integer(LoopCount);
  w.Integer(static_cast<std::int32_t>(Program.size()));
  for (std::int32_t s : Program) w.Integer(s);
}

void TBT_I2C_Master::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 6, 5);
  bool internal = r.Boolean();
  std::int32_t loops = r.Integer();
  std::int32_t n = r.Integer();
  // Every code takes at least two bytes; more steps than that cannot follow.
  if (loops > kMaxLoops || n < 0 || n > kMaxSteps || static_cast<std::size_t>(n) > r.Remaining() / 2)
    throw StreamError(StreamError::InvalidValue);
  // Read into locals first: if the stream fails halfway, the master keeps its previous program and
  // settings.
  std::vector<std::int32_t> program;
  program.reserve(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) program.push_back(r.Integer());
  InternalClock = internal;
  LoopCount = loops;
  Program = std::move(program);
}

int TBT_I2C_Master::Eigenschaften() {
  TI2CProgramSetup s;
  s.Steps = Program;
  s.InternalClock = InternalClock;
  s.Loops = LoopCount;
  int result = ShowI2CProgramDialog(s);
  if (result == mrOK) {
    Program = std::move(s.Steps);
    InternalClock = s.InternalClock;
    LoopCount = std::clamp<std::int32_t>(s.Loops, 1, kMaxLoops);
  }
  return result;
}

void TBT_I2C_Master::SimStart() {
  PrevClock = false;
  PrevStart = false;
  Phases.clear();
  Phases.push_back(1);  // the first two clock events of a run release the lines
  Phases.push_back(3);
  SetOutputBool(outERR, false);
  SetOutputBool(outBSY, false);
  AckWaitStart = 0;
  LoopCounter = 0;
  g_busBusy = false;
}

void TBT_I2C_Master::SendByte(std::uint8_t b) {
  // Highest bit first, three phases a bit: set SDA, release SCL, pull SCL low. The outputs are
  // inverted, so a 0 bit switches the SDA output on (phase 2) and a 1 bit switches it off (phase
  // 3). 0xA0 starts with 3, 1, 0, 2, 1, 0.
  for (int bit = 7; bit >= 0; --bit) {
    Phases.push_back(((b >> bit) & 1) ? 3 : 2);
    Phases.push_back(1);
    Phases.push_back(0);
  }
}

void TBT_I2C_Master::ReceiveByteSteps() {
  // SDA is released once for the whole byte so that the other device can drive it.
  Phases.push_back(3);
  for (int bit = 7; bit >= 0; --bit) {
    Phases.push_back(1);
    // Phases 4 to 11 carry the bit number: 11 samples bit 7 and 4 samples bit 0, while SCL is
    // released.
    Phases.push_back(static_cast<std::uint8_t>(4 + bit));
    Phases.push_back(0);
  }
}

void TBT_I2C_Master::Expand(int addressByte) {
  const std::size_t n = Program.size();
  const auto loopStart = std::find_if(Program.begin(), Program.end(), [](std::int32_t s) { return (s & 0x7F) == i2cLoopStart; });
  // A program with its loop markers in order jumps back fewer times than the loop count; a
  // damaged one with two loop starts would otherwise jump for ever.
  std::int64_t jumpsLeft = std::max<std::int32_t>(LoopCount, 0);
  for (std::size_t i = 0; i < n && Phases.size() < kMaxQueued; ++i) {
    switch (Program[i] & 0x7F) {
      case i2cStart:
        // Pulls SDA low while SCL is high, which is the I2C start condition; the stop step below
        // raises SDA while SCL is high.
        Phases.insert(Phases.end(), {3, 1, 2, 0});
        // A repeated start sends the text from its first character again.
        SendPos = 1;
        break;
      case i2cSendReadAddress: SendByte(static_cast<std::uint8_t>(addressByte | 1)); break;
      case i2cSendWriteAddress: SendByte(static_cast<std::uint8_t>(addressByte)); break;
      case i2cSendData:
        if (!SendText.empty()) {
          SendByte(static_cast<std::uint8_t>(SendText[static_cast<std::size_t>(SendPos - 1)]));
          // The position stays on the last character: three data steps with the text "AB" send A,
          // B and B.
          if (SendPos < static_cast<int>(SendText.size())) ++SendPos;
        }
        break;
      case i2cReceive: ReceiveByteSteps(); break;
      case i2cStop: Phases.insert(Phases.end(), {2, 1, 3}); break;
      case i2cAcknowledge: Phases.insert(Phases.end(), {2, 1, 0}); break;
      case i2cWaitAcknowledge: Phases.insert(Phases.end(), {3, 1, kPhaseWaitAck, 0}); break;
      case i2cNoAcknowledge: Phases.insert(Phases.end(), {3, 1, 0}); break;
      case i2cLoopStart: LoopCounter = LoopCount; break;
      case i2cLoopEnd:
        // A loop count of 3 gives three passes with two jumps: the counter goes to 2, to 1, then
        // to 0. The jump lands behind the start marker, so the counter is not set again.
        if (LoopCounter > 0) --LoopCounter;
        if (LoopCounter > 0 && loopStart != Program.end() && jumpsLeft-- > 0)
          i = static_cast<std::size_t>(loopStart - Program.begin());  // continues after it
        break;
      default: break;
    }
  }
}

void TBT_I2C_Master::StartRequest() {
  // Nothing to run: the request is ignored, the bus stays free.
  if (Program.empty()) return;
  Value a = GetInputValue(inADR);
  if (!(a >= 0)) a = 0;  // not a number counts as 0 as well
  if (a > 127) a = 127;
  // The 7-bit address moves up one place to leave bit 0 for the direction: 80 becomes 160 for
  // writing and 161 for reading.
  int address = static_cast<int>(std::nearbyint(a)) * 2;
  Received.clear();
  SendText = GetInputString(inWR);
  SendPos = 1;
  Expand(address);
  // Only the removal of the last queued phase clears the mark: a request that queued nothing
  // must not set it, or no master could start again before the next run.
  if (!Phases.empty()) g_busBusy = true;
}

void TBT_I2C_Master::RemoveFirst() {
  Phases.pop_front();
  if (Phases.empty()) g_busBusy = false;
}

void TBT_I2C_Master::ClockEvent() {
  if (Phases.empty()) {
    SetOutputString(outRD, Received);
    SetOutputBool(outBSY, false);
    // This master's own queue is empty, so a busy bus belongs to another master and both lines are
    // released for it.
    if (g_busBusy) {
      SetOutputBool(outSCL, false);
      SetOutputBool(outSDA, false);
    }
    return;
  }
  SetOutputBool(outBSY, true);
  const int phase = Phases.front();
  switch (phase) {
    case 0: SetOutputBool(outSCL, true); break;
    case 1: SetOutputBool(outSCL, false); break;
    case 2: SetOutputBool(outSDA, true); break;
    case 3: SetOutputBool(outSDA, false); break;
    case kPhaseWaitAck:
      if (!GetInputBool(inSDA)) {
        AckWaitStart = 0;
        SetOutputBool(outERR, false);
        RemoveFirst();
      } else {
        std::uint32_t now = TickCount();
        // Zero means that no wait is running, so a tick count of exactly 0 is stored as 1. The
        // unsigned difference below stays right when the tick count wraps round.
        if (AckWaitStart == 0) AckWaitStart = now ? now : 1;
        if (now - AckWaitStart > 1000) {
          SetOutputBool(outERR, true);
          // The next wait gets its own second instead of timing out at once.
          AckWaitStart = 0;
          RemoveFirst();
        }
      }
      // Leaves before the common RemoveFirst: an unanswered wait must stay at the front for the
      // next clock event, and a finished one has already been removed.
      return;
    default: {
      const int bit = phase - 4;
      if (GetInputBool(inSDA)) ReceiveByte = static_cast<std::uint8_t>(ReceiveByte | 1u << bit);
      else ReceiveByte = static_cast<std::uint8_t>(ReceiveByte & ~(1u << bit));
      // Bit 0 comes last, so all eight bits have been replaced by now and no clearing is needed
      // between bytes.
      if (phase == 4) Received += static_cast<char>(ReceiveByte);
      break;
    }
  }
  RemoveFirst();
}

void TBT_I2C_Master::Calculate() {
  const bool start = GetInputBool(inNOW);
  if (start != PrevStart) {
    // Noted even while the bus is busy, so a request made then is lost instead of starting later.
    PrevStart = start;
    if (!start && !g_busBusy) StartRequest();
  }
  const bool clk = GetInputBool(inCLK);
  // Both edges of CLK count, so the 24 phases of a sent byte take 12 clock periods. With the
  // internal clock each calculation is a clock event.
  if (clk != PrevClock || InternalClock) {
    PrevClock = clk;
    ClockEvent();
  }
}
