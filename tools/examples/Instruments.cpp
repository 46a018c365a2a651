// The serial instruments, one project per family: power supplies, frequency counters,
// hand-held meters and the LCR meter. Each device sits on its own COM number with sliders for
// what it is sent and displays for what it reports. Without the devices the run goes on and
// the displays keep their values.
#include "Book.h"
#include "Devices.h"
#include "Catalog.h"
#include "hardware/BT_Hardware.h"
#include "hardware/IO_srial.h"

namespace examples {
namespace {

// A slider on the panel at (px, py) driving the device's input, labelled below with what it sets.
void SliderTo(ProjectRig& rig, TPlatine& b, TBTHardware& hw, const std::string& input, int x, int y, int px, int py,
              int midX, const std::string& label) {
  TIOBauteil& s = rig.Drop(b, "TBTSlider", x, y);
  if (s.FPElement) s.FPElement->move(px, py);
  s.SetLabel(label);
  if (s.FPElement) PanelLabel(rig, s, label, LabelSide::Below);
  rig.Connect(b, s.Output(0), hw.Input(InputNamed(hw, input)), midX);
}

// A number display on the panel at (px, py) showing the device's output, labelled above with
// what it shows.
TIOBauteil& ShowOn(ProjectRig& rig, TPlatine& b, TBTHardware& hw, const std::string& output, int x, int y, int px,
                   int py, int midX, const std::string& label) {
  TIOBauteil& d = rig.Drop(b, "TBTNumDisplay", x, y);
  if (d.FPElement) d.FPElement->move(px, py);
  d.SetLabel(label);
  if (d.FPElement) PanelLabel(rig, d, label, LabelSide::Above);
  rig.Connect(b, hw.Output(OutputNamed(hw, output)), d.Input(0), midX);
  return d;
}

// The devices' list as French writes it, a space before each colon.
std::string FrenchColons(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ':' && i > 0 && text[i - 1] != ' ') out += ' ';
    out += text[i];
  }
  return out;
}

void Note(ProjectRig& rig, const std::string& title, const std::string& coms) {
  PanelTitle(rig, title);
  rig.panel.Options.Bounds = {660, 160, 620, 440};
  PanelText(rig,
            Tx("Unter Konfiguration - Hardware... die COM-Nummern den Geräten zuordnen; dann Start. ",
               "Map the COM numbers to the devices under Configuration - Hardware...; then start. ",
               "Associez les numéros COM aux appareils sous Configuration - Matériel... ; puis démarrez. ") +
                Tx(coms.c_str(), coms.c_str(), FrenchColons(coms).c_str()),
            20, 10, 560);
}

}  // namespace

void PowerSupplies(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  TBTHardware& lps = DropSerial(b, "TMotech_LPS305", 600, 100, 1);
  TBTHardware& digi = DropSerial(b, "TVoltcraft_Digi35CPU", 600, 1100, 2);
  SliderTo(rig, b, lps, "V1+", 100, 100, 20, 90, 400, Tx("Spannung V1", "Voltage V1", "Tension V1"));
  SliderTo(rig, b, lps, "I1+", 100, 400, 120, 90, 420, Tx("Strom I1", "Current I1", "Courant I1"));
  ShowOn(rig, b, lps, "V1+", 1100, 100, 340, 110, 1000, Tx("LPS-300: V1", "LPS-300: V1", "LPS-300 : V1"));
  ShowOn(rig, b, lps, "V2-", 1100, 400, 340, 200, 1020, Tx("LPS-300: V2", "LPS-300: V2", "LPS-300 : V2"));
  SliderTo(rig, b, digi, "U", 100, 1100, 220, 90, 400, Tx("DIGI 35: Spannung", "DIGI 35: voltage", "DIGI 35 : tension"));
  Note(rig, Tx("Labornetzgeräte", "Power supplies", "Alimentations"),
       "LPS-300: COM 1, DIGI 35 CPU: COM 2.");
}

void FrequencyCounters(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  TBTHardware& bk = DropSerial(b, "TBK1856D", 600, 100, 1);
  TBTHardware& mxg = DropSerial(b, "TVoltcraft_MXG9810A", 600, 900, 2);
  SliderTo(rig, b, bk, "RM", 100, 100, 20, 90, 400, Tx("Fernbedienung", "Remote", "Commande à distance"));
  SliderTo(rig, b, bk, "MOD", 100, 400, 160, 90, 420, Tx("Betriebsart", "Mode", "Mode"));
  ShowOn(rig, b, bk, "V", 1100, 100, 300, 110, 1000, Tx("BK 1856D: Messwert", "BK 1856D: reading", "BK 1856D : mesure"));
  ShowOn(rig, b, mxg, "FRQ", 1100, 900, 300, 200, 1000,
         Tx("MXG-9810A: Frequenz", "MXG-9810A: frequency", "MXG-9810A : fréquence"));
  Note(rig, Tx("Frequenzzähler", "Frequency counters", "Fréquencemètres"),
       "BK 1856D: COM 1, MXG-9810A: COM 2.");
}

void HandHeldMeters(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  TBTHardware& an80 = DropSerial(b, "TAN80", 600, 100, 1);
  TBTHardware& ir = DropSerial(b, "TIR365RF", 600, 700, 2);
  TBTHardware& p500 = DropSerial(b, "TP500", 600, 1300, 3);
  ShowOn(rig, b, an80, "V", 1100, 100, 20, 100, 1000,
         Tx("AN-80: Windgeschwindigkeit", "AN-80: air speed", "AN-80 : vitesse de l'air"));
  ShowOn(rig, b, ir, "T", 1100, 700, 20, 200, 1000, Tx("IR-365 RF: Temperatur", "IR-365 RF: temperature", "IR-365 RF : température"));
  ShowOn(rig, b, p500, "T1", 1100, 1300, 20, 300, 1000,
         Tx("P500: Temperatur 1", "P500: temperature 1", "P500 : température 1"));
  Note(rig, Tx("Handmessgeräte", "Hand-held meters", "Appareils portables"),
       "AN-80: COM 1, IR-365 RF: COM 2, P500: COM 3.");
}

void LcrMeter(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  TBTHardware& lcr = DropSerial(b, "TLCR4080", 600, 100, 1);
  TIOBauteil& main = ShowOn(rig, b, lcr, "MV", 1100, 100, 20, 100, 1000, Tx("Hauptwert", "Main value", "Valeur principale"));
  ShowOn(rig, b, lcr, "SV", 1100, 400, 20, 200, 1020, Tx("Nebenwert", "Secondary value", "Valeur secondaire"));
  TIOBauteil& ol = rig.Drop(b, "TBTLed", 1100, 700);
  if (ol.FPElement && main.FPElement) ol.FPElement->move(main.FPElement->geometry().right() + 20, 106);
  ol.SetLabel(Tx("Hauptwert: Überlauf", "Main value: overrange", "Valeur principale : dépassement"));
  rig.Connect(b, lcr.Output(OutputNamed(lcr, "MOL")), ol.Input(0), 1040);
  Note(rig, Tx("LCR-Messgerät", "LCR meter", "LCR-mètre"), "LCR 4080: COM 1.");
}

}  // namespace examples
