// The serial multimeters: an "M 3610 D" on COM 1 shows its reading, its overrange and its
// error pin on the front panel. Without a meter the run goes on and "ERR" lights. The balance,
// the instrument family and the panel meter stand below on COM 2, ready to be wired.
#include "Book.h"
#include "Devices.h"
#include "Catalog.h"
#include "hardware/BT_Hardware.h"
#include "hardware/dmm/Io_dmm.h"

namespace examples {
void Multimeters(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  TBTHardware& meter = DropSerial(b, "TDMMInterface", 100, 100, 1);
  TIOBauteil& value = rig.Drop(b, "TBTNumDisplay", 600, 100);
  if (value.FPElement) value.FPElement->move(20, 80);
  value.SetLabel(Tx("Messwert", "Reading", "Mesure"));
  if (value.FPElement) PanelLabel(rig, value, value.GetLabel(), LabelSide::Above);
  TIOBauteil& overrange = rig.Drop(b, "TBTLed", 600, 300);
  if (overrange.FPElement) overrange.FPElement->move(220, 70);
  overrange.SetLabel(Tx("Überlauf (OL)", "Overrange (OL)", "Dépassement (OL)"));
  TIOBauteil& error = rig.Drop(b, "TBTLed", 600, 400);
  if (error.FPElement) error.FPElement->move(220, 100);
  error.SetLabel(Tx("Keine Daten (ERR)", "No data (ERR)", "Pas de données (ERR)"));
  PanelTitle(rig, Tx("Multimeter", "Multimeter", "Multim\xC3\xA8tre"));
  rig.panel.Options.Bounds = {660, 160, 600, 420};
  PanelText(rig,
            Tx("M 3610 D an COM 1 (Konfiguration - Hardware...); dann Start. OL: \xC3\x9C" "berlauf, ERR: keine Daten.",
               "M 3610 D on COM 1 (Configuration - Hardware...); then start. OL: overrange, ERR: no data.",
               "M 3610 D sur COM 1 (Configuration - Mat\xC3\xA9riel...) ; puis d\xC3\xA9marrez. OL : d\xC3\xA9passement, ERR : pas de donn\xC3\xA9" "es."),
            20, 10, 440);
  // The three on COM 2 have no element of their own: the panel says where they are and what
  // they wait for, so that an empty panel is not taken for a broken one.
  PanelText(rig,
            Tx("Waage, Messgeräte und Einbaumessgerät stehen auf der Platine an COM 2: sie zeigen erst etwas, "
               "wenn ihr Gerät angeschlossen und ihre Ausgänge mit Anzeigen verdrahtet sind.",
               "The balance, instruments and panel meter stand on the board on COM 2: they show something once "
               "their device is connected and their outputs are wired to displays.",
               "La balance, les instruments et l'indicateur encastrable sont sur la platine sur COM 2 : ils "
               "affichent quelque chose une fois leur appareil branché et leurs sorties reliées à des afficheurs."),
            20, 150, 440);
  // The device's first input (channel 1) is the component's last output.
  rig.Connect(b, meter.Output(meter.OutputCount() - 1), value.Input(0), 500);
  rig.Connect(b, meter.Output(OutputNamed(meter, "OL")), overrange.Input(0), 520);
  rig.Connect(b, meter.Output(OutputNamed(meter, "ERR")), error.Input(0), 540);

  BoardText(b, Tx("Waage, Messger\xC3\xA4te und Einbaumessger\xC3\xA4t (COM 2):", "Balance, instruments and panel meter (COM 2):",
                  "Balance, instruments et indicateur encastrable (COM 2) :"),
            100, 700);
  int x = 100;
  for (const char* itf : {"TSartoriusInterface", "THygrotecInterface", "TTrumeter"}) {
    DropSerial(b, itf, x, 800, 2);
    x += 400;
  }
}

}  // namespace examples
