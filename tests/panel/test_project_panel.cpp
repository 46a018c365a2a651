// Projects with their front panel: components get their elements when they are placed or
// read and lose them when deleted, macros get nested designs, and a whole project with gates,
// switches, LEDs, a macro and two panels reads back into the same bytes.
#include <gtest/gtest.h>

#include <QTabBar>
#include <algorithm>

#include "ProjectRig.h"
#include "core/BT_Makro.h"
#include "core/Translator.h"
#include "panel/inputs/FP_Schalter.h"
#include "panel/displays/BT_LEDs.h"
#include "panel/displays/FP_PanelLED.h"
#include "platform/Ansi.h"

namespace {

TFP_Element* ElementNamed(TDesign* d, const std::string& name) {
  for (TFP_Element* e : d->Elements())
    if (e->ElementName == name) return e;
  return nullptr;
}

// A macro file: a macro pin feeding an LED, and a label.
std::string WriteMacroFile(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  TIOBauteil& pin = rig.Drop(b, "TBTPin", 200, 300);
  static_cast<TBTPin&>(pin).SetPinName("An");
  TIOBauteil& led = rig.Drop(b, "TBTLed", 700, 300);
  rig.Connect(b, pin.Input(0), led.Input(0));
  static_cast<TPLED*>(led.FPElement)->Text = "M";
  const std::string path = rig.dir + "Anzeige.mak";
  EXPECT_TRUE(rig.project.SaveProject(path));
  rig.project.NewProject();
  return path;
}

}  // namespace

TEST(ProjectPanel, PlacedComponentsGetTheirElementsAndLoseThemWithThem) {
  ProjectRig rig;
  TPlatine& b = rig.project.MainPlatine();
  TDesign* d = rig.panel.MainDesign();
  TIOBauteil& led1 = rig.Drop(b, "TBTLed", 300, 300);
  TIOBauteil& led2 = rig.Drop(b, "TBTLed", 300, 700);
  TIOBauteil& push = rig.Drop(b, "TBTTaster", 300, 1100);
  rig.Drop(b, "TBTAnd", 800, 300);  // no element

  ASSERT_EQ(d->ElementCount(), 3);
  // "TPLed" as the component stores it finds the element class TPLED.
  EXPECT_EQ(led1.FPElementClass, "TPLed");
  EXPECT_EQ(d->Element(0)->ClassName(), "TPLED");
  EXPECT_EQ(d->Element(0)->ElementName, "LED1");
  EXPECT_EQ(d->Element(1)->ElementName, "LED2");
  EXPECT_EQ(led1.FPElement, d->Element(0));
  EXPECT_EQ(d->Element(0)->OwnerComponent, &led1);
  EXPECT_EQ(d->Element(0)->OwnerDesign, d);
  // A push button's switch springs back.
  auto* s = qobject_cast<TSchalter*>(push.FPElement);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->Taster());

  // Deleting the first LED takes its element; the second LED becomes LED1 and so does its element.
  b.Select(&led1, true);
  b.DeleteSelected();
  ASSERT_EQ(d->ElementCount(), 2);
  EXPECT_EQ(d->Element(0), led2.FPElement);
  EXPECT_EQ(led2.Number, 1);
  EXPECT_EQ(led2.FPElement->ElementName, "LED1");

  // Copy and paste makes a second element on the panel shown.
  rig.NewPanel();
  b.Select(&led2, true);
  b.CopySelection();
  b.SelectAll(false);
  ASSERT_TRUE(b.PasteFromStream(*rig.project.CopyStream, 44));
  ASSERT_EQ(d->ElementCount(), 3);
  ASSERT_NE(ElementNamed(d, "LED2"), nullptr);
  EXPECT_EQ(ElementNamed(d, "LED2")->FrontplattenNR(), 1);
  EXPECT_EQ(led2.FPElement->FrontplattenNR(), 0);  // the elements already there stay on their panel

  // A new project empties the panel.
  rig.project.NewProject();
  EXPECT_EQ(d->ElementCount(), 0);
  EXPECT_EQ(rig.panel.PanelCount(), 1);
}

TEST(ProjectPanel, ANewElementGoesBesideThoseOnItsPanelAndWrapsAtTheRightEdge) {
  ProjectRig rig;
  TPlatine& b = rig.project.MainPlatine();
  TDesign* d = rig.panel.MainDesign();
  d->resize(560, 400);
  // Elements of different sizes; the first one the user moved along the top.
  const char* classes[] = {"TBTNumDisplay", "TBTLed", "TBTNumDisplay", "TBTTaster", "TBTNumDisplay",
                           "TBTLed", "TBTLed", "TBTNumDisplay"};
  TIOBauteil& first = rig.Drop(b, "TBTNumDisplay", 300, 100);
  first.FPElement->move(200, 8);
  std::vector<TFP_Element*> placed{first.FPElement};
  int y = 300;
  for (const char* cls : classes) placed.push_back(rig.Drop(b, cls, 300, y += 300).FPElement);
  EXPECT_EQ(first.FPElement->pos(), QPoint(200, 8));
  for (std::size_t i = 0; i < placed.size(); ++i) {
    SCOPED_TRACE(i);
    const QRect r = placed[i]->geometry();
    EXPECT_GE(r.left(), 0);
    EXPECT_GE(r.top(), 0);
    EXPECT_LE(r.right(), d->width() - 1);
    EXPECT_LE(r.bottom(), d->height() - 1);
    for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(r.intersects(placed[j]->geometry())) << "on element " << j;
  }
  // The second left of the first, in the same row; some later one in a row below.
  EXPECT_LT(placed[1]->y(), placed[0]->geometry().bottom());
  EXPECT_LT(placed[1]->geometry().right(), placed[0]->geometry().left());
  EXPECT_TRUE(std::any_of(placed.begin(), placed.end(), [&](TFP_Element* e) { return e->y() > placed[0]->geometry().bottom(); }));

  // Elements of another panel leave the place free: the first on a new panel goes to the top
  // left, where the second of the main panel is.
  rig.NewPanel();
  TFP_Element* other = rig.Drop(b, "TBTNumDisplay", 300, y += 300).FPElement;
  EXPECT_EQ(other->FrontplattenNR(), 1);
  EXPECT_EQ(other->pos(), placed[1]->pos());
}

TEST(ProjectPanel, MacrosGetNestedDesignsThatGoWithThem) {
  ProjectRig rig;
  const std::string mak = WriteMacroFile(rig);
  TPlatine& b = rig.project.MainPlatine();
  TMakro* m = rig.project.ImportMakro(mak, false, b);
  ASSERT_NE(m, nullptr);
  TDesign* main = rig.panel.MainDesign();
  ASSERT_EQ(main->ElementCount(), 1);
  auto* nested = qobject_cast<TDesign*>(main->Element(0));
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(nested->ElementName, "Anzeige");
  // The macro's LED lives on the macro's design, with its name inside the macro.
  ASSERT_EQ(nested->ElementCount(), 1);
  EXPECT_EQ(nested->Element(0)->ElementName, "LED1");
  EXPECT_EQ(nested->Element(0)->OwnerDesign, nested);
  EXPECT_EQ(static_cast<TPLED*>(nested->Element(0))->Text, "M");
  EXPECT_FALSE(nested->isHidden());

  // Components pasted into the macro's board put their elements on its design.
  rig.project.MakroOpen(*m);
  EXPECT_TRUE(rig.panel.ShowsMakroDesign());
  rig.Drop(*m->InnerBoard(), "TBTDuoLED", 700, 800);
  EXPECT_EQ(nested->ElementCount(), 2);
  EXPECT_EQ(main->ElementCount(), 1);
  rig.project.SwitchBoard(0);
  EXPECT_FALSE(rig.panel.ShowsMakroDesign());

  // Deleting the macro takes its design, its elements and its tab.
  rig.project.MakroOpen(*m);
  rig.project.SwitchBoard(0);
  b.SelectAll(true);
  b.DeleteSelected();
  EXPECT_EQ(main->ElementCount(), 0);
  EXPECT_EQ(rig.project.PlatineList().size(), 1u);
}

TEST(ProjectPanel, SaveOpenSaveOfAFullProjectIsByteIdentical) {
  ProjectRig rig;
  const std::string mak = WriteMacroFile(rig);
  TPlatine& b = rig.project.MainPlatine();

  TIOBauteil& sw = rig.Drop(b, "TBTSchalter", 200, 300);
  TIOBauteil& push = rig.Drop(b, "TBTTaster", 200, 700);
  TIOBauteil& gate = rig.Drop(b, "TBTAnd", 700, 300);
  TIOBauteil& led = rig.Drop(b, "TBTLed", 1300, 300);
  TIOBauteil& duo = rig.Drop(b, "TBTDuoLED", 1300, 700);
  rig.Connect(b, sw.Output(0), gate.Input(0), 450);
  rig.Connect(b, push.Output(0), gate.Input(1), 500);
  rig.Connect(b, gate.Output(0), led.Input(0));
  rig.Connect(b, gate.Output(0), duo.Input(1), 1100);
  ASSERT_NE(rig.project.ImportMakro(mak, false, b), nullptr);

  // Panel 2: an RGB LED and a label.
  rig.NewPanel();
  TIOBauteil& rgb = rig.Drop(b, "TBTRGB_LED", 1300, 1200);
  TFP_Element* label = rig.panel.MainDesign()->AddElement("TBeschriftung");
  label->move(40, 50);
  auto* l = static_cast<TPLED*>(led.FPElement);
  l->SetShape(lsEckig);
  l->Text = "Ein";
  l->LED1Color = 0x123456;
  l->move(100, 60);
  rgb.FPElement->move(20, 30);
  rig.panel.Options.PanelTitle = "Prüfstand"_a;

  ASSERT_TRUE(rig.project.SaveProject(rig.dir + "first.prj"));
  const ByteBuffer first = rig.Read("first.prj");

  rig.project.NewProject();
  ASSERT_EQ(rig.panel.MainDesign()->ElementCount(), 0);
  ASSERT_TRUE(rig.project.OpenProject(rig.dir + "first.prj"));
  ASSERT_TRUE(rig.ui.Boxes.empty()) << rig.ui.Boxes[0].Text;
  ASSERT_TRUE(rig.project.SaveProject(rig.dir + "second.prj"));
  EXPECT_EQ(rig.Read("second.prj"), first);

  // What came back: two panels, elements on their panels with their names and settings.
  TDesign* d = rig.panel.MainDesign();
  EXPECT_EQ(rig.panel.PanelCount(), 2);
  EXPECT_EQ(rig.panel.Options.PanelTitle, "Prüfstand"_a);
  EXPECT_EQ(d->ElementName, "Prüfstand"_a);
  auto* led2 = static_cast<TPLED*>(ElementNamed(d, "LED1"));
  ASSERT_NE(led2, nullptr);
  EXPECT_EQ(led2->Shape(), lsEckig);
  EXPECT_EQ(led2->Text, "Ein");
  EXPECT_EQ(led2->LED1Color, 0x123456);
  EXPECT_EQ(led2->pos(), QPoint(100, 60));
  EXPECT_EQ(led2->FrontplattenNR(), 0);
  ASSERT_NE(ElementNamed(d, "RGB1"), nullptr);
  EXPECT_EQ(ElementNamed(d, "RGB1")->FrontplattenNR(), 1);
  EXPECT_EQ(ElementNamed(d, "RGB1")->pos(), QPoint(20, 30));
  ASSERT_NE(ElementNamed(d, "Anzeige"), nullptr);
  auto* push2 = qobject_cast<TSchalter*>(ElementNamed(d, "T1"));
  ASSERT_NE(push2, nullptr);
  EXPECT_TRUE(push2->Taster());
  // The components found their elements again.
  for (const auto& o : rig.project.MainPlatine().Objects())
    if (auto* c = dynamic_cast<TIOBauteil*>(o.get()); c && !c->FPElementClass.empty()) {
      ASSERT_NE(c->FPElement, nullptr) << c->ClassName();
      EXPECT_EQ(c->FPElement->OwnerComponent, c);
    }
}

TEST(ProjectPanel, AFileWithAnUnknownElementClassLeavesTheProjectAsItWas) {
  ProjectRig rig;
  TPlatine& b = rig.project.MainPlatine();
  rig.Drop(b, "TBTLed", 300, 300);
  rig.panel.MainDesign()->AddElement("TBeschriftung");
  ASSERT_TRUE(rig.project.SaveProject(rig.dir + "good.prj"));
  const ByteBuffer good = rig.Read("good.prj");

  // The decoration's stored class name made unknown.
  ByteBuffer bad = good;
  const std::string from = "TBeschriftung";
  auto it = std::search(bad.begin(), bad.end(), from.begin(), from.end());
  ASSERT_NE(it, bad.end());
  *(it + static_cast<std::ptrdiff_t>(from.size()) - 1) = 'X';
  ASSERT_TRUE(files::WriteAllAtomic(rig.dir + "bad.prj", bad));

  // Saved and unchanged: no save question, only the error.
  EXPECT_FALSE(rig.project.OpenProject(rig.dir + "bad.prj"));
  ASSERT_EQ(rig.ui.Boxes.size(), 1u);
  EXPECT_EQ(rig.ui.Boxes[0].Text, EClassNotFound("TBeschriftunX").what());
  EXPECT_EQ(rig.ui.Boxes[0].IconKind, ui::Icon::Error);
  EXPECT_EQ(rig.project.ProjectFile(), rig.dir + "good.prj");
  EXPECT_EQ(rig.panel.MainDesign()->ElementCount(), 2);
  ASSERT_TRUE(rig.project.SaveProject(rig.dir + "again.prj"));
  EXPECT_EQ(rig.Read("again.prj"), good);
}

// An older French library spelt the multiplexers "Multipléxeur", and those nobody named kept the
// name as their label. Opened in the French program they show the name the library has now,
// and their hint names them once; a name the user gave stays, whatever it holds.
TEST(ProjectPanel, MultiplexersOfAnOldFrenchProjectShowTheLibrarysNameNow) {
  LanguageIndex = 2;
  const struct {
    const char* cls;
    const char* stored;  // UTF-8
    const char* shown;
    const char* hint;
  } cases[] = {
      {"TBTAnalogMux", "Multipléxeur analogique", "Multiplexeur analogique", "AMUX 1\rMultiplexeur\ranalogique"},
      {"TBTStrMux", "$Multipléxeur", "$Multiplexeur", "$MUX 1\r$Multiplexeur"},
      {"TBTAnalogMux", "Multipléxeur du four", "Multipléxeur du four", "AMUX 1\rMultipléxeur du four\rMultiplexeur\ranalogique"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    ProjectRig old;
    old.Drop(old.project.MainPlatine(), c.cls, 400, 300).SetLabel(Utf8ToAnsi(c.stored));
    ASSERT_TRUE(old.project.SaveProject(old.dir + "Ancien.prj"));
    ProjectRig rig;
    ASSERT_TRUE(rig.project.OpenProject(old.dir + "Ancien.prj"));
    TIOBauteil* mux = nullptr;
    for (const auto& o : rig.project.MainPlatine().Objects())
      if (auto* m = dynamic_cast<TIOBauteil*>(o.get()); m && std::string(m->ClassName()) == c.cls) mux = m;
    ASSERT_NE(mux, nullptr);
    EXPECT_EQ(AnsiToUtf8(mux->GetLabel()), c.shown);
    EXPECT_EQ(AnsiToUtf8(mux->GetHinweistext()), c.hint);
    EXPECT_FALSE(rig.project.Modified()) << "opened, not changed";
  }
  LanguageIndex = 0;
}
