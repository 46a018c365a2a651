/*
 * Runs a serial module by a steady exchange: each request carries the reference choice, directions
 * and outputs, each answer the input lines and six analogue readings. MachEsJetzt is the cyclic
 * step; it sends BuildRequest when no answer is awaited and the delay has passed, and hands a
 * complete answer to TakeAnswer. Link keeps the state of the exchange between cycles, and SimStart
 * resets it. Both ends address ports by index, so the order in which the constructor adds them
 * must stay.
 */
#include "hardware/norvex/io_NORVEX_Multi.h"

#include <typeinfo>

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Translator.h"
#include "platform/Clock.h"

const std::vector<std::string>& VRefSourceList() {
  static const std::vector<std::string> l = {"EXTERNAL", "VCC", "INTERNAL 1.1 V"};
  return l;
}

// Choice 2 is sent as 3, and a value outside the list falls back to 0.
std::uint8_t VRefCode(std::int32_t source) { return source == 1 ? 1 : source == 2 ? 3 : 0; }

TNORVEX_MultiAInPort::TNORVEX_MultiAInPort() {
  Name = "ADC";
  for (int i = 0; i < 6; ++i) {
    TPin& p = AddPin("ADC " + std::to_string(i), "ADC" + std::to_string(i), 0, 5.0L, false);
    p.RawMax = 1023;
  }
  SetInputPort(true);
}

TNORVEX_Multi::TNORVEX_Multi() {
  Name = "\xB5KOV / PINBAY18";
  FreePorts();
  // The order gives the indices used later: B, C, D are 0 to 2, H, I, J 3 to 5, K, L, M 6 to 8,
  // and the analogue port follows as 9.
  const char codes[] = {'B', 'C', 'D', 'H', 'I', 'J', 'K', 'L', 'M'};
  for (char code : codes) {
    auto& p = AddPort(std::make_unique<TNORVEX_MultiDigitalPort>());
    p.Setup(code);
    p.SetInputPort(code <= 'D');
  }
  AddPort(std::make_unique<TNORVEX_MultiAInPort>());
  BuildPinList();
  UpdatePorts();
}

void TNORVEX_Multi::SetDeviceDefaults(serial::TCate& c) {
  c.SetBaudRate(serial::br57600);
  c.SetDatabits(serial::db8);
  c.SetParity(serial::paNone);
  c.SetStopbits(serial::sb1);
  c.Multimeter = false;
}

std::vector<std::uint8_t> TNORVEX_Multi::BuildRequest() {
  return {VRefCode(Adc().VRefSource),
          static_cast<std::uint8_t>(~SixBits(Port(6))),
          static_cast<std::uint8_t>(~SixBits(Port(7))),
          static_cast<std::uint8_t>(~(SixBits(Port(8)) << 2)),
          SixBits(Port(3)),
          SixBits(Port(4)),
          static_cast<std::uint8_t>(SixBits(Port(5)) << 2)};
}

void TNORVEX_Multi::TakeAnswer(const std::vector<std::uint8_t>& a) {
  if (a.size() < kAnswerSize) return;
  TNORVEX_MultiAInPort& adc = Adc();
  for (int i = 0; i < 6; ++i) {
    TPin& p = adc.Pin(i);
    // Set anew with each answer, so a changed reference applies from the next one on; 1100 mV
    // gives a Max of 1.1.
    p.Max = static_cast<Value>(adc.VRefMV) / 1000;
    p.RawMin = 0;
    p.RawMax = 1023;
    const std::size_t o = 3 + 2 * static_cast<std::size_t>(i);
    // High byte first: 02 00 is 512. The six readings fill bytes 3 to 14, the end of the 15-byte
    // answer.
    p.SetRaw(static_cast<std::uint16_t>(a[o] << 8 | a[o + 1]));
  }
  Port(0).SetPinsFromWord(a[0]);
  Port(1).SetPinsFromWord(a[1]);
  Port(2).SetPinsFromWord(static_cast<std::uint16_t>(a[2] >> 2));
}

void TNORVEX_Multi::MachEsJetzt() {
  if (!PortRunning || !LineOpen(comm_) || TicksSince(StartedAt) < kSettleMs) return;
  serial::TCate& c = *comm_;
  try {
    if (!Link.Awaiting) {
      const std::uint32_t now = TickCount();
      if (DelayPassed(LastRequest, RequestDelay, now)) {
        // Noted before sending, so a send that throws also waits out the delay before the next
        // try.
        LastRequest = now;
        Link.Send(c, BuildRequest(), kAnswerSize);
      }
    }
    // One byte a cycle, as the module's answer has always been taken.
    if (Link.Awaiting && Link.Collect(c, 1)) TakeAnswer(Link.Answer);
  } catch (const serial::ECommError&) {
  }
}

void TNORVEX_Multi::SimStart() {
  Link.Reset();
  TSerialInterface::SimStart();
  if (LineOpen(comm_)) {
    comm_->PurgeIn();
    comm_->PurgeOut();
  }
  StartedAt = TickCount();
}

void TNORVEX_Multi::getKonfigData() {
  TSerialInterface::getKonfigData();
  if (!KonfigDlg) return;
  TPropRows& rows = KonfigDlg->Rows();
  rows.AddCaptionProp("ADC VREF");
  rows.AddComboProp("SOURCE", Adc().VRefSource, 120, VRefSourceList());
  rows.AddSpinProp("VREF [mV] ", Adc().VRefMV, 120, 5300, 0);
  // The delay row is offered for exactly this class; a derived class gets only the reference rows
  // above.
  if (typeid(*this) != typeid(TNORVEX_Multi)) return;
  rows.AddCaptionProp(Translate("Optionen"));
  rows.AddSpinProp("Request Delay [ms] ", RequestDelay, 120, 5300, 0);
}

void TNORVEX_Multi::writeToStream(TWriter& w) {
  TSerialInterface::writeToStream(w);
  w.RawU8(static_cast<std::uint8_t>(ComNumber));
  w.Integer(Adc().VRefSource);
  w.Integer(Adc().VRefMV);
  w.Integer(RequestDelay);
}

void TNORVEX_Multi::readFromStream(TReader& r) {
  TSerialInterface::readFromStream(r);
  CheckPinCounts(*this, {6, 6, 6, 6, 6, 6, 6, 6, 6, 6});
  TRecordField field("COM port");
  const std::uint8_t com = r.RawU8();
  field.Is("Reference source");
  // An unknown reference source refuses the record, while the voltage and the delay are merely
  // clamped below. The members change only after the last read.
  const std::int32_t source = field.Checked(r.Integer(), 0, 2);
  field.Is("Reference voltage");
  const std::int32_t mv = r.Integer();
  field.Is("Request delay");
  const std::int32_t delay = r.Integer();
  SetCom(com);
  Adc().VRefSource = source;
  Adc().VRefMV = std::clamp(mv, 0, 5300);
  RequestDelay = std::clamp(delay, 0, 5300);
  UpdatePorts();
}

KEL_REGISTER_INTERFACE(TNORVEX_Multi, "Norvex.bib");
