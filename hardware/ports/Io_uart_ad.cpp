#include "hardware/ports/Io_uart_ad.h"

#include "core/Props.h"
#include "core/Translator.h"
#include "hardware/Io_helpers.h"
#include "platform/Clock.h"

namespace {
std::string InputsName() { return ByLanguage("Analogeing\xE4nge", "Analogue inputs", "Entr\xE9" "es analogiques"); }
std::string ChannelText(int n) { return ByLanguage("Kanal ", "Channel ", "Canal ") + std::to_string(n); }
std::uint8_t Next(std::uint8_t c, int count) { return static_cast<std::uint8_t>(c + 1 >= count ? 0 : c + 1); }
// Paced converters: the first step of a run converts at once.
std::uint32_t LongAgo(std::uint32_t ms) { return TickCount() - ms; }
}  // namespace

// ---- common ------------------------------------------------------------------------------------

TUartADPort::TUartADPort() { SetInputPort(true); }

void TUartADPort::SetMcr(std::uint8_t bit, bool on, int times) {
  const std::uint8_t v = PortInByte(Reg(4));
  const std::uint8_t w = static_cast<std::uint8_t>(on ? v | bit : v & ~bit);
  for (int i = 0; i < times; ++i) PortOutByte(Reg(4), w);
}

void TUartADPort::SetBreak(bool on) {
  const std::uint8_t v = PortInByte(Reg(3));
  PortOutByte(Reg(3), static_cast<std::uint8_t>(on ? v | 0x40 : v & ~0x40));
}

void TUartADPort::DummyReads(int n) {
  for (int i = 0; i < n; ++i) (void)PortInByte(BaseAddress);
}

TUartADInterface::TUartADInterface() {
  ListedLast = true;
  OutputCount = 0;
  BaseAddress = 0x03F8;
}

void TUartADInterface::SimStart() {
  TDirectPortInterface::SimStart();
  // The set-up only once the registers are ours for this run.
  if (PortsReady() && !Ports.empty()) Converter().StartUp();
}

void TUartADInterface::getKonfigData() {
  TIOInterface::getKonfigData();
  ShowPortsInPinEditor();
  if (KonfigDlg) KonfigDlg->Rows().AddCaptionProp("COM1=03F8 COM2=02F8 COM3=03E8 COM4=02E8");
  AddAddressRow(Translate("Adresse"), " [COM]");
}

void TUartADInterface::setKonfigData() {
  TIOInterface::setKonfigData();
  TakePendingAddress();
  UpdatePorts();
}

// ---- ELV ADS12 ---------------------------------------------------------------------------------

TADS12AInPort::TADS12AInPort() {
  Name = InputsName();
  for (int n = 0; n < 8; ++n) AddRawPin(*this, ChannelText(n), "IN" + std::to_string(n), 0, 4.095L, false, 4095);
  SetInputPort(true);
}

void TADS12AInPort::Send(std::uint8_t control) {
  SetBreak(true);
  SetRts(false);
  SetDtr(false);
  for (int i = 0; i < 2; ++i) PortOutByte(Reg(3), static_cast<std::uint8_t>(PortInByte(Reg(3)) & 0xB0));
  for (int b = 7; b >= 0; --b) {
    SetDtr((control >> b) & 1);
    SetRts(true);
    SetRts(false);
  }
  SetDtr(false);
  SetBreak(true);
}

std::uint16_t TADS12AInPort::Receive() {
  SetDtr(false);
  PortOutByte(Reg(3), static_cast<std::uint8_t>(PortInByte(Reg(3)) & 0xB0));
  std::uint16_t r = 0;
  for (int k = 15; k >= 0; --k) {
    SetRts(true);
    SpinDelay(0.001);
    SetRts(false);
    SpinDelay(0.001);
    const bool b = !Cts();  // the data line arrives inverted
    if (!b) continue;
    if (k >= 4)
      r = static_cast<std::uint16_t>(r + (1u << (k - 4)));
    else
      r = kInvalid;
  }
  SetBreak(true);
  SetDtr(false);
  return r;
}

void TADS12AInPort::MachEsJetzt() {
  if (BaseAddress == 0 || PinCount() < 8) return;
  for (int n = 0; n < 8 && PortRunning; ++n) {
    const int c = Channel % 8;
    Send(ControlByte(c));
    Wait(2.0);  // the conversion; the circuit steps meanwhile
    if (!PortRunning) return;
    Pin(c).SetRaw(Receive());
    Channel = Next(static_cast<std::uint8_t>(c), 8);
  }
}

TADS12::TADS12() {
  Name = ByLanguage("ADS 12 AD-Wandler", "ADS 12 AD-Converter", "Convertisseur A/N ADS12");
  AddPort(std::make_unique<TADS12AInPort>());
  UpdatePorts();
  BuildPinList();
}

// ---- Conrad 8-channel --------------------------------------------------------------------------

T8KanalInterfaceAInPort::T8KanalInterfaceAInPort() {
  Name = InputsName();
  for (int n = 0; n < 8; ++n) AddRawPin(*this, ChannelText(n), "K" + std::to_string(n), 0, 5, true, 4096);
  SetInputPort(true);
}

const char* T8KanalInterfaceAInPort::Pattern(int c) {
  static const char* const kPatterns[8] = {"111101110001", "111101110011", "111101111001", "111101111011",
                                           "111101110101", "111101110111", "111101111101", "111101111111"};
  return kPatterns[c & 7];
}

void T8KanalInterfaceAInPort::SimStart() {
  TUartADPort::SimStart();
  LastTransfer = LongAgo(3);
}

void T8KanalInterfaceAInPort::MachEsJetzt() {
  if (BaseAddress == 0 || PinCount() < 8 || TicksSince(LastTransfer) < 3) return;
  LastTransfer = TickCount();
  // Every register write ten times in a row: the converter's clock is that slow.
  constexpr int kRepeat = 10;
  const int c = Channel % 8;
  const char* pattern = Pattern(c);
  std::uint16_t result = 0;
  for (int i = 1; i <= 12; ++i) {
    SetDtr(false, kRepeat);
    SetRts(pattern[12 - i] == '1', kRepeat);
    SetDtr(true, kRepeat);
    if (!Cts()) result = static_cast<std::uint16_t>(result | 1u << (12 - i));
  }
  SetRts(false, kRepeat);
  SetRts(true, kRepeat);
  // The result belongs to the channel addressed one step before.
  Pin(c == 0 ? 7 : c - 1).SetRaw(result);
  Channel = Next(static_cast<std::uint8_t>(c), 8);
}

T8KanalInterface::T8KanalInterface() {
  Name = ByLanguage("Conrad 8-Kanal-Interface", "Conrad 8-Channel-Interface", "Interface Conrad 8 Canaux");
  AddPort(std::make_unique<T8KanalInterfaceAInPort>());
  UpdatePorts();
  BuildPinList();
}

std::string T8KanalInterface::BiboName() const { return ByLanguage("CONRAD\r8-Kanal", "CONRAD\r8-Channel", "CONRAD\r8 Canaux"); }

// ---- SERAI 8-12 --------------------------------------------------------------------------------

TSerai812AInPort::TSerai812AInPort() {
  Name = InputsName();
  for (int n = 1; n <= 8; ++n) AddRawPin(*this, ChannelText(n), "CH" + std::to_string(n), 0, 4.095L, true, 4095);
  SetInputPort(true);
}

std::uint8_t TSerai812AInPort::ControlByte(int c) {
  static constexpr int kM[8] = {7, 3, 6, 2, 5, 1, 4, 0};
  return static_cast<std::uint8_t>(0x8E + 16 * kM[c & 7]);
}

void TSerai812AInPort::StartUp() {
  PortOutByte(Reg(4), 0);
  PortOutByte(Reg(3), 0x40);
}

std::uint8_t TSerai812AInPort::Transfer(std::uint8_t t) {
  std::uint8_t received = 0;
  for (int b = 7; b >= 0; --b) {
    const std::uint8_t d = (t >> b) & 1 ? 2 : 0;
    PortOutByte(Reg(4), d);
    DummyReads(2);
    PortOutByte(Reg(4), static_cast<std::uint8_t>(d + 1));
    DummyReads(2);
    PortOutByte(Reg(4), d);
    DummyReads(2);
    if (Cts()) received = static_cast<std::uint8_t>(received | 1u << b);
  }
  PortOutByte(Reg(4), 0);
  return received;
}

void TSerai812AInPort::MachEsJetzt() {
  if (BaseAddress == 0 || PinCount() < 8) return;
  const int c = Channel % 8;
  (void)Transfer(ControlByte(c));
  const std::uint8_t r1 = Transfer(0);
  const std::uint8_t r2 = Transfer(0);
  Pin(c).SetRaw(static_cast<std::uint16_t>(16 * r1 + (r2 >> 4)));
  Channel = Next(static_cast<std::uint8_t>(c), 8);
}

TSerai812::TSerai812() {
  Name = "SERAI 8-12";
  AddPort(std::make_unique<TSerai812AInPort>());
  UpdatePorts();
  BuildPinList();
}

// ---- SERAI 6-10 --------------------------------------------------------------------------------

TSerai610AInPort::TSerai610AInPort() {
  Name = InputsName();
  static constexpr double kRange[6] = {5, 10, 10, 10, 10, 5};  // K2..K7
  static constexpr bool kBipolar[6] = {true, false, true, true, false, true};
  const std::string d = ByLanguage("Klemme ", "Connector ", "Connecteur ");
  for (int i = 0; i < 6; ++i)
    AddRawPin(*this, d + std::to_string(i + 2), "K" + std::to_string(i + 2), kBipolar[i] ? -kRange[i] : 0, kRange[i], true,
              1023);
  SetInputPort(true);
}

void TSerai610AInPort::SimStart() {
  TUartADPort::SimStart();
  LastTransfer = LongAgo(3);
}

void TSerai610AInPort::StartUp() {
  PortOutByte(Reg(3), 0x80);  // divisor latch
  PortOutByte(BaseAddress, 12);  // 9600 baud on the standard 1.8432 MHz clock
  PortOutByte(Reg(1), 0);
  PortOutByte(Reg(3), 0x03);  // 8 data bits, 1 stop bit, no parity
  PortOutByte(Reg(1), 0);     // no interrupts
  PortOutByte(Reg(4), 0);
  DummyReads(3);
  SetRts(false);
  SetDtr(false);
  SetBreak(true);
}

void TSerai610AInPort::MachEsJetzt() {
  if (BaseAddress == 0 || PinCount() < 6 || TicksSince(LastTransfer) < 3) return;
  LastTransfer = TickCount();  // an attempt counts, also when the converter is not ready
  if (!Dsr()) return;
  const int c = Channel % 6;
  SetDtr(false);
  std::uint8_t a = static_cast<std::uint8_t>(c * 16);
  std::uint16_t r = 0;
  for (int i = 0; i < 10; ++i) {
    SetRts(a & 0x80);
    r = static_cast<std::uint16_t>(r * 2);
    SetDtr(true);
    if (Cts()) ++r;
    SetDtr(false);
    a = static_cast<std::uint8_t>(a * 2);
  }
  // The result belongs to the channel addressed one step before.
  Pin(c == 0 ? 5 : c - 1).SetRaw(r);
  Channel = Next(static_cast<std::uint8_t>(c), 6);
}

TSerai610::TSerai610() {
  Name = "SERAI 6-10";
  AddPort(std::make_unique<TSerai610AInPort>());
  UpdatePorts();
  BuildPinList();
}

// ---- SERAI 1-8 ---------------------------------------------------------------------------------

TSerai18AInPort::TSerai18AInPort() {
  Name = ByLanguage("Analog-Eing\xE4nge", "Analogue inputs", "Entr\xE9" "es analogiques");
  AddRawPin(*this, ByLanguage("Eingang E1", "Input E1", "Entr\xE9" "e E1"), "E1", 0, 5, true, 255);
  SetInputPort(true);
}

void TSerai18AInPort::StartUp() { PortOutByte(Reg(3), 0x40); }

void TSerai18AInPort::MachEsJetzt() {
  if (BaseAddress == 0 || PinCount() < 1) return;
  PortOutByte(Reg(4), 2);  // the start pulse on RTS
  DummyReads(2);
  PortOutByte(Reg(4), 0);
  DummyReads(2);
  std::uint16_t r = 0;
  for (int weight = 128; weight >= 1; weight /= 2) {
    if (Cts()) r = static_cast<std::uint16_t>(r + weight);
    PortOutByte(Reg(4), 1);
    DummyReads(2);
    PortOutByte(Reg(4), 0);
    DummyReads(2);
  }
  Pin(0).SetRaw(r);
}

TSerai18::TSerai18() {
  Name = "SERAI 1-8";
  AddPort(std::make_unique<TSerai18AInPort>());
  UpdatePorts();
  BuildPinList();
}

KEL_REGISTER_INTERFACE(TADS12, "elv.bib");
KEL_REGISTER_INTERFACE(T8KanalInterface, "Conrad.bib");
KEL_REGISTER_INTERFACE(TSerai812, "HW_Andere.bib");
KEL_REGISTER_INTERFACE(TSerai610, "HW_Andere.bib");
KEL_REGISTER_INTERFACE(TSerai18, "HW_Andere.bib");
