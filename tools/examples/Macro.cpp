// A macro: a half adder built on a board of its own with four macro pins (A, B in; S, C out),
// saved as a macro file and imported onto the example's board, where two switches feed it and
// two LEDs show its sum and carry.
#include "Book.h"
#include "Catalog.h"

#include "core/BT_Makro.h"
#include "core/Project.h"
#include "panel/FP_Element.h"

namespace examples {

void MacroExample(ProjectRig& rig) {
  const std::string file = rig.dir + Tx("Halbaddierer", "Half_adder", "Demi_add") + ".MaK";
  {
    // Pins 1 and 2 are the macro's inputs, 3 and 4 its outputs (by their numbers).
    ProjectRig inner;
    TPlatine& b = inner.project.MainPlatine();
    TIOBauteil& a = inner.Drop(b, "TBTPin", 200, 200);
    TIOBauteil& bIn = inner.Drop(b, "TBTPin", 200, 500);
    TIOBauteil& xr = inner.Drop(b, "TBTExor", 700, 150);
    TIOBauteil& nd = inner.Drop(b, "TBTAnd", 700, 550);
    TIOBauteil& s = inner.Drop(b, "TBTPin", 1200, 200);
    TIOBauteil& c = inner.Drop(b, "TBTPin", 1200, 650);
    inner.Connect(b, a.Input(0), xr.Input(0), 500);
    inner.Connect(b, a.Input(0), nd.Input(0), 500);
    inner.Connect(b, bIn.Input(0), xr.Input(1), 560);
    inner.Connect(b, bIn.Input(0), nd.Input(1), 560);
    inner.Connect(b, xr.Output(0), s.Input(0), 1000);
    inner.Connect(b, nd.Output(0), c.Input(0), 1040);
    Check(inner.project.SaveProject(file), "macro file");
    Check(inner.ui.Boxes.empty(), "macro without messages");
  }
  TPlatine& b = rig.project.MainPlatine();
  TMakro* m = rig.project.ImportMakro(file, false, b);
  Check(m != nullptr && m->InputCount() == 2 && m->OutputCount() == 2, "macro imported");
  b.SelectAll(false);
  const int left = m->Body.Left, right = m->Body.Right;
  TIOBauteil& sa = rig.Drop(b, "TBTSchalter", left - 900, m->Input(0).Y - 240);
  TIOBauteil& sb = rig.Drop(b, "TBTSchalter", left - 900, m->Input(1).Y + 200);
  rig.Connect(b, sa.Output(0), m->Input(0), left - 300);
  rig.Connect(b, sb.Output(0), m->Input(1), left - 260);
  TIOBauteil& ls = rig.Drop(b, "TBTLed", right + 700, m->Output(0).Y - 260);
  TIOBauteil& lc = rig.Drop(b, "TBTLed", right + 700, m->Output(1).Y + 220);
  rig.Connect(b, m->Output(0), ls.Input(0), right + 300);
  rig.Connect(b, m->Output(1), lc.Input(0), right + 340);
  sa.SetLabel("A");
  sb.SetLabel("B");
  sa.FPElement->move(16, 56);
  sb.FPElement->move(64, 56);
  ls.FPElement->setGeometry(160, 64, 16, 16);
  lc.FPElement->setGeometry(240, 64, 16, 16);
  PanelLabel(rig, sa, "A", LabelSide::Below);
  PanelLabel(rig, sb, "B", LabelSide::Below);
  PanelLabel(rig, ls, Tx("Summe", "Sum", "Somme"), LabelSide::Below);
  PanelLabel(rig, lc, Tx("Übertrag", "Carry", "Retenue"), LabelSide::Below);
  // The macro's own panel (empty, so hidden once read) beside the LEDs, over nothing else.
  if (TMakroDesign* d = m->Design()) d->SetPlacement({320, 56, 380, 146});
  PanelTitle(rig, Tx("Makro: Halbaddierer", "Macro: half adder", "Macro : demi-additionneur"));
  // The macro opens from its context menu; a double click opens its designation.
  PanelText(rig, Tx("Start mit F9, A und B schalten. Das Makro öffnet ein Rechtsklick darauf: \"Makro bearbeiten\".",
                    "Start with F9, switch A and B. A right click on the macro opens it: \"Edit macro\".",
                    "Démarrez avec F9, basculez A et B. Un clic droit sur la macro l'ouvre : \"Editer macro\"."),
            16, 8, 600);
}

}  // namespace examples
