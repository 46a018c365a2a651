// The user library component with the small library that ships beside the example
// ("Mittelwert.so", built with the program): the mean of two sliders and the steps counted by
// the library itself.
#include "Book.h"
#include "Catalog.h"
#include "Devices.h"

#include <algorithm>
#include <cstdlib>

#include "components/strings/SystemComponents.h"
#include "panel/FP_Element.h"
#include "panel/displays/FP_NumDisplay.h"
#include "panel/inputs/FP_Slider.h"
#include "platform/Files.h"

namespace examples {

const char* const kUserLibrary = "Mittelwert.so";

void UserLibrary(ProjectRig& rig) {
  // The build names the library it made for the examples.
  const char* built = std::getenv("KEL_EXAMPLE_USERLIB");
  Check(built && *built, "KEL_EXAMPLE_USERLIB names the example's library");
  const auto bytes = files::ReadAll(built);
  Check(bytes.has_value(), "the example's library");
  const std::string lib = rig.dir + kUserLibrary;
  Check(files::WriteAllAtomic(lib, *bytes), "library copied");
  // The project stands in the library's folder, as the shipped one does.
  Check(rig.project.SaveProject(rig.dir + "UserLibrary.prj"), "project folder");
  TPlatine& b = rig.project.MainPlatine();
  auto& dll = Place<TBTDLL>(b, 900, 400);
  rig.ui.Answers = {ui::idYes};  // the question whether the library may load
  Check(dll.LoadLibrary(lib), "library loads");
  rig.ui.Boxes.clear();
  dll.Path = kUserLibrary;  // beside the project, wherever it is opened
  Check(dll.InputCount() == 2 && dll.OutputCount() == 2, "library pins");
  TIOBauteil& a = rig.Drop(b, "TBTSlider", 200, dll.Input(0).Y - 240);
  TIOBauteil& bb = rig.Drop(b, "TBTSlider", 200, dll.Input(1).Y + 200);
  rig.Connect(b, a.Output(0), dll.Input(0), 700);
  rig.Connect(b, bb.Output(0), dll.Input(1), 740);
  TIOBauteil& mean = rig.Drop(b, "TBTNumDisplay", 1700, dll.Output(OutputNamed(dll, "MEAN")).Y - 240);
  TIOBauteil& steps = rig.Drop(b, "TBTNumDisplay", 1700, dll.Output(OutputNamed(dll, "STEPS")).Y + 200);
  // By the names the library gives: the component lays the library's outputs out bottom up.
  rig.Connect(b, dll.Output(OutputNamed(dll, "MEAN")), mean.Input(0), 1400);
  rig.Connect(b, dll.Output(OutputNamed(dll, "STEPS")), steps.Input(0), 1440);
  int y = 56;
  for (TIOBauteil* s : {&a, &bb}) {
    if (auto* sr = qobject_cast<TSlider*>(s->FPElement)) {
      sr->SetMinWert(0);
      sr->SetMaxWert(10);
      sr->GanzWert = false;
      sr->SetSenkrecht(false);
      sr->setGeometry(16, y, 190, 40);
      sr->Relayout();
    }
    y += 48;
  }
  a.SetLabel("A");
  bb.SetLabel("B");
  // Each its own label: two sliders this close would otherwise share the first one's.
  PanelLabel(rig, a, "A");
  PanelLabel(rig, bb, "B");
  mean.FPElement->setGeometry(240, 64, 110, 24);
  steps.FPElement->setGeometry(240, 112, 110, 24);
  // The library counts about a million steps a second in a fast run: twelve digits hold the
  // count of days of it.
  if (auto* n = dynamic_cast<TNumDisplay*>(steps.FPElement)) WholeNumber(*n, 12);
  // As wide now as the last touch makes them, so that their labels stay clear of them.
  for (TIOBauteil* d : {&mean, &steps})
    if (auto* n = dynamic_cast<TNumDisplay*>(d->FPElement)) n->resize(std::max(n->width(), NumberWidth(*n)), n->height());
  PanelLabel(rig, mean, Tx("Mittelwert von A und B", "Mean of A and B", "Moyenne de A et B"));
  PanelLabel(rig, steps, Tx("Schritte der Bibliothek", "Steps of the library", "Pas de la bibliothèque"));
  PanelTitle(rig, Tx("Benutzerbibliothek", "User library", "Bibliothèque utilisateur"));
  PanelText(rig, Tx("Start mit F9, dann A und B schieben.", "Start with F9, then slide A and B.",
                    "Démarrez avec F9, puis glissez A et B."),
            16, 8, 500);
  AsksBeforeRun(rig, 16, 26);
}

}  // namespace examples
