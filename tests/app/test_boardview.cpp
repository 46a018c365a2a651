// The board in the main window, driven with the mouse as a user drives it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include "platform/ScriptedUi.h"
#include "app/BoardView.h"
#include "app/MainWindow.h"
#include "app/ObjektListe.h"
#include "core/BT_Makro.h"
#include "core/Iobt.h"
#include "core/Project.h"
#include "core/Schaltung.h"
#include "core/Segment.h"
#include "core/Translator.h"
#include "panel/dialogs/PanelDlg.h"
#include "platform/Files.h"
#include "platform/UiServices.h"
#include "platform/qt/QtStrings.h"

namespace {

QPoint Dev(const TPlatine& b, int x, int y) {
  TPoint d = b.ToDevice(TPoint{x, y});
  return {d.X, d.Y};
}
QPoint Dev(const TPlatine& b, const TBauteilPin& p) { return Dev(b, p.X, p.Y); }

std::vector<TIOBauteil*> Gates(const TPlatine& b) {
  std::vector<TIOBauteil*> v;
  for (auto& o : b.Objects())
    if (std::string(o->ClassName()) == "TBTAnd") v.push_back(static_cast<TIOBauteil*>(o.get()));
  return v;
}

int WireCount(const TPlatine& b) {
  int n = 0;
  for (auto& o : b.Objects())
    if (auto* s = dynamic_cast<TSegment*>(o.get()); s && !s->IsPinStub()) ++n;
  return n;
}

QPoint Centre(const TPlatine& b, const TIOBauteil& c) {
  return Dev(b, (c.Body.Left + c.Body.Right) / 2, (c.Body.Top + c.Body.Bottom) / 2);
}

struct Window {
  Window() : w(false) {
    LanguageIndex = 0;
    w.resize(1024, 700);
    w.show();
    QApplication::processEvents();
  }
  TBoardView& View() { return w.BoardView(); }
  TPlatine& Board() { return *w.BoardView().Board(); }
  // As the library strip places a component: it follows the mouse, a click drops it.
  TIOBauteil* Place(int x, int y) {
    EXPECT_TRUE(View().PlaceComponent("TBTAnd"));
    QTest::mouseMove(&View(), Dev(Board(), x, y));
    QTest::mouseClick(&View(), Qt::LeftButton, {}, Dev(Board(), x, y));
    return Gates(Board()).back();
  }
  void Popup(QPoint at, const char* item) {
    QTest::mouseClick(&View(), Qt::RightButton, {}, at);
    QMenu* m = View().PopupMenu();
    ASSERT_NE(m, nullptr);
    QAction* a = m->findChild<QAction*>(item);
    ASSERT_NE(a, nullptr) << item;
    ASSERT_TRUE(a->isEnabled()) << item;
    m->close();
    a->trigger();
  }
  ui::ScopedScriptedUi ui;
  TForm1 w;
};

}  // namespace

TEST(BoardView, PlaceWireMoveMirrorAndDeleteWithTheMouse) {
  Window win;
  TBoardView& v = win.View();
  TPlatine& b = win.Board();
  ASSERT_EQ(v.parentWidget()->parentWidget(), win.w.ScrollBox1());
  EXPECT_EQ(v.width(), 6299);

  // Place: the component follows the mouse and a click drops it, snapped.
  TIOBauteil* g1 = win.Place(800, 600);
  EXPECT_EQ(b.Mode, TPlatine::kModeSelect);
  EXPECT_EQ(g1->X % 20, 0);
  EXPECT_NEAR(g1->X + 50, 800, 20);
  TIOBauteil* g2 = win.Place(1500, 600);
  ASSERT_EQ(Gates(b).size(), 2u);
  EXPECT_EQ(g2->Number, 2);

  // Wire: a click on the output's end switches to wire mode; three clicks draw two corners.
  int modes = 0;
  QObject::connect(&v, &TBoardView::ModeChanged, [&](int m) { modes += m == TPlatine::kModeWire; });
  QPoint out = Dev(b, g1->Output(0));
  QTest::mouseClick(&v, Qt::LeftButton, {}, out);
  EXPECT_EQ(b.Mode, TPlatine::kModeWire);
  EXPECT_EQ(modes, 1);
  int midX = (g1->Output(0).X + g2->Input(0).X) / 2 / 20 * 20;
  for (QPoint p : {Dev(b, midX, g1->Output(0).Y), Dev(b, midX, g2->Input(0).Y), Dev(b, g2->Input(0))}) {
    QTest::mouseMove(&v, p);
    QTest::mouseClick(&v, Qt::LeftButton, {}, p);
  }
  QTest::mouseClick(&v, Qt::RightButton, {}, Dev(b, 3000, 1500));
  QTest::mouseClick(&v, Qt::RightButton, {}, Dev(b, 3000, 1500));
  EXPECT_EQ(b.Mode, TPlatine::kModeSelect);
  EXPECT_EQ(WireCount(b), 3);
  EXPECT_TRUE(g1->Output(0).Connected);
  EXPECT_TRUE(g2->Input(0).Connected);

  // Move: a vertical drag of the second gate; the rubber band keeps it wired.
  QPoint from = Centre(b, *g2);
  QPoint to = from + QPoint(0, Dev(b, 0, 200).y());
  int y = g2->Y;
  QTest::mousePress(&v, Qt::LeftButton, {}, from);
  QTest::mouseMove(&v, to);
  QTest::mouseRelease(&v, Qt::LeftButton, {}, to);
  EXPECT_EQ(g2->Y, y + 200);
  EXPECT_TRUE(g2->Input(0).Connected);
  EXPECT_TRUE(g1->Output(0).Connected);

  // Mirror through the popup menu.
  win.Popup(Centre(b, *g1), "Tauschen");
  EXPECT_TRUE(g1->Mirrored());

  // Delete through the popup menu; the other gate becomes number 1.
  win.Popup(Centre(b, *g1), "Lschen2");
  ASSERT_EQ(Gates(b).size(), 1u);
  EXPECT_EQ(Gates(b)[0]->Number, 1);

  // Undo and redo are there, but keep no snapshots: nothing changes.
  int count = b.Count();
  v.Undo();
  v.Redo();
  EXPECT_EQ(b.Count(), count);
}

TEST(BoardView, ObjectTreeFollowsTheNumbers) {
  Window win;
  TPlatine& b = win.Board();
  TIOBauteil* first = win.Place(600, 600);
  win.Place(1200, 600);
  win.Place(1800, 600);
  auto captions = [&] {
    TObjektliste dlg(&win.w);
    dlg.Fill(b, false);
    std::vector<std::string> v;
    for (int i = 0; i < dlg.Tree()->topLevelItemCount(); ++i) v.push_back(LossyFromQ(dlg.Tree()->topLevelItem(i)->text(0)));
    return v;
  };
  EXPECT_EQ(captions(), (std::vector<std::string>{"AND (AND1)", "AND (AND2)", "AND (AND3)"}));
  win.Popup(Centre(b, *first), "Lschen2");
  EXPECT_EQ(captions(), (std::vector<std::string>{"AND (AND1)", "AND (AND2)"}));
  {
    TObjektliste dlg(&win.w);
    dlg.Fill(b, false);
    EXPECT_EQ(dlg.windowTitle(), QString("Konfiguration"));
    EXPECT_EQ(dlg.findChild<QWidget*>("Button1")->property("text").toString(), QString::fromUtf8("&Schließen"));
  }
}

TEST(BoardView, ClipboardCarriesPictureAndCircuit) {
  Window win;
  TBoardView& v = win.View();
  TPlatine& b = win.Board();
  TIOBauteil* g = win.Place(800, 600);
  win.Place(1500, 600);
  // Copy with nothing selected: the empty section.
  b.SelectAll(false);
  v.Copy();
  EXPECT_EQ(*b.CopyBuffer, (ByteBuffer{2, 0}));
  // Copy of one gate: its picture at 0.2 mm per board unit, and the circuit stream.
  b.Select(g, true);
  v.Copy();
  const QMimeData* md = QApplication::clipboard()->mimeData();
  ASSERT_NE(md, nullptr);
  ASSERT_TRUE(md->hasFormat(TBoardView::kMimeType));
  QByteArray stream = md->data(TBoardView::kMimeType);
  EXPECT_EQ(ByteBuffer(stream.begin(), stream.end()), *b.CopyBuffer);
  QImage pic;
  ASSERT_TRUE(pic.loadFromData(md->data("image/png"), "PNG"));
  TRect r = g->Bounds();
  EXPECT_NEAR(pic.width(), r.Width() * 20 * 96 / 2540, 1);
  EXPECT_NE(pic.pixel(pic.width() / 2, pic.height() / 2), QColor(Qt::white).rgb());  // the black body

  // Paste follows the mouse; a right click deletes the pasted gate again.
  int before = b.Count();
  v.Paste();
  EXPECT_EQ(b.Mode, TPlatine::kModePaste);
  EXPECT_EQ(b.Count(), before + 4);
  QTest::mouseMove(&v, Dev(b, 2000, 1200));
  QTest::mouseClick(&v, Qt::RightButton, {}, Dev(b, 2000, 1200));
  EXPECT_EQ(b.Count(), before);
  EXPECT_EQ(b.Mode, TPlatine::kModeSelect);

  // A damaged circuit on the clipboard is refused with a message; nothing changes.
  auto* bad = new QMimeData;
  bad->setData(TBoardView::kMimeType, stream.left(stream.size() - 7));
  QApplication::clipboard()->setMimeData(bad);
  ByteBuffer kept = *b.CopyBuffer;
  v.Paste();
  EXPECT_EQ(b.Count(), before);
  EXPECT_EQ(b.Mode, TPlatine::kModeSelect);
  EXPECT_EQ(*b.CopyBuffer, kept);
  ASSERT_EQ(win.ui.Boxes.size(), 1u);
  EXPECT_EQ(win.ui.Boxes[0].Text, "Falsches Dateiformat!");
  QApplication::clipboard()->clear();
}

TEST(BoardView, HintsZoomAndModeButtons) {
  Window win;
  TBoardView& v = win.View();
  TPlatine& b = win.Board();
  TIOBauteil* g = win.Place(800, 600);
  b.SelectAll(false);
  v.SetComponentHints(true);
  QTest::mouseMove(&v, Centre(b, *g));
  ASSERT_NE(v.HintBox(), nullptr);
  EXPECT_TRUE(v.HintBox()->isVisible());
  EXPECT_EQ(v.HintBox()->HintText(), "AND 1\rAND");
  QTest::mouseMove(&v, Dev(b, 3000, 1800));
  EXPECT_FALSE(v.HintBox()->isVisible());

  v.ZoomIn();
  EXPECT_DOUBLE_EQ(b.Zoom(), 7.0);
  EXPECT_EQ(v.width(), b.PixelWidth());
  v.ZoomAll();
  EXPECT_DOUBLE_EQ(b.Zoom(), 0.5);
  v.ZoomObjects();
  EXPECT_GT(b.Zoom(), 5.0);
  // The visible part shows the gate.
  auto* box = static_cast<QScrollArea*>(v.parentWidget()->parentWidget());
  EXPECT_EQ(box->horizontalScrollBar()->value(), b.ScrollX);
  QRect shown(QPoint(b.ScrollX, b.ScrollY), box->viewport()->size());
  EXPECT_TRUE(shown.contains(Centre(b, *g)));

  v.SpeedBtnClick(2);
  EXPECT_EQ(b.Mode, TPlatine::kModeZoom);
  v.SpeedBtnClick(3);
  EXPECT_EQ(b.Mode, TPlatine::kModeWire);
  v.SpeedBtnClick(1);
  EXPECT_EQ(b.Mode, TPlatine::kModeSelect);
  v.SetGrid(true);
  EXPECT_TRUE(win.w.Project().MainPlatine().GridVisible);
}

TEST(BoardView, MacroBoardOpensInItsTabAndBack) {
  Window win;
  TPlatine& main = win.Board();
  const std::string dir = files::TempDir() + "boardview/";
  files::MakeDirs(dir);
  // A macro of two pins around a gate, saved as a macro file and imported again.
  for (int x : {400, 1600}) {
    ASSERT_TRUE(win.View().PlaceComponent("TBTPin"));
    QTest::mouseClick(&win.View(), Qt::LeftButton, {}, Dev(main, x, 600));
  }
  win.Place(1000, 600);
  ASSERT_TRUE(win.w.Project().SaveProject(dir + "Zwei.mak"));
  win.ui.Answers = {ui::idNo};
  win.w.Project().New();
  ASSERT_EQ(main.Count(), 0);
  TMakro* m = win.w.Project().ImportMakro(dir + "Zwei.mak", false, main);
  ASSERT_NE(m, nullptr);
  main.SelectAll(false);
  EXPECT_EQ(m->InputCount(), 1);

  auto* tabs = win.w.findChild<QTabBar*>("TabSet");
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->count(), 1);
  win.Popup(Centre(main, *m), "Bearbeiten2");
  TPlatine* inner = m->InnerBoard();
  EXPECT_EQ(win.View().Board(), inner);
  EXPECT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->currentIndex(), 1);
  EXPECT_EQ(LossyFromQ(tabs->tabText(1)), " " + m->MakroName() + " ");
  EXPECT_GT(inner->Zoom(), 5.0);  // zoomed to its objects
  EXPECT_EQ(win.View().width(), inner->PixelWidth());

  // The inner board is edited like any other: a click selects its gate.
  TIOBauteil* g = Gates(*inner).at(0);
  QTest::mouseClick(&win.View(), Qt::LeftButton, {}, Centre(*inner, *g));
  EXPECT_TRUE(g->Selected);

  tabs->setCurrentIndex(0);
  EXPECT_EQ(win.View().Board(), &main);
  EXPECT_EQ(win.w.Project().AktPlatine(), &main);
  EXPECT_EQ(win.View().width(), main.PixelWidth());
}

TEST(BoardView, ADragKeepsThePointerOverTheVisibleBoard) {
  Window win;
  TBoardView& v = win.View();
  TPlatine& b = win.Board();
  TIOBauteil* g = win.Place(800, 600);
  b.SelectAll(false);
  auto* box = static_cast<QScrollArea*>(v.parentWidget()->parentWidget());
  const int right = b.ScrollX + box->viewport()->width() - 1;
  QPoint from = Centre(b, *g);
  QPoint far(right + 400, from.y());
  QTest::mousePress(&v, Qt::LeftButton, {}, from);
  QTest::mouseMove(&v, far);
  QTest::mouseRelease(&v, Qt::LeftButton, {}, far);
  // The gate went at most as far as the edge of the view, not beyond.
  QPoint now = Centre(b, *g);
  EXPECT_GT(now.x(), from.x());
  EXPECT_LE(now.x(), right + Dev(b, 20, 0).x());
}

TEST(BoardView, ObjectTreeShowsPanelElements) {
  Window win;
  TPlatine& b = win.Board();
  ASSERT_TRUE(win.View().PlaceComponent("TBTLed"));
  QTest::mouseClick(&win.View(), Qt::LeftButton, {}, Dev(b, 800, 600));
  TObjektliste dlg(&win.w);
  dlg.Fill(b, false);
  std::vector<std::string> v;
  for (int i = 0; i < dlg.Tree()->topLevelItemCount(); ++i) v.push_back(LossyFromQ(dlg.Tree()->topLevelItem(i)->text(0)));
  // The component, then its element with the panel's caption and the element's hint.
  EXPECT_EQ(v, (std::vector<std::string>{"LED (LED1)", "LED (LED1) (Frontplatte->LED)"}));
}
