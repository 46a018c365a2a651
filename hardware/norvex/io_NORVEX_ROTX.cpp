/*
 * Drives a counter module with one 5-byte request and one 21-byte answer at a time. MachEsJetzt
 * asks NextRequest for the most urgent request whenever no answer is awaited, and TakeAnswer
 * spreads the full answer over the ports. NextRequest finds work by comparing pins with the states
 * it remembered, so each call may update that memory and must be followed by sending what it
 * returns. SimStart clears the exchange and alters part of the memory so that outputs are sent
 * again.
 */
#include "hardware/norvex/io_NORVEX_ROTX.h"

#include <typeinfo>

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Translator.h"
#include "platform/Clock.h"

namespace {
constexpr int kCounters = 6;
constexpr int kPortBRead = 6, kPortDWrite = 9, kDirD = 10;

std::vector<std::uint8_t> Request(std::uint8_t cmd, std::uint32_t param = 0) {
  // The parameter goes low byte first: 258 is sent as 02 01 00 00 after the command.
  return {cmd, static_cast<std::uint8_t>(param), static_cast<std::uint8_t>(param >> 8),
          static_cast<std::uint8_t>(param >> 16), static_cast<std::uint8_t>(param >> 24)};
}
}  // namespace

// The pin order is fixed: 0 reads, 1 holds the value to load, 2 loads and 3 resets. NextRequest
// and TakeAnswer use these numbers. For k = 5 the name is Z2.
void TNORVEX_RotxCounterPort::Setup(int k) {
  FreePins();
  const std::string prefix = k <= 3 ? "CN" : "Z";
  const std::string num = std::to_string(k <= 3 ? k : k - 3);
  const std::string id = prefix + num;
  Name = "Counter " + id;
  AddPin("Count " + id + " (read)", id, 0, 5.0L, false).Direction = 0;
  AddPin("Count " + id + " (write)", id, 0, 5.0L, false).Direction = 1;
  AddPin("Load " + id, "|LD" + num, 0, 5.0L, false).Direction = 1;
  AddPin("Reset " + id, "|RST" + num, 0, 5.0L, false).Direction = 1;
}

TNORVEX_Rotx::TNORVEX_Rotx() {
  Name = "\xB5KOV / ROTX3";
  FreePorts();
  for (int k = 1; k <= kCounters; ++k) AddPort(std::make_unique<TNORVEX_RotxCounterPort>()).Setup(k);
  const char codes[] = {'B', 'C', 'D', 'J', 'M'};
  for (char code : codes) {
    auto& p = AddPort(std::make_unique<TNORVEX_RotxDigitalPort>());
    p.Setup(code);
    p.SetInputPort(code <= 'D');
    // The last pin of port J carries the frequency value, which NextRequest reads as a number and
    // not as a line.
    if (code == 'J') p.Pins.back()->PinKind = 0;
  }
  BuildPinList();
  UpdatePorts();
}

void TNORVEX_Rotx::SetDeviceDefaults(serial::TCate& c) {
  c.SetBaudRate(serial::br57600);
  c.SetDatabits(serial::db8);
  c.SetParity(serial::paNone);
  c.SetStopbits(serial::sb1);
  c.Multimeter = false;
}

std::vector<std::uint8_t> TNORVEX_Rotx::NextRequest() {
  // Resets first, then loads; an edge is taken once, a second one waits for a later cycle.
  for (int k = 0; k < kCounters; ++k) {
    TPin& rst = Port(k).Pin(3);
    const bool s = rst.GetDigital();
    if (s != rst.LastState) {
      rst.LastState = s;
      // Only a falling edge asks for a reset, as 'A' to 'F'. A rising edge is just remembered, and
      // the search goes on.
      if (!s) return Request(static_cast<std::uint8_t>('A' + k));
    }
  }
  for (int k = 0; k < kCounters; ++k) {
    TPin& ld = Port(k).Pin(2);
    const bool s = ld.GetDigital();
    if (s != ld.LastState) {
      ld.LastState = s;
      if (!s)
        return Request(static_cast<std::uint8_t>('G' + k), static_cast<std::uint32_t>(Port(k).Pin(1).GetRounded()));
    }
  }
  // The direction is checked before the port value, so when both change it goes out first. The
  // lines sit in bits 2 to 7, and the inversion sets the two low bits.
  const auto dir = static_cast<std::uint8_t>(~(SixBits(Port(kDirD)) << 2));
  if (dir != LastDirD) {
    LastDirD = dir;
    return Request('Z', dir);
  }
  const auto portD = static_cast<std::uint8_t>(SixBits(Port(kPortDWrite)) << 2);
  if (portD != LastPortD) {
    LastPortD = portD;
    return Request('Y', portD);
  }
  // Only the low byte is kept, so 256 becomes 0.
  const auto freq = static_cast<std::uint8_t>(Port(kPortDWrite).Pin(6).GetRounded() & 0xFF);
  if (freq != LastFreq) {
    LastFreq = freq;
    return Request('X', freq);
  }
  const std::uint32_t now = TickCount();
  // Only the plain poll waits for RequestDelay; the changes above go out as soon as the link is
  // free. An empty result tells MachEsJetzt to send nothing.
  if (!DelayPassed(LastRequest, RequestDelay, now)) return {};
  LastRequest = now;
  return Request(0);
}

void TNORVEX_Rotx::TakeAnswer(const std::vector<std::uint8_t>& a) {
  if (a.size() < kAnswerSize) return;
  Port(kPortBRead).SetPinsFromWord(a[0]);
  Port(kPortBRead + 1).SetPinsFromWord(a[1]);
  Port(kPortBRead + 2).SetPinsFromWord(static_cast<std::uint16_t>(a[2] >> 2));
  for (int k = 0; k < 3; ++k) {
    const std::size_t o = 3 + 4 * static_cast<std::size_t>(k);
    // The three 32-bit counts lie in bytes 3 to 14, low byte first. They are joined unsigned, so
    // the top byte does not shift into a sign bit, and then read as signed: four bytes FF give -1.
    const auto v = static_cast<std::int32_t>(static_cast<std::uint32_t>(a[o]) | static_cast<std::uint32_t>(a[o + 1]) << 8 |
                                             static_cast<std::uint32_t>(a[o + 2]) << 16 |
                                             static_cast<std::uint32_t>(a[o + 3]) << 24);
    Port(k).Pin(0).SetValue(v);
  }
  for (int k = 0; k < 3; ++k) {
    const std::size_t o = 15 + 2 * static_cast<std::size_t>(k);
    // The 16-bit counts fill bytes 15 to 20 and are signed too, so FF FF is -1 and not 65535.
    const auto v = static_cast<std::int16_t>(a[o] | a[o + 1] << 8);
    Port(3 + k).Pin(0).SetValue(v);
  }
}

void TNORVEX_Rotx::MachEsJetzt() {
  if (!PortRunning || !LineOpen(comm_) || TicksSince(StartedAt) < kSettleMs) return;
  serial::TCate& c = *comm_;
  try {
    if (!Link.Awaiting) {
      auto req = NextRequest();
      if (!req.empty()) Link.Send(c, std::move(req), kAnswerSize);
    }
    if (Link.Awaiting && Link.Collect(c)) TakeAnswer(Link.Answer);
  } catch (const serial::ECommError&) {
    // A line that fails in the middle of a run: the time-out takes the exchange up again.
  }
}

void TNORVEX_Rotx::SimStart() {
  TSerialInterface::SimStart();
  if (LineOpen(comm_)) {
    comm_->PurgeIn();
    comm_->PurgeOut();
  }
  Link.Reset();
  // An inverted byte differs from the one remembered: 04 becomes FB. NextRequest then sees a
  // change even where the output stayed the same, and sends it to the module again.
  LastPortD = static_cast<std::uint8_t>(~LastPortD);
  LastDirD = static_cast<std::uint8_t>(~LastDirD);
  StartedAt = TickCount();
}

void TNORVEX_Rotx::getKonfigData() {
  TSerialInterface::getKonfigData();
  if (!KonfigDlg || typeid(*this) != typeid(TNORVEX_Rotx)) return;
  TPropRows& rows = KonfigDlg->Rows();
  rows.AddCaptionProp(Translate("Optionen"));
  rows.AddSpinProp("Request Delay [ms] ", RequestDelay, 120, 5300, 0);
}

void TNORVEX_Rotx::writeToStream(TWriter& w) {
  TSerialInterface::writeToStream(w);
  w.RawU8(static_cast<std::uint8_t>(ComNumber));
  w.Integer(RequestDelay);
}

void TNORVEX_Rotx::readFromStream(TReader& r) {
  TSerialInterface::readFromStream(r);
  // Six counters with four pins, three read ports with six, port J with its extra frequency pin,
  // and the direction port. NextRequest and TakeAnswer address pins by these positions.
  CheckPinCounts(*this, {4, 4, 4, 4, 4, 4, 6, 6, 6, 7, 6});
  TRecordField field("COM port");
  const std::uint8_t com = r.RawU8();
  field.Is("Request delay");
  const std::int32_t delay = r.Integer();
  SetCom(com);
  RequestDelay = std::clamp(delay, 0, 5300);
  UpdatePorts();
}

KEL_REGISTER_INTERFACE(TNORVEX_Rotx, "Norvex.bib");
