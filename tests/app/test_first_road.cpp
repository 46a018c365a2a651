// The first road as a new user walks it, on the program's own windows: components dragged from
// the library strip land where they are dropped, wires end on pin ends, the panel window stays
// with the main window and on the screen, the run backup never takes the place of the user's
// file, the values file finds a place when the project's folder refuses it, a change of language
// reaches the library at once, and the whole road (switch, AND, LED, panel, save, F9, click,
// Esc, reopen) is walked with the mouse in all three languages at three zoom levels. With
// KEL_WALK_SHOTS set, each stage of the walk is saved there as a picture.
#include <gtest/gtest.h>

#include "common/TestFolders.h"
#include "common/ForeignWords.h"
#include "common/PrivateHome.h"
#include "common/WaitFor.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <cstdlib>

#include "app/BiboView.h"
#include "app/BoardView.h"
#include "app/MainWindow.h"
#include "app/Commands.h"
#include "app/ObjektListe.h"
#include "app/dialogs/DLG_Hardware.h"
#include "components/digital/Clocks.h"
#include "core/BT_Makro.h"
#include "core/Bibo.h"
#include "core/BiboKategorien.h"
#include "core/Iobt.h"
#include "core/Project.h"
#include "core/Publics.h"
#include "core/Registry.h"
#include "core/RunControl.h"
#include "core/Schaltung.h"
#include "core/Segment.h"
#include "core/Translator.h"
#include "panel/FP_Designer.h"
#include "panel/FP_Element.h"
#include "panel/inputs/FP_Schalter.h"
#include "panel/Frontplatte.h"
#include "panel/PanelDocument.h"
#include "panel/dialogs/PanelDlg.h"
#include "panel/displays/FP_PanelLED.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/ScriptedUi.h"
#include "platform/UiServices.h"
#include "platform/qt/QtCanvas.h"
#include "core/MainSettings.h"

namespace {

using testfolders::Folder;
const std::string& LibraryFolder() { return testfolders::LibraryFolder("road_bibo"); }

QPoint Dev(const TPlatine& b, int x, int y) {
  const TPoint d = b.ToDevice(TPoint{x, y});
  return {d.X, d.Y};
}
QPoint Dev(const TPlatine& b, const TBauteilPin& p) { return Dev(b, p.X, p.Y); }

// The main window with the library of the build, shown, at a size a screen has.
struct Main {
  ui::ScopedScriptedUi ui;
  std::string dir;
  TForm1 w{false};
  explicit Main(const std::string& name) : dir(Folder(name)) {
    w.Project().SettingsIniPath = dir + "EXPKEL.INI";
    w.Bibo().BiboFolder = LibraryFolder();
    w.resize(1000, 700);
    w.StartUp(TCommandLine{});
    w.PanelView().setGeometry(560, 160, 400, 300);
    w.activateWindow();
    (void)QTest::qWaitForWindowActive(&w);  // best effort: what follows checks the window itself
    ui.Boxes.clear();
  }
  TBoardView& view() { return w.BoardView(); }
  TPlatine& board() { return *w.BoardView().Board(); }
  std::vector<TIOBauteil*> Components() {
    std::vector<TIOBauteil*> out;
    for (auto& o : board().Objects())
      if (auto* c = dynamic_cast<TIOBauteil*>(o.get())) out.push_back(c);
    return out;
  }
};

// Shows the category that holds the class and answers the entry's point in the strip.
QPoint ShowEntry(TForm1& w, const std::string& cls) {
  TBiboPanel& lib = w.Bibo();
  int k = -1;
  for (const auto& [file, classes] : BiboFileContents())
    if (std::find(classes.begin(), classes.end(), cls) != classes.end())
      for (int i = 0; i < kKategorieCount && k < 0; ++i)
        if (lib.Kategorien()[static_cast<std::size_t>(i)].Datei == file) k = i;
  if (k >= 0) lib.LoadKategorie(k);
  QApplication::processEvents();
  TBibo& strip = lib.Bibo();
  for (int i = 0; i < strip.Count(); ++i) {
    const std::string name = strip.Entry(i).ClassName();
    const bool hw = name == "TBTHardware";
    if (name == cls || (hw && cls.rfind("Hardware", 0) == 0)) {
      const int ey = (strip.Entry(i).Y + 10) * 80 / 254, ex = strip.WidthLU / 2 * 80 / 254;
      lib.SB_Bibliothek->ensureVisible(ex, ey);
      return {ex, ey};
    }
  }
  return {-1, -1};
}

// Press on the entry, carry it over to a point of the board view in small steps and let go
// there: the moves and the release go to the strip, which got the press, as the window system
// sends them.
void DragToBoard(TForm1& w, QPoint entry, QPoint boardPt) {
  TBiboView* strip = w.Bibo().View();
  TBoardView& v = w.BoardView();
  QTest::mousePress(strip, Qt::LeftButton, {}, entry);
  const QPoint from = strip->mapToGlobal(entry), to = v.mapToGlobal(boardPt);
  const int n = 10;
  for (int i = 1; i <= n; ++i) {
    const QPoint g = from + (to - from) * i / n;
    const QPoint local = strip->mapFromGlobal(g);
    QMouseEvent move(QEvent::MouseMove, local, g, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(strip, &move);
  }
  QMouseEvent up(QEvent::MouseButtonRelease, strip->mapFromGlobal(to), to, Qt::LeftButton, Qt::NoButton,
                 Qt::NoModifier);
  QApplication::sendEvent(strip, &up);
}

TPoint Middle(const TIOBauteil& c) { return {(c.Body.Left + c.Body.Right) / 2, (c.Body.Top + c.Body.Bottom) / 2}; }

// Zoom and scroll of the board view, as the wheel and the scroll bars would leave them.
void ZoomTo(Main& m, double zoom, int scrollX, int scrollY) {
  TPlatine& b = m.board();
  b.SetZoom(zoom);
  b.ScrollX = scrollX;
  b.ScrollY = scrollY;
  if (b.OnChange) b.OnChange();
  QApplication::processEvents();
}

// A wire drawn with the mouse from one pin end to another, with a corner between them.
void DrawWire(TBoardView& v, const TBauteilPin& from, const TBauteilPin& to, int midX) {
  TPlatine& b = *v.Board();
  const QPoint start = Dev(b, from);
  QTest::mouseMove(&v, start);
  QTest::mouseClick(&v, Qt::LeftButton, {}, start);
  for (QPoint p : {Dev(b, midX, from.Y), Dev(b, midX, to.Y), Dev(b, to)}) {
    QTest::mouseMove(&v, p);
    QTest::mouseClick(&v, Qt::LeftButton, {}, p);
  }
  const QPoint away = Dev(b, midX + 300, std::max(from.Y, to.Y) + 600);
  QTest::mouseClick(&v, Qt::RightButton, {}, away);
  QTest::mouseClick(&v, Qt::RightButton, {}, away);
}

void Shot(QWidget& w, const std::string& name) {
  const char* dir = std::getenv("KEL_WALK_SHOTS");
  if (!dir || !*dir) return;
  w.grab().save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
}

// A macro file with two pins, written by the program itself.
void WriteMacro(const std::string& path) {
  TForm1 scratch(false);
  TPlatine& b = scratch.Project().MainPlatine();
  for (int i = 0; i < 2; ++i) {
    auto p = CreateBauteil("TBTPin");
    b.PasteFromStream(OneObjectStream(*p), 44);
    b.EndDrag(TPlatine::kButtonLeft);
  }
  ASSERT_TRUE(scratch.Project().SaveProject(path));
  scratch.Project().NewProject();
}

}  // namespace

// ---- the run backup ----------------------------------------------------------------------

TEST(FirstRoad, TheRunBackupNeverTakesThePlaceOfTheUsersFile) {
  UsePrivateHome();
  LanguageIndex = 0;
  Main m("road_backup");
  TForm1& w = m.w;
  m.w.SetFastMode(false);
  const std::string mine = m.dir + "Mine.prj";
  m.ui.Files = {mine};
  w.Bibo().PlaceClass("TBTInverter");
  m.board().EndDrag(TPlatine::kButtonLeft);
  w.Action("Speichernals1")->trigger();
  ASSERT_TRUE(files::FileExists(mine));

  // Run and stop: the backup is written, the history's top entry is still the user's file.
  w.FPStart();
  ASSERT_TRUE(Running);
  w.FPStop();
  ASSERT_TRUE(files::FileExists(TProject::BackupFile()));
  EXPECT_EQ(w.Project().History()[0], mine);
  EXPECT_EQ(w.Project().ProjectFile(), mine);

  // Open the history's top entry, change it, save: the user's own file takes it.
  m.ui.Answers = {ui::idNo};
  w.HistoryAction(0)->trigger();
  ASSERT_EQ(w.Project().ProjectFile(), mine);
  w.Bibo().PlaceClass("TBTAnd");
  m.board().EndDrag(TPlatine::kButtonLeft);
  w.Action("Speichern1")->trigger();
  const auto saved = files::ReadAll(mine);
  ASSERT_TRUE(saved);

  // Another project is run: its backup does not touch the user's file.
  m.ui.Answers = {ui::idNo};
  w.Action("DateiNeuBtn")->trigger();
  w.Bibo().PlaceClass("TBTOr");
  m.board().EndDrag(TPlatine::kButtonLeft);
  w.FPStart();
  w.FPStop();
  EXPECT_EQ(files::ReadAll(mine), saved);

  // The backup itself opens as an untitled copy and enters no history; saving asks for a name.
  m.ui.Answers = {ui::idNo};
  ASSERT_TRUE(w.Project().OpenProject(TProject::BackupFile()));
  EXPECT_EQ(w.Project().ProjectFile(), "");
  for (const std::string& h : w.Project().History()) EXPECT_NE(h, TProject::BackupFile());
  m.ui.Files = {m.dir + "Copy.prj"};
  w.Action("Speichern1")->trigger();
  EXPECT_TRUE(m.ui.Files.empty());
  EXPECT_EQ(w.Project().ProjectFile(), m.dir + "Copy.prj");
  EXPECT_EQ(files::ReadAll(mine), saved);
  w.SetFastMode(true);
}

// ---- dragging from the library strip ---------------------------------------------------------

TEST(FirstRoad, AnEntryDraggedFromTheStripLandsWhereItIsDropped) {
  UsePrivateHome();
  LanguageIndex = 0;
  Main m("road_drag");
  const std::string macros = Folder("road_drag_macros");
  WriteMacro(macros + "Zwei.mak");
  struct Case {
    double zoom;
    int scrollX, scrollY;
    TPoint at;  // board point of the drop
  };
  // Three zoom levels, scrolled to the corner and away from it.
  const Case cases[] = {{2.5, 0, 0, {1300, 900}}, {5.0, 600, 400, {2700, 2000}}, {10.0, 3000, 2500, {5000, 4200}}};
  for (const std::string cls : {"TBTAnd", "TBTSchalter", "macro"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(cls + " at zoom " + std::to_string(c.zoom));
      ZoomTo(m, c.zoom, c.scrollX, c.scrollY);
      QPoint entry;
      if (cls == "macro") {
        m.w.Project().MakroFolder = macros;
        m.w.Bibo().MakroClick();
        QApplication::processEvents();
        TBibo& strip = m.w.Bibo().Bibo();
        ASSERT_EQ(strip.Count(), 1);
        entry = QPoint(strip.WidthLU / 2 * 80 / 254, (strip.Entry(0).Y + 10) * 80 / 254);
      } else {
        entry = ShowEntry(m.w, cls);
      }
      const QPoint drop = Dev(m.board(), c.at.X, c.at.Y);
      ASSERT_TRUE(m.view().visibleRegion().contains(drop)) << drop.x() << "," << drop.y();
      const std::size_t before = m.Components().size();
      DragToBoard(m.w, entry, drop);
      ASSERT_EQ(m.board().Mode, TPlatine::kModeSelect);
      ASSERT_EQ(m.Components().size(), before + 1);
      const TIOBauteil& placed = *m.Components().back();
      const TPoint mid = Middle(placed);
      // The middle within a grid step (and half a body of rounding) of the drop point.
      EXPECT_LE(std::abs(mid.X - c.at.X), 40) << mid.X;
      EXPECT_LE(std::abs(mid.Y - c.at.Y), 40) << mid.Y;
      for (int i = 0; i < placed.InputCount(); ++i) {
        EXPECT_EQ(placed.Input(i).X % TPlatine::kGrid, 0);
        EXPECT_EQ(placed.Input(i).Y % TPlatine::kGrid, 0);
      }
    }
  }
  // A press that never leaves the strip is the click of old: the component follows the mouse
  // until a click on the board drops it.
  ZoomTo(m, 5.0, 0, 0);
  const QPoint entry = ShowEntry(m.w, "TBTOr");
  QTest::mouseClick(m.w.Bibo().View(), Qt::LeftButton, {}, entry);
  ASSERT_EQ(m.board().Mode, TPlatine::kModePaste);
  const QPoint at = Dev(m.board(), 1500, 1500);
  QTest::mouseMove(&m.view(), at);
  QTest::mouseClick(&m.view(), Qt::LeftButton, {}, at);
  EXPECT_EQ(m.board().Mode, TPlatine::kModeSelect);
  EXPECT_LE(std::abs(Middle(*m.Components().back()).X - 1500), 40);
  // Carried over the board and let go outside it: nothing stays.
  const std::size_t before = m.Components().size();
  QTest::mousePress(m.w.Bibo().View(), Qt::LeftButton, {}, entry);
  TBiboView* strip = m.w.Bibo().View();
  const QPoint over = m.view().mapToGlobal(Dev(m.board(), 1200, 1200)), back = strip->mapToGlobal(entry);
  QMouseEvent move(QEvent::MouseMove, strip->mapFromGlobal(over), over, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(strip, &move);
  QMouseEvent up(QEvent::MouseButtonRelease, entry, back, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(strip, &up);
  EXPECT_EQ(m.board().Mode, TPlatine::kModeSelect);
  EXPECT_EQ(m.Components().size(), before);
}

// ---- wires and pin ends ----------------------------------------------------------------------

TEST(FirstRoad, EveryPlacedComponentKeepsItsPinEndsOnTheGrid) {
  UsePrivateHome();
  // Placed at a grid point (as a drop or a move leaves it), every registered component class
  // has every pin end on the grid that wires snap to; mirrored too.
  TPlatine board;
  int checked = 0;
  for (const std::string& cls : RegisteredBauteilClasses()) {
    std::unique_ptr<TBauteil> obj;
    try {
      obj = CreateBauteil(cls);
    } catch (const std::exception&) {
      continue;
    }
    auto* c = dynamic_cast<TIOBauteil*>(obj.get());
    if (!c) continue;
    for (bool mirrored : {false, true}) {
      c->SetMirrored(mirrored);
      c->MoveBy({400 - c->X, 600 - c->Y});
      for (int i = 0; i < c->InputCount(); ++i)
        EXPECT_TRUE(c->Input(i).X % 20 == 0 && c->Input(i).Y % 20 == 0) << cls << " input " << i;
      for (int i = 0; i < c->OutputCount(); ++i)
        EXPECT_TRUE(c->Output(i).X % 20 == 0 && c->Output(i).Y % 20 == 0) << cls << " output " << i;
    }
    ++checked;
  }
  EXPECT_GT(checked, 150);
}

TEST(FirstRoad, AWireEndedAFewPixelsBesideAPinConnectsAndAnOpenEndStaysOpen) {
  UsePrivateHome();
  LanguageIndex = 0;
  Main m("road_wire");
  ZoomTo(m, 5.0, 0, 0);  // one grid step is six pixels here
  TIOBauteil* gate = nullptr;
  DragToBoard(m.w, ShowEntry(m.w, "TBTAnd"), Dev(m.board(), 1000, 600));
  gate = m.Components().back();
  ASSERT_STREQ(gate->ClassName(), "TBTAnd");
  TBoardView& v = m.view();
  TPlatine& b = m.board();
  // Wire mode from the tool button; the wire starts left of the gate and ends on input 0, the
  // last click four pixels short of its end (the nearest grid point is the one before it).
  QTest::mouseClick(m.w.Button("LineBtn"), Qt::LeftButton);
  ASSERT_EQ(b.Mode, TPlatine::kModeWire);
  const TBauteilPin& in0 = gate->Input(0);
  const QPoint start = Dev(b, in0.X - 300, in0.Y);
  QTest::mouseMove(&v, start);
  QTest::mouseClick(&v, Qt::LeftButton, {}, start);
  const QPoint end = Dev(b, in0) - QPoint(4, 0);
  QTest::mouseMove(&v, end);
  EXPECT_EQ(b.CrosshairPoint(), (TPoint{in0.X, in0.Y}));  // the crosshair shows where it ends
  QTest::mouseClick(&v, Qt::LeftButton, {}, end);
  // A click on the pin lays the piece to it and drawing goes on from there, as from any point;
  // the right click ends the wire and the wire tool stays for the next one.
  EXPECT_TRUE(in0.Connected);
  EXPECT_TRUE(b.Dragging());
  QTest::mouseClick(&v, Qt::RightButton, {}, end);  // the right click ends the wire
  EXPECT_FALSE(b.Dragging());
  EXPECT_EQ(b.Mode, TPlatine::kModeWire);
  EXPECT_TRUE(in0.Connected);
  // Clicks that keep more than a grid step away end the wire on the grid, open: input 1 stays
  // unconnected and is drawn grey, unlike the connected input.
  const TBauteilPin& in1 = gate->Input(1);
  const QPoint s1 = Dev(b, in1.X - 300, in1.Y);
  QTest::mouseClick(&v, Qt::LeftButton, {}, s1);
  const QPoint e1 = Dev(b, in1.X - 60, in1.Y);
  QTest::mouseMove(&v, e1);
  QTest::mouseClick(&v, Qt::LeftButton, {}, e1);
  QTest::mouseClick(&v, Qt::RightButton, {}, e1);
  EXPECT_FALSE(in1.Connected);
  QTest::mouseClick(&v, Qt::RightButton, {}, e1);  // a second right click leaves wire mode
  EXPECT_EQ(b.Mode, TPlatine::kModeSelect);
  // Painted large, the middle of each input's line.
  ZoomTo(m, 20.0, 0, 0);
  auto pinColour = [&](const TBauteilPin& p) {
    QImage img(9, 9, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
      QtCanvas c(&img);
      const TPoint d = b.ToDevice(TPoint{p.X + 20, p.Y});
      b.Paint(c, {4 - d.X, 4 - d.Y});
    }
    return img.pixelColor(4, 4);
  };
  const QColor c0 = pinColour(in0), c1 = pinColour(in1);
  EXPECT_NE(c0, c1);
  EXPECT_LT(c0.lightness(), c1.lightness());  // connected black, open grey
}

TEST(FirstRoad, NoComponentHintIsLeftStandingInWireMode) {
  UsePrivateHome();
  LanguageIndex = 0;
  Main m("road_hint");
  ZoomTo(m, 5.0, 0, 0);
  DragToBoard(m.w, ShowEntry(m.w, "TBTAnd"), Dev(m.board(), 1000, 600));
  TIOBauteil* gate = m.Components().back();
  m.w.Button("HintBtn")->setChecked(true);
  TBoardView& v = m.view();
  TPlatine& b = m.board();
  QTest::mouseMove(&v, Dev(b, Middle(*gate).X, Middle(*gate).Y));
  ASSERT_TRUE(v.HintBox() && v.HintBox()->isVisible());
  // Onto the pin end, a click there starts a wire: the hint goes.
  const QPoint pin = Dev(b, gate->Output(0));
  QTest::mouseMove(&v, pin);
  QTest::mouseClick(&v, Qt::LeftButton, {}, pin);
  ASSERT_EQ(b.Mode, TPlatine::kModeWire);
  QTest::mouseMove(&v, pin + QPoint(30, 0));
  EXPECT_FALSE(v.HintBox()->isVisible());
  QTest::mouseClick(&v, Qt::RightButton, {}, pin + QPoint(30, 0));
  QTest::mouseClick(&v, Qt::RightButton, {}, pin + QPoint(30, 0));
  // The same when the mode comes from the tool button while a hint is up.
  QTest::mouseMove(&v, Dev(b, Middle(*gate).X, Middle(*gate).Y));
  ASSERT_TRUE(v.HintBox()->isVisible());
  QTest::mouseClick(m.w.Button("LineBtn"), Qt::LeftButton);
  EXPECT_FALSE(v.HintBox()->isVisible());
}

// ---- the panel window ------------------------------------------------------------------------

TEST(FirstRoad, ThePanelWindowBelongsToTheMainWindowAndComesBackByMenuAndKey) {
  UsePrivateHome();
  LanguageIndex = 0;
  Main m("road_owner");
  TFrontplatte& panel = m.w.PanelView();
  // Owned: the window system keeps it in front of the main window.
  EXPECT_EQ(panel.parentWidget(), &m.w);
  EXPECT_TRUE(panel.isWindow());
  ASSERT_TRUE(panel.windowHandle() && m.w.windowHandle());
  EXPECT_EQ(panel.windowHandle()->transientParent(), m.w.windowHandle());
  // A tool window: only then does the window system learn whose window it is (a plain window
  // with a parent is stacked like any other).
  EXPECT_EQ(panel.windowType(), Qt::Tool);
  // A click into the main window leaves it shown.
  QTest::mouseClick(&m.view(), Qt::LeftButton, {}, QPoint(50, 50));
  EXPECT_TRUE(panel.isVisible());
  // The window menu brings it back, also during a run, and so does F12.
  panel.close();
  QAction* item = m.w.Action("FensterFrontplatte");
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(m.w.Menu("Fenster1")->actions().contains(item));
  item->trigger();
  EXPECT_TRUE(panel.isVisible());
  m.w.SetFastMode(false);
  m.w.FPStart();
  ASSERT_TRUE(Running);
  EXPECT_TRUE(m.w.Menu("Fenster1")->menuAction()->isEnabled());
  EXPECT_TRUE(item->isEnabled());
  panel.close();
  m.w.activateWindow();
  (void)QTest::qWaitForWindowActive(&m.w);  // best effort: what follows checks the window itself
  QTest::keyClick(&m.w, Qt::Key_F12);
  EXPECT_TRUE(panel.isVisible());
  m.w.FPStop();
  m.w.SetFastMode(true);
}

TEST(FirstRoad, ThePanelWindowStaysOnTheScreenBelowTheMenuAndWhereItWasLeft) {
  UsePrivateHome();
  LanguageIndex = 0;
  // The position of the last session comes back at the start.
  const std::string settings = files::SettingsDir() + "EXPKEL.INI";
  {
    TMainSettings s = TMainSettings::Read(settings, TMainSettings{});
    s.Max = false;
    s.X = 0;
    s.Y = 0;
    s.W = 760;
    s.H = 560;
    s.FPX = 300;
    s.FPY = 250;
    s.FPW = 320;
    s.FPH = 200;
    s.FPMax = false;
    s.Write(settings);
  }
  ui::ScopedScriptedUi ui;
  TForm1 w(false);
  w.Project().SettingsIniPath = Folder("road_place") + "EXPKEL.INI";
  files::RemoveFile(settings);
  w.StartUp(TCommandLine{});
  TFrontplatte& panel = w.PanelView();
  EXPECT_EQ(panel.geometry().topLeft(), QPoint(300, 250));
  EXPECT_EQ(panel.geometry().height(), 200);
  // The free screen below the main window's menu.
  const int menuBottom = w.menuBar()->mapToGlobal(QPoint(0, w.menuBar()->height())).y();
  QRect area = w.screen()->availableGeometry();
  area.setTop(std::max(area.top(), menuBottom));

  // A project (as the examples are) whose panel was saved at the screen's corner: its title bar
  // would lie off the screen, over the main menu. Shown, the whole window lies below the menu.
  panel.setGeometry(0, 0, 300, 200);
  w.ShowFrontPanel();
  EXPECT_GE(panel.frameGeometry().top(), area.top());
  EXPECT_GT(panel.geometry().top(), panel.frameGeometry().top());  // the title bar on the screen too
  EXPECT_GE(panel.geometry().left(), area.left());
  // Far off the screen to the right and below: back on it, whole.
  panel.setGeometry(5000, 4000, 300, 200);
  w.ShowFrontPanel();
  EXPECT_TRUE(area.contains(panel.geometry())) << panel.geometry().x() << "," << panel.geometry().y();

  // Run and stop leave it where it was (no placement kept from an earlier run of an unsaved
  // project).
  files::RemoveFile(TRunController::DefaultSetFile("", files::UserDir()));
  panel.setGeometry(200, 220, 300, 200);
  w.ShowFrontPanel();
  const QRect before = panel.geometry();
  w.SetFastMode(false);
  w.FPStart();
  ASSERT_TRUE(Running);
  EXPECT_EQ(panel.geometry().topLeft(), before.topLeft());
  w.FPStop();
  EXPECT_EQ(panel.geometry().topLeft(), before.topLeft());
  w.SetFastMode(true);
}

TEST(FirstRoad, RunOnTheCommandLineStartsOnlyWithThePanelShownAndOnlyAfterAnOpen) {
  UsePrivateHome();
  LanguageIndex = 0;
  const std::string dir = Folder("road_cmdrun");
  ui::ScopedScriptedUi ui;
  {
    TForm1 w(false);
    w.Project().SettingsIniPath = dir + "EXPKEL.INI";
    w.Bibo().PlaceClass("TBTLed");
    w.Project().MainPlatine().EndDrag(TPlatine::kButtonLeft);
    ASSERT_TRUE(w.Project().SaveProject(dir + "Run.prj"));
    w.Project().NewProject();
  }
  {
    // A file that is not there: a message, and nothing runs.
    TForm1 w(false);
    w.Project().SettingsIniPath = dir + "EXPKEL.INI";
    w.SetFastMode(false);  // slow steps from timers, so that the test keeps its own loop
    w.StartUp(ParseCommandLine({dir + "Missing.prj", "/run"}));
    EXPECT_TRUE(WaitFor([&] { return !ui.Boxes.empty(); }));
    EXPECT_FALSE(Running);
    ui.Boxes.clear();
  }
  {
    TForm1 w(false);
    w.Project().SettingsIniPath = dir + "EXPKEL.INI";
    w.SetFastMode(false);
    w.StartUp(ParseCommandLine({dir + "Run.prj", "/run"}));
    // The run begins from the event loop, once the panel window is on the screen.
    bool shownAtStart = false;
    ASSERT_TRUE(WaitFor([&] {
      if (Running && !shownAtStart) {
        QWindow* h = w.PanelView().windowHandle();
        shownAtStart = w.PanelView().isVisible() && h && h->isExposed();
        return true;
      }
      return false;
    }));
    EXPECT_TRUE(shownAtStart);
    w.FPStop();
    w.SetFastMode(true);
    ui.Answers = {ui::idNo};
  }
}

// ---- the values file -------------------------------------------------------------------------

TEST(FirstRoad, ValuesOfAProjectWhoseFolderRefusesThemGoToTheUserFolderReportedAtMostOnce) {
  UsePrivateHome();
  LanguageIndex = 0;
  Main m("road_values");
  TForm1& w = m.w;
  w.SetFastMode(false);
  const std::string project = m.dir + "Lampe.prj";
  DragToBoard(w, ShowEntry(w, "TBTSchalter"), Dev(m.board(), 800, 800));
  ASSERT_TRUE(w.Project().SaveProject(project));
  // The folder refuses the file: a folder of that name stands where it would go (a read-only
  // folder does the same, but not to a process that may write anywhere).
  const std::string primary = TRunController::DefaultSetFile(project, files::UserDir());
  ASSERT_TRUE(files::MakeDirs(primary));
  auto* s = qobject_cast<TSchalter*>(m.Components().back()->FPElement);
  ASSERT_NE(s, nullptr);
  for (int run = 0; run < 3; ++run) {
    w.FPStart();
    ASSERT_TRUE(Running);
    if (run == 0) s->SetEingeschaltet(true);
    EXPECT_TRUE(s->Eingeschaltet()) << run;  // kept from the run before
    w.FPStop();
  }
  EXPECT_TRUE(m.ui.Boxes.empty()) << (m.ui.Boxes.empty() ? "" : m.ui.Boxes[0].Text);
  EXPECT_TRUE(files::DirExists(primary));  // nothing was put in its place

  // A project in the program's own tree (the shipped examples) writes nothing there.
  const std::string oldProgram = ProgramFolder;
  ProgramFolder = Folder("road_program");
  const std::string example = Folder("road_program/Examples") + "Beispiel.prj";
  ASSERT_TRUE(w.Project().SaveProject(example));
  w.FPStart();
  w.FPStop();
  ProgramFolder = oldProgram;
  EXPECT_FALSE(files::FileExists(TRunController::DefaultSetFile(example, files::UserDir())));
  EXPECT_TRUE(m.ui.Boxes.empty());
  w.SetFastMode(true);
}

// ---- language ---------------------------------------------------------------------------------

TEST(FirstRoad, ALanguageChangeReachesTheLibraryAtOnce) {
  UsePrivateHome();
  LanguageIndex = 0;
  Main m("road_lang");
  TBiboPanel& lib = m.w.Bibo();
  lib.LoadKategorie(37);
  struct Texts {
    int lang;
    const char *menu, *search, *textOnly, *files, *controllers, *ground;
  };
  const Texts texts[] = {
      {1, "&Library", "Quick find...", "Text only", "File access", "Controllers", "Vcc,Ground,Test"},
      {2, "&Librairie", "Trouvaille rapide...", "Texte seul", "Fichiers", "Contrôleurs", "Vcc,Masse,Test"},
      {0, "B&ibliothek", "Schnell finden...", "Nur Text", "Dateizugriff", "Regler", "Plus,Masse,Test"},
  };
  for (const Texts& t : texts) {
    SCOPED_TRACE(t.lang);
    m.w.SetLanguage(t.lang);
    EXPECT_EQ(m.w.LibraryMenu()->title(), QString::fromUtf8(t.menu));
    EXPECT_EQ(lib.SearchBtn->text(), QString::fromUtf8(t.search));
    EXPECT_EQ(lib.cb_NurText->text(), QString::fromUtf8(t.textOnly));
    EXPECT_EQ(lib.BiboButton->text(), QString::fromUtf8(t.files));  // the shown category
    auto* item = lib.PopupBibo()->findChild<QAction*>("Kategorie34");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QString::fromUtf8(t.controllers));
    EXPECT_EQ(lib.PopupBibo()->findChild<QAction*>("Kategorie48")->text(), QString::fromUtf8(t.ground));
    EXPECT_EQ(m.w.Menu("Datei1")->title(), t.lang == 1 ? "&File" : t.lang == 2 ? "&Fichier" : "&Datei");
    // Next and previous step on in the new language.
    lib.SB_BiboPlusClick();
    lib.SB_BiboMinusClick();
    EXPECT_EQ(lib.BiboButton->text(), QString::fromUtf8(t.files));
  }
  LanguageIndex = 0;
}

// A new project's panel shows the default title of the language chosen, and a switch to
// another language is no change of the project's: Quit asks nothing, and what would be
// written is what was written before. A title the user gave stays his in every language.
TEST(FirstRoad, ALanguageSwitchRenamesADefaultPanelTitleWithoutChangingTheProject) {
  UsePrivateHome();
  LanguageIndex = 0;
  Main m("road_title");
  m.w.Project().NewProject();
  const ByteBuffer written = m.w.Project().WriteProjectStream(false);
  const char* const titles[3] = {"Frontplatte", "Front panel", "Panneau de contrôle"};
  for (int lang : {1, 2, 0, 2}) {
    SCOPED_TRACE(lang);
    m.w.SetLanguage(lang);
    EXPECT_EQ(m.w.PanelView().windowTitle(), QString::fromUtf8(titles[lang]));
    EXPECT_FALSE(m.w.Project().Modified());
    EXPECT_TRUE(m.w.Project().WriteProjectStream(false) == written);
  }
  // The user's own title.
  m.w.SetLanguage(0);
  m.w.Panel().SetTitle("Anlage");
  m.w.PanelView().ShowDesign(m.w.Panel().MainDesign());
  for (int lang : {1, 2}) {
    m.w.SetLanguage(lang);
    EXPECT_EQ(m.w.PanelView().windowTitle(), QString("Anlage"));
    EXPECT_EQ(m.w.Panel().Options.PanelTitle, "Anlage");
  }
  m.w.SetLanguage(0);
  m.ui.Answers = {ui::idNo};
  m.w.Project().NewProject();
  LanguageIndex = 0;
}

// Every text a window shows, in the order its widgets were made: the title, each action's
// caption, key and hint, each button's, label's and menu's text and hint.
QStringList WindowTexts(QWidget& root) {
  QStringList out{"title: " + root.windowTitle()};
  for (QObject* o : root.findChildren<QObject*>()) {
    // The panel's elements carry the user's texts, not the program's.
    bool inElement = false;
    for (QObject* p = o; p && !inElement; p = p->parent()) inElement = dynamic_cast<TFP_Element*>(p) != nullptr;
    if (inElement) continue;
    if (auto* a = qobject_cast<QAction*>(o)) {
      if (!a->isSeparator())
        out << "action " + a->objectName() + ": " + a->text() + " [" + a->shortcut().toString(QKeySequence::NativeText) +
                   "] " + a->toolTip();
    } else if (auto* m = qobject_cast<QMenu*>(o)) {
      out << "menu " + m->objectName() + ": " + m->title();
    } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
      out << "button " + b->objectName() + ": " + b->text() + " / " + b->toolTip();
    } else if (auto* l = qobject_cast<QLabel*>(o)) {
      if (l->objectName() != "Status") out << "label " + l->objectName() + ": " + l->text();
    }
  }
  return out;
}

// What a user reads of a window: its title, the captions and hints of its actions, menus,
// buttons and labels (not the object names that WindowTexts adds).
QStringList ShownTexts(QWidget& root) {
  QStringList out{root.windowTitle()};
  for (QObject* o : root.findChildren<QObject*>()) {
    bool inElement = false;
    for (QObject* p = o; p && !inElement; p = p->parent()) inElement = dynamic_cast<TFP_Element*>(p) != nullptr;
    if (inElement) continue;
    if (auto* a = qobject_cast<QAction*>(o)) {
      // A tool bar's own show/hide action is offered nowhere (the window has no tool bar menu).
      auto* bar = qobject_cast<QToolBar*>(a->parent());
      if (!a->isSeparator() && !(bar && bar->toggleViewAction() == a)) out << a->text() << a->toolTip();
    } else if (auto* m = qobject_cast<QMenu*>(o)) {
      out << m->title();
    } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
      out << b->text() << b->toolTip();
    } else if (auto* l = qobject_cast<QLabel*>(o)) {
      if (l->objectName() != "Status") out << l->text();
    }
  }
  return out;
}

// What differs between a window that followed a change of language and one made in it.
std::vector<std::string> Differences(const QStringList& followed, const QStringList& made) {
  std::vector<std::string> out;
  for (qsizetype i = 0; i < std::max(followed.size(), made.size()); ++i) {
    const QString f = i < followed.size() ? followed[i] : QString(), n = i < made.size() ? made[i] : QString();
    if (f != n) out.push_back(f.toStdString() + "  <>  " + n.toStdString());
  }
  return out;
}

// A change of language reaches every open window at once: after de -> en -> fr the main window
// with its menus and keys and its print preview form, the panel, the shared hardware dialog and the quick search show what
// windows made in that language show, and the configuration list names the panel in it.
TEST(FirstRoad, ALanguageChangeReachesEveryOpenWindow) {
  UsePrivateHome();
  InitTranslator();
  LanguageIndex = 0;
  Main m("road_lang_all");
  THardware_Dlg hardware(&m.w);
  SetSharedHardwareDialog(&hardware);
  InstallHardwareDialog(m.w);
  m.w.Bibo().BuildSearchIndex();
  ASSERT_TRUE(m.w.Bibo().PlaceClass("TBTSchalter"));
  m.board().EndDrag(TPlatine::kButtonLeft);
  hardware.show();
  const auto foreignWords = testwords::ForeignWords();
  struct Lang {
    int index;
    const char* search;  // the switch in the language's library
  };
  for (Lang l : {Lang{0, "Schalter"}, Lang{1, "Switch"}, Lang{2, "Interrupteur"}}) {
    SCOPED_TRACE(l.index);
    m.w.SetLanguage(l.index);
    QApplication::processEvents();
    // The same windows made in this language.
    Main fresh("road_lang_fresh" + std::to_string(l.index));
    THardware_Dlg freshHardware(&fresh.w);
    fresh.w.Bibo().BuildSearchIndex();
    ASSERT_TRUE(fresh.w.Bibo().PlaceClass("TBTSchalter"));
    fresh.board().EndDrag(TPlatine::kButtonLeft);
    for (auto [followed, made] : {std::pair<QWidget*, QWidget*>{&m.w, &fresh.w}, {&m.w.PanelView(), &fresh.w.PanelView()},
                                  {&hardware, &freshHardware}}) {
      const auto diff = Differences(WindowTexts(*followed), WindowTexts(*made));
      EXPECT_TRUE(diff.empty()) << followed->objectName().toStdString() << ::testing::PrintToString(diff);
    }
    // In English and French no menu item, button or label of these windows holds a word only
    // another language's texts hold.
    if (l.index > 0) {
      const std::set<std::string>& foreign = foreignWords.at(l.index);
      // English and French share "page", which the dictionary holds in French only; the library
      // category's French name is given with the English word.
      const std::set<std::string> shared = {"page"}, given = {"Composants Hardware"};
      for (QWidget* w : {static_cast<QWidget*>(&m.w), static_cast<QWidget*>(&m.w.PanelView()), static_cast<QWidget*>(&hardware)})
        for (const QString& text : ShownTexts(*w)) {
          if (given.count(text.toStdString())) continue;
          for (const std::string& word : testwords::Words(text.toStdString()))
            EXPECT_FALSE(foreign.count(word) && !shared.count(word)) << "\"" << text.toStdString() << "\" (" << word << ")";
        }
    }
    EXPECT_EQ(m.w.Bibo().SearchIndex().Names, fresh.w.Bibo().SearchIndex().Names);
    m.w.Bibo().SetSearchText(l.search);
    EXPECT_FALSE(m.w.Bibo().SearchResults().empty()) << l.search;
    // Every item of the File menu that has a key shows it.
    for (QAction* a : m.w.Menu("Datei1")->actions()) {
      const TCommandDef* c = FindCommand(a->objectName().toStdString());
      if (c && *c->Key) {
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromUtf8(c->Key))) << c->Name;
      }
    }
    // The configuration list names the panel by its title in this language.
    QStringList captions;
    QTimer::singleShot(0, [&captions] {
      auto* list = qobject_cast<TObjektliste*>(QApplication::activeModalWidget());
      ASSERT_NE(list, nullptr);
      for (QTreeWidgetItemIterator it(list->Tree()); *it; ++it) captions << (*it)->text(0);
      list->reject();
    });
    m.w.Hooks.ConfigTree();
    const QString panel = l.index == 0 ? "Frontplatte" : l.index == 1 ? "Front panel" : QString::fromUtf8("Panneau de contr\u00f4le");
    EXPECT_TRUE(captions.filter("(" + panel + "->").size() == 1) << captions.join(" | ").toStdString();
  }
  SetSharedHardwareDialog(nullptr);
  m.w.SetLanguage(0);
  LanguageIndex = 0;
}

// ---- the whole road ----------------------------------------------------------------------------

class FirstRoadWalk : public ::testing::TestWithParam<int> {};

TEST_P(FirstRoadWalk, SwitchAndLedDraggedWiredArrangedSavedRunClickedStoppedReopened) {
  UsePrivateHome();
  const int lang = GetParam();
  LanguageIndex = static_cast<std::uint8_t>(lang);
  const std::string tag = lang == 0 ? "de" : lang == 1 ? "en" : "fr";
  Main m("road_walk_" + tag);
  m.w.SetLanguage(lang);
  TForm1& w = m.w;
  TFrontplatte& panel = w.PanelView();
  const std::string path = m.dir + (lang == 0 ? "Schalter.prj" : lang == 1 ? "Switch.prj" : "Interrupteur.prj");
  TBoardView& v = m.view();

  // The three components dragged from the strip, each at another zoom level.
  struct Step {
    const char* cls;
    double zoom;
    int scrollX;
    TPoint at;
  };
  const Step steps[] = {{"TBTSchalter", 2.5, 0, {500, 500}},
                        {"TBTAnd", 5.0, 0, {1100, 600}},
                        {"TBTLed", 8.0, 500, {1600, 600}}};
  std::vector<TIOBauteil*> placed;
  for (const Step& s : steps) {
    ZoomTo(m, s.zoom, s.scrollX, 0);
    const QPoint drop = Dev(m.board(), s.at.X, s.at.Y);
    ASSERT_TRUE(v.visibleRegion().contains(drop)) << s.cls;
    DragToBoard(w, ShowEntry(w, s.cls), drop);
    ASSERT_EQ(m.board().Mode, TPlatine::kModeSelect) << s.cls;
    placed.push_back(m.Components().back());
    ASSERT_STREQ(placed.back()->ClassName(), s.cls);
    EXPECT_LE(std::abs(Middle(*placed.back()).X - s.at.X), 40) << s.cls;
  }
  TIOBauteil &sw = *placed[0], &gate = *placed[1], &led = *placed[2];
  m.board().SelectAll(false);
  ZoomTo(m, 5.0, 0, 0);
  Shot(w, "walk_" + tag + "_1_placed");

  // Wired with the mouse: the switch to both inputs of the gate, the gate to the LED.
  DrawWire(v, sw.Output(0), gate.Input(0), 800);
  DrawWire(v, sw.Output(0), gate.Input(1), 800);
  DrawWire(v, gate.Output(0), led.Input(0), 1350);
  for (const TBauteilPin* p : {&sw.Output(0), &gate.Input(0), &gate.Input(1), &gate.Output(0), &led.Input(0)})
    EXPECT_TRUE(p->Connected) << p->Name();
  Shot(w, "walk_" + tag + "_2_wired");

  // Arranged on the panel with the mouse.
  TDesign& d = *w.Panel().MainDesign();
  auto* s = qobject_cast<TSchalter*>(sw.FPElement);
  auto* lamp = qobject_cast<TPLED*>(led.FPElement);
  ASSERT_TRUE(s && lamp);
  for (auto [e, to] : {std::pair<TFP_Element*, QPoint>{s, QPoint(48, 64)}, {lamp, QPoint(208, 64)}}) {
    const QPoint grip = e->pos() + QPoint(8, 8);
    QWidget* under = d.childAt(grip) ? d.childAt(grip) : &d;
    QTest::mousePress(under, Qt::LeftButton, {}, under->mapFrom(&d, grip));
    const QPoint target = to + QPoint(8, 8);
    for (int i = 1; i <= 8; ++i) {
      const QPoint p = under->mapFrom(&d, grip + (target - grip) * i / 8);
      QMouseEvent move(QEvent::MouseMove, p, under->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(under, &move);
    }
    QTest::mouseRelease(under, Qt::LeftButton, {}, under->mapFrom(&d, target));
    d.Deselect(-1);
  }
  const QPoint switchAt = s->pos(), ledAt = lamp->pos();
  EXPECT_LE(std::abs(switchAt.x() - 48), 16);
  EXPECT_LE(std::abs(ledAt.x() - 208), 16);
  Shot(panel, "walk_" + tag + "_3_panel");

  // Ctrl+S asks for the name of the new project.
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w, kHangBoundMs));
  m.ui.Files = {path};
  QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(files::FileExists(path));

  // F9, a click on the switch: the LED lights; Esc on the panel stops.
  w.SetFastMode(false);
  QTest::keyClick(&w, Qt::Key_F9);
  ASSERT_TRUE(Running);
  ASSERT_TRUE(panel.isVisible());
  QTest::qWait(100);
  EXPECT_FALSE(lamp->Eingeschaltet());
  const QPoint centre = s->rect().center();
  QWidget* target = s->childAt(centre) ? s->childAt(centre) : s;
  QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(s, centre));
  EXPECT_TRUE(WaitFor([&] { return lamp->Eingeschaltet(); }));
  Shot(panel, "walk_" + tag + "_4_run");
  Shot(w, "walk_" + tag + "_4_run_main");
  QTest::keyClick(&panel, Qt::Key_Escape);
  EXPECT_FALSE(Running);
  EXPECT_TRUE(d.IsEditing());
  Shot(w, "walk_" + tag + "_5_stopped");

  // New, then the history's top entry: everything comes back, the backup is not offered.
  m.ui.Answers = {ui::idNo};
  w.Action("DateiNeuBtn")->trigger();
  EXPECT_EQ(d.ElementCount(), 0);
  ASSERT_TRUE(w.HistoryAction(0)->isVisible());
  EXPECT_EQ(w.HistoryAction(0)->text(), "&1 " + QString::fromStdString(path));
  w.HistoryAction(0)->trigger();
  ASSERT_EQ(w.Project().ProjectFile(), path);
  auto* s2 = qobject_cast<TSchalter*>(d.Elements().empty() ? nullptr : d.Elements().front());
  ASSERT_EQ(d.ElementCount(), 2);
  (void)s2;
  int components = 0;
  for (const auto& o : w.Project().MainPlatine().Objects()) components += dynamic_cast<TIOBauteil*>(o.get()) != nullptr;
  EXPECT_EQ(components, 3);
  EXPECT_TRUE(w.FrontPanelVisible());
  Shot(w, "walk_" + tag + "_6_reopened");
  w.SetFastMode(true);
  m.ui.Answers = {ui::idNo};
  w.SetLanguage(0);
  LanguageIndex = 0;
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, FirstRoadWalk, ::testing::Values(0, 1, 2));
