// Every value input, list, thumbwheel, joystick and keyboard on one panel.
#include <set>

#include "Book.h"
#include "Catalog.h"

#include "components/analog/Scaling.h"
#include "panel/inputs/BT_InputComponents.h"
#include "panel/FP_Element.h"
#include "panel/displays/FP_NumDisplay.h"
#include "panel/inputs/FP_NumEingabe.h"
#include "panel/inputs/FP_Raendel.h"
#include "panel/inputs/FP_Setliste.h"
#include "panel/FP_Settings.h"
#include "platform/Ansi.h"

namespace examples {
namespace {

// The element of the one component of the class (the names' prefixes follow the language).
template <class E>
E* ElementOf(TPlatine& b, const std::string& cls) {
  for (const auto& o : b.Objects())
    if (auto* c = dynamic_cast<TIOBauteil*>(o.get()); c && c->ClassName() == cls)
      if (auto* e = qobject_cast<E*>(c->FPElement)) return e;
  Fail("no element of " + cls);
}

}  // namespace

// The board and panel of the example: one component of each class, their elements laid out in
// two rows.
void Inputs(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  struct Place {
    const char* cls;
    int bx, by, px, py;
  };
  // Each element with room above it for its label.
  // On the board one column, so that the wires to the displays at the right cross no component.
  for (const Place& p : {Place{"TBTNumEingabe", 200, 200, 16, 36}, Place{"TBTStrEdit", 200, 600, 128, 36},
                         Place{"TBTHexInput", 200, 1000, 304, 36}, Place{"TBTAuswahlliste", 200, 1400, 16, 112},
                         Place{"TBTSetliste", 200, 1800, 128, 112}, Place{"TBTRaendel", 200, 2200, 240, 112},
                         Place{"TBTJoyst", 200, 2600, 370, 112}, Place{"TBTTastatur", 200, 3000, 16, 262}}) {
    TIOBauteil& c = rig.Drop(b, p.cls, p.bx, p.by);
    if (c.FPElement) c.FPElement->move(p.px, p.py);
  }
  // The list's entries first: they make its outputs anew, and a wire laid before would end
  // where a pin was.
  auto* list = ElementOf<TAuswahlliste>(b, "TBTAuswahlliste");
  list->SetEntries({Tx("Aus", "Off", "Arrêt"), Tx("Langsam", "Slow", "Lent"), Tx("Mittel", "Medium", "Moyen"),
                   Tx("Schnell", "Fast", "Rapide"), "Maximum"});
  list->OnListChanged();
  // What each element sets, on the board and on the panel.
  const std::pair<const char*, std::string> labels[] = {
      {"TBTNumEingabe", Tx("Sollwert", "Set point", "Consigne")},
      {"TBTStrEdit", Tx("Name", "Name", "Nom")},
      {"TBTHexInput", Tx("Kanal (hex)", "Channel (hex)", "Canal (hex)")},
      {"TBTAuswahlliste", Tx("Geschwindigkeit", "Speed", "Vitesse")},
      {"TBTSetliste", Tx("Gewählter Text", "Chosen text", "Texte choisi")},
      {"TBTRaendel", Tx("Zählen auf/ab", "Count up/down", "Compter/décompter")},
      {"TBTJoyst", Tx("Position X/Y", "Position X/Y", "Position X/Y")},
      {"TBTTastatur", Tx("Taste (ASCII)", "Key (ASCII)", "Touche (ASCII)")}};
  for (const auto& o : b.Objects())
    if (auto* c = dynamic_cast<TIOBauteil*>(o.get()))
      for (const auto& [cls, text] : labels)
        if (c->ClassName() == std::string(cls)) {
          c->SetLabel(text);
          if (c->FPElement) PanelLabel(rig, *c, text, LabelSide::Above);
        }
  // What each element gives, on a display of its own in a column at the right, labelled with
  // what it shows. Each display stands at the height of the pin it shows, so that its wire runs
  // straight and meets no other; the joystick's second display one column further.
  struct Shown {
    const char* cls;
    const char* pin;
    std::string label;
  };
  const Shown shown[] = {
      {"TBTNumEingabe", "", Tx("Sollwert", "Set point", "Consigne")},
      {"TBTStrEdit", "", Tx("Name", "Name", "Nom")},
      {"TBTHexInput", "$", Tx("Kanal", "Channel", "Canal")},
      {"TBTAuswahlliste", "", Tx("Stufe der Geschwindigkeit", "Speed step", "Niveau de vitesse")},
      {"TBTSetliste", "", Tx("Gew\xC3\xA4hlter Text", "Chosen text", "Texte choisi")},
      {"TBTRaendel", "U/D", Tx("Richtung (1 = auf)", "Direction (1 = up)", "Sens (1 = haut)")},
      {"TBTJoyst", "Y", Tx("Position Y", "Position Y", "Position Y")},
      {"TBTJoyst", "X", Tx("Position X", "Position X", "Position X")}};
  int dy = 36;
  std::set<std::string> first;
  for (const Shown& s : shown)
    for (const auto& o : b.Objects()) {
      auto* c = dynamic_cast<TIOBauteil*>(o.get());
      if (!c || std::string(c->ClassName()) != s.cls) continue;
      int k = 0;
      while (*s.pin && k < c->OutputCount() && c->Output(k).Name() != s.pin) ++k;
      Check(k < c->OutputCount(), s.cls);
      const bool text = c->Output(k).IsStringPin();
      const int x = first.insert(s.cls).second ? 1400 : 1800;
      // The wheel's direction is a logic level (5 up, 0 down); a gain of 1/5 on its way makes it
      // the 1 or 0 its label promises.
      const TBauteilPin* from = &c->Output(k);
      if (std::string(s.pin) == "U/D") {
        auto& gain = static_cast<TBTGain&>(rig.Drop(b, "TBTGain", 800, from->Y));
        gain.Factor = 0.2L;
        gain.MoveBy({0, from->Y - gain.Input(0).Y});
        rig.Connect(b, *from, gain.Input(0), gain.Input(0).X - 40);
        from = &gain.Output(0);
      }
      TIOBauteil& d = rig.Drop(b, text ? "TBTStrDisplay" : "TBTNumDisplay", x, from->Y);
      d.MoveBy({0, from->Y - d.Input(0).Y});
      rig.Connect(b, *from, d.Input(0), x - 40);
      // A direction and a position are plain numbers, not voltages.
      if (auto* n = qobject_cast<TNumDisplay*>(d.FPElement); n && std::string(s.cls) != "TBTNumEingabe") {
        if (std::string(s.pin) == "U/D") WholeNumber(*n, 1);
        else n->SetNDEinheit("");
      }
      if (d.FPElement) {
        d.FPElement->setGeometry(640, dy, 140, 24);
        PanelLabel(rig, d, s.label, LabelSide::Right);
        dy += 30;
      }
      break;
    }
  // The keyboard's code and strobe to a text display, which shows the keys typed.
  for (const auto& o : b.Objects())
    if (auto* kb = dynamic_cast<TIOBauteil*>(o.get()); kb && kb->ClassName() == std::string("TBTTastatur")) {
      TIOBauteil& ascii = rig.Drop(b, "TBTASCII_Display", 1400, kb->Output(0).Y);
      // Its pin rows half a pitch off the keyboard's, so that no wire runs along another.
      ascii.MoveBy({0, kb->Output(0).Y + 20 - ascii.Input(0).Y});
      int k = 0;
      for (const char* pin : {"CLK", "D7", "D6", "D5", "D4", "D3", "D2", "D1", "D0"}) {
        int out = 0, in = 0;
        while (out < kb->OutputCount() && kb->Output(out).Name() != pin) ++out;
        while (in < ascii.InputCount() && ascii.Input(in).Name() != pin) ++in;
        Check(out < kb->OutputCount() && in < ascii.InputCount(), pin);
        rig.Connect(b, kb->Output(out), ascii.Input(in), 1000 + 30 * k++);
      }
      if (ascii.FPElement) {
        ascii.FPElement->setGeometry(640, dy + 8, 200, 40);
        PanelLabel(rig, ascii, Tx("Taste (ASCII)", "Key (ASCII)", "Touche (ASCII)"), LabelSide::Below);
      }
      break;
    }
  rig.panel.Options.Bounds = {660, 160, 960, 440};
  ElementOf<TNumEingabe>(b, "TBTNumEingabe")->Vorgabe = 1.25;
  ElementOf<TFP_Str_Edit>(b, "TBTStrEdit")->Vorgabe = "Kelvanto";
  ElementOf<THexInput>(b, "TBTHexInput")->Vorgabe = 10;
  ElementOf<TFPJoystick>(b, "TBTJoyst")->AutoRueckstellung = true;
  // No settings file chosen before the user picks one: a chosen entry would name a file that
  // was not loaded.
  ElementOf<TSetliste>(b, "TBTSetliste")->Vorgabe = -1;
  // Every run starts from the elements' defaults.
  rig.panel.Options.AutoSave = false;
  PanelTitle(rig, Tx("Eingabeelemente", "Input elements", "Éléments de saisie"));
  PanelText(rig, Tx("Start mit F9, dann Werte eingeben, wählen, drehen und tippen.",
                    "Start with F9, then enter, pick, turn and type values.",
                    "Démarrez avec F9, puis saisissez, choisissez, tournez et tapez."), 16, 316, 440);
}

// Two settings of the panel the set list offers, as a user saves them with the panel's save
// button: a slow one and a fast one. Picked from the list during a run, each sets the set point
// and the speed.
void InputsSettings(ProjectRig& rig, const std::string& folder) {
  TPlatine& b = rig.project.MainPlatine();
  auto* list = ElementOf<TAuswahlliste>(b, "TBTAuswahlliste");
  auto* value = ElementOf<TNumEingabe>(b, "TBTNumEingabe");
  const struct {
    std::string name;
    int speed;
    double setPoint;
  } sets[] = {{Tx("Langsam", "Slow", "Lent"), 1, 1.25}, {Tx("Schnell", "Fast", "Rapide"), 3, 5}};
  for (const auto& s : sets) {
    list->Select(s.speed);
    value->ShowValue(s.setPoint);
    value->Wert = s.setPoint;
    SaveEstFile(folder + s.name + ".EST", rig.project.ProjectFile(), *rig.panel.MainDesign(), rig.panel.Options);
  }
}

}  // namespace examples
