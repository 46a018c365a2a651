// Analog basics (a step accumulator scaled, limited and shown as a byte) and a PI control loop
// on a PT1 plant with its set point on a slider.
#include "Book.h"
#include "Catalog.h"

#include "components/analog/Controllers.h"
#include "components/analog/Converters.h"
#include "components/analog/Functions.h"
#include "components/analog/MeanValue.h"
#include "components/analog/Routing.h"
#include "components/analog/TransferElements.h"
#include "components/digital/Clocks.h"
#include "panel/FP_Element.h"
#include "panel/inputs/FP_Slider.h"

namespace examples {

void AnalogBasics(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  TIOBauteil& clock = rig.Drop(b, "TBTHiTakt", 200, 200);
  static_cast<TBTHiTakt&>(clock).Frequency = 10;
  TIOBauteil& stepSize = Fixed(rig, b, 0.25L, 200, 600);
  TIOBauteil& acc = rig.Drop(b, "TBT_Inkretment", 700, 400);
  rig.Connect(b, stepSize.Output(0), acc.Input(0), 450);
  rig.Connect(b, clock.Output(0), acc.Input(2), 500);
  TIOBauteil& factor = Fixed(rig, b, 2, 700, 1000);
  TIOBauteil& mul = rig.Drop(b, "TBTMul", 1200, 500);
  rig.Connect(b, acc.Output(0), mul.Input(0), 1000);
  rig.Connect(b, factor.Output(0), mul.Input(1), 1050);
  TIOBauteil& hi = Fixed(rig, b, 5, 1200, 1100);
  TIOBauteil& lo = Fixed(rig, b, 0, 1200, 1400);
  TIOBauteil& lim = rig.Drop(b, "TBTLimiter", 1700, 600);
  rig.Connect(b, mul.Output(0), lim.Input(1), 1500);
  rig.Connect(b, hi.Output(0), lim.Input(2), 1520);
  rig.Connect(b, lo.Output(0), lim.Input(3), 1540);
  TIOBauteil& adc = rig.Drop(b, "TBTADC", 2200, 600);
  rig.Connect(b, lim.Output(2), adc.Input(0), 2000);
  // LED k shows bit k: output "Dk" is output 7 - k.
  for (int k = 0; k < 8; ++k) {
    TIOBauteil& led = rig.Drop(b, "TBTLed", 2900, 200 + 90 * k);
    rig.Connect(b, adc.Output(7 - k), led.Input(0), 2600 + 20 * k);
    if (auto* e = led.FPElement) e->move(20 + 44 * (7 - k), 20);
    // "Bit" is the word in all three languages.
    PanelLabel(rig, led, "Bit " + std::to_string(k), LabelSide::Below);
  }
  TIOBauteil& clip = rig.Drop(b, "TBTLed", 2900, 1100);
  rig.Connect(b, lim.Output(1), clip.Input(0), 2100);
  if (auto* e = clip.FPElement) e->move(20, 80);
  PanelLabel(rig, clip, Tx("Obergrenze 5 erreicht", "Upper limit 5 reached", "Limite haute 5 atteinte"));
  PanelTitle(rig, Tx("Analoge Grundlagen", "Analog basics", "Bases analogiques"));
  PanelText(rig, Tx("Start mit F9: die Zahl steigt bis 5 und steht als Byte auf den LEDs.",
                    "Start with F9: the value climbs to 5, shown as a byte on the LEDs.",
                    "Démarrez avec F9 : la valeur monte à 5, en octet sur les DEL."), 20, 110, 460);
}

void Control(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  TIOBauteil& slider = rig.Drop(b, "TBTSlider", 200, 200);
  TIOBauteil& kp = Fixed(rig, b, 4, 200, 600);
  TIOBauteil& ki = Fixed(rig, b, 4, 200, 900);
  auto& pi = static_cast<TBT_PI_Regler&>(rig.Drop(b, "TBT_PI_Regler", 900, 300));
  pi.Lower = 0;
  pi.Upper = 10;
  rig.Connect(b, slider.Output(0), pi.Input(0), 600);
  rig.Connect(b, kp.Output(0), pi.Input(2), 650);
  rig.Connect(b, ki.Output(0), pi.Input(3), 700);
  TIOBauteil& gain = Fixed(rig, b, 1, 1000, 1000);
  TIOBauteil& w = Fixed(rig, b, 1, 1000, 1300);
  auto& pt1 = static_cast<TBTPT1&>(rig.Drop(b, "TBTPT1", 1700, 300));
  rig.Connect(b, pi.Output(0), pt1.Input(0), 1400);
  rig.Connect(b, gain.Output(0), pt1.Input(1), 1450);
  rig.Connect(b, w.Output(0), pt1.Input(2), 1500);
  // The plant's value: back to X- under the board, and across to the displays.
  const TBauteilPin& y = pt1.Output(0);
  const TBauteilPin& back = pi.Input(1);
  rig.Segment(b, {y.X, y.Y}, {2100, y.Y});
  rig.Segment(b, {2100, y.Y}, {2100, 1700});
  rig.Segment(b, {2100, 1700}, {750, 1700});
  rig.Segment(b, {750, 1700}, {750, back.Y});
  rig.Segment(b, {750, back.Y}, {back.X, back.Y});
  TIOBauteil& shown = rig.Drop(b, "TBTNumDisplay", 2600, 500);
  rig.Segment(b, {2100, shown.Input(0).Y}, {shown.Input(0).X, shown.Input(0).Y});
  auto& mean = static_cast<TBTMittelwert&>(rig.Drop(b, "TBTMittelwert", 2600, 900));
  mean.N = 10;
  rig.Segment(b, {2100, mean.Input(0).Y}, {mean.Input(0).X, mean.Input(0).Y});
  TIOBauteil& meanShown = rig.Drop(b, "TBTNumDisplay", 3300, 900);
  rig.Connect(b, mean.Output(0), meanShown.Input(0));
  // The set point beside the actual value, from the corner of the slider's wire up.
  TIOBauteil& setShown = rig.Drop(b, "TBTNumDisplay", 1000, 20);
  Branch(b, {600, slider.Output(0).Y}, setShown.Input(0));

  auto* sr = qobject_cast<TSlider*>(slider.FPElement);
  sr->SetMinWert(0);
  sr->SetMaxWert(5);
  sr->GanzWert = false;
  sr->SetSenkrecht(false);
  sr->setGeometry(16, 16, 240, 40);
  sr->Relayout();
  sr->SkalenTeilungen = 10;
  sr->Vorgabe = 2;
  sr->SetzeVorgabe();
  sr->Hint = Tx("Sollwert", "Set point", "Consigne");
  setShown.FPElement->move(16, 80);
  setShown.FPElement->Hint = Tx("Sollwert", "Set point", "Consigne");
  shown.FPElement->move(16, 130);
  shown.FPElement->Hint = Tx("Istwert", "Actual value", "Valeur réelle");
  meanShown.FPElement->move(16, 180);
  meanShown.FPElement->Hint = Tx("Mittelwert", "Mean value", "Valeur moyenne");
  PanelLabel(rig, slider, Tx("Sollwert", "Set point", "Consigne"));
  PanelLabel(rig, setShown, Tx("Sollwert", "Set point", "Consigne"));
  PanelLabel(rig, shown, Tx("Istwert", "Actual value", "Valeur réelle"));
  PanelLabel(rig, meanShown, Tx("Mittelwert", "Mean value", "Valeur moyenne"));
  PanelTitle(rig, Tx("Regelungstechnik", "Control engineering", "Régulation"));
  PanelText(rig, Tx("Start mit F9, dann den Sollwert am Schieber ändern.",
                    "Start with F9, then move the slider to change the set point.",
                    "Démarrez avec F9, puis changez la consigne au curseur."), 16, 240, 460);
}

}  // namespace examples
