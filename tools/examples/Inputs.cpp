// Every value input, list, thumbwheel, joystick and keyboard on one panel.
#include "Book.h"
#include "Catalog.h"

#include "panel/inputs/BT_InputComponents.h"
#include "panel/FP_Element.h"
#include "panel/inputs/FP_NumEingabe.h"
#include "panel/inputs/FP_Raendel.h"
#include "panel/inputs/FP_Setliste.h"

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
  for (const Place& p : {Place{"TBTNumEingabe", 200, 200, 16, 16}, Place{"TBTStrEdit", 200, 500, 128, 16},
                         Place{"TBTHexInput", 200, 800, 304, 16}, Place{"TBTAuswahlliste", 700, 200, 16, 64},
                         Place{"TBTSetliste", 700, 600, 128, 64}, Place{"TBTRaendel", 1200, 200, 240, 64},
                         Place{"TBTJoyst", 1200, 600, 272, 64}, Place{"TBTTastatur", 1700, 200, 16, 176}}) {
    TIOBauteil& c = rig.Drop(b, p.cls, p.bx, p.by);
    if (c.FPElement) c.FPElement->move(p.px, p.py);
  }
  auto* list = ElementOf<TAuswahlliste>(b, "TBTAuswahlliste");
  list->SetEntries({Tx("Aus", "Off", "Arrêt"), Tx("Langsam", "Slow", "Lent"), Tx("Mittel", "Medium", "Moyen"),
                   Tx("Schnell", "Fast", "Rapide"), "Maximum"});
  list->OnListChanged();
  ElementOf<TNumEingabe>(b, "TBTNumEingabe")->Vorgabe = 1.25;
  ElementOf<TFP_Str_Edit>(b, "TBTStrEdit")->Vorgabe = "Kelvanto";
  ElementOf<THexInput>(b, "TBTHexInput")->Vorgabe = 10;
  ElementOf<TFPJoystick>(b, "TBTJoyst")->AutoRueckstellung = true;
  // Every run starts from the elements' defaults.
  rig.panel.Options.AutoSave = false;
  PanelTitle(rig, Tx("Eingabeelemente", "Input elements", "Éléments de saisie"));
  PanelText(rig, Tx("Start mit F9, dann Werte eingeben, wählen, drehen und tippen.",
                    "Start with F9, then enter, pick, turn and type values.",
                    "Démarrez avec F9, puis saisissez, choisissez, tournez et tapez."), 16, 250, 440);
}

}  // namespace examples
