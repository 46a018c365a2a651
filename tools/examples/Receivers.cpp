// Serial receivers and modules: the ELV weather receiver (two sensors on one receiver), the
// SLA1, the H-TRONIC modules, the HygroSens systems, the IBP interface and ChromoFlex, each on a
// COM number of its own (the weather sensors share one), their first outputs on displays. With
// nothing mapped to those COM numbers the run goes on and the displays keep their values; the
// modules that poll ask again every five seconds.
#include <algorithm>
#include <string>

#include "Book.h"
#include "Devices.h"
#include "Catalog.h"
#include "hardware/BT_Hardware.h"
#include "hardware/IO_srial.h"
#include "hardware/receivers/Io_Wetter.h"
#include "panel/displays/FP_NumDisplay.h"

namespace examples {
namespace {

TBTHardware& DropDevice(TPlatine& b, const std::string& itf, int x, int y, int com, int sensorId = -1) {
  if (sensorId < 0) return DropSerial(b, itf, x, y, com);
  // A weather sensor answers to the id its dialog sets; the interface is made with it.
  auto hw = TBTHardware::CreateForInterface(itf);
  auto w = std::make_unique<TWettersensor>();
  w->InPort().SetSensorID(static_cast<std::uint8_t>(sensorId));
  w->BuildPinList();
  hw->SetInterface(std::move(w));
  auto* serial = dynamic_cast<TSerialInterface*>(hw->Interface());
  if (!serial) Fail("not a serial interface: " + itf);
  serial->SetCom(com);
  serial->UpdatePorts();
  return DropHardware(b, std::move(hw), x, y);
}

}  // namespace

void Receivers(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  PanelTitle(rig, Tx("Empfänger und Module", "Receivers and modules", "Récepteurs et modules"));
  rig.panel.Options.Bounds = {660, 160, 640, 520};
  PanelText(rig,
            Tx("Unter Konfiguration - Hardware... die Geräte den COM-Nummern 3 bis 13 zuordnen; dann Start.",
               "Map the devices to COM 3 to 13 under Configuration - Hardware...; then start.",
               "Associez les appareils aux COM 3 à 13 sous Configuration - Matériel... ; puis démarrez."),
            20, 10, 580);
  // Each display's label says what the device's first output delivers; a numbered channel gets
  // the number its output name ends in.
  struct Row {
    const char* cls;
    int com;
    const char *de, *en, *fr;
    const char* unit;  // nullptr: a voltage, shown as the display shows one
    int decimals;
    // The output the display shows, by its pin name; nullptr: the first output. The HygroSens
    // sensors list their temperature first, so it is not their first output.
    const char* pin = nullptr;
  };
  const Row rows[] = {{"TWettersensor", 3, "Wetter: Temperatur", "Weather: temperature", "Météo : température", "°C", 1},
                      {"TWettersensor", 3, "Regen: Zählerstand", "Rain: count", "Pluie : compteur", "", 0},
                      {"TELV_SLA1", 4, "SLA1: Eingang ", "SLA1: input ", "SLA1 : entrée ", nullptr, 0},
                      {"THTronic_BT_Modul", 5, "BT-Modul: Kanal ", "BT module: channel ", "Module BT : canal ", nullptr, 0},
                      {"THTronic_HB628", 6, "HB628: Kanal ", "HB628: channel ", "HB628 : canal ", nullptr, 0},
                      {"THTronic_HB627", 7, "HB627: Kanal ", "HB627: channel ", "HB627 : canal ", nullptr, 0},
                      {"THTronic_USB_Modul", 8, "USB-Modul: Kanal ", "USB module: channel ", "Module USB : canal ", nullptr, 0},
                      {"THT_Temp16", 9, "Temperaturfühler ", "Temperature sensor ", "Capteur de température ", "°C", 1},
                      // The humidity sensor and the weather station give the temperature first.
                      {"THT_Feuchte", 10, "Feuchtesensor: Temperatur", "Humidity sensor: temperature",
                       "Capteur d'humidité : température", "°C", 1, "T"},
                      {"THT_Wetter", 11, "Wetterstation: Lufttemperatur", "Weather station: air temperature",
                       "Station météo : température de l'air", "°C", 1, "TA"},
                      {"TIBP", 12, "IBP: Kanal ", "IBP: channel ", "IBP : canal ", nullptr, 0}};
  int y = 100, shown = 0;
  for (const Row& r : rows) {
    // The second weather component shows the rain sensor of the same receiver.
    const bool rain = std::string(r.cls) == "TWettersensor" && y > 100;
    TBTHardware* placed = &DropDevice(b, r.cls, 500, y, r.com, rain ? 32 : -1);
    if (placed->OutputCount() > 0) {
      TIOBauteil& display = rig.Drop(b, "TBTNumDisplay", 1000, y);
      if (display.FPElement) display.FPElement->move(20 + (shown % 3) * 200, 80 + (shown / 3) * 90);
      ++shown;
      std::string label = Tx(r.de, r.en, r.fr);
      if (label.back() == ' ') {
        const std::string pin = placed->Output(0).Name();
        const std::size_t digits = pin.find_last_not_of("0123456789") + 1;
        label += pin.substr(digits);
      }
      if (auto* n = dynamic_cast<TNumDisplay*>(display.FPElement); n && r.unit) {
        n->Format.Options = TFormatOptions{TFormatOption::Fixed};
        n->Format.Digits = 6;
        n->Format.Decimals = static_cast<std::uint8_t>(r.decimals);
        n->SetNDEinheit(Tx(r.unit, r.unit, r.unit));
      }
      display.SetLabel(label);
      if (display.FPElement) PanelLabel(rig, display, label, LabelSide::Above);
      rig.Connect(b, placed->Output(r.pin ? OutputNamed(*placed, r.pin) : 0), display.Input(0), 900);
    }
    // Tall components (twenty channels) take the room they need.
    y = std::max(y + 500, placed->Bounds().Bottom + 200);
  }
  // ChromoFlex sends a frame on each falling edge of a clock: address 1, command 0x7E, a text.
  TBTHardware& cf = DropDevice(b, "TChromoFlex", 500, y, 13);
  TIOBauteil& clock = rig.Drop(b, "TBTTaktgeber", 100, y + 300);
  TIOBauteil& text = rig.Drop(b, "TBT_Str_Fest", 100, y + 150);
  rig.Connect(b, Fixed(rig, b, 1, 100, y - 100).Output(0), cf.Input(InputNamed(cf, "ADR")), 400);
  rig.Connect(b, Fixed(rig, b, 126, 100, y).Output(0), cf.Input(InputNamed(cf, "CMD")), 380);
  rig.Connect(b, text.Output(0), cf.Input(InputNamed(cf, "$DTA")), 360);
  rig.Connect(b, clock.Output(0), cf.Input(InputNamed(cf, "CLK")), 340);
}

}  // namespace examples
