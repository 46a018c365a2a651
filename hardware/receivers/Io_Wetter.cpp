/*
 * Picks one radio sensor's readings out of a serial stream of 8-byte frames and shows them on
 * pins. Each port step moves at most one byte from the shared port object into the assembler
 * belonging to that object; when its telegram count has moved on, the port decodes the telegram if
 * the ID matches. The ID decides both the pins that SetSensorID builds and the byte layout that
 * Decode reads, so the two chains of ID ranges have to change together. The dialog composes the ID
 * from a type base and an address, and the stream stores the finished ID.
 */
#include "hardware/receivers/Io_Wetter.h"

#include <map>

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "hardware/Pin_edit.h"

namespace {

std::string L(const char* de, const char* en, const char* fr) { return ByLanguage(de, en, fr); }

// The 13-bit signed reading of a high and a low byte of 7 bits each.
int Signed13(std::uint8_t h, std::uint8_t l) {
  // The low six bits of h count 128 each and bit 6 is the sign, worth -8192. In tenths of a
  // degree, h = 0x01 and l = 82 give 210, or 21.0; h = 0x7F and l = 106 give 8170 - 8192 = -22, or
  // -2.2. This needs l below 128, which the mask in Feed provides.
  int v = (h & 0x3F) * 128 + l;
  if (h & 0x40) v -= 8192;
  return v;
}

// The position in this list is the type index, so all three language lists and WeatherTypeBases
// must keep the same order and length.
const char* const kTypesDe[13] = {"Fernbedienung",         "Aussensensor I   V1.1", "Aussensensor I   V1.2",
                                  "Aussensensor II  V1.1", "Aussensensor II  V1.2", "Regensensor V1.1",
                                  "Regensensor V1.2",      "Windsensor V1.1",       "Windsensor V1.2",
                                  "Innensensor V1.1",      "Innensensor V1.2",      "Helligkeitssensor V1.2",
                                  "Pyranometer V1.2"};
const char* const kTypesEn[13] = {"Remote control",         "Outdoor sensor I  V1.1", "Outdoor sensor I  V1.2",
                                  "Outdoor sensor II V1.1", "Outdoor sensor II V1.2", "Rain sensor V1.1",
                                  "Rain sensor V1.2",       "Wind sensor V1.1",       "Wind sensor V1.2",
                                  "Indoor sensor V1.1",     "Indoor sensor V1.2",     "Luminocity sensor V1.2",
                                  "Pyranometer V1.2"};
const char* const kTypesFr[13] = {"Commande",
                                  "Capteur ext\xE9rieur I  V1.1",
                                  "Capteur ext\xE9rieur I  V1.2",
                                  "Capteur ext\xE9rieur II V1.1",
                                  "Capteur ext\xE9rieur II V1.2",
                                  "Capteur de pluie V1.1",
                                  "Capteur de pluie V1.2",
                                  "An\xE9mom\xE8tre V1.1",
                                  "An\xE9mom\xE8tre V1.2",
                                  "Capteur int\xE9rieur V1.1",
                                  "Capteur int\xE9rieur V1.2",
                                  "Capteur de luminosit\xE9 V1.2",
                                  "Pyranom\xE8tre V1.2"};

// The type index of an ID, -1 for one outside every range.
int TypeIndexOf(std::uint8_t id) {
  // The remote control is a single ID, not a band of eight, so it is tested apart and the loop
  // starts at 1. ID 77 falls into 72..79 and gives index 10; 80..87 and 96..103 belong to no type
  // and give -1.
  if (id == 127) return 0;
  const auto& bases = WeatherTypeBases();
  for (int i = 1; i < 13; ++i)
    if (id >= bases[static_cast<std::size_t>(i)] && id < bases[static_cast<std::size_t>(i)] + 8) return i;
  return -1;
}

}  // namespace

const std::array<std::uint8_t, 13>& WeatherTypeBases() {
  // Apart from 127 each base is a multiple of eight, which leaves the low three bits of an ID free
  // for the address 0..7.
  static const std::array<std::uint8_t, 13> b = {127, 0, 8, 16, 24, 32, 40, 48, 56, 64, 72, 88, 104};
  return b;
}

void TWeatherAssembler::Feed(std::uint8_t b) {
  // A start byte restarts the frame at any place, which brings the assembler back into step after
  // lost bytes. The test sees the byte before its top bit is masked off: 0x82 is stored as 2 but
  // does not restart anything.
  if (b == 0x02) Position = 1;
  Buffer[static_cast<std::size_t>(Position)] = b & 0x7F;
  // Only a frame that began with its start byte counts: stray bytes after a telegram that
  // happen to put a 0x03 at the eighth place are no telegram.
  if (b == 0x03 && Position == 8 && Buffer[1] == 0x02) {
    // The frame is copied out because the next bytes overwrite Buffer. Count tells the ports about
    // a new telegram even when its content equals the last one.
    Telegram = Buffer;
    ++Count;
  }
  // Place 0 stays unused and the place wraps from 8 to 1, which keeps the index inside the nine
  // elements.
  if (++Position > 8) Position = 1;
}

TWeatherAssembler& WeatherAssemblerOf(const serial::TCustomComm* comm) {
  // The key is the port object's address, so interfaces sharing one object share one half-built
  // frame. References into a std::map stay valid when further entries are added.
  static std::map<const serial::TCustomComm*, TWeatherAssembler> assemblers;
  return assemblers[comm];
}

TWettersensorInPort::TWettersensorInPort() {
  SetInputPort(true);
  // The ID starts as 255, so 0 counts as a change and the first pins are built here.
  SetSensorID(0);
}

void TWettersensorInPort::SetSensorID(std::uint8_t id) {
  // An unchanged ID keeps the existing pins, and also their names in the language in which they
  // were built.
  if (id == id_) return;
  id_ = id;
  FreePins();
  auto temperature = [&] { AddPin(L("Temperatur", "Temperature", "Temp\xE9rature"), "T", -30, 70, false); };
  auto humidity = [&] { AddPin(L("Feuchte", "Humidity", "Humidit\xE9"), L("F", "H", "H"), 0, 100, false); };
  // The version follows from the band number: ID 8 gives 8 / 8 = 1, odd, V1.2; ID 16 gives 2,
  // even, V1.1.
  const char* version = (id / 8) % 2 == 0 ? "V1.1" : "V1.2";
  auto named = [&](const char* de, const char* en, const char* fr) {
    Name = L(de, en, fr) + " " + version;
  };
  if (id == 127) {
    Name = L("Fernbedienung", "Remote control", "Commandes");
    const char* de[5][2] = {{"C", "Hauscode"}, {"T", "Typ"}, {"G", "Gruppe"}, {"A", "Adresse"}, {"B", "Befehl"}};
    const char* en[5][2] = {{"I", "ID"}, {"T", "Type"}, {"G", "Group"}, {"A", "Address"}, {"C", "Command"}};
    const char* fr[5][2] = {{"I", "ID"}, {"T", "Type"}, {"G", "Groupe"}, {"A", "Addresse"}, {"C", "Commande"}};
    // The five pins follow the order of the five data bytes, as Decode writes them by index.
    for (int i = 0; i < 5; ++i) AddPin(L(de[i][1], en[i][1], fr[i][1]), L(de[i][0], en[i][0], fr[i][0]), 0, 7, false);
  } else if (id < 16) {
    named("Aussensensor", "Outdoor sensor", "Capteur ext\xE9rieur");
    temperature();
  } else if (id < 32) {
    Name = L("Aussensensor ", "Outdoor sensor ", "Capteur ext\xE9rieur ") + version +
           L(" mit Feuchte", " with humidity", " avec humidit\xE9");
    temperature();
    humidity();
  } else if (id < 48) {
    named("Regensensor", "Rain sensor", "Capteur de pluie");
    AddPin(L("Z\xE4hlerstand", "Counter", "Compteur"), "Z", 0, 4095, false);
  } else if (id < 64) {
    named("Windsensor", "Wind sensor", "An\xE9mom\xE8tre");
    AddPin(L("Geschwindigkeit", "Velocity", "V\xE9locit\xE9"), "V", 0, 500, false);
    // Direction is pin 1 and variation pin 2, although the frame carries the variation first;
    // Decode crosses them over.
    AddPin(L("Richtung", "Direction", "Direction"), L("W", "D", "D"), 0, 360, false);
    AddPin(L("Schwankungsbreite", "Variation", "Variation"), L("D", "R", "R"), 0, 3, false);
  } else if (id < 80) {
    named("Innensensor", "Indoor sensor", "Capteur int\xE9rieur");
    temperature();
    humidity();
    AddPin(L("Luftdruck", "Pressure", "Pression"), "P", 0, 0, false);
  } else if (id >= 88 && id < 96) {
    Name = L("Helligkeitssensor V1.2", "Luminocity sensor V1.2", "Luxm\xE8tre V1.2");
    AddPin(L("Helligkeit", "Luminocity", "Luminosit\xE9"), L("H", "L", "L"), 0, 0, false);
  } else if (id >= 104 && id < 112) {
    Name = L("Pyranometer V1.2", "Pyranometer V1.2", "Pyranom\xE8tre V1.2");
    AddPin(L("Strahlungsleistung", "Radiation", "Radiation"), "P", 0, 0, false);
  }
  SetInputPort(true);
}

void TWettersensorInPort::Decode(const std::array<std::uint8_t, 9>& t) {
  // Telegrams of other sensors on the same line end here. Stored bytes have seven bits, so only an
  // ID up to 127 can match.
  if (t[2] != id_) return;
  const std::uint8_t d1 = t[3], d2 = t[4], d3 = t[5], d4 = t[6], d5 = t[7];
  // The index check makes a write to a pin that the current ID did not build do nothing.
  auto set = [&](int i, Value v) {
    if (i < static_cast<int>(Pins.size())) Pins[static_cast<std::size_t>(i)]->SetValue(v);
  };
  const int id = id_;
  if (id < 16) {
    set(0, Signed13(d1, d2) / 10.0L);
  } else if (id < 32) {
    set(0, Signed13(d1, d2) / 10.0L);
    set(1, d3);
  } else if (id < 48) {
    set(0, (d1 & 0x0F) * 128 + d2);
  } else if (id < 64) {
    set(0, Signed13(d1, d2) / 10.0L);
    set(2, d3 & 3);
    set(1, (d4 & 0x7F) * 128 + d5);
  } else if (id < 80) {
    set(0, Signed13(d1, d2) / 10.0L);
    set(1, d3);
    set(2, Signed13(d4, d5));
  } else if ((id >= 88 && id < 96) || (id >= 104 && id < 112)) {
    // The low two bits of d3 choose the power of ten: d1 = 3, d2 = 16 and d3 = 2 give (3 * 128 +
    // 16) * 100 = 40000.
    static const int factor[4] = {1, 10, 100, 1000};
    set(0, static_cast<Value>((d1 & 0x7F) * 128 + d2) * factor[d3 & 3]);
  } else if (id == 127) {
    const std::uint8_t d[5] = {d1, d2, d3, d4, d5};
    for (int i = 0; i < 5; ++i) set(i, d[i] & 7);
  }
}

void TWettersensorInPort::MachEsJetzt() {
  if (!Comm || Comm->Port() == 0) return;
  TWeatherAssembler& a = WeatherAssemblerOf(Comm.get());
  // One byte a step and port, as the receiver's stream is shared by every port on it.
  if (Comm->InQueCount() > 0) {
    std::uint8_t b = 0;
    // Whichever port reads the byte feeds the common assembler; the other ports learn the result
    // through Count.
    if (Comm->Read(&b, 1) == 1) a.Feed(b);
  }
  // Each telegram is decoded once, when it is complete; bytes that follow it never change it.
  if (a.Count != seen_) {
    // A new port starts at 0, so on its first step it decodes a telegram that the assembler
    // already holds.
    seen_ = a.Count;
    Decode(a.Telegram);
  }
}

TWettersensor::TWettersensor() {
  Name = ByLanguage("ELV-Wettersensor", "ELV weather sensor", "Capteur m\xE9t\xE9o ELV");
  ListedLast = true;
  FreePorts();
  // InPort casts the first port without a check, so this port must stay at index 0.
  Ports.push_back(std::make_unique<TWettersensorInPort>());
  BuildPinList();
  UpdatePorts();
}

std::string TWettersensor::BiboName() const {
  return "ELV\r" + ByLanguage("Wettersensor", "Weather sensor", "Capteur m\xE9t\xE9o");
}

void TWettersensor::SetDeviceDefaults(serial::TCate& c) {
  TSerialInterface::SetDeviceDefaults(c);
  c.SetBaudRate(serial::br19200);
  c.SetDatabits(serial::db8);
  c.SetParity(serial::paOdd);
  c.SetStopbits(serial::sb2);
  c.Multimeter = false;
}

void TWettersensor::getKonfigData() {
  TSerialInterface::getKonfigData();
  // Cleared first, because SensorRowChanged takes a null row as a sign to use the stored member
  // instead.
  typeRow_ = addressRow_ = nullptr;
  if (TypeList.empty()) {
    const char* const* t = LanguageIndex == 1 ? kTypesEn : LanguageIndex == 2 ? kTypesFr : kTypesDe;
    TypeList.assign(t, t + 13);
  }
  // ID 77 splits into type index 10 and address 5. An ID outside the bands keeps the earlier
  // TypeIndex.
  const int index = TypeIndexOf(InPort().SensorID());
  if (index >= 0) TypeIndex = index;
  Address = InPort().SensorID() & 7;
  if (!KonfigDlg) return;
  TPropRows& rows = KonfigDlg->Rows();
  // Without the type row the type stays at TypeIndex, and only the address can be changed.
  if (!SimRunning && !CompiledMode) {
    typeRow_ = &rows.AddComboProp(Translate("Sensor"), TypeIndex, 180, TypeList);
    typeRow_->OnChange = [this](TPropRow&) { SensorRowChanged(); };
  }
  addressRow_ = &rows.AddSpinProp(Translate("Adresse"), Address, 50, 7, 0);
  addressRow_->OnChange = [this](TPropRow&) { SensorRowChanged(); };
  SensorRowChanged();
}

void TWettersensor::SensorRowChanged() {
  int index = typeRow_ ? typeRow_->ItemIndex() : TypeIndex;
  // An invalid row choice falls back to TypeIndex, and an invalid TypeIndex to type 1, so the
  // table access stays in range.
  if (index < 0 || index > 12) index = TypeIndex;
  if (index < 0 || index > 12) index = 1;
  const std::uint8_t base = WeatherTypeBases()[static_cast<std::size_t>(index)];
  InPort().SetSensorID(base);
  const int address = std::clamp(addressRow_ ? addressRow_->IntValue() : Address, 0, 7);
  // The remote control has no address; adding one would push its ID past 127.
  if (base != 127) InPort().SetSensorID(static_cast<std::uint8_t>(base + address));
  PinEditor().SetPortliste({&InPort()});
  if (addressRow_) addressRow_->SetEnabled(base != 127);
}

void TWettersensor::setKonfigData() {
  typeRow_ = addressRow_ = nullptr;
  TSerialInterface::setKonfigData();
  const int index = std::clamp(TypeIndex, 0, 12);
  const std::uint8_t base = WeatherTypeBases()[static_cast<std::size_t>(index)];
  InPort().SetSensorID(base);
  if (base != 127) InPort().SetSensorID(static_cast<std::uint8_t>(base + std::clamp(Address, 0, 7)));
  // SetSensorID may have replaced the pins, so the list is rebuilt after it.
  BuildPinList();
}

void TWettersensor::writeToStream(TWriter& w) {
  // The ID stands before the base record and the COM number after it; readFromStream relies on
  // this order.
  w.Integer(InPort().SensorID());
  TSerialInterface::writeToStream(w);
  w.RawU8(static_cast<std::uint8_t>(ComNumber));
}

void TWettersensor::readFromStream(TReader& r) {
  // The lambda limits the field label to this one read, so it is gone before the base record is
  // read.
  std::uint8_t id = [&r] {
    TRecordField field("Sensor id");
    return static_cast<std::uint8_t>(r.Integer() & 0xFF);
  }();
  if (id == 255) id = 127;
  InPort().SetSensorID(id);
  TSerialInterface::readFromStream(r);
  TRecordField field("COM port");
  SetCom(r.RawU8());
  UpdatePorts();
}

KEL_REGISTER_INTERFACE(TWettersensor, "elv.bib");
