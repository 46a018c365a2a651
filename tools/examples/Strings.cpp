// The string components with jumps and test points, and the system components (hotkeys,
// system information, the audio generator's messages, panel activation, program start).
#include "Book.h"
#include "Catalog.h"

#include "components/strings/Strings.h"
#include "components/strings/SystemComponents.h"
#include "panel/BT_SystemComponents.h"
#include "panel/FP_Element.h"
#include "platform/Ansi.h"

#include <QPoint>
#include <utility>

namespace examples {

void Strings(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  auto& text = Place<TBT_Str_Fest>(b, 200, 200);
  text.Text = Tx("Temperatur;21,5;°C", "Temperature;21,5;°C", "Température;21,5;°C");
  auto& parts = Place<TBTStrParts>(b, 700, 200);
  parts.SetOutputCount(3);
  Wire(b, text.Output(0), parts.Input(0), 560);
  // Part 1 (the name) travels over a jump; the target stands on the other side of the board.
  auto& jump = Place<TBTJump>(b, 1300, 120);
  jump.SetLabel("NAME");
  Wire(b, parts.Output(2), jump.Input(0), 1100);
  // Part 2 (the number) is read, shown and formatted.
  auto& value = Place<TBT_Str_Value>(b, 1300, 400);
  Wire(b, parts.Output(1), value.Input(0), 1060);
  auto& tp = Place<TBTTestpunkt>(b, 1800, 300);
  Wire(b, value.Output(0), tp.Input(0), 1680);
  auto& fmt = Place<TBTStrFormat>(b, 1800, 560);
  fmt.Format.Options = TFormatOptions{TFormatOption::Fixed, TFormatOption::NoZero};
  fmt.Format.Digits = 3;
  fmt.Format.Decimals = 1;
  fmt.Format.Prefix = " =";
  fmt.Format.Suffix = " ";
  // A branch from the corner of the test point's wire.
  Branch(b, {1680, value.Output(0).Y}, fmt.Input(0));

  auto& target = Place<TBTJumpTarget>(b, 200, 1000);
  target.SetLabel("NAME");
  auto& upper = Place<TBTStrUpper>(b, 700, 1000);
  Wire(b, target.Output(0), upper.Input(0), 540);
  auto& plus = Place<TBTStrPlus>(b, 1300, 1000);
  plus.SetInputCount(3);
  Wire(b, upper.Output(0), plus.Input(0), 1000);
  // Out to the right, below the formatter and back, so that it crosses no end of another wire.
  {
    const TBauteilPin &o = fmt.Output(0), &i = plus.Input(1);
    const TPoint pts[] = {{o.X, o.Y}, {2100, o.Y}, {2100, 850}, {1140, 850}, {1140, i.Y}, {i.X, i.Y}};
    for (int k = 0; k + 1 < 6; ++k) Draw(b, pts[k], pts[k + 1]);
  }
  Wire(b, parts.Output(0), plus.Input(2), 1020);
  auto& hold = Place<TBTStrHold>(b, 1800, 1000);
  Wire(b, plus.Output(0), hold.Input(0), 1650);
  auto& len = Place<TBTStrLength>(b, 2300, 1000);
  Wire(b, hold.Output(0), len.Input(0), 2150);
  auto& tp2 = Place<TBTTestpunkt>(b, 2800, 1000);
  Wire(b, len.Output(0), tp2.Input(0), 2650);
  // The held text on the front panel.
  if (TIOBauteil* shown = DropFront(b, "TBTStrDisplay", 2300, 700)) {
    Wire(b, hold.Output(0), shown->Input(0), 2150);
    // Wide enough for the whole joined text ("TEMPERATURE = 21.5 °C").
    if (shown->FPElement) shown->FPElement->setGeometry(16, 80, 360, 32);
    PanelLabel(rig, *shown, Tx("Zusammengesetzt", "Joined", "Réassemblé"), LabelSide::Above);
  }
  b.SelectAll(false);
  PanelTitle(rig, Tx("Zeichenketten", "Strings", "Chaînes"));
  PanelText(rig, Tx("Start mit F9: der Text wird zerlegt, umgeformt und wieder zusammengesetzt.",
                    "Start with F9: the text is split, changed and joined again.",
                    "Démarrez avec F9 : le texte est découpé, modifié et réassemblé."), 16, 12, 520);
}

void SystemComponents(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  // A switch holds "K" down on the panel; the receiver of "K" lights an LED.
  TIOBauteil* sw = DropFront(b, "TBTSchalter", 200, 200);
  auto& send = Place<TBTHotkey_Senden>(b, 700, 200);
  send.Hotkey.Key = 'K';
  send.SetLabel(Tx("Taste K", "Key K", "Touche K"));
  if (sw) Wire(b, sw->Output(0), send.Input(0), 560);
  auto& receive = Place<TBTHotkey_Empfangen>(b, 200, 500);
  receive.Hotkey.Key = 'K';
  TIOBauteil* led = DropFront(b, "TBTLed", 700, 500);
  if (led) Wire(b, receive.Output(0), led->Input(0), 560);
  // The computer's name and the processor load on two text displays.
  auto& name = Place<TBTStrInfo>(b, 200, 800);
  name.Item = 3;
  TIOBauteil* nameShown = DropFront(b, "TBTStrDisplay", 700, 800);
  if (nameShown) Wire(b, name.Output(1), nameShown->Input(0), 560);
  auto& load = Place<TBTStrInfo>(b, 200, 1100);
  load.Item = 72;
  TIOBauteil* loadShown = DropFront(b, "TBTStrDisplay", 700, 1100);
  if (loadShown) Wire(b, load.Output(1), loadShown->Input(0), 560);
  // A slider sets the left volume of the audio generator.
  TIOBauteil* slider = DropFront(b, "TBTSlider", 200, 1400);
  auto& snx = Place<TBtSendMessage>(b, 700, 1400);
  snx.Code = 42;
  if (slider) Wire(b, slider->Output(0), snx.Input(0), 560);
  // A button brings the first panel to the front.
  TIOBauteil* front = DropFront(b, "TBTTaster", 200, 1700);
  auto& fpa = Place<TBTFPActivate>(b, 700, 1700);
  fpa.PanelWord = 1;
  if (front) Wire(b, front->Output(0), fpa.Input(0), 560);
  // Another button opens a web page with the desktop's opener.
  TIOBauteil* web = DropFront(b, "TBTTaster", 200, 2000);
  auto& prg = Place<TBT_Str_Fest>(b, 200, 2300);
  prg.Text = "xdg-open";
  auto& par = Place<TBT_Str_Fest>(b, 200, 2500);
  par.Text = "https://www.example.org";
  auto& exec = Place<TBTEXEPARAM>(b, 900, 2200);
  Wire(b, prg.Output(0), exec.Input(0), 560);
  Wire(b, par.Output(0), exec.Input(1), 600);
  if (web) Wire(b, web->Output(0), exec.Input(5), 640);
  // A third button starts a program whose name and parameters are set in its options.
  TIOBauteil* start = DropFront(b, "TBTTaster", 200, 2800);
  auto& prog = Place<TBTEXE>(b, 900, 2800);
  // A program named with its folder: a bare name would be looked for beside the project.
  prog.File = "/usr/bin/env";
  prog.Parameters = "xdg-open https://www.example.org";
  if (start) Wire(b, start->Output(0), prog.Input(0), 560);
  b.SelectAll(false);
  // On the panel: the switch and its LED, the two texts and the three buttons down the left,
  // each with what it does or shows right of it; the slider on the right, its label below it.
  const struct {
    TIOBauteil* c;
    QPoint at;
    std::string label;
  } shown[] = {
      {sw, {16, 56}, Tx("Taste K senden", "Send key K", "Envoyer la touche K")},
      {led, {200, 72}, Tx("Taste K empfangen", "Key K received", "Touche K reçue")},
      {nameShown, {16, 112}, Tx("Rechnername", "Computer name", "Nom de l'ordinateur")},
      {loadShown, {16, 148}, Tx("Prozessorlast", "Processor load", "Charge du processeur")},
      {front, {16, 190}, Tx("Frontplatte 1 nach vorne holen", "Bring front panel 1 forward", "Panneau 1 au premier plan")},
      {web, {16, 232}, Tx("Webseite öffnen", "Open a web page", "Ouvrir une page web")},
      {start, {16, 274}, Tx("Programm starten", "Start a program", "Lancer un programme")},
  };
  for (const auto& [c, p, label] : shown)
    if (c && c->FPElement) {
      c->FPElement->move(p);
      PanelLabel(rig, *c, label);
    }
  if (slider && slider->FPElement) {
    slider->FPElement->move(440, 56);
    PanelLabel(rig, *slider, Tx("Lautstärke links", "Left volume", "Volume gauche"), LabelSide::Below);
  }
  PanelTitle(rig, Tx("Systemkomponenten", "System components", "Composants système"));
  PanelText(rig, Tx("Start mit F9; Schalter, Schieber und Taster bedienen.",
                    "Start with F9; use the switch, the slider and the buttons.",
                    "Démarrez avec F9 ; utilisez interrupteur, curseur, boutons."), 16, 12, 460);
  AsksBeforeRun(rig, 16, 30);
}

}  // namespace examples
