// The analog, D/A and counter cards and the converters on a UART: a Kolter DAC-4 at its fixed
// address 0300 puts a slider's voltage on output K1. Without port access on this computer the
// run says so once and goes on. The other cards and converters stand below with no base address
// (idle until one is set), ready to be wired.
#include "Book.h"
#include "Catalog.h"
#include "Devices.h"
#include "hardware/BT_Hardware.h"
#include "panel/displays/FP_NumDisplay.h"
#include "panel/inputs/FP_Slider.h"

namespace examples {

void AnalogPortCards(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  TIOBauteil& slider = rig.Drop(b, "TBTSlider", 100, 200);
  // The slider spans what the card puts out on K1, -10 V to +10 V: a value beyond it would be
  // shown as sent while the card clamps it.
  auto* volts = qobject_cast<TSlider*>(slider.FPElement);
  Check(volts != nullptr, "the slider's element");
  volts->SetMinWert(-10);
  volts->SetMaxWert(10);
  volts->GanzWert = false;
  volts->Vorgabe = 0;
  volts->SetzeVorgabe();
  TBTHardware& dac = DropHardware(b, "TDAC4", 600, 100, [](TIOInterface& i) { i.BaseAddress = 0x300; });
  rig.Connect(b, slider.Output(0), dac.Input(InputNamed(dac, "K1")), 450);
  TIOBauteil& shown = rig.Drop(b, "TBTNumDisplay", 600, 700);
  rig.Connect(b, slider.Output(0), shown.Input(0), 400);
  PanelTitle(rig, Tx("Analogkarten", "Analog cards", "Cartes analogiques"));
  rig.panel.Options.Bounds = {660, 160, 560, 300};
  PanelText(rig,
            Tx("DAC-4 (0300): K1 folgt dem Schieber. Ohne Portzugriff kommt beim Start eine Meldung.",
               "DAC-4 (0300): K1 follows the slider. Without port access a message comes at start.",
               "DAC-4 (0300) : K1 suit le curseur. Sans accès aux ports un message vient au démarrage."),
            20, 10, 520);
  PanelRows rows(rig);
  rows.Add(slider, Tx("DAC-4: Ausgang K1", "DAC-4: output K1", "DAC-4 : sortie K1"));
  // In volts to the hundredth, as the card's 12 bits over 20 V can set it.
  if (auto* n = dynamic_cast<TNumDisplay*>(shown.FPElement)) {
    n->Format.Options = TFormatOptions{TFormatOption::Fixed, TFormatOption::NoZero};
    n->Format.Digits = 2;
    n->Format.Decimals = 2;
    n->SetNDEinheit("V");
  }
  rows.Add(shown, Tx("Wert an K1", "Value sent to K1", "Valeur envoyée à K1"));

  BoardText(b, Tx("Weitere Karten und Wandler (Basisadresse einstellen):", "More cards and converters (set the base address):",
                  "Autres cartes et convertisseurs (réglez l'adresse de base) :"),
            100, 1300);
  int x = 100;
  for (const char* itf : {"TPCIAnalogkarte", "TADGVT", "TAD12LC", "TDAC416", "TCounter1", "TADA162", "TADA8", "TADS12",
                          "T8KanalInterface", "TSerai812", "TSerai610", "TSerai18"}) {
    DropHardware(b, itf, x, 1400, [](TIOInterface& i) { i.BaseAddress = 0; });
    x += 450;
  }
}

}  // namespace examples
