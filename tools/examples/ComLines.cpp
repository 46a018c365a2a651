// The devices clocked through the COM control lines: the control lines of a COM port as
// digital inputs and outputs, switched and shown on the panel, and below them the A/D boards
// and Kolter modules, ready to be given their COM port. Every device starts on "Kein" (none),
// so the example runs without any of them.
#include "Book.h"
#include "Devices.h"
#include "Catalog.h"
#include "hardware/BT_Hardware.h"

namespace examples {
void ComLineDevices(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  TBTHardware& lines = DropHardware(b, "TCOM_D", 600, 200);
  const char* outs[] = {"DTR", "RTS", "TXD"};
  for (int i = 0; i < 3; ++i) {
    TIOBauteil& sw = rig.Drop(b, "TBTSchalter", 100, 100 + 200 * i);
    sw.SetLabel(outs[i]);
    if (sw.FPElement) sw.FPElement->move(20 + 90 * i, 70);
    rig.Connect(b, sw.Output(0), lines.Input(i), 400 + 20 * i);
  }
  // What each input line reports. The component lists its outputs from the last input line
  // up, so each lamp is wired to the output of its line's name, not to its place.
  struct Line {
    const char *pin, *de, *en, *fr;
  };
  static const Line kIns[] = {{"CTS", "CTS: Sendeerlaubnis", "CTS: clear to send", "CTS : prêt à émettre"},
                              {"DSR", "DSR: Gerät bereit", "DSR: device ready", "DSR : appareil prêt"},
                              {"RI", "RI: Klingelzeichen", "RI: ring", "RI : sonnerie"},
                              {"DCD", "DCD: Trägersignal", "DCD: carrier detect", "DCD : porteuse détectée"}};
  for (int i = 0; i < 4; ++i) {
    int out = -1;
    for (int k = 0; k < lines.OutputCount(); ++k)
      if (lines.Output(k).Name() == kIns[i].pin) out = k;
    Check(out >= 0, "the COM component has no output for each input line");
    TIOBauteil& led = rig.Drop(b, "TBTLed", 1100, 100 + 200 * i);
    if (led.FPElement) led.FPElement->move(320, 60 + 26 * i);
    led.SetLabel(Tx(kIns[i].de, kIns[i].en, kIns[i].fr));
    // Each lamp its own label: the column would otherwise share the first one's.
    if (led.FPElement) PanelLabel(rig, led, led.GetLabel());
    ClearOfOutputLevels(led, lines);
    // Every lane left of the LEDs' inputs: a lane on their line would join them.
    rig.Connect(b, lines.Output(out), led.Input(0), 980 + 20 * i);
  }
  PanelTitle(rig, Tx("COM-Steuerleitungen", "COM control lines", "Lignes de contrôle COM"));
  rig.panel.Options.Bounds = {660, 160, 600, 300};
  PanelText(rig,
            Tx("Unter Konfiguration - Hardware... eine COM-Schnittstelle wählen; dann Start.",
               "Choose a COM port under Configuration - Hardware...; then start.",
               "Choisissez un port COM sous Configuration - Matériel... ; puis démarrez."),
            20, 10, 540);

  BoardText(b, Tx("A/D-Wandler und Kolter-Module (COM: Kein):", "A/D converters and Kolter modules (COM: none):",
                  "Convertisseurs A/N et modules Kolter (COM : aucun) :"),
            100, 1000);
  const char* devices[] = {"TADS12_API", "TLTC2400",  "T8KanalInterface_API", "TSerai812_API", "TSerai610_API",
                           "TSerai18_API", "TOpto4In", "TOpto4Out",            "TMini_Proto",   "TMini_IO",
                           "TMini_DAC",  "TMini_Counter", "TVModulAD",          "TVModulADUSB",  "TMini_AD",
                           "TVModul",    "TVModulUSB", "TxcomUSB"};
  int k = 0;
  for (const char* itf : devices) {
    DropHardware(b, itf, 100 + 500 * (k % 6), 1100 + 900 * (k / 6));
    ++k;
  }
}

}  // namespace examples
