/*
 * Reads analogue-to-digital converters that are clocked bit by bit through the modem lines of a
 * COM port. An interface constructor installs one input port; where a converter needs it, the
 * port's SimStart brings the lines to their idle state, and MachEsJetzt then clocks a result in
 * and writes it to a pin. Converters with several inputs keep the next one in Channel between
 * calls. Short pauses spin in Delay, longer ones use Wait, which lets the board step; the
 * connection is therefore tested again before lines are touched after a Wait.
 */
#include "hardware/lines/IO_ModemAD.h"

#include "core/RecordError.h"
#include "core/RunSeams.h"
#include "core/Translator.h"
#include "hardware/lines/IO_Com_D.h"
#include "platform/Clock.h"

namespace {
const std::string& AnalogInputs() {
  // Static because a reference leaves the function; a local array would be gone by then.
  static const std::string t[3] = {"Analogeing\xE4nge", "Analogue inputs", "Entr\xE9""es analogiques"};
  return ByLanguage(t);
}
std::string ChannelText(int i) { return ByLanguage("Kanal ", "Channel ", "Canal ") + std::to_string(i); }
TPin& AddRawPin(TIOPort& p, const std::string& description, const std::string& name, Value min, Value max, bool editable,
                std::uint16_t rawMax) {
  TPin& pin = p.AddPin(description, name, min, max, editable);
  // The raw value that stands for the upper end of the range. With 0 to 4.095 and 4095 one raw
  // step is 0.001, so raw 1234 means 1.234.
  pin.RawMax = rawMax;
  return pin;
}
}  // namespace

TLineADPort::TLineADPort() { SetInputPort(true); }

namespace {
// A converter powered and clocked by the modem lines, on a port without them (a
// pseudo-terminal, an adapter without the lines): the user's words, not a failed line call.
template <class F>
void OnModemLines(serial::TCate& c, F&& f) {
  // Only the line error is translated; any other exception passes through unchanged.
  try {
    f();
  } catch (const serial::ECommError&) {
    throw std::runtime_error(ComLinesUnavailable(c.Port()));
  }
}
}  // namespace

// Spins on the performance counter without letting the board step. It ends when ms have passed or
// after 2000 polls, whichever comes first, so it cannot hang. At 10,000,000 counts per second,
// 0.01 ms is 100 counts.
void TLineADPort::Delay(double ms) {
  const std::int64_t freq = PerformanceFrequency();
  const std::int64_t start = PerformanceCounter();
  for (int i = 0; i < 2000; ++i)
    if (static_cast<double>(PerformanceCounter() - start) * 1000.0 / static_cast<double>(freq) >= ms) return;
}

void TLineADInterface::writeToStream(TWriter& w) {
  TSerialInterface::writeToStream(w);
  // One byte directly after the base record, read back in the same order by readFromStream.
  w.RawU8(static_cast<std::uint8_t>(ComNumber));
}

void TLineADInterface::readFromStream(TReader& r) {
  TSerialInterface::readFromStream(r);
  TRecordField field("COM port");
  SetCom(r.RawU8());  // a number above 100 selects nothing
  UpdatePorts();
}

void TLineADInterface::SimStart() {
  TSerialInterface::SimStart();
  RequireComLines(Comm(), ComNumber);
}

// ---- ELV ADS12 -------------------------------------------------------------------------------

TADS12_APIAInPort::TADS12_APIAInPort() {
  Name = AnalogInputs();
  for (int i = 0; i < 8; ++i) AddRawPin(*this, ChannelText(i), "IN" + std::to_string(i), 0, 4.095L, false, 4095);
  SetInputPort(true);
}

void TADS12_APIAInPort::MachEsJetzt() {
  // One call reads up to eight channels. The conditions are tested again for each, because the
  // board steps during the conversion and may end the run or close the port meanwhile.
  for (int n = 0; n < 8 && Connected() && PortRunning && PinCount() == 8; ++n) {
    const int c = Channel % 8;
    const std::uint8_t ctl = ControlByte(c);
    Comm->SetBreak(true);
    Comm->SetRTS(false);
    Comm->SetDTR(false);
    Comm->SetBreak(false);
    Comm->SetBreak(false);
    // The control byte goes out highest bit first; DTR carries the bit and must be set before the
    // RTS pulse that clocks it.
    for (int b = 7; b >= 0; --b) {
      Comm->SetDTR((ctl >> b) & 1);
      Comm->SetRTS(true);
      Comm->SetRTS(false);
    }
    Comm->SetDTR(false);
    Comm->SetBreak(true);
    Wait(2.0);  // the conversion; the board steps meanwhile
    // Leaving here keeps Channel as it was, so the next call starts with the same channel again.
    if (!Connected()) return;
    Comm->SetDTR(false);
    Comm->SetBreak(false);
    std::uint16_t result = 0;
    bool outOfRange = false;
    for (int k = 1; k <= 16; ++k) {
      Comm->SetRTS(true);
      Delay(0.001);
      Comm->SetRTS(false);
      Delay(0.001);
      const bool bit = !Cts();  // the data line arrives inverted
      // The first 12 clocks give the number, highest bit first: k = 1 adds 2048, k = 12 adds 1. A
      // set bit in the four clocks after that marks the reading as out of range.
      if (k <= 12)
        result = static_cast<std::uint16_t>(result | (bit ? 1u << (12 - k) : 0u));
      else if (bit)
        outOfRange = true;
    }
    Comm->SetBreak(true);
    Comm->SetDTR(false);
    Pin(c).SetRaw(outOfRange ? kOutOfRange : result);
    Channel = static_cast<std::uint8_t>((c + 1) % 8);
  }
}

TADS12_API::TADS12_API() {
  Name = ByLanguage("ADS 12 AD-Wandler", "ADS 12 AD-Converter", "Convertisseur A/N ADS12");
  FreePorts();
  Ports.push_back(std::make_unique<TADS12_APIAInPort>());
  BuildPinList();
  OutputCount = 0;
  ListedLast = true;
  UpdatePorts();
}

// ---- LTC2400 ---------------------------------------------------------------------------------

TLTC2400AInPort::TLTC2400AInPort() {
  Name = AnalogInputs();
  AddPin(ByLanguage("Eingang E1", "Input E1", "Entr\xE9""e E1"), "E1", 0, 5.0L, true);
  SetInputPort(true);
}

void TLTC2400AInPort::SimStart() {
  TLineADPort::SimStart();
  if (!Connected()) return;
  OnModemLines(*Comm, [this] {
    // Plain line calls: nothing waits in the queues to be purged.
    Comm->EscapeFunction(8);
    Comm->EscapeFunction(9);
    Comm->EscapeFunction(8);
    RunPlatform().Sleep(10);
    Comm->SetRTS(true);
    // The same RTS pulse that MachEsJetzt gives before it reads a result.
    Comm->SetRTS(false);
  });
}

// Turns the 32 bits into a value scaled to fs. A set sign bit means zero or above. With fs = 5,
// number 134217728, sign set and extended clear, the result is about 2.5; number 0 with both set
// gives exactly 5. With the sign clear, number 268435455 becomes -1, a tiny step below zero.
Value TLTC2400AInPort::Decode(std::uint32_t word, Value fs) {
  // Bits in reading order 1..32: 3 the sign, 4 the extended range, 5..32 the number.
  std::int64_t n = word & 0x0FFFFFFFu;
  // Reading order counts from the top of the word: bit 3 is at position 29, bit 4 at position 28.
  const bool sign = (word >> 29) & 1u, extended = (word >> 28) & 1u;
  if (!sign)
    n -= 268435456;
  else if (extended)
    n += 268435455;
  return static_cast<Value>(n) / 268435455.0L * fs;
}

void TLTC2400AInPort::MachEsJetzt() {
  if (!Connected() || Pins.empty()) return;
  if (Cts()) return;  // still converting: the pin keeps its value
  Comm->SetRTS(true);
  Comm->SetRTS(false);
  std::uint32_t word = 0;
  for (int i = 0; i < 32; ++i) {
    // The level is taken before the DTR pulse that asks for the next bit. The first bit read ends
    // at position 31, where Decode expects it.
    word = (word << 1) | (Cts() ? 1u : 0u);
    Comm->SetDTR(true);
    Comm->SetDTR(false);
  }
  // The upper end of the pin's range serves as full scale, so changing the range rescales the
  // reading.
  Pin(0).SetValue(Decode(word, Pin(0).Max));
}

TLTC2400::TLTC2400() {
  Name = "LTC2400";
  FreePorts();
  Ports.push_back(std::make_unique<TLTC2400AInPort>());
  BuildPinList();
  OutputCount = 0;
  ListedLast = true;
  UpdatePorts();
}

// ---- Conrad 8-channel ------------------------------------------------------------------------

T8KanalInterface_APIAInPort::T8KanalInterface_APIAInPort() {
  Name = ByLanguage("Analog-Eing\xE4nge", "Analogue inputs", "Entr\xE9""es analogiques");
  // Full scale is 4096 while 12 bits reach 4095, so the highest reading is about 4.9988 with the
  // range 0 to 5.
  for (int i = 0; i < 8; ++i) AddRawPin(*this, ChannelText(i), "K" + std::to_string(i), 0, 5.0L, true, 4096);
  SetInputPort(true);
}

// Builds the 12 bits that select a channel. Channel 5 is binary 101: 8 + 4 + 2 + 0 = 14, which
// gives 0xEEF; channel 6 gives 0xBEF and channel 0 gives 0x8EF.
std::uint16_t T8KanalInterface_APIAInPort::Command(int c) {
  // Single-ended, channel bit 0, channel bits 2 and 1; then 11101111 for every channel.
  const unsigned head = 8u | ((c & 1u) << 2) | (((c >> 2) & 1u) << 1) | ((c >> 1) & 1u);
  return static_cast<std::uint16_t>((head << 8) | 0xEFu);
}

void T8KanalInterface_APIAInPort::MachEsJetzt() {
  if (!Connected() || PinCount() != 8) return;
  // Keeps at least two ticks between transfers; an earlier call leaves pins and Channel alone.
  if (TicksSince(LastTransfer) < 2) return;
  LastTransfer = TickCount();
  const int c = Channel % 8;
  const std::uint16_t cmd = Command(c);
  std::uint16_t result = 0;
  // Command and answer travel in the same 12 clocks: RTS is set while DTR is low, and CTS is read
  // inverted after DTR rises. The answer read while asking for channel 3 belongs to channel 2, and
  // the one read for channel 0 to channel 7.
  for (int k = 11; k >= 0; --k) {
    Comm->SetDTR(false);
    Comm->SetRTS((cmd >> k) & 1u);
    Comm->SetDTR(true);
    result = static_cast<std::uint16_t>((result << 1) | (Cts() ? 0u : 1u));
  }
  Comm->SetRTS(false);
  Comm->SetRTS(true);
  // The board answers the command before this one.
  Pin(c == 0 ? 7 : c - 1).SetRaw(result);
  Channel = static_cast<std::uint8_t>((c + 1) % 8);
}

T8KanalInterface_API::T8KanalInterface_API() {
  Name = ByLanguage("Conrad 8-Kanal", "Conrad 8 Channel", "8 canaux Conrad");
  FreePorts();
  Ports.push_back(std::make_unique<T8KanalInterface_APIAInPort>());
  BuildPinList();
  OutputCount = 0;
  ListedLast = true;
  UpdatePorts();
}

std::string T8KanalInterface_API::BiboName() const { return ByLanguage("CONRAD\r8-Kanal", "CONRAD\r8-Channel", "8 Canaux\rCONRAD"); }

// ---- SERAI 8-12 ------------------------------------------------------------------------------

TSerai812_APIAInPort::TSerai812_APIAInPort() {
  Name = AnalogInputs();
  const std::string prefix = ByLanguage("K", "CH", "C");
  // Names count from 1 while channels count from 0, so channel 0 is shown on the first pin, number
  // 1.
  for (int n = 1; n <= 8; ++n) AddRawPin(*this, ChannelText(n), prefix + std::to_string(n), 0, 4.095L, true, 4095);
  SetInputPort(true);
}

std::uint8_t TSerai812_APIAInPort::ControlByte(int c) {
  static constexpr int kCode[8] = {7, 3, 6, 2, 5, 1, 4, 0};
  // The code lands in bits 4 to 6, which are clear in 0x8E, so the addition never carries. Channel
  // 0 has code 7 and gives 0xFE, channel 1 gives 0xBE, channel 7 gives 0x8E.
  return static_cast<std::uint8_t>(0x8E + 16 * kCode[c & 7]);
}

void TSerai812_APIAInPort::SimStart() {
  TLineADPort::SimStart();
  if (!Connected()) return;
  OnModemLines(*Comm, [this] {
    Comm->SetBreak(true);
    Comm->SetDTR(false);
    Comm->SetRTS(false);
  });
}

void TSerai812_APIAInPort::MachEsJetzt() {
  // Wait lets the board step, and such a nested step can arrive here again; Waiting turns it away
  // before it disturbs the lines.
  if (Waiting || !Connected() || PinCount() != 8) return;
  const int c = Channel % 8;
  const std::uint8_t ctl = ControlByte(c);
  for (int b = 7; b >= 0; --b) {
    Comm->SetRTS((ctl >> b) & 1u);
    Delay(0.01);
    Comm->SetDTR(true);
    Delay(0.01);
    Comm->SetDTR(false);
    Delay(0.01);
  }
  Comm->SetRTS(false);
  Wait(0.01);
  // The port may have been closed during the Wait.
  if (!Connected()) return;
  std::uint16_t result = 0;
  for (int k = 1; k <= 16; ++k) {
    Comm->SetDTR(true);
    Delay(0.01);
    Comm->SetDTR(false);
    Delay(0.01);
    const bool bit = Cts();
    // Sixteen clocks are given, but only the first 12 carry the number, from 2048 down to 1; the
    // last four are read and dropped.
    if (k <= 12 && bit) result = static_cast<std::uint16_t>(result | (1u << (12 - k)));
  }
  Pin(c).SetRaw(result);
  Wait(1.0);
  Channel = static_cast<std::uint8_t>((c + 1) % 8);
}

TSerai812_API::TSerai812_API() {
  Name = "SERAI 8-12";
  FreePorts();
  Ports.push_back(std::make_unique<TSerai812_APIAInPort>());
  BuildPinList();
  OutputCount = 0;
  UpdatePorts();
}

// ---- SERAI 6-10 ------------------------------------------------------------------------------

TSerai610_APIAInPort::TSerai610_APIAInPort() {
  Name = AnalogInputs();
  // One row per connector from 2 to 7, hence the index n - 2. With 1023 raw steps, -5 to 5
  // resolves about 0.0098 and -10 to 10 about 0.0196.
  static constexpr Value kRange[6][2] = {{-5, 5}, {0, 10}, {-10, 10}, {-10, 10}, {0, 10}, {-5, 5}};
  for (int n = 2; n <= 7; ++n)
    AddRawPin(*this, ByLanguage("Klemme ", "Connector ", "Connecteur ") + std::to_string(n), "K" + std::to_string(n),
              kRange[n - 2][0], kRange[n - 2][1], true, 1023);
  SetInputPort(true);
}

void TSerai610_APIAInPort::SimStart() {
  TLineADPort::SimStart();
  if (!Connected()) return;
  OnModemLines(*Comm, [this] {
    Comm->SetRTS(false);
    Comm->SetDTR(false);
    Comm->SetBreak(true);
  });
}

void TSerai610_APIAInPort::MachEsJetzt() {
  if (!Connected() || PinCount() != 6) return;
  if (TicksSince(LastTransfer) < 3) return;
  // Noted before the ready test, so a converter that is not ready is asked again after three ticks
  // at the earliest.
  LastTransfer = TickCount();
  if (!Dsr()) return;  // no conversion ready
  const int c = Channel % 6;
  std::uint16_t result = 0;
  Comm->SetDTR(false);
  for (int k = 0; k < 10; ++k) {
    // The channel goes out in the first four clocks, highest bit first: channel 5 as 0, 1, 0, 1.
    // Testing k first keeps the shift count from becoming negative.
    Comm->SetRTS(k < 4 && ((c >> (3 - k)) & 1));
    Comm->SetDTR(true);
    result = static_cast<std::uint16_t>((result << 1) | (Cts() ? 1u : 0u));
    Comm->SetDTR(false);
  }
  // The ten bits read belong to the channel asked for in the transfer before: with c = 0 that is
  // index 5, with c = 3 index 2.
  Pin(c == 0 ? 5 : c - 1).SetRaw(result);
  Channel = static_cast<std::uint8_t>((c + 1) % 6);
}

TSerai610_API::TSerai610_API() {
  Name = "SERAI 6-10";
  FreePorts();
  Ports.push_back(std::make_unique<TSerai610_APIAInPort>());
  BuildPinList();
  OutputCount = 0;
  UpdatePorts();
}

// ---- SERAI 1-8 -------------------------------------------------------------------------------

TSerai18_APIAInPort::TSerai18_APIAInPort() {
  Name = AnalogInputs();
  AddPin(ByLanguage("Eingang E1", "Input E1", "Entr\xE9""e E1"), "E1", 0, 5.0L, true);
  SetInputPort(true);
}

void TSerai18_APIAInPort::SimStart() {
  TLineADPort::SimStart();
  if (Connected()) Comm->SetBreak(true);
}

void TSerai18_APIAInPort::MachEsJetzt() {
  if (!Connected() || Pins.empty()) return;
  Comm->SetRTS(true);
  Comm->SetRTS(false);
  std::uint16_t byte = 0;
  for (int i = 0; i < 8; ++i) {
    // The first bit read ends up highest: a single 1 followed by seven zeros gives 128.
    byte = static_cast<std::uint16_t>((byte << 1) | (Cts() ? 1u : 0u));
    Comm->SetDTR(true);
    Wait(2.0);
    // Leaving in the middle of a byte keeps the pin's last value, as it is written only after all
    // eight bits.
    if (!Connected()) return;
    Comm->SetDTR(false);
  }
  Pin(0).SetRaw(byte);
  // With eight waits of 2 ms before it, one reading takes about 21 ms.
  Wait(5.0);
}

TSerai18_API::TSerai18_API() {
  Name = "SERAI 1-8";
  FreePorts();
  Ports.push_back(std::make_unique<TSerai18_APIAInPort>());
  BuildPinList();
  OutputCount = 0;
  ListedLast = true;
  UpdatePorts();
}

KEL_REGISTER_INTERFACE(TADS12_API, "elv.bib");
KEL_REGISTER_INTERFACE(TLTC2400, "HW_Andere.bib");
KEL_REGISTER_INTERFACE(T8KanalInterface_API, "Conrad.bib");
KEL_REGISTER_INTERFACE(TSerai812_API, "HW_Andere.bib");
KEL_REGISTER_INTERFACE(TSerai610_API, "HW_Andere.bib");
KEL_REGISTER_INTERFACE(TSerai18_API, "HW_Andere.bib");
