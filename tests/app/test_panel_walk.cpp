// The panel half of the first road, as a user walks it with the mouse: a switch, an AND gate, a
// clock and an LED are placed and wired through the project, their elements are arranged on the
// front panel window by dragging, the project is saved, a run starts, the switch is flipped with
// a click and the LED blinks with the clock; the stop brings the panel back to editing, and the
// reopened file shows everything where it was. With KEL_WALK_SHOTS set, each stage is saved there
// as a picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QTest>
#include <cstdlib>

#include "common/WaitFor.h"
#include "platform/ScriptedUi.h"
#include "app/BiboView.h"
#include "app/BoardView.h"
#include "app/MainWindow.h"
#include "core/Bibo.h"
#include "core/BiboKategorien.h"
#include "components/digital/Clocks.h"
#include "core/Iobt.h"
#include "core/Project.h"
#include "core/Registry.h"
#include "core/RunControl.h"
#include "core/Schaltung.h"
#include "core/Segment.h"
#include "panel/FP_Designer.h"
#include "panel/inputs/FP_Schalter.h"
#include "panel/Frontplatte.h"
#include "panel/PanelDocument.h"
#include "panel/ProjectRunHost.h"
#include "panel/displays/FP_PanelLED.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/UiServices.h"
#include "platform/qt/SBEx.h"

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
  board.EndDrag(TPlatine::kButtonLeft);  // dropped where it is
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
  // As the window system does: the moves and the release go to the widget that got the press.
  for (int i = 1; i <= n; ++i) {
    const QPoint p = w->mapFrom(&d, grip + (target - grip) * i / n);
    QMouseEvent move(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
  }
  QTest::mouseRelease(w, Qt::LeftButton, {}, w->mapFrom(&d, target));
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


// ---- the whole road through the program's own widgets -------------------------------------

QPoint Dev(const TPlatine& b, int x, int y) {
  const TPoint d = b.ToDevice(TPoint{x, y});
  return {d.X, d.Y};
}
QPoint Dev(const TPlatine& b, const TBauteilPin& p) { return Dev(b, p.X, p.Y); }

// Clicks the class's entry in the library strip, moves over the board and clicks there: the
// component follows the mouse and the click drops it, its middle at (x, y) of the board.
TIOBauteil* PlaceFromLibrary(TForm1& w, const std::string& cls, int x, int y) {
  TBiboPanel& lib = w.Bibo();
  int k = -1;
  for (const auto& [file, classes] : BiboFileContents())
    if (std::find(classes.begin(), classes.end(), cls) != classes.end())
      for (int i = 0; i < kKategorieCount; ++i)
        if (lib.Kategorien()[static_cast<std::size_t>(i)].Datei == file) k = i;
  if (k < 0) return nullptr;
  lib.LoadKategorie(k);
  QApplication::processEvents();
  TBibo& strip = lib.Bibo();
  int entry = -1;
  for (int i = 0; i < strip.Count(); ++i)
    if (cls == strip.Entry(i).ClassName()) entry = i;
  if (entry < 0) return nullptr;
  const int ey = (strip.Entry(entry).Y + 10) * 80 / 254, ex = strip.WidthLU / 2 * 80 / 254;
  lib.SB_Bibliothek->ensureVisible(ex, ey);
  QTest::mouseClick(lib.View(), Qt::LeftButton, {}, QPoint(ex, ey));
  TBoardView& v = w.BoardView();
  TPlatine& b = *v.Board();
  if (b.Mode != TPlatine::kModePaste) return nullptr;
  const QPoint at = Dev(b, x, y);
  for (int i = 1; i <= 4; ++i) QTest::mouseMove(&v, at - QPoint(40, 30) * (4 - i) / 4);
  QTest::mouseClick(&v, Qt::LeftButton, {}, at);
  TIOBauteil* placed = nullptr;
  for (const auto& o : b.Objects())
    if (auto* c = dynamic_cast<TIOBauteil*>(o.get()); c && cls == c->ClassName()) placed = c;
  return b.Mode == TPlatine::kModeSelect ? placed : nullptr;
}

// A wire drawn with the mouse: a click on the output pin starts it, clicks at the corners and
// on the input pin lay it, two right clicks end the wire mode.
void DrawWire(TBoardView& v, const TBauteilPin& from, const TBauteilPin& to, int midX) {
  TPlatine& b = *v.Board();
  const QPoint start = Dev(b, from);
  QTest::mouseMove(&v, start);
  QTest::mouseClick(&v, Qt::LeftButton, {}, start);
  for (QPoint p : {Dev(b, midX, from.Y), Dev(b, midX, to.Y), Dev(b, to)}) {
    QTest::mouseMove(&v, p);
    QTest::mouseClick(&v, Qt::LeftButton, {}, p);
  }
  const QPoint away = Dev(b, 3000, 1800);
  QTest::mouseClick(&v, Qt::RightButton, {}, away);
  QTest::mouseClick(&v, Qt::RightButton, {}, away);
}

// Starts the main window as a user does, with the library of dir and its panel window beside it.
void StartBesideItsPanel(TForm1& main, const std::string& dir) {
  main.Project().SettingsIniPath = dir + "EXPKEL.INI";
  main.Bibo().BiboFolder = dir + "EXP_BIBO/";
  main.resize(1200, 900);
  main.StartUp(TCommandLine{});
  TFrontplatte& panel = main.PanelView();
  ASSERT_TRUE(panel.isVisible());
  panel.setGeometry(760, 120, 480, 360);
  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main, kHangBoundMs));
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
  EXPECT_EQ(b.ScrollX, 0);  // the board stays where it was drawn
  EXPECT_EQ(b.ScrollY, 0);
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

// Three LEDs and a switch taken from the library strip with the mouse, as a user fills a new
// panel: each element comes to a free place of the panel window, none on another.
TEST(PanelWalk, ElementsPlacedFromTheLibraryLieBesideEachOtherOnThePanel) {
  ui::ScopedScriptedUi ui;
  const std::string dir = files::TempDir() + "besideeachother/";
  files::MakeDirs(dir);
  GenerateBiboFiles(dir + "EXP_BIBO/");
  TForm1 main(false);
  ASSERT_NO_FATAL_FAILURE(StartBesideItsPanel(main, dir));
  TFrontplatte& panel = main.PanelView();
  TDesign& d = *main.Panel().MainDesign();
  const QWidget* viewport = panel.ScrollBox->viewport();
  std::vector<TFP_Element*> placed;
  int y = 300;
  for (const char* cls : {"TBTLed", "TBTLed", "TBTSchalter", "TBTLed"}) {
    TIOBauteil* c = PlaceFromLibrary(main, cls, 400, y += 250);
    ASSERT_TRUE(c && c->FPElement) << cls;
    placed.push_back(c->FPElement);
  }
  // Where an element lies on the design: the one placed last is selected and lies in its frame.
  auto at = [&d](const TFP_Element* e) { return QRect(e->mapTo(&d, QPoint(0, 0)), e->size()); };
  for (std::size_t i = 0; i < placed.size(); ++i) {
    SCOPED_TRACE(i);
    const QRect r = at(placed[i]);
    // Within what the window shows of the design, not only within a design grown to hold it.
    EXPECT_TRUE(QRect(d.mapFrom(viewport, QPoint(0, 0)), viewport->size()).contains(r))
        << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(r.intersects(at(placed[j]))) << "on element " << j;
  }
  Shot(panel, "beside_placed");
  ui.Answers = {ui::idNo};
  main.close();
}

TEST(PanelWalk, TheFirstRoadThroughTheProgramsOwnWindows) {
  ui::ScopedScriptedUi ui;
  const std::string dir = files::TempDir() + "firstroad/";
  files::MakeDirs(dir);
  GenerateBiboFiles(dir + "EXP_BIBO/");
  const std::string path = dir + "Blinker.prj";
  TForm1 main(false);
  ASSERT_NO_FATAL_FAILURE(StartBesideItsPanel(main, dir));
  TFrontplatte& panel = main.PanelView();
  ui.Boxes.clear();
  TBoardView& v = main.BoardView();
  TPlatine& b = main.Project().MainPlatine();
  ASSERT_EQ(v.Board(), &b);

  // Four components from the library strip, each carried to its place with the mouse.
  TIOBauteil* sw = PlaceFromLibrary(main, "TBTSchalter", 300, 300);
  TIOBauteil* clock = PlaceFromLibrary(main, "TBTHiTakt", 300, 800);
  TIOBauteil* gate = PlaceFromLibrary(main, "TBTAnd", 900, 500);
  TIOBauteil* led = PlaceFromLibrary(main, "TBTLed", 1400, 500);
  ASSERT_TRUE(sw && clock && gate && led);
  EXPECT_NEAR((gate->Body.Left + gate->Body.Right) / 2, 900, 40);
  EXPECT_TRUE(ui.Boxes.empty());
  static_cast<TBTHiTakt*>(clock)->Frequency = 10;
  b.SelectAll(false);
  Shot(main, "road1_placed");

  // Wired with the mouse on the board.
  DrawWire(v, sw->Output(0), gate->Input(0), 600);
  DrawWire(v, clock->Output(0), gate->Input(1), 680);
  DrawWire(v, gate->Output(0), led->Input(0), 1200);
  for (const TBauteilPin* p : {&sw->Output(0), &clock->Output(0), &gate->Input(0), &gate->Input(1), &gate->Output(0),
                               &led->Input(0)})
    EXPECT_TRUE(p->Connected) << p->Name();
  Shot(main, "road2_wired");

  // The elements arranged on the panel window with the mouse.
  TDesign& d = *main.Panel().MainDesign();
  auto* s = qobject_cast<TSchalter*>(sw->FPElement);
  auto* lamp = qobject_cast<TPLED*>(led->FPElement);
  ASSERT_TRUE(s && lamp);
  DragElement(d, s, QPoint(48, 64));
  DragElement(d, lamp, QPoint(240, 64));
  const QPoint switchAt = s->pos(), ledAt = lamp->pos();
  EXPECT_LE(std::abs(switchAt.x() - 48), 16);
  EXPECT_LE(std::abs(ledAt.x() - 240), 16);
  Shot(panel, "road3_panel_arranged");

  // Saved with Ctrl+S: a new project asks for its name.
  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main, kHangBoundMs));
  ui.Files = {path};
  QTest::keyClick(&main, Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(files::FileExists(path));
  EXPECT_EQ(main.Project().ProjectFile(), path);

  // F9 runs; a click on the switch lets the clock through to the LED.
  main.SetFastMode(false);
  QTest::keyClick(&main, Qt::Key_F9);
  ASSERT_TRUE(Running);
  EXPECT_TRUE(panel.RunMode());
  EXPECT_FALSE(main.Action("DateiNeuBtn")->isEnabled());
  EXPECT_FALSE(main.Bibo().Bibo().Enabled);  // the library strip places nothing during a run
  EXPECT_FALSE(main.LibraryMenu()->menuAction()->isEnabled());
  QTest::qWait(200);
  EXPECT_FALSE(lamp->Eingeschaltet());  // the switch is off: the LED stays dark
  const QPoint centre = s->rect().center();
  QWidget* target = s->childAt(centre) ? s->childAt(centre) : s;
  QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(s, centre));
  EXPECT_TRUE(s->Eingeschaltet());
  int changes = 0;
  bool last = lamp->Eingeschaltet();
  EXPECT_TRUE(WaitFor([&] {
    if (lamp->Eingeschaltet() != last) {
      last = !last;
      ++changes;
      if (changes == 1) Shot(panel, last ? "road4_run_led_on" : "road4_run_led_off");
      if (changes == 2) Shot(panel, last ? "road4_run_led_on" : "road4_run_led_off");
    }
    return changes >= 4;
  })) << changes;
  Shot(main, "road4_run_main");

  // Esc on the panel, where the switch was flipped, stops; the panel is back in editing.
  QTest::keyClick(&panel, Qt::Key_Escape);
  EXPECT_FALSE(Running);
  EXPECT_FALSE(panel.RunMode());
  EXPECT_TRUE(d.IsEditing());
  EXPECT_TRUE(main.Bibo().Bibo().Enabled);
  Shot(main, "road5_stopped");

  // Reopened from the file menu: the circuit and the arranged panel come back.
  ui.Answers = {ui::idNo};
  main.Action("DateiNeuBtn")->trigger();
  EXPECT_EQ(d.ElementCount(), 0);
  ui.Files = {path};
  main.Action("ffnen2")->trigger();
  ASSERT_EQ(main.Project().ProjectFile(), path);
  TPlatine& b2 = main.Project().MainPlatine();
  EXPECT_EQ(main.BoardView().Board(), &b2);
  int components = 0, wires = 0;
  for (const auto& o : b2.Objects()) {
    components += dynamic_cast<TIOBauteil*>(o.get()) != nullptr;
    if (auto* seg = dynamic_cast<TSegment*>(o.get()); seg && !seg->IsPinStub()) ++wires;
  }
  EXPECT_EQ(components, 4);
  EXPECT_GE(wires, 9);
  auto* s2 = Element<TSchalter>(b2, "S1");
  auto* l2 = Element<TPLED>(b2, "LED1");
  ASSERT_TRUE(s2 && l2);
  EXPECT_EQ(s2->pos(), switchAt);
  EXPECT_EQ(l2->pos(), ledAt);
  EXPECT_TRUE(main.FrontPanelVisible());
  Shot(main, "road6_reopened_main");
  Shot(panel, "road6_reopened_panel");
  ui.Answers = {ui::idNo};
  main.close();
}
