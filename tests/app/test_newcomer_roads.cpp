// What a newcomer meets in the main window before knowing its ways: the quick search clicked
// twice, and a check box of an options dialog clicked beside its small box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QToolButton>
#include <functional>

#include "app/BiboView.h"
#include "app/BoardView.h"
#include "app/MainWindow.h"
#include "app/dialogs/Dlg_Default.h"
#include "app/dialogs/Props.h"
#include "common/PrivateHome.h"
#include "common/TestFolders.h"
#include "components/analog/DataRecorder.h"
#include "core/Iobt.h"
#include "core/Project.h"
#include "core/Schaltung.h"
#include "core/Translator.h"
#include "platform/ScriptedUi.h"

namespace {

QPoint Dev(const TPlatine& b, int x, int y) {
  const TPoint d = b.ToDevice(TPoint{x, y});
  return {d.X, d.Y};
}

int Components(TPlatine& b) {
  int n = 0;
  for (const auto& o : b.Objects()) n += dynamic_cast<TIOBauteil*>(o.get()) != nullptr;
  return n;
}

struct Window {
  ui::ScopedScriptedUi ui;
  TDefault_Dlg options;
  TForm1 w{false};
  Window() {
    UsePrivateHome();
    InitTranslator();
    LanguageIndex = 0;
    InstallOptionsDialog(&options);
    w.Bibo().BiboFolder = testfolders::LibraryFolder("EXP_BIBO");
    w.Bibo().LoadKategorie(kStartKategorie);
    w.setGeometry(0, 0, 1100, 760);
    w.show();
    w.activateWindow();
    (void)QTest::qWaitForWindowActive(&w);
    ui.Boxes.clear();
  }
  ~Window() {
    InstallOptionsDialog(nullptr);
    LanguageIndex = 0;
  }
  TPlatine& Board() { return w.Project().MainPlatine(); }
  // As the library strip places a component: it follows the mouse, a click drops it.
  void Place(const char* cls, int x, int y) {
    ASSERT_TRUE(w.BoardView().PlaceComponent(cls)) << cls;
    QTest::mouseMove(&w.BoardView(), Dev(Board(), x, y));
    QTest::mouseClick(&w.BoardView(), Qt::LeftButton, {}, Dev(Board(), x, y));
  }
};

}  // namespace

// "Quick find..." clicked as a newcomer clicks it: twice at once (a double click), again after
// a click on the board, and once more while typing in the search. The list stays open with the
// typing in its search field until that last click hides it, as the button says by being
// pressed; what is typed then goes to the button, never to the board's selected part.
// Whether two clicks make a double click is told by the times the mouse stamped on them: each
// click goes through the window as the window system hands it on, with its stamp, and the
// program may get round to it at any time - a double click handled late, as on a busy machine,
// is still one, and two clicks far apart handled at once are still two.
TEST(NewcomerRoads, QuickFindKeepsTheTypingInItsSearch) {
  Window m;
  m.Place("TBTSchalter", 600, 500);
  ASSERT_EQ(Components(m.Board()), 1);
  TBiboPanel& b = m.w.Bibo();
  struct Restore {
    int interval;
    ~Restore() { QApplication::setDoubleClickInterval(interval); }
  } restore{QApplication::doubleClickInterval()};
  constexpr int kInterval = 400;
  QApplication::setDoubleClickInterval(kInterval);
  QWindow* window = m.w.windowHandle();
  ASSERT_NE(window, nullptr);
  int stamp = 1000000;  // the mouse's clock, far from any stamp the window saw before
  // A left click stamped `after` ms after the last one, 30 ms from press to release.
  const auto click = [&](int after) {
    const QPointF global = b.SearchBtn->mapToGlobal(b.SearchBtn->rect().center());
    const QPointF local = window->mapFromGlobal(global);
    stamp += after;
    qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, {}, stamp);
    stamp += 30;
    qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, {}, stamp);
  };
  const auto doubleClickHandledLate = [&] {
    click(kInterval * 10);
    QTest::qSleep(kInterval * 2);  // the program busy elsewhere past the whole interval
    click(kInterval / 4);
  };
  const auto boardClick = [&] {
    QTest::mouseClick(&m.w.BoardView(), Qt::LeftButton, {}, Dev(m.Board(), 1500, 1200));
    ASSERT_FALSE(b.SearchPanel->isAncestorOf(QApplication::focusWidget()));
  };
  const struct Step {
    const char* what;
    std::function<void()> act;
    bool open;
  } steps[] = {
      {"a double click opens it", doubleClickHandledLate, true},
      {"a click after one on the board",
       [&] {
         boardClick();
         click(kInterval * 10);
       },
       true},
      {"a click while typing in the search, handled at once after the last", [&] { click(kInterval + 1); }, false},
      {"a click on the closed button", [&] { click(kInterval * 10); }, true},
      {"a double click after one on the board",
       [&] {
         boardClick();
         doubleClickHandledLate();
       },
       true},
      {"a double click while typing in the search", doubleClickHandledLate, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    QApplication::processEvents();
    EXPECT_EQ(!b.SearchPanel->isHidden(), s.open);
    EXPECT_EQ(b.SearchBtn->isChecked(), s.open);
    QWidget* typing = QApplication::focusWidget();
    ASSERT_NE(typing, nullptr);
    if (s.open) {
      EXPECT_EQ(typing, b.SearchEdit);
      QTest::keyClicks(typing, "Schalter");
      EXPECT_EQ(b.SearchEdit->text(), "Schalter") << "the search's text is replaced by what is typed";
    } else {
      EXPECT_EQ(typing, b.SearchBtn) << typing->metaObject()->className();
      QTest::keyClicks(typing, "lx");
    }
    EXPECT_EQ(Components(m.Board()), 1);
  }
}

// The data recorder's "Overwrite file" row, as its options dialog shows it after a double click
// on the recorder: a click on the box flips it, and so does a click beside the box in its cell
// (a newcomer's two clicks there changed nothing); OK keeps what the box shows.
TEST(NewcomerRoads, AClickInACheckBoxsCellFlipsIt) {
  Window m;
  m.Place("TBTMesswertRecorder", 600, 500);
  auto* rec = [&]() -> TBTMesswertRecorder* {
    for (const auto& o : m.Board().Objects())
      if (auto* r = dynamic_cast<TBTMesswertRecorder*>(o.get())) return r;
    return nullptr;
  }();
  ASSERT_NE(rec, nullptr);
  const bool before = rec->Overwrite;
  bool shown = false;
  std::vector<bool> seen;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<TDefault_Dlg*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr) << "no options dialog";
    shown = true;
    TProp* row = d->Box->FindProp(Translate("Datei \xFC" "berschreiben"));
    ASSERT_NE(row, nullptr);
    QWidget* cell = row->Editor->PropPanel;
    auto* box = cell->findChild<QCheckBox*>();
    ASSERT_NE(box, nullptr);
    const QPoint onBox = box->geometry().center();
    const QPoint beside(box->geometry().right() + (cell->width() - box->geometry().right()) / 2, onBox.y());
    ASSERT_FALSE(box->geometry().contains(beside));
    for (const QPoint at : {onBox, beside, beside, onBox, beside}) {
      QTest::mouseClick(cell->childAt(at) ? cell->childAt(at) : cell, Qt::LeftButton, {},
                        cell->childAt(at) ? cell->childAt(at)->mapFrom(cell, at) : at);
      seen.push_back(box->isChecked());
    }
    d->OKBtn->click();
  });
  QTest::mouseDClick(&m.w.BoardView(), Qt::LeftButton, {}, Dev(m.Board(), 600, 500));
  ASSERT_TRUE(shown);
  EXPECT_EQ(seen, (std::vector<bool>{!before, before, !before, before, !before}));
  EXPECT_EQ(rec->Overwrite, !before);
}
