// The panel half of the first road, as a user walks it with the mouse: a switch, an AND gate, a
// clock and an LED are placed and wired through the project, their elements are arranged on the
// front panel window by dragging, the project is saved, a run starts, the switch is flipped with
// a click and the LED blinks with the clock; the stop brings the panel back to editing, and the
// reopened file shows everything where it was. With KEL_WALK_SHOTS set, each stage is saved there
// as a picture.
#include <gtest/gtest.h>

#include <QTest>
#include <cstdlib>

#include "app/MainWindow.h"
#include "components/digital/Clocks.h"
#include "core/Iobt.h"
#include "core/Project.h"
#include "core/Registry.h"
#include "core/RunControl.h"
#include "core/Schaltung.h"
#include "core/Segment.h"
#include "panel/FP_Designer.h"
#include "panel/FP_Schalter.h"
#include "panel/Frontplatte.h"
#include "panel/PanelDocument.h"
#include "panel/ProjectRunHost.h"
#include "panel/displays/FP_PanelLED.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/UiServices.h"

namespace {

struct FakeTimer : TRunTimer {
  void SetEnabled(bool on) override { enabled = on; }
  bool Enabled() const override { return enabled; }
  bool enabled = false;
};

// A component dropped from the library strip: its drag stream pasted onto the board.
TIOBauteil& Drop(TPlatine& board, const std::string& cls, int x, int y) {
  std::unique_ptr<TBauteil> obj = CreateBauteil(cls);
  obj->MoveBy({x - obj->X, y - obj->Y});
  ByteBuffer stream;
  TWriter w(stream);
  w.Integer(1);
  w.String(cls);
  obj->writeToStream(w);
  w.Boolean(false);
  board.PasteFromStream(stream, 44);
  TIOBauteil* placed = nullptr;
  for (const auto& o : board.Objects())
    if (auto* c = dynamic_cast<TIOBauteil*>(o.get()); c && c->GetSelected()) placed = c;
  board.SelectAll(false);
  return *placed;
}

void Segment(TPlatine& board, TPoint p, TPoint q) {
  auto seg = std::make_unique<TSegment>(p, q);
  seg->Normalize();
  TBauteil& s = board.AddBauteil(std::move(seg));
  board.SelectAll(false);
  board.Select(&s, true);
  board.TidyWires();
  board.SelectAll(false);
}

void Wire(TPlatine& board, const TBauteilPin& from, const TBauteilPin& to, int midX) {
  const TPoint p{from.X, from.Y}, q{to.X, to.Y};
  Segment(board, p, {midX, p.Y});
  Segment(board, {midX, p.Y}, {midX, q.Y});
  Segment(board, {midX, q.Y}, q);
}

// The deepest widget under a point of the design, as the mouse finds it.
QWidget* Under(TDesign& d, QPoint p) {
  QWidget* w = d.childAt(p);
  return w ? w : &d;
}

// Press on the element, move in small steps, release: the way a hand drags.
void DragElement(TDesign& d, TFP_Element* e, QPoint to) {
  const QPoint grip = e->pos() + QPoint(8, 8);
  QWidget* w = Under(d, grip);
  QTest::mousePress(w, Qt::LeftButton, {}, w->mapFrom(&d, grip));
  const QPoint target = to + QPoint(8, 8);
  const int n = 12;
  for (int i = 1; i <= n; ++i) QTest::mouseMove(&d, grip + (target - grip) * i / n);
  QTest::mouseRelease(&d, Qt::LeftButton, {}, target);
  d.Deselect(-1);
}

void Shot(QWidget& w, const char* name) {
  const char* dir = std::getenv("KEL_WALK_SHOTS");
  if (!dir || !*dir) return;
  w.grab().save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
}

template <class T>
T* Element(TPlatine& b, const char* name) {
  for (const auto& o : b.Objects())
    if (auto* c = dynamic_cast<TIOBauteil*>(o.get()); c && c->ShownName() == name) return qobject_cast<T*>(c->FPElement);
  return nullptr;
}

}  // namespace

TEST(PanelWalk, ArrangeRunFlipTheSwitchSeeTheLedBlinkAndReopen) {
  ui::ScopedScriptedUi ui;
  const std::string dir = files::TempDir() + "panelwalk/";
  files::MakeDirs(dir);
  const std::string path = dir + "Blinker.prj";
  TForm1 main(false);
  main.Project().SettingsIniPath = dir + "EXPKEL.INI";
  TFrontplatte& panel = main.PanelView();
  main.show();
  panel.setGeometry(40, 40, 640, 420);
  panel.show();
  TPlatine& b = main.Project().MainPlatine();
  TDesign& d = *main.Panel().MainDesign();

  // The circuit: switch and clock into the gate, the gate to the LED.
  TIOBauteil& sw = Drop(b, "TBTSchalter", 200, 300);
  TIOBauteil& clock = Drop(b, "TBTHiTakt", 200, 800);
  static_cast<TBTHiTakt&>(clock).Frequency = 10;
  TIOBauteil& gate = Drop(b, "TBTAnd", 700, 400);
  TIOBauteil& led = Drop(b, "TBTLed", 1200, 400);
  Wire(b, sw.Output(0), gate.Input(0), 450);
  Wire(b, clock.Output(0), gate.Input(1), 500);
  Wire(b, gate.Output(0), led.Input(0), 950);
  auto* s = qobject_cast<TSchalter*>(sw.FPElement);
  auto* lamp = qobject_cast<TPLED*>(led.FPElement);
  ASSERT_TRUE(s && lamp);
  Shot(panel, "walk1_placed");

  // Arranged with the mouse; the grid of 16 catches them.
  DragElement(d, s, QPoint(64, 96));
  DragElement(d, lamp, QPoint(288, 96));
  EXPECT_EQ(s->pos().x() % 16, lamp->pos().x() % 16);
  const QPoint switchAt = s->pos(), ledAt = lamp->pos();
  EXPECT_LE(std::abs(switchAt.x() - 64), 16);  // within one grid step of where it was dropped
  EXPECT_LE(std::abs(ledAt.x() - 288), 16);
  Shot(panel, "walk2_arranged");
  ASSERT_TRUE(main.Project().SaveProject(path));

  // Run.
  ScopedFakeClock time;
  FakeTimer tick, sim;
  TProjectRunHost host(main.Project(), main.Panel());
  host.Window = &panel;
  TRunController run(b, tick, sim, host);
  FastMode = false;
  run.StartSimulation();
  ASSERT_TRUE(Running);
  EXPECT_TRUE(panel.RunMode());
  EXPECT_TRUE(panel.Statusbar->isHidden());
  EXPECT_FALSE(d.IsEditing());
  for (int i = 0; i < 20; ++i, time.AdvanceMs(10)) b.Step();
  EXPECT_FALSE(lamp->Eingeschaltet());  // the switch is off: the LED stays dark

  // A click on the switch turns it on.
  const QPoint centre = s->rect().center();
  QWidget* target = s->childAt(centre) ? s->childAt(centre) : s;
  QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(s, centre));
  EXPECT_TRUE(s->Eingeschaltet());
  int on = 0, off = 0, changes = 0;
  bool last = lamp->Eingeschaltet();
  for (int i = 0; i < 60; ++i, time.AdvanceMs(10)) {
    b.Step();
    const bool now = lamp->Eingeschaltet();
    (now ? on : off)++;
    if (now != last) ++changes;
    last = now;
    if (now && on == 1) Shot(panel, "walk3_run_led_on");
    if (!now && off == 1) Shot(panel, "walk3_run_led_off");
  }
  EXPECT_GT(on, 10);
  EXPECT_GT(off, 10);
  EXPECT_GE(changes, 8);  // 10 Hz over 0.6 s

  QTest::keyClick(&panel, Qt::Key_Escape);  // Esc asks the main window to stop; here directly
  run.StopSimulation();
  EXPECT_FALSE(panel.RunMode());
  EXPECT_FALSE(panel.Statusbar->isHidden());
  EXPECT_TRUE(d.IsEditing());
  Shot(panel, "walk4_stopped");
  // "Keep last settings": the stop wrote the window's real placement with the switch.
  {
    TMemIniFile set(dir + "BLINKER_Default.set");
    EXPECT_EQ(set.ReadInteger("Kelvanto", "Left", -1), panel.geometry().x());
    EXPECT_EQ(set.ReadInteger("Kelvanto", "Width", -1), panel.geometry().width());
    EXPECT_TRUE(set.ReadBool("MainModul.Frontplatte.S1", "Status", false));
  }

  // Reopened: the elements are where they were arranged.
  main.Project().NewProject();
  EXPECT_EQ(d.ElementCount(), 0);
  ASSERT_TRUE(main.Project().OpenProject(path));
  TPlatine& b2 = main.Project().MainPlatine();
  auto* s2 = Element<TSchalter>(b2, "S1");
  auto* l2 = Element<TPLED>(b2, "LED1");
  ASSERT_TRUE(s2 && l2);
  EXPECT_EQ(s2->pos(), switchAt);
  EXPECT_EQ(l2->pos(), ledAt);
  Shot(panel, "walk5_reopened");
  panel.hide();
}
