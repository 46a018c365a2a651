// The COM components: a clock sends a text and a slider's value over COM 1 and arms the
// matching receivers, whose text and number show on the front panel. With COM 1 on a line that
// echoes, what is sent comes back; without a device the run goes on and nothing arrives. The
// other COM classes stand below on COM 2, ready to be wired.
#include <algorithm>

#include "Book.h"
#include "panel/displays/FP_NumDisplay.h"
#include "Devices.h"
#include "Catalog.h"
#include "components/digital/Clocks.h"
#include "components/strings/Strings.h"
#include "hardware/BT_Hardware.h"
#include "hardware/serial/Io_com.h"

namespace examples {
namespace {

// Text received from the other side ends at CR LF, as a terminal sends it.
TBTHardware& DropCom(TPlatine& b, const std::string& itf, int x, int y, int com) {
  return DropSerial(b, itf, x, y, com, [](TSerialInterface& s) {
    if (auto* rx = dynamic_cast<TComTextInPort*>(&s.Port(0))) rx->ApplySyncText("13 10");
  });
}

}  // namespace

void ComPorts(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  auto& clock = static_cast<TBTTaktgeber&>(rig.Drop(b, "TBTTaktgeber", 100, 300));
  clock.N = 5;
  auto& text = static_cast<TBT_Str_Fest&>(rig.Drop(b, "TBT_Str_Fest", 100, 100));
  text.Text = Tx("Hallo Kelvanto", "Hello Kelvanto", "Bonjour Kelvanto");
  TIOBauteil& slider = rig.Drop(b, "TBTSlider", 100, 600);
  if (slider.FPElement) slider.FPElement->move(20, 60);
  slider.SetLabel(Tx("Gesendeter Wert", "Value sent", "Valeur envoyée"));
  if (slider.FPElement) PanelLabel(rig, slider, slider.GetLabel(), LabelSide::Below);
  TBTHardware& sendText = DropCom(b, "TComStringSenden", 500, 100, 1);
  TBTHardware& sendValue = DropCom(b, "TComZahlSenden", 500, 500, 1);
  TBTHardware& recvText = DropCom(b, "TComStringEmpfangen", 900, 100, 1);
  TBTHardware& recvValue = DropCom(b, "TComZahlEmpfangen", 900, 500, 1);
  // Both senders share COM 1 and send on the clock's falling edge, the text first. The text
  // receiver is armed by that edge and the number receiver only when the text has come (the
  // text receiver's busy output falls): two receivers armed at once on one line would race for
  // its first line.
  TIOBauteil& shown = rig.Drop(b, "TBTStrDisplay", 1300, 100);
  if (shown.FPElement) {
    shown.FPElement->move(120, 70);
    // Wide enough for the longest of the three greetings.
    shown.FPElement->resize(std::max(shown.FPElement->width(), 220), shown.FPElement->height());
  }
  shown.SetLabel(Tx("Empfangener Text", "Text received", "Texte reçu"));
  TIOBauteil& number = rig.Drop(b, "TBTNumDisplay", 1300, 500);
  if (number.FPElement) number.FPElement->move(120, 150);
  // A number that came over the line, not a voltage.
  if (auto* n = qobject_cast<TNumDisplay*>(number.FPElement)) n->SetNDEinheit("");
  number.SetLabel(Tx("Empfangener Wert", "Value received", "Valeur reçue"));
  TIOBauteil& busy = rig.Drop(b, "TBTLed", 1300, 300);
  if (busy.FPElement) busy.FPElement->move(360, 78);
  busy.SetLabel(Tx("Wartet auf Text", "Waiting for text", "Attend le texte"));
  PanelTitle(rig, Tx("COM-Schnittstelle", "COM port", "Port COM"));
  rig.panel.Options.Bounds = {660, 160, 600, 420};
  PanelText(rig,
            Tx("Unter Konfiguration - Hardware... COM 1 einem Gerät zuordnen, das zurücksendet; dann Start.",
               "Map COM 1 to a device that echoes under Configuration - Hardware...; then start.",
               "Associez COM 1 à un appareil qui renvoie sous Configuration - Matériel... ; puis démarrez."),
            20, 10, 540);

  rig.Connect(b, text.Output(0), sendText.Input(InputNamed(sendText, "$")), 400);
  rig.Connect(b, clock.Output(0), sendText.Input(InputNamed(sendText, "|SND")), 380);
  rig.Connect(b, slider.Output(0), sendValue.Input(InputNamed(sendValue, "Z")), 420);
  rig.Connect(b, clock.Output(0), recvText.Input(InputNamed(recvText, "|CK")), 800);
  rig.Connect(b, recvText.Output(OutputNamed(recvText, "$")), shown.Input(0), 1200);
  rig.Connect(b, recvText.Output(OutputNamed(recvText, "BSY")), busy.Input(0), 1220);
  rig.Connect(b, recvValue.Output(OutputNamed(recvValue, "Z")), number.Input(0), 1240);
  rig.Connect(b, clock.Output(0), sendValue.Input(InputNamed(sendValue, "|SND")), 360);
  {
    // From the corner of the busy lamp's wire down between the two receivers, left of them and
    // across to the number receiver's clock input: no wire runs over a receiver's pins.
    const TBauteilPin& ck = recvValue.Input(InputNamed(recvValue, "|CK"));
    const int between = recvValue.Bounds().Top - 40;
    const TPoint corner{1220, busy.Input(0).Y};
    Draw(b, corner, {corner.X, between});
    Draw(b, {corner.X, between}, {ck.X - 40, between});
    Draw(b, {ck.X - 40, between}, {ck.X - 40, ck.Y});
    Draw(b, {ck.X - 40, ck.Y}, {ck.X, ck.Y});
  }

  // The other COM classes on COM 2, ready to be wired.
  BoardText(b, Tx("Weitere COM-Bauteile (COM 2):", "More COM components (COM 2):", "Autres composants COM (COM 2) :"),
            100, 1000);
  int x = 100;
  for (const char* itf : {"TComByteSenden", "TComBytefolgeSenden", "TComByteEmpfangen", "TComControl", "TUserInterface"}) {
    DropCom(b, itf, x, 1100, 2);
    x += 400;
  }
}

}  // namespace examples
