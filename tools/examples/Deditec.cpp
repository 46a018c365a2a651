// DEDITEC DELIB modules: a clock drives the first digital output, a slider the analog output,
// displays show the first digital input and the analog input, a switch enables the output
// timeout. All five components share one service rotation. Without the library (the vendor
// folder chosen under Options - Vendor libraries...) they say so once at the start and the run goes on.
#include "Book.h"
#include "Catalog.h"
#include "Devices.h"
#include "components/digital/Clocks.h"
#include "hardware/BT_Hardware.h"
#include "hardware/vendor/io_Deditec.h"
#include "panel/displays/FP_NumDisplay.h"

namespace examples {

void DeditecModules(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  auto& clock = static_cast<TBTTaktgeber&>(rig.Drop(b, "TBTTaktgeber", 100, 100));
  clock.N = 10;
  auto usb = [](TIOInterface& i) { static_cast<TDEDITECInterface&>(i).ModuleType = 7; };
  TBTHardware& dout = DropHardware(b, "TDEDITEC_WriteDO", 600, 400, usb);
  TBTHardware& din = DropHardware(b, "TDEDITEC_ReadDI", 1200, 400, usb);
  TBTHardware& da = DropHardware(b, "TDEDITEC_WriteDA", 1800, 400, usb);
  TBTHardware& ad = DropHardware(b, "TDEDITEC_ReadAD", 2400, 400, usb);
  TBTHardware& timeout = DropHardware(b, "TDEDITEC_Timeout", 3000, 400, usb);
  rig.Connect(b, clock.Output(0), dout.Input(InputNamed(dout, "DO1")), 540);
  rig.Connect(b, clock.Output(0), timeout.Input(InputNamed(timeout, "EN")), 2940);
  TIOBauteil& slider = rig.Drop(b, "TBTSlider", 100, 1900);
  if (slider.FPElement) slider.FPElement->move(20, 150);
  PanelLabel(rig, slider, Tx("Analogausgang", "analog output", "sortie analogique"), LabelSide::Above);
  rig.Connect(b, slider.Output(0), da.Input(InputNamed(da, "DA")), 1740);
  TIOBauteil& in1 = rig.Drop(b, "TBTNumDisplay", 1200, 2600);
  // Each display in a column of its own, apart from the slider and from each other.
  if (in1.FPElement) in1.FPElement->move(220, 150);
  if (auto* n = qobject_cast<TNumDisplay*>(in1.FPElement)) WholeNumber(*n, 1);  // a bit, not a voltage
  PanelLabel(rig, in1, Tx("Digitaleingang 1", "digital input 1", "entr\xC3\xA9""e num\xC3\xA9rique 1"), LabelSide::Above);
  rig.Connect(b, din.Output(OutputNamed(din, "IN1")), in1.Input(0), 1160);
  TIOBauteil& volts = rig.Drop(b, "TBTNumDisplay", 2400, 2600);
  if (volts.FPElement) volts.FPElement->move(400, 150);
  PanelLabel(rig, volts, Tx("Analogeingang", "analog input", "entr\xC3\xA9""e analogique"), LabelSide::Above);
  rig.Connect(b, ad.Output(OutputNamed(ad, "AD")), volts.Input(0), 2360);

  PanelTitle(rig, Tx("DEDITEC DELIB", "DEDITEC DELIB", "DEDITEC DELIB"));
  // Tall enough for the slider above the panel's bottom bar.
  rig.panel.Options.Bounds = {660, 160, 600, 460};
  PanelText(rig,
            Tx("Den Ordner der DELIB-Bibliothek unter Optionen - Herstellerbibliotheken... w\xC3\xA4hlen und in den "
               "Einstellungen jedes Moduls Typ und Nummer w\xC3\xA4hlen; dann Start.",
               "Choose the folder of the DELIB library under Options - Vendor libraries..., and choose each "
               "module's type and number in its settings; then start.",
               "Choisissez le dossier de la biblioth\xC3\xA8que DELIB sous Options - Biblioth\xC3\xA8ques des fabricants..., et "
               "choisissez le type et le num\xC3\xA9ro de chaque module dans ses r\xC3\xA9glages ; puis "
               "d\xC3\xA9marrez."),
            20, 10, 540);
}

}  // namespace examples
