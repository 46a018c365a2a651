// A wire being drawn and the user's hand going elsewhere: every road that changes what the mouse
// does on the board (the mode buttons, clicked or by key, a tab switch, a library click, a run, a
// dialog) ends the wire there, so that the next click starts a new one or does what the new mode
// does. A wire left open used to go on from its old end through whatever lay between.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/BiboView.h"
#include "app/BoardView.h"
#include "app/MainWindow.h"
#include "common/PrivateHome.h"
#include "common/TestFolders.h"
#include "core/BT_Makro.h"
#include "core/Bibo.h"
#include "core/Project.h"
#include "core/RunControl.h"
#include "core/Schaltung.h"
#include "core/Segment.h"
#include "core/Translator.h"
#include "platform/Files.h"
#include "platform/ScriptedUi.h"

namespace {

struct Window {
  ui::ScopedScriptedUi ui;
  TForm1 w{false};
  explicit Window(const std::string& name) {
    UsePrivateHome();
    InitTranslator();
    LanguageIndex = 1;
    w.Project().SettingsIniPath = testfolders::Folder(name) + "EXPKEL.INI";
    w.Bibo().BiboFolder = testfolders::LibraryFolder("EXP_BIBO");
    w.Bibo().LoadKategorie(2);  // the gates
    w.setGeometry(0, 0, 1100, 760);
    w.show();
    w.SetFastMode(false);  // a fast run returns only at its end
    w.activateWindow();
    (void)QTest::qWaitForWindowActive(&w);
    ui.Boxes.clear();
  }
  ~Window() {
    w.SetFastMode(true);
    LanguageIndex = 0;
  }
  TBoardView& view() { return w.BoardView(); }
  TPlatine& board() { return w.Project().MainPlatine(); }
  QPoint Dev(int x, int y) {
    const TPoint d = board().ToDevice(TPoint{x, y});
    return {d.X, d.Y};
  }
  void Click(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseMove(&view(), Dev(x, y));
    QTest::mouseClick(&view(), button, {}, Dev(x, y));
  }
};

struct Piece {
  TPoint a, b;
  bool operator==(const Piece&) const = default;
};

std::vector<Piece> Wires(const TPlatine& b) {
  std::vector<Piece> out;
  for (const auto& o : b.Objects())
    if (auto* s = dynamic_cast<const TSegment*>(o.get()); s && !s->IsPinStub()) out.push_back({s->P1, s->P2});
  return out;
}

bool Touches(const Piece& p, TPoint q) {
  if (p.a == q || p.b == q) return true;
  const bool onX = p.a.X == p.b.X && q.X == p.a.X && q.Y > std::min(p.a.Y, p.b.Y) && q.Y < std::max(p.a.Y, p.b.Y);
  const bool onY = p.a.Y == p.b.Y && q.Y == p.a.Y && q.X > std::min(p.a.X, p.b.X) && q.X < std::max(p.a.X, p.b.X);
  return onX || onY;
}

QTabBar* Tabs(TForm1& w) {
  for (QTabBar* t : w.findChildren<QTabBar*>())
    if (t->objectName() == "TabSet") return t;
  return nullptr;
}

}  // namespace

TEST(ModeRoads, EveryRoadOfModeChangeEndsTheWireBeingDrawn) {
  Window m("mode_roads");
  // A project with a macro, so that there is a second tab to switch to; the wires go below it.
  const auto bytes = files::ReadAll(std::string(KEL_BUILD_DIR) + "/Examples/Macro_half_adder.prj");
  ASSERT_TRUE(bytes);
  const std::string file = testfolders::Folder("mode_roads") + "Macro_half_adder.prj";
  ASSERT_TRUE(files::WriteAllAtomic(file, *bytes));
  ASSERT_TRUE(m.w.Project().OpenProject(file));
  TPlatine& b = m.board();
  TMakro* macro = nullptr;
  for (const auto& o : b.Objects())
    if (auto* mk = dynamic_cast<TMakro*>(o.get())) macro = mk;
  ASSERT_NE(macro, nullptr);
  m.w.Project().MakroOpen(*macro);
  m.w.Project().SwitchBoard(0);
  ASSERT_EQ(m.w.Project().AktPlatine(), &b);
  QTabBar* tabs = Tabs(m.w);
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 2);
  const int below = b.SelectionBounds(false).Bottom + 300;

  auto clickButton = [&](const char* name) { QTest::mouseClick(m.w.Button(name), Qt::LeftButton); };
  auto keyButton = [&](const char* name) {
    QToolButton* t = m.w.Button(name);
    t->setFocus();
    QTest::keyClick(t, Qt::Key_Space);
  };
  struct Road {
    const char* name;
    std::function<void(int row)> take;
    int mode;  // the board's mode after the road
  };
  const std::vector<Road> roads = {
      {"tool bar: Edit", [&](int) { clickButton("StandardBtn"); }, TPlatine::kModeSelect},
      {"tool bar: Zoom", [&](int) { clickButton("ZoomBtn"); }, TPlatine::kModeZoom},
      {"tool bar: Connect", [&](int) { clickButton("LineBtn"); }, TPlatine::kModeWire},
      {"key: Edit", [&](int) { keyButton("StandardBtn"); }, TPlatine::kModeSelect},
      {"key: Zoom", [&](int) { keyButton("ZoomBtn"); }, TPlatine::kModeZoom},
      {"key: Connect", [&](int) { keyButton("LineBtn"); }, TPlatine::kModeWire},
      {"tab switch and back",
       [&](int) {
         QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
         ASSERT_EQ(m.w.Project().AktPlatine(), macro->InnerBoard());
         QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
         ASSERT_EQ(m.w.Project().AktPlatine(), &b);
       },
       TPlatine::kModeWire},
      {"library strip click",
       [&](int row) {
         TBibo& strip = m.w.Bibo().Bibo();
         const QPoint at(strip.WidthLU / 2 * 80 / 254, (strip.Entry(0).Y + 10) * 80 / 254);
         QTest::mouseClick(m.w.Bibo().View(), Qt::LeftButton, {}, at);
         ASSERT_EQ(b.Mode, TPlatine::kModePaste);
         // The click that drops the gate, far right of the wire.
         m.Click(4200, row + 400);
         ASSERT_NE(b.Mode, TPlatine::kModePaste);
       },
       TPlatine::kModeWire},
      {"F9 and Esc",
       [&](int) {
         QTest::keyClick(&m.w, Qt::Key_F9);
         ASSERT_TRUE(Running);
         QTest::keyClick(&m.w, Qt::Key_Escape);
         ASSERT_FALSE(Running);
       },
       TPlatine::kModeWire},
      {"a dialog opened",
       [&](int) {
         QTimer::singleShot(0, [] {
           if (QWidget* d = QApplication::activeModalWidget()) d->close();
         });
         m.w.Action("Info")->trigger();
       },
       TPlatine::kModeWire},
  };

  int row = below;
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    clickButton("LineBtn");
    ASSERT_EQ(b.Mode, TPlatine::kModeWire);
    // The wire: a first piece laid, its end the anchor of the next.
    const auto before = Wires(b);
    m.Click(600, row);
    m.Click(1800, row);
    ASSERT_TRUE(b.Dragging());
    auto after = Wires(b);
    ASSERT_EQ(after.size(), before.size() + 1);
    const Piece first = after.back();
    const TPoint end = first.b.X >= first.a.X ? first.b : first.a;

    road.take(row);
    EXPECT_EQ(b.Mode, road.mode);
    EXPECT_FALSE(b.Dragging()) << "the old wire still waits for its next point";
    const double zoom = b.Zoom();
    const std::size_t count = Wires(b).size();

    // The next click, right of the old end and on another row: a new wire's start there or what
    // the new mode does; in wire mode a second click lays the new wire's first piece.
    m.Click(3000, row + 300);
    if (road.mode == TPlatine::kModeWire) {
      EXPECT_TRUE(b.Dragging()) << "a new wire starts at the click";
      EXPECT_EQ(Wires(b).size(), count) << "the click laid a piece";
      m.Click(3000, row + 200);
      m.Click(3000, row + 200, Qt::RightButton);
    } else if (road.mode == TPlatine::kModeZoom) {
      EXPECT_GT(b.Zoom(), zoom) << "the click zooms in";
      b.SetZoom(zoom);
    } else {
      EXPECT_FALSE(b.Dragging());
      EXPECT_EQ(Wires(b).size(), count);
    }
    EXPECT_FALSE(b.Dragging());
    const auto now = Wires(b);
    EXPECT_NE(std::find(now.begin(), now.end(), first), now.end()) << "the old wire was lengthened";
    for (const Piece& p : now) {
      if (p == first) continue;
      EXPECT_FALSE(Touches(p, end)) << "a piece from (" << p.a.X << "," << p.a.Y << ") to (" << p.b.X << ","
                                    << p.b.Y << ") joins the old wire's end (" << end.X << "," << end.Y << ")";
    }
    std::printf("road %-22s mode %d, pieces %zu -> %zu, none at the old end (%d,%d)\n", road.name, b.Mode,
                after.size(), now.size(), end.X, end.Y);
    row += 600;
  }
}
