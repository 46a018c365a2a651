/*
 * Sends pin values as text commands to two kinds of power supply and reads one of them back. Each
 * control port compares its pins with the Last... fields and sends what differs; SimStart fills
 * these fields with a value no setting takes, so the first comparison sends everything. The LPS
 * interface runs its two ports in turn, because settings, their acknowledgements and the answers
 * to queries share one line. Its status port goes through three queries and moves on only when a
 * usable line has come. The interfaces swallow communication errors, so a failing line ends the
 * step and not the simulation.
 */
#include "hardware/instruments/PowerSupplies.h"

#include <cmath>
#include <cstdio>

#include "core/Translator.h"
#include "hardware/instruments/Instruments.h"

using namespace instruments;

namespace {

// Lies far above any voltage or current the pins are declared for, so a comparison with it counts
// as a change.
constexpr Value kUnsent = 2147483647.0L;

// Prints twice: the first call only measures, the second fills a buffer with one extra byte for
// the closing zero, which resize then cuts off. The format has to take an int precision and a long
// double, as "%.*Lg" does.
std::string Printed(const char* format, int precision, Value x) {
  const int n = std::snprintf(nullptr, 0, format, precision, x);
  if (n <= 0) return {};
  std::string s(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(s.data(), s.size(), format, precision, x);
  s.resize(static_cast<std::size_t>(n));
  return s;
}

// A level of exactly 2.5 counts as low.
bool High(const TPin& p) { return p.GetValue() > 2.5L; }

}  // namespace

// ---- LPS-300 control port -------------------------------------------------------------------

TMotech_LPS305ControlPort::TMotech_LPS305ControlPort() {
  Name = ByLanguage("Steuerregister", "Control register", "Registre cont\xF4le");
  const Value vMax = LanguageIndex == 0 ? 30 : 32;
  AddPin(ByLanguage("Spannung V1(+)", "Voltage V1(+)", "Tension V1(+)"), "V1+", 0, vMax, false);
  AddPin(ByLanguage("Spannung V2(-)", "Voltage V2(-)", "Tension V2(-)"), "V2-", 0, vMax, false);
  // The literal is split because a hex escape takes in every hex digit that follows: written in
  // one piece, the final e would become part of \xE9. The same holds before the b and f in the
  // German names of the status port.
  AddPin(ByLanguage("Ausg\xE4nge ein/aus", "Output Enable", "Sortie activ\xE9" "e"), "OE", 0, 5, false);
  AddPin(ByLanguage("Strom I1", "Current I1", "Courant I1"), "I1+", 0, 2.5L, false);
  AddPin(ByLanguage("Strom I2", "Current I2", "Courant I2"), "I2-", 0, 2.5L, false);
  AddPin(ByLanguage("Tracking K1", "Tracking CH1", "Tracking CH1"), "TR1", 0, 5, false);
  AddPin(ByLanguage("Tracking K2", "Tracking CH2", "Tracking CH2"), "TR2", 0, 5, false);
  AddPin(ByLanguage("Digitalausgang 3.3 V", "Digital voltage 3.3 V", "Tension digitale 3.3 V"), "VD3", 0, 5, false);
  AddPin(ByLanguage("Digitalausgang 5 V", "Digital voltage 5 V", "Tension digitale 5 V"), "VD5", 0, 5, false);
  AddPin(ByLanguage("Signalton ein/aus", "Beeper enable", "Bip activ\xE9"), "BPE", 0, 5, false);
  AddPin(ByLanguage("CC Kompens. ein/aus", "CC output compensation", "Compensation sortie CC"), "LOW", 0, 5, false);
  SetInputPort(false);
}

// The %Lg form is enough as long as it shows no exponent, which is the case from 0.0001 up to
// below 1e15. A smaller value such as 0.00001234 first prints as 1.234e-05 and takes the second
// way.
std::string TMotech_LPS305ControlPort::FormatNumber(Value x) {
  if (!std::isfinite(x)) return {};
  std::string s = Printed("%.*Lg", 15, x);
  if (s.find_first_of("eE") != std::string::npos) {
    // The device reads no exponent: the same 15 digits written out in full.
    const std::string e = Printed("%.*Le", 14, x);
    // The exponent tells how many decimals keep 15 significant digits: -5 gives 14 + 5 = 19
    // decimals, "0.0000123400000000000", which is trimmed to "0.00001234". From 1e15 upward no
    // decimals are left.
    const int exponent = std::atoi(e.c_str() + e.find_first_of("eE") + 1);
    s = Printed("%.*Lf", std::max(0, 14 - exponent), x);
    // Zeros are cut only behind a point; without this test 1e20 would shrink to "1".
    if (s.find_first_of(".,") != std::string::npos) {
      while (!s.empty() && s.back() == '0') s.pop_back();
      if (!s.empty() && (s.back() == '.' || s.back() == ',')) s.pop_back();
    }
  }
  // snprintf follows the locale, which may put a comma where the device expects a point.
  for (char& c : s)
    if (c == ',') c = '.';
  return s;
}

// The pause after each command gives the device time to carry it out before the next one arrives.
void TMotech_LPS305ControlPort::Command(const std::string& text, double waitMs) {
  Send(Comm, text + "\r");
  Wait(waitMs);
}

// Compares pin by pin in a fixed order. After SimStart every branch is taken, which adds up to
// pauses of 4 * 100 + 5 * 80 = 800 ms; with unchanged pins nothing is sent.
void TMotech_LPS305ControlPort::SendChanges() {
  const Value v1 = Pin(0).GetValue();
  if (v1 != LastV1) {
    LastV1 = v1;
    Command("VSET1 " + FormatNumber(v1), 100);
  }
  const Value v2 = Pin(1).GetValue();
  if (v2 != LastV2) {
    LastV2 = v2;
    Command("VSET2 " + FormatNumber(v2), 100);
  }
  const std::int32_t oe = High(Pin(2)) ? 1 : 0;
  bool switchedOn = false;
  if (oe != LastOE) {
    LastOE = oe;
    // True only for the change to on; switching off does not repeat the digital supply setting
    // below.
    switchedOn = oe == 1;
    Command(oe ? "OUT1" : "OUT0", 80);
  }
  const Value i1 = Pin(3).GetValue();
  if (i1 != LastI1) {
    LastI1 = i1;
    Command("ISET1 " + FormatNumber(i1), 100);
  }
  const Value i2 = Pin(4).GetValue();
  if (i2 != LastI2) {
    LastI2 = i2;
    Command("ISET2 " + FormatNumber(i2), 100);
  }
  // Both pins high give 3, which is sent as TRACK0 just like 0. As 3 and 0 are still different
  // here, going from both low to both high sends TRACK0 once more. The digital supply pins below
  // are coded in the same way.
  const std::int32_t track = (High(Pin(5)) ? 1 : 0) + (High(Pin(6)) ? 2 : 0);
  if (track != LastTrack) {
    LastTrack = track;
    Command(track == 1 ? "TRACK1" : track == 2 ? "TRACK2" : "TRACK0", 80);
  }
  // Outputs going on take the digital supply setting again.
  const std::int32_t vdd = (High(Pin(7)) ? 1 : 0) + (High(Pin(8)) ? 2 : 0);
  if (vdd != LastVdd || switchedOn) {
    LastVdd = vdd;
    Command(vdd == 1 ? "VDD3" : vdd == 2 ? "VDD5" : "VDD0", 80);
  }
  const std::int32_t beep = High(Pin(9)) ? 1 : 0;
  if (beep != LastBeep) {
    LastBeep = beep;
    Command(beep ? "BEEP1" : "BEEP0", 80);
  }
  const std::int32_t low = High(Pin(10)) ? 1 : 0;
  if (low != LastLow) {
    LastLow = low;
    Command(low ? "LOWA1" : "LOWA0", 80);
  }
}

void TMotech_LPS305ControlPort::MachEsJetzt() {
  if (Selected(Comm)) SendChanges();
}

// If the line fails midway, the settings not yet reached still hold the unsent mark and go out in
// later steps through MachEsJetzt.
void TMotech_LPS305ControlPort::SimStart() {
  TSerialPort::SimStart();
  if (!Selected(Comm)) return;
  LastV1 = LastV2 = LastI1 = LastI2 = kUnsent;
  LastOE = LastTrack = LastVdd = LastBeep = LastLow = 2147483647;
  try {
    SendChanges();
  } catch (const serial::ECommError&) {
  }
}

// ---- LPS-300 status port --------------------------------------------------------------------

TMotech_LPS305StatusPort::TMotech_LPS305StatusPort() {
  Name = ByLanguage("Statusregister", "Status register", "Registre \xE9tat");
  const Value vMax = LanguageIndex == 0 ? 30 : 32;
  AddPin(ByLanguage("Spannung V1(+)", "Voltage V1(+)", "Tension V1(+)"), "V1+", 0, vMax, false);
  AddPin(ByLanguage("Spannung V2(-)", "Voltage V2(-)", "Tension V2(-)"), "V2-", 0, vMax, false);
  AddPin(ByLanguage("CC/CV Modus K1", "CC/CV Mode CH1", "CC/CV Mode CH1"), "CC1", 0, 5, false);
  AddPin(ByLanguage("CC/CV Modus K2", "CC/CV Mode CH2", "CC/CV Mode CH2"), "CC2", 0, 5, false);
  AddPin(ByLanguage("Tracking K1", "Tracking CH1", "Tracking CH1"), "TR1", 0, 5, false);
  AddPin(ByLanguage("Tracking K2", "Tracking CH2", "Tracking CH2"), "TR2", 0, 5, false);
  AddPin(ByLanguage("Digitalausgang ein/aus", "Digital output enabled", "Sortie digital activ\xE9" "e"), "VDE", 0, 5, false);
  AddPin(ByLanguage("Digitalausgang 3.3 V/5 V", "Digital voltage 3.3 V/5 V", "Tension digitale 3.3 V/5 V"), "VD3", 0, 5,
         false);
  AddPin(ByLanguage("Ausgang ein/aus", "Output enabled", "Sortie activ\xE9" "e"), "OE", 0, 5, false);
  AddPin(ByLanguage("Digital \xDC" "berlast", "Digital overload", "Surcharge digitale"), "DOL", 0, 5, false);
  AddPin(ByLanguage("L\xFC" "fter ein/aus", "Fan on/off", "Ventilateur on/off"), "FAN", 0, 5, false);
  AddPin(ByLanguage("Signalton ein/aus", "Beeper enabled", "Bip activ\xE9"), "BPE", 0, 5, false);
  AddPin(ByLanguage("CC Kompens. ein/aus", "CC output compensation", "Compensation sortie CC"), "CCC", 0, 5, false);
  SetInputPort(true);
}

// Asks for whatever QueryState names. The state is not advanced here but in ParseLine, so an
// unanswered query goes out again at the port's next turn.
void TMotech_LPS305StatusPort::SendQuery() {
  Send(Comm, QueryState == 0 ? "VOUT1\r" : QueryState == 1 ? "VOUT2\r" : "STATUS\r");
  Wait(150);
  Awaiting = true;
}

// Takes one line as the answer to the open query. Once a line has been used, Awaiting is false and
// further lines are ignored until the next query; an acknowledgement is passed over and leaves the
// query open.
void TMotech_LPS305StatusPort::ParseLine(const std::string& line) {
  if (!Awaiting || line.empty()) return;
  // Answers to setting commands share the line.
  if (line.find("ERROR") != std::string::npos || line.find("OK") != std::string::npos) return;
  switch (QueryState) {
    case 0:
      Pin(0).SetValue(NumberPrefix(line));
      QueryState = 1;
      break;
    case 1:
      Pin(1).SetValue(NumberPrefix(line));
      QueryState = 2;
      break;
    default: {
      const std::int64_t word = IntegerPrefix(line);
      auto bit = [word](int b) { return ((word >> b) & 1) != 0; };
      Pin(2).SetDigital(bit(0));
      Pin(3).SetDigital(bit(1));
      // Bits 2 and 3 form one number: 2 means TR1, 3 means TR2, and 0 or 1 neither. A word of 88
      // (64 + 16 + 8) thus sets TR1, VDE and OE; from bit 4 on, each bit goes to the pin two
      // numbers higher.
      const int t = (bit(2) ? 1 : 0) + (bit(3) ? 2 : 0);
      Pin(4).SetDigital(t == 2);
      Pin(5).SetDigital(t == 3);
      Pin(6).SetDigital(bit(4));
      Pin(7).SetDigital(bit(5));
      Pin(8).SetDigital(bit(6));
      Pin(9).SetDigital(bit(7));
      Pin(10).SetDigital(bit(8));
      Pin(11).SetDigital(bit(9));
      Pin(12).SetDigital(bit(10));
      QueryState = 0;
      break;
    }
  }
  Awaiting = false;
}

// Asks first and then takes whatever has arrived; an incomplete line stays in Received and is
// completed by a later read.
void TMotech_LPS305StatusPort::MachEsJetzt() {
  if (!Selected(Comm)) return;
  SendQuery();
  ReadWaiting(Comm, Received, kMaxRead);
  // The flag survives a read that brings nothing, since the awaited LF may still come. It is
  // cleared by the first byte seen, whether that was an LF or not.
  if (SkipLf && !Received.empty()) {
    if (Received[0] == '\n') Received.erase(0, 1);
    SkipLf = false;
  }
  // If "12.5\r" arrives alone, the line is handled at once and SkipLf is set; a following
  // "\n0.3\r" then loses its LF above and yields "0.3". Text beyond kMaxLine characters of a line
  // is dropped.
  for (std::size_t cr = Received.find('\r'); cr != std::string::npos; cr = Received.find('\r')) {
    const std::string line = Received.substr(0, std::min(cr, kMaxLine));
    // Only the LF of a CR LF ending goes with the line; when it has not come yet, it is
    // dropped as it comes.
    std::size_t drop = cr + 1;
    if (drop < Received.size() && Received[drop] == '\n')
      ++drop;
    else if (drop == Received.size())
      SkipLf = true;
    Received.erase(0, drop);
    ParseLine(line);
  }
  // Keeps text without any CR from growing without limit.
  CapText(Received);
}

// ---- LPS-300 interface ----------------------------------------------------------------------

TMotech_LPS305::TMotech_LPS305() {
  Name = ByLanguage("MOTECH LPS-300 Serie", "MOTECH LPS-300 Series", "S\xE9rie MOTECH LPS-300");
  FreePorts();
  Ports.push_back(std::make_unique<TMotech_LPS305ControlPort>());
  Ports.push_back(std::make_unique<TMotech_LPS305StatusPort>());
  BuildPinList();
  BaseAddress = 0;
  ListedLast = true;
  UpdatePorts();
}

std::string TMotech_LPS305::BiboName() const {
  return ByLanguage("MOTECH LPS\r300 Serie", "MOTECH LPS\r300 Series", "S\xE9rie 300\rMOTECH LPS");
}

std::string TMotech_LPS305::Beschriftung() const {
  return ByLanguage("MOTECH LPS-300 Serie", "MOTECH LPS-300 Series", "S\xE9rie MOTECH LPS-300");
}

void TMotech_LPS305::SetDeviceDefaults(serial::TCate& c) {
  TSerialInterface::SetDeviceDefaults(c);
  // At 2400 baud with 10 bits per character, "VSET1 12.5" and its CR take about 46 ms on the line,
  // roughly half of the pause that follows.
  c.SetBaudRate(serial::br2400);
  c.SetDatabits(serial::db8);
  c.SetParity(serial::paNone);
  c.SetStopbits(serial::sb1);
  c.Multimeter = false;
}

// Does nothing while a port is still in its pause, so that commands and queries do not run into
// each other. With every query answered in its own step, one round of both voltages and the status
// word takes six steps.
void TMotech_LPS305::MachEsJetzt() {
  if (AnyPortWaiting() || Ports.size() < 2) return;
  // Settings and read-back take turns, one port per step.
  try {
    Ports[static_cast<std::size_t>(NextPort)]->MachEsJetzt();
  } catch (const serial::ECommError&) {
  }
  // Stands after the catch, so a port that fails does not keep the other from its turn.
  NextPort = NextPort == 0 ? 1 : 0;
}

void TMotech_LPS305::writeToStream(TWriter& w) {
  TSerialInterface::writeToStream(w);
  WriteComByte(w, *this);
}

void TMotech_LPS305::readFromStream(TReader& r) {
  TSerialInterface::readFromStream(r);
  ReadComByte(r, *this);
}

// ---- DIGI 35 CPU ----------------------------------------------------------------------------

TVoltcraft_Digi35CPUStatusPort::TVoltcraft_Digi35CPUStatusPort() {
  Name = ByLanguage("Steuerport", "Control port", "Contr\xF4le port");
  AddPin(ByLanguage("Ausgangsspannung", "Output voltage", "Tension sortie"), "U", 0, 35, false);
  AddPin(ByLanguage("Strombegrenzung", "Current control", "Contr\xF4le amp\xE9rage"), "I", 0, 2.5L, false);
  AddPin(ByLanguage("Tastaturentriegelung", "Keyboard enable", "Clavier actif"), "EN", 0, 5, false);
  SetInputPort(false);
}

// Negative, non-finite and very large values become "000", which also keeps the cast to an integer
// within its range. Short numbers are padded, so 0.5 gives "005".
std::string TVoltcraft_Digi35CPUStatusPort::FormatTenths(Value x) {
  const Value r = std::nearbyint(x * 10);
  if (!std::isfinite(r) || r < 0 || r > 1e9L) return "000";
  std::string s = std::to_string(static_cast<std::int64_t>(r));
  while (s.size() < 3) s.insert(0, "0");
  return s;
}

void TVoltcraft_Digi35CPUStatusPort::SendChanges() {
  // The raw pin value is compared, not the clamped one: a change from 36 to 40 sends "V350" a
  // second time.
  const Value u = Pin(0).GetValue();
  if (u != LastU) {
    LastU = u;
    // Tenths of a volt; a value that is not a number keeps those sent last.
    Send(Comm, "V" + FormatTenths(static_cast<Value>(Pin(0).DeviceInt(std::clamp(u, Value{0}, Value{35}) * 10, 0, 350)) / 10) + "\r\n");
    Wait(75);
  }
  const Value i = Pin(1).GetValue();
  if (i != LastI) {
    LastI = i;
    // The current goes out in hundredths of an ampere. Since FormatTenths multiplies by ten, the
    // integer is divided by ten first: 1.25 A becomes 125, then 12.5, then "C125", and 0.5 A
    // becomes "C050". The rounding in FormatTenths removes any small error of the division.
    Send(Comm, "C" + FormatTenths(static_cast<Value>(Pin(1).DeviceInt(std::clamp(i, Value{0}, Value{2.5L}) * 100, 0, 250)) / 10) + "\r\n");
    Wait(75);
  }
  const std::int32_t en = High(Pin(2)) ? 1 : 0;
  if (en != LastKeyboard) {
    LastKeyboard = en;
    Send(Comm, en ? "E\r" : "L\r");
    Wait(75);
  }
}

void TVoltcraft_Digi35CPUStatusPort::MachEsJetzt() {
  if (Selected(Comm)) SendChanges();
}

void TVoltcraft_Digi35CPUStatusPort::SimStart() {
  TSerialPort::SimStart();
  // Has to come before the modem lines are set, because Comm is used there directly.
  if (!Selected(Comm)) return;
  // A line without modem lines still takes the settings.
  try {
    Comm->SetRTS(false);
    Comm->SetDTR(false);
  } catch (const serial::ECommError&) {
  }
  try {
    // Makes SendChanges send voltage, current and keyboard state whatever the previous run left in
    // these fields.
    LastU = LastI = kUnsent;
    LastKeyboard = 2147483647;
    SendChanges();
  } catch (const serial::ECommError&) {
  }
}

void TVoltcraft_Digi35CPUStatusPort::SimStop() {
  // The keyboard is given back to the user.
  try {
    // Sent whatever the EN pin says, and before the base class stops the port. An error is caught
    // here so that the base SimStop runs in any case.
    if (Selected(Comm)) Send(Comm, "E\r");
  } catch (const serial::ECommError&) {
  }
  TSerialPort::SimStop();
}

TVoltcraft_Digi35CPU::TVoltcraft_Digi35CPU() {
  Name = "Voltcraft DIGI 35 CPU";
  FreePorts();
  Ports.push_back(std::make_unique<TVoltcraft_Digi35CPUStatusPort>());
  BuildPinList();
  BaseAddress = 0;
  ListedLast = true;
  UpdatePorts();
}

void TVoltcraft_Digi35CPU::SetDeviceDefaults(serial::TCate& c) {
  TSerialInterface::SetDeviceDefaults(c);
  c.SetBaudRate(serial::br9600);
  c.SetDatabits(serial::db8);
  c.SetParity(serial::paNone);
  c.SetStopbits(serial::sb1);
  c.Multimeter = false;
  c.BisteGDM = false;
  c.SetFlowControl(serial::fcNone);
}

void TVoltcraft_Digi35CPU::MachEsJetzt() {
  try {
    TSerialInterface::MachEsJetzt();
  } catch (const serial::ECommError&) {
  }
}

void TVoltcraft_Digi35CPU::writeToStream(TWriter& w) {
  TSerialInterface::writeToStream(w);
  WriteComByte(w, *this);
}

// The port byte follows the base data, in the same order as written above; a change to one side
// needs the same change on the other, or saved projects no longer load correctly.
void TVoltcraft_Digi35CPU::readFromStream(TReader& r) {
  TSerialInterface::readFromStream(r);
  ReadComByte(r, *this);
}

KEL_REGISTER_INTERFACE(TMotech_LPS305, "HW_Andere.bib");
KEL_REGISTER_INTERFACE(TVoltcraft_Digi35CPU, "HW_Andere.bib");
