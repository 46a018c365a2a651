#include "hardware/norvex/io_norvex_FreqCounter.h"

#include <cmath>
#include <typeinfo>

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Translator.h"
#include "hardware/Io_helpers.h"
#include "hardware/norvex/io_NORVEX_Multi.h"
#include "platform/Clock.h"

namespace {
enum { kCounter, kAdc, kReadB, kReadC, kReadD, kDout, kGen1, kGen2, kGen3 };

TPin& In(TIOPort& p, const std::string& name, const std::string& desc, Value max) {
  TPin& x = p.AddPin(desc, name, 0, max, false);
  x.Direction = 0;
  return x;
}
TPin& Out(TIOPort& p, const std::string& name, const std::string& desc, Value max) {
  TPin& x = p.AddPin(desc, name, 0, max, false);
  x.Direction = 1;
  return x;
}

std::uint32_t U32(const std::vector<std::uint8_t>& a, std::size_t o) {
  return static_cast<std::uint32_t>(a[o]) | static_cast<std::uint32_t>(a[o + 1]) << 8 |
         static_cast<std::uint32_t>(a[o + 2]) << 16 | static_cast<std::uint32_t>(a[o + 3]) << 24;
}
Value RoundHalfEven(Value x) { return std::nearbyint(x); }
}  // namespace

TCounterPort::TCounterPort() {
  Name = Translate("Z\xE4hler");
  In(*this, "F", "Frequency value [Hz]", 5.0L);
  In(*this, "T", "Period [s]", 5.0L);
  In(*this, "TE", "Time ellapsed [s]", 5.0L);
  In(*this, "CNT", "Counter value", 5.0L);
  Out(*this, "GT", "Gate select", 5.0L);
  Out(*this, "|RES", "Counter Reset", 5.0L);
}

TADPort::TADPort() {
  Name = "ADC";
  for (int i = 0; i < 6; ++i) In(*this, "ADC" + std::to_string(i), "ADC " + std::to_string(i), 1.1L).RawMax = 1023;
  SetInputPort(true);
}

TDOPort::TDOPort() {
  Name = "Digital OUT";
  for (const char* n : {"B2", "B3", "B5", "D3", "D6", "D7"}) Out(*this, n, std::string("DOUT ") + n, 5.0L);
}

TGEN1Port::TGEN1Port() {
  Name = "Generator 1 @D6";
  Out(*this, "SC1", "Clock Source select", 7);
  Out(*this, "MD1", "Mode select", 3);
  Out(*this, "CP1", "Compare value", 255);
  Out(*this, "EC1", "Ext. clock enable", 255);
  In(*this, "F1", "Frequency {Hz]", 255);
  In(*this, "PW1", "Pulse width [%]", 255);
}

TGEN2Port::TGEN2Port() {
  Name = "Generator 2 @D3 Pulse";
  Out(*this, "TB2", "Timebase select", 3);
  Out(*this, "TH2", "Time High", 65535);
  Out(*this, "TL2", "Time Low", 65535);
  Out(*this, "CT2", "Cont./Single shot", 5);
  Out(*this, "|TG2", "Trigger/ Sync", 5);
  In(*this, "TH2", "Time high [s]", 255);
  In(*this, "TL2", "Time low [s]", 255);
  In(*this, "PW2", "Pulse width [%]", 255);
}

TGEN3Port::TGEN3Port() {
  Name = "Generator 3 @B3) 72KHz PWM";
  Out(*this, "CP3", "Compare value", 255);
  In(*this, "PW3", "Pulse width [%]", 255);
}

TNorvexFreq::TNorvexFreq() {
  Name = "NORVEX \xB5KOV / FREQ";
  FreePorts();
  AddPort(std::make_unique<TCounterPort>());
  AddPort(std::make_unique<TADPort>());
  for (char code : {'B', 'C', 'D'}) {
    auto& p = AddPort(std::make_unique<TNORVEX_DigitalPort>());
    p.Setup(code);
    p.SetInputPort(true);
  }
  AddPort(std::make_unique<TDOPort>());
  AddPort(std::make_unique<TGEN1Port>());
  AddPort(std::make_unique<TGEN2Port>());
  AddPort(std::make_unique<TGEN3Port>());
  HelpContext = 37000;
  BuildPinList();
  UpdatePorts();
}

void TNorvexFreq::SetDeviceDefaults(serial::TCate& c) {
  if (c.Port() != 0) c.SetPort(0);
  c.SetBaudRate(serial::br57600);
  c.SetDatabits(serial::db8);
  c.SetParity(serial::paNone);
  c.SetStopbits(serial::sb1);
  c.Multimeter = false;
  c.BisteGDM = false;
}

Value TNorvexFreq::Gen1Frequency(int sc, int md, int cp) {
  if (cp == 255) return 0;
  static const double clocks[] = {0, 18432000, 2304000, 288000, 72000, 18000};
  const double clock = sc >= 1 && sc <= 5 ? clocks[sc] : 0;
  switch (md) {
    case 0: return clock / 512;
    case 1: return clock / 510;
    case 2: return clock / (2.0 * (cp + 1));
    case 3: return clock / 256;
    default: return 0;
  }
}

Value TNorvexFreq::RoundFrequency(int g, Value r) {
  // Digits by gate column and value row; 0 keeps the value as it is.
  static const int table[8][8] = {
      {0, 5, 5, 5, 5, 5, 5, 7}, {0, 4, 4, 4, 4, 4, 4, 7}, {0, 3, 3, 3, 3, 3, 3, 7}, {0, 2, 2, 2, 3, 3, 3, 7},
      {0, 2, 2, 2, 3, 3, 4, 7}, {0, 3, 3, 4, 4, 4, 5, 7}, {0, 3, 4, 4, 5, 5, 6, 7}, {0, 3, 4, 4, 4, 5, 7, 7},
  };
  int col;
  switch (g) {
    case 0: col = 0; break;
    case 3: case 7: col = 1; break;
    case 15: col = 2; break;
    case 31: col = 3; break;
    case 63: col = 4; break;
    case 127: col = 5; break;
    case 255: col = 6; break;
    default: col = 7;
  }
  if (!(r >= 0.1L)) return RoundToDigits(7, r);
  int row = 0;
  Value from = 1;
  while (row < 7 && r >= from) {
    ++row;
    from *= 10;
  }
  return RoundToDigits(table[row][col], r);
}

std::vector<std::uint8_t> TNorvexFreq::BuildRequest() {
  TIOPort& cnt = Port(kCounter);
  TIOPort& dout = Port(kDout);
  TIOPort& g1 = Port(kGen1);
  TIOPort& g2 = Port(kGen2);
  TIOPort& g3 = Port(kGen3);
  auto rounded = [](TIOPort& p, int i) { return p.Pin(i).GetRounded(); };
  auto falling = [](TPin& p) {
    const bool s = p.GetDigital();
    if (s == p.LastState) return false;
    p.LastState = s;
    return !s;
  };
  GateSelect = static_cast<std::int32_t>(rounded(cnt, 4));
  std::uint32_t outs = 0;
  for (int i = 0; i < 5; ++i)
    if (dout.Pin(i).GetDigital()) outs |= 1u << i;
  std::vector<std::uint8_t> q(kRequestSize, 0);
  q[0] = static_cast<std::uint8_t>(((outs << 3) & 0xF8u) + static_cast<std::uint32_t>(GateSelect));
  const auto sc = rounded(g1, 0), md = rounded(g1, 1), cp1 = rounded(g1, 2), ec = rounded(g1, 3);
  const auto tb = rounded(g2, 0), th = rounded(g2, 1), tl = rounded(g2, 2);
  const auto cp3 = rounded(g3, 0);
  q[1] = static_cast<std::uint8_t>(cp1);
  q[2] = static_cast<std::uint8_t>(cp3);
  q[3] = static_cast<std::uint8_t>((sc & 7) | (falling(cnt.Pin(5)) ? 0x08 : 0) | (md & 3) << 4 | (tb & 3) << 6);
  q[4] = static_cast<std::uint8_t>(th);
  q[5] = static_cast<std::uint8_t>(th >> 8);
  q[6] = static_cast<std::uint8_t>(tl);
  q[7] = static_cast<std::uint8_t>(tl >> 8);
  std::uint8_t f = 0;
  if (ResetInputB0) f |= 0x01;
  if (SyncInputB1) f |= 0x02;
  if (EnableInputB4) f |= 0x04;
  if (g2.Pin(3).GetDigital()) f |= 0x08;
  if (falling(g2.Pin(4))) f |= 0x10;
  if (!(ec > 2.5L)) f |= 0x20;  // EC1 low
  if (ClockOutputD7) f |= 0x40;
  if (dout.Pin(5).GetDigital()) f |= 0x80;
  q[8] = f;
  q[9] = VRefCode(static_cast<TADPort&>(Port(kAdc)).VRefSource);

  g1.Pin(4).SetValue(Gen1Frequency(static_cast<int>(sc), static_cast<int>(md), static_cast<int>(cp1)));
  g1.Pin(5).SetValue((md == 1 || md == 3) ? RoundHalfEven(static_cast<Value>(cp1) / 255 * 100) : 50);
  static const Value bases[] = {0.000125L, 0.0005L, 0.005L, 0.5L};
  const Value b = bases[tb & 3];
  if (th != 0 && tl != 0) {
    const Value h = static_cast<Value>(th) * b, l = static_cast<Value>(tl) * b;
    g2.Pin(5).SetValue(h);
    g2.Pin(6).SetValue(l);
    g2.Pin(7).SetValue(RoundHalfEven(h / (h + l) * 100));
  } else {
    for (int i = 5; i < 8; ++i) g2.Pin(i).SetValue(0);
  }
  g3.Pin(1).SetValue(RoundHalfEven(static_cast<Value>(cp3) / 255 * 100));
  return q;
}

void TNorvexFreq::TakeAnswer(const std::vector<std::uint8_t>& a) {
  if (a.size() < kAnswerSize) return;
  const std::int64_t t0 = U32(a, 0), t1 = U32(a, 4), t2 = U32(a, 8);
  const std::uint32_t n = U32(a, 12);
  const int g = a[19];
  Value r = g > 0 ? static_cast<Value>(n) / (static_cast<Value>(g) / 100) : 0;
  const Value tick = 256.0L / static_cast<Value>(kClock);
  const Value p = static_cast<Value>(t1 - t0) * tick, e = static_cast<Value>(t2 - t1) * tick;
  if (p > 0) r = 1 / p;
  TIOPort& cnt = Port(kCounter);
  cnt.Pin(0).SetValue(e > 10 * p ? 0 : RoundFrequency(g, r));
  cnt.Pin(3).SetValue(g == 0 ? static_cast<Value>(n) : 0);
  if (r != 0) {
    cnt.Pin(1).SetValue(1 / r);
    cnt.Pin(2).SetValue(e);
  } else {
    cnt.Pin(1).SetValue(0);
  }
  auto& adc = static_cast<TADPort&>(Port(kAdc));
  for (int i = 0; i < 6; ++i) {
    TPin& pin = adc.Pin(i);
    pin.Max = static_cast<Value>(adc.VRefMV) / 1000;
    pin.RawMin = 0;
    pin.RawMax = 1023;
    const std::size_t o = 20 + 2 * static_cast<std::size_t>(i);
    pin.SetRaw(static_cast<std::uint16_t>(a[o] | a[o + 1] << 8));
  }
  Port(kReadB).SetPinsFromWord(a[16]);
  Port(kReadC).SetPinsFromWord(a[17]);
  Port(kReadD).SetPinsFromWord(static_cast<std::uint16_t>(a[18] >> 2));
}

void TNorvexFreq::SendRequest() {
  const std::uint32_t now = TickCount();
  if (!DelayPassed(LastRequest, RequestDelay, now)) return;
  LastRequest = now;
  Link.Send(*comm_, BuildRequest(), kAnswerSize);
}

void TNorvexFreq::MachEsJetzt() {
  if (Waiting || ComNumber == 0 || !PortRunning || !LineOpen(comm_) || TicksSince(StartedAt) < kSettleMs) return;
  try {
    if (!Link.Awaiting) {
      SendRequest();
      return;
    }
    const std::int64_t now = PerformanceCounter();
    if (now < LastReplyCheck) LastReplyCheck = now;
    if (now - LastReplyCheck < PerformanceFrequency() * 15 / 1000) return;
    LastReplyCheck = now;
    if (Link.Collect(*comm_)) TakeAnswer(Link.Answer);
  } catch (const serial::ECommError&) {
  }
}

void TNorvexFreq::SimStart() {
  Link.Reset();
  TSerialInterface::SimStart();
  if (LineOpen(comm_)) {
    comm_->PurgeIn();
    comm_->PurgeOut();
  }
  StartedAt = TickCount();
}

void TNorvexFreq::getKonfigData() {
  TSerialInterface::getKonfigData();
  if (!KonfigDlg) return;
  auto& adc = static_cast<TADPort&>(Port(kAdc));
  TPropRows& rows = KonfigDlg->Rows();
  rows.AddCaptionProp("ADC VREF");
  rows.AddComboProp("SOURCE", adc.VRefSource, 120, VRefSourceList());
  rows.AddSpinProp("VREF [mV] ", adc.VRefMV, 120, 5300, 0);
  rows.AddCaptionProp(Translate("Konfiguration"));
  rows.AddCheckProp("B0 = RESET input (Counter)", ResetInputB0);
  rows.AddCheckProp("B4 = ENABLE input (Counter) ", EnableInputB4);
  rows.AddCheckProp("B1 = SYNC/TRG input (Generator 2)", SyncInputB1);
  rows.AddCheckProp("D7 = CLOCK output (Gate)", ClockOutputD7);
  rows.AddCaptionProp(Translate("Optionen"));
  rows.AddSpinProp("Request Delay [ms] ", RequestDelay, 90, 5300, 0);
}

void TNorvexFreq::writeToStream(TWriter& w) {
  TSerialInterface::writeToStream(w);
  auto& adc = static_cast<TADPort&>(Port(kAdc));
  w.Integer(ComNumber);
  w.Boolean(ResetInputB0);
  w.Boolean(EnableInputB4);
  w.Boolean(SyncInputB1);
  w.Boolean(ClockOutputD7);
  w.Integer(RequestDelay);
  w.Integer(adc.VRefSource);
  w.Integer(adc.VRefMV);
}

void TNorvexFreq::readFromStream(TReader& r) {
  TSerialInterface::readFromStream(r);
  CheckPinCounts(*this, {6, 6, 6, 6, 6, 6, 6, 8, 2});
  TRecordField field("COM port");
  const std::int32_t com = field.Checked(r.Integer(), 0, 100);
  field.Is("Reset input B0");
  const bool b0 = r.Boolean();
  field.Is("Enable input B4");
  const bool b4 = r.Boolean();
  field.Is("Sync input B1");
  const bool b1 = r.Boolean();
  field.Is("Clock output D7");
  const bool d7 = r.Boolean();
  field.Is("Request delay");
  const std::int32_t delay = r.Integer();
  field.Is("Reference source");
  const std::int32_t source = field.Checked(r.Integer(), 0, 2);
  field.Is("Reference voltage");
  const std::int32_t mv = r.Integer();
  auto& adc = static_cast<TADPort&>(Port(kAdc));
  SetCom(com);
  ResetInputB0 = b0;
  EnableInputB4 = b4;
  SyncInputB1 = b1;
  ClockOutputD7 = d7;
  RequestDelay = std::clamp(delay, 0, 5300);
  adc.VRefSource = source;
  adc.VRefMV = std::clamp(mv, 0, 5300);
  UpdatePorts();
}

KEL_REGISTER_INTERFACE(TNorvexFreq, "Norvex.bib");
