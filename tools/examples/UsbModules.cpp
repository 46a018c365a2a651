// The bus and USB modules: EasyBus, the fischertechnik ROBO Interface, the ELV UAD 8, UDA 7 and
// UIO88, the SERAI 8/12 USB and the CompuLAB USB, one project each. Without the makers'
// libraries (the folder chosen under Options - Vendor libraries...) the modules that need one say so once
// at the start and the run goes on without them; the SERAI and the CompuLAB wait for a device
// chosen in their dialogs.
#include "Book.h"
#include "Catalog.h"
#include "Devices.h"
#include "components/digital/Clocks.h"
#include "hardware/BT_Hardware.h"
#include "hardware/vendor/IO_EasyBus.h"
#include "panel/displays/FP_NumDisplay.h"

namespace examples {

namespace {

const char* const kVendorFolder[3] = {
    "Den Ordner der Herstellerbibliotheken unter Optionen - Herstellerbibliotheken... w\xC3\xA4hlen; dann Start.",
    "Choose the folder of the makers' libraries under Options - Vendor libraries...; then start.",
    ("Choisissez le dossier des biblioth\xC3\xA8ques des fabricants sous Options - Biblioth\xC3\xA8ques des fabricants... ; puis "
     "d\xC3\xA9marrez.")};

TBTTaktgeber& Clock(ProjectRig& rig, TPlatine& b, int x, int y, int n) {
  auto& clock = static_cast<TBTTaktgeber&>(rig.Drop(b, "TBTTaktgeber", x, y));
  clock.N = n;
  return clock;
}

TIOBauteil& Display(ProjectRig& rig, TPlatine& b, int x, int y) { return rig.Drop(b, "TBTNumDisplay", x, y); }

// The panel's title and text, and under them one row for each element with what it shows or sets.
void Panel(ProjectRig& rig, const std::string& title, const std::string& text,
           const std::vector<std::pair<TIOBauteil*, std::string>>& shown) {
  PanelTitle(rig, title);
  rig.panel.Options.Bounds = {660, 160, 600, 320};
  PanelText(rig, text, 20, 10, 540);
  PanelRows rows(rig);
  for (const auto& [c, meaning] : shown) rows.Add(*c, meaning);
}

}  // namespace

void EasyBusExample(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  TBTTaktgeber& clock = Clock(rig, b, 100, 100, 50);
  TBTHardware& bus = DropHardware(b, "TEasyBus", 700, 400, [](TIOInterface& i) {
    auto& e = static_cast<TEasyBus&>(i);
    e.Com = 1;
  });
  rig.Connect(b, clock.Output(0), bus.Input(3), 640);  // TRG
  TIOBauteil& value = Display(rig, b, 1400, 300);
  rig.Connect(b, bus.Output(0), value.Input(0), 1340);  // VAL
  TIOBauteil& busy = Display(rig, b, 1400, 800);
  rig.Connect(b, bus.Output(3), busy.Input(0), 1360);  // BSY
  if (auto* n = qobject_cast<TNumDisplay*>(busy.FPElement)) WholeNumber(*n, 1);  // a state, not a voltage
  Panel(rig, "EasyBus",
        Tx("Jede fallende Taktflanke fragt den Messwert von Adresse 0 an (COM 1, GRS3100). ",
           "Every falling clock edge asks address 0 for its value (COM 1, GRS3100). ",
           "Chaque front descendant de l'horloge demande sa valeur \xC3\xA0 l'adresse 0 (COM 1, GRS3100). ") +
            Tx(kVendorFolder[0], kVendorFolder[1], kVendorFolder[2]),
        {{&value, Tx("Messwert von Adresse 0", "Reading of address 0", "Mesure de l'adresse 0")},
         {&busy, Tx("Besch\xC3\xA4""ftigt (BSY)", "Busy (BSY)", "Occup\xC3\xA9 (BSY)")}});
}

void RoboInterfaceExample(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  TBTTaktgeber& clock = Clock(rig, b, 100, 100, 20);
  TBTHardware& robo = DropHardware(b, "TRoboInterface", 700, 400, [](TIOInterface& i) { i.BaseAddress = 1; });
  rig.Connect(b, clock.Output(0), robo.Input(InputNamed(robo, "O1")), 640);
  TIOBauteil& slider = rig.Drop(b, "TBTSlider", 100, 1900);
  rig.Connect(b, slider.Output(0), robo.Input(InputNamed(robo, "PW1")), 620);
  TIOBauteil& ax = Display(rig, b, 1700, 300);
  rig.Connect(b, robo.Output(OutputNamed(robo, "AX")), ax.Input(0), 1640);
  Panel(rig, "ROBO Interface",
        Tx("Der Takt schaltet O1, der Schieber stellt PW1, die Anzeige zeigt AX. ",
           "The clock switches O1, the slider sets PW1, the display shows AX. ",
           "L'horloge commute O1, le curseur r\xC3\xA8gle PW1, l'afficheur montre AX. ") +
            Tx(kVendorFolder[0], kVendorFolder[1], kVendorFolder[2]),
        {{&slider, Tx("Pulsbreite PW1 [%]", "Pulse width PW1 [%]", "Largeur d'impulsion PW1 [%]")},
         {&ax, Tx("Analogeingang AX", "Analog input AX", "Entr\xC3\xA9""e analogique AX")}});
}

void ElvConvertersExample(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  TBTHardware& uad = DropHardware(b, "TUAD8", 100, 400, [](TIOInterface& i) { i.BaseAddress = 1; });
  TIOBauteil& ad0 = Display(rig, b, 900, 300);
  rig.Connect(b, uad.Output(OutputNamed(uad, "AD0")), ad0.Input(0), 840);
  TBTHardware& uda = DropHardware(b, "TUDA7", 1700, 400, [](TIOInterface& i) { i.BaseAddress = 1; });
  TIOBauteil& slider = rig.Drop(b, "TBTSlider", 1100, 1900);
  rig.Connect(b, slider.Output(0), uda.Input(InputNamed(uda, "DA0")), 1620);
  Panel(rig, "ELV-UAD 8, ELV-UDA 7",
        Tx("Die Anzeige zeigt AD0 des UAD 8, der Schieber stellt DA0 des UDA 7. ",
           "The display shows the UAD 8's AD0, the slider sets the UDA 7's DA0. ",
           "L'afficheur montre AD0 de l'UAD 8, le curseur r\xC3\xA8gle DA0 de l'UDA 7. ") +
            Tx(kVendorFolder[0], kVendorFolder[1], kVendorFolder[2]),
        {{&ad0, Tx("UAD 8: Analogeingang AD0", "UAD 8: analog input AD0", "UAD 8 : entr\xC3\xA9""e analogique AD0")},
         {&slider, Tx("UDA 7: Analogausgang DA0", "UDA 7: analog output DA0", "UDA 7 : sortie analogique DA0")}});
}

void Uio88Example(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  TBTTaktgeber& clock = Clock(rig, b, 100, 100, 10);
  TBTHardware& uio = DropHardware(b, "TUIO88", 700, 400, [](TIOInterface& i) { i.BaseAddress = 1; });
  rig.Connect(b, clock.Output(0), uio.Input(0), 640);
  TIOBauteil& in = Display(rig, b, 1400, 300);
  rig.Connect(b, uio.Output(0), in.Input(0), 1340);
  Panel(rig, "ELV-UIO88",
        Tx("Der Takt schaltet Ausgang 0, die Anzeige zeigt Eingang 0. ",
           "The clock switches output 0, the display shows input 0. ",
           "L'horloge commute la sortie 0, l'afficheur montre l'entr\xC3\xA9""e 0. ") +
            Tx(kVendorFolder[0], kVendorFolder[1], kVendorFolder[2]),
        {{&in, Tx("Eingang 0", "Input 0", "Entr\xC3\xA9""e 0")}});
}

void SeraiUsbExample(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  TBTHardware& serai = DropHardware(b, "TSerai812_USB", 100, 400);
  TIOBauteil& an0 = Display(rig, b, 900, 300);
  rig.Connect(b, serai.Output(OutputNamed(serai, "An0")), an0.Input(0), 840);
  Panel(rig, "SERAI 8/12 USB",
        Tx("Im Dialog das Ger\xC3\xA4t w\xC3\xA4hlen. Das Programm des Wandlers vom Hersteller geh\xC3\xB6rt als "
           "SERAI812USB_IN.HEX in den Ordner, der unter Optionen - Herstellerbibliotheken... gew\xC3\xA4hlt ist; die Kennungen des Ger\xC3\xA4ts "
           "stehen unter [USB] EZUSB= in Settings/Devices.ini.",
           "Choose the device in the dialog. The maker's program of the converter belongs as SERAI812USB_IN.HEX in the "
           "folder chosen under Options - Vendor libraries...; the device's ids go under [USB] EZUSB= in Settings/Devices.ini.",
           "Choisissez l'appareil dans le dialogue. Le programme du fabricant se place comme SERAI812USB_IN.HEX dans le "
           "dossier choisi sous Options - Biblioth\xC3\xA8ques des fabricants... ; les identifiants de l'appareil vont sous [USB] "
           "EZUSB= de Settings/Devices.ini."),
        {{&an0, Tx("Analogeingang An0", "Analog input An0", "Entr\xC3\xA9""e analogique An0")}});
}

void CompuLabExample(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  TBTTaktgeber& clock = Clock(rig, b, 100, 100, 10);
  TBTHardware& lab = DropHardware(b, "TCompulab_USB", 700, 400);
  rig.Connect(b, clock.Output(0), lab.Input(InputNamed(lab, "DO0")), 640);
  TIOBauteil& a = Display(rig, b, 1400, 300);
  rig.Connect(b, lab.Output(OutputNamed(lab, "A")), a.Input(0), 1340);
  Panel(rig, "CompuLAB USB",
        Tx("Der Treiber des CompuLAB USB ist auf diesem System nicht verf\xC3\xBCgbar: mit einem gew\xC3\xA4hlten "
           "Ger\xC3\xA4t meldet der Start das einmal, und die Eing\xC3\xA4nge behalten ihre Werte.",
           "The CompuLAB USB driver is not available on this system: with a device chosen the start says so once, "
           "and the inputs keep their values.",
           "Le pilote du CompuLAB USB n'est pas disponible sur ce syst\xC3\xA8me : avec un appareil choisi le "
           "d\xC3\xA9marrage le signale une fois, et les entr\xC3\xA9""es gardent leurs valeurs."),
        {{&a, Tx("Analogeingang A", "Analog input A", "Entr\xC3\xA9""e analogique A")}});
}

}  // namespace examples
