/*
 * Exchanges motor states for digital inputs and one analog value with a fischertechnik interface,
 * in a plain and an extended form that share one cycle. MachEsJetzt runs that cycle without
 * blocking: a pass files a complete answer or gives up on a late one, then sends the next request.
 * RequestByte alternates between two codes, and AskedWith remembers which one is under way so that
 * the analog word reaches the right pin. The accessors find ports by index, so the order in which
 * the constructors add them matters.
 */
#include "hardware/relayio/Fischertechnik.h"

#include "core/RecordError.h"
#include "core/Translator.h"
#include "platform/Clock.h"

TFT_IntelligentDOutPort::TFT_IntelligentDOutPort() {
  Name = ByLanguage("Motorausg\xE4nge", "Motor outputs", "Sorties moteurs");
  MakeMotorPins(1);
}

void TFT_IntelligentDOutPort::MakeMotorPins(int first) {
  // The extension's constructor runs after this class has already made motors 1 to 4, so the old
  // pins must go before 5 to 8 are added.
  Pins.clear();
  // Left comes before right for each motor, which fixes the bits of the motor byte: motor 2 right
  // is pin 3 and so 0x08.
  for (int n = first; n < first + 4; ++n) {
    const std::string m = std::to_string(n);
    AddPin(ByLanguage("Motor " + m + " links", "Motor " + m + " left", (first > 1 ? "Moteur " : "Motor ") + m + " gauche"),
           "M" + m + "L", 0, 5.0L, false);
    AddPin(ByLanguage("Motor " + m + " rechts", "Motor " + m + " right", (first > 1 ? "Moteur " : "Motor ") + m + " droite"),
           "M" + m + "R", 0, 5.0L, false);
  }
  SetInputPort(false);
}

TFT_IntelligentDInPort::TFT_IntelligentDInPort() {
  Name = ByLanguage("Digital-Eing\xE4nge", "Digital inputs", "Entr\xE9" "es digitales");
  MakeInputPins(1);
}

void TFT_IntelligentDInPort::MakeInputPins(int first) {
  // Clears the pins E1 to E8 of the base constructor when the extension asks for E9 to E16.
  Pins.clear();
  for (int n = first; n < first + 8; ++n)
    AddPin(ByLanguage("Digitaleingang E", "Digital input E", "Entr\xE9" "e digitale E") + std::to_string(n),
           "E" + std::to_string(n), 0, 5.0L, false);
  SetInputPort(true);
}

TFT_IntelligentAInPort::TFT_IntelligentAInPort() {
  Name = ByLanguage("Analog-Eing\xE4nge", "Analogue inputs", "Entr\xE9" "es analogiques");
  AddPin(ByLanguage("Analog EX [%]", "Analogue EX [%]", "Analogique EX [%]"), "EX", 0, 100, true).RawMax = 1024;
  AddPin(ByLanguage("Analog EY [%]", "Analogue EY [%]", "Analogique EY [%]"), "EY", 0, 100, true).RawMax = 1024;
  SetInputPort(true);
}

void TFT_IntelligentAInPort::File(std::uint8_t r, std::uint16_t word) {
  if (PinCount() != 2) return;
  Pin(r == 0xC9 || r == 0xCA ? 1 : 0).SetRaw(word);
}

TFT_IntelligentExtensionDOutPort::TFT_IntelligentExtensionDOutPort() {
  Name = ByLanguage("Motorausg\xE4nge (Extension)", "Motor outputs (Extension)", "Sorties moteurs (Extension)");
  MakeMotorPins(5);
  RequestByte = 0xC6;
}

TFT_IntelligentExtensionDInPort::TFT_IntelligentExtensionDInPort() {
  Name = ByLanguage("Digitaleing\xE4nge (Extension)", "Digital inputs (Extension)", "Entr\xE9" "es digitales (Extension)");
  MakeInputPins(9);
}

TFT_Intelligent::TFT_Intelligent() {
  Name = "ft-Intelligent Interface";
  ListedLast = true;
  FreePorts();
  AddPort(std::make_unique<TFT_IntelligentDOutPort>());
  AddPort(std::make_unique<TFT_IntelligentDInPort>());
  AddPort(std::make_unique<TFT_IntelligentAInPort>());
  BuildPinList();
  HelpContext = 37000;
  UpdatePorts();
}

TFT_IntelligentExtension::TFT_IntelligentExtension() {
  Name = "ft-Interface + Extension";
  ListedLast = true;
  // The base constructor left motors, inputs and analog inputs at 0 to 2; these two become 3 and
  // 4. The swap then puts the analog port at 4, where Analog() looks for it once Extended() is
  // true.
  AddPort(std::make_unique<TFT_IntelligentExtensionDOutPort>());
  AddPort(std::make_unique<TFT_IntelligentExtensionDInPort>());
  // Motor outputs, digital inputs, extension inputs, extension motors, analog inputs.
  std::swap(Ports[2], Ports[4]);
  BuildPinList();
  UpdatePorts();
}

void TFT_Intelligent::SetDeviceDefaults(serial::TCate& c) {
  c.SetBaudRate(serial::br9600);
  c.SetDatabits(serial::db8);
  c.Multimeter = false;
  c.SetParity(serial::paNone);
  c.SetStopbits(serial::sb1);
}

void TFT_Intelligent::SimStart() {
  TSerialInterface::ResetPins();
  // An answer awaited when the last run ended must not hold up the new one. RequestByte is not
  // reset, so the alternation carries on from where it stood.
  Awaiting = false;
  Watch.Stop();
  TSerialInterface::SimStart();
}

void TFT_Intelligent::MachEsJetzt() {
  if (!relayio::IsOpen(comm_)) return;
  serial::TCate& c = *comm_;
  const std::uint32_t now = TickCount();
  // The unsigned difference stays right when the tick count wraps. LastCycle also moves on in
  // passes that only wait, so the answer too is looked for at most every 21 ms.
  if (static_cast<std::uint32_t>(now - LastCycle) <= 20) return;
  LastCycle = now;
  const bool ext = Extended();
  const int answerBytes = ext ? 4 : 3;
  if (Awaiting) {
    if (c.InQueCount() >= answerBytes) {
      // Exactly one answer, taken as the answer to the request it was asked with.
      std::uint8_t b[4] = {};
      if (c.Read(b, answerBytes) != answerBytes) return;
      Inputs().SetPinsFromWord(b[0]);
      if (ext) static_cast<TFT_IntelligentDInPort&>(Port(2)).SetPinsFromWord(b[1]);
      // The analog word is the last two bytes, high byte first: 0x02 0x80 gives 2 * 256 + 128 =
      // 640.
      const std::uint16_t word = static_cast<std::uint16_t>(b[answerBytes - 2] * 256 + b[answerBytes - 1]);
      Inputs().AnalogWord = word;
      Analog().File(AskedWith, word);
      Awaiting = false;
      Watch.Stop();
    } else if (Watch.Expired()) {
      // A lost byte or a silent interface: the partial answer goes, the request is repeated.
      relayio::Drain(c);
      Awaiting = false;
      Watch.Stop();
    } else {
      return;
    }
  }
  // Awaiting is already false here, so a request held back by unsent output gets its next chance
  // in a later cycle.
  if (c.OutQueCount() != 0) return;
  // Surplus bytes left in the queue would be counted as the start of the next answer and shift its
  // fields.
  relayio::Drain(c);
  const std::uint8_t base = static_cast<std::uint8_t>(Motors().PinsToLong() & 0xFF);
  if (ext) {
    auto& em = static_cast<TFT_IntelligentDOutPort&>(Port(3));
    em.RequestByte = em.RequestByte == 0xC6 ? 0xCA : 0xC6;
    const std::uint8_t extra = static_cast<std::uint8_t>(em.PinsToLong() & 0xFF);
    relayio::Send(c, {em.RequestByte, base, extra});
    AskedWith = em.RequestByte;
  } else {
    auto& m = Motors();
    // The byte flips before each send, so the first request of a new object carries 0xC9 and asks
    // for EY.
    m.RequestByte = m.RequestByte == 0xC5 ? 0xC9 : 0xC5;
    relayio::Send(c, {m.RequestByte, base});
    AskedWith = m.RequestByte;
  }
  Awaiting = true;
  Watch.Start(c, ext ? 3 : 2, answerBytes);
}

void TFT_Intelligent::writeToStream(TWriter& w) {
  TSerialInterface::writeToStream(w);
  // One byte holds the port number, so just its low eight bits are stored; readFromStream takes it
  // back at the same place, after the base record.
  const std::uint8_t com = static_cast<std::uint8_t>(ComNumber & 0xFF);
  w.Raw(&com, 1);
}

void TFT_Intelligent::readFromStream(TReader& r) {
  TSerialInterface::readFromStream(r);
  const bool ext = Extended();
  // The counts are checked before the ports are used by index; the extended form needs all five.
  RequirePortCount(*this, ext ? 5u : 3u);
  relayio::RequirePins(Port(0), 8);
  relayio::RequirePins(Port(1), 8);
  relayio::RequirePins(Analog(), 2);
  if (ext) {
    relayio::RequirePins(Port(2), 8);
    relayio::RequirePins(Port(3), 8);
  }
  TRecordField field("COM port");
  SetCom(r.RawU8());
  UpdatePorts();
}

KEL_REGISTER_INTERFACE(TFT_Intelligent, "fischertechnik.bib");
KEL_REGISTER_INTERFACE(TFT_IntelligentExtension, "fischertechnik.bib");
