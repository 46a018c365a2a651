// The save question as a user meets it in the main window. What is set during a run in the
// dialogs of a component or a panel element marked "adjustable at run time" stays in the project:
// after the stop the question comes at New, Open and Quit, and Yes writes it into the file.
// Opening and closing, a run that sets nothing the file keeps and the print previews closed with
// OK or Cancel bring no question, and no preview gives up a printer the project names that this
// machine lacks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "app/BoardView.h"
#include "app/MainWindow.h"
#include "app/ObjektListe.h"
#include "app/dialogs/Dlg_Default.h"
#include "app/dialogs/Props.h"
#include "common/PrivateHome.h"
#include "common/TestFolders.h"
#include "core/Iobt.h"
#include "core/Project.h"
#include "core/RunControl.h"
#include "core/Schaltung.h"
#include "core/Translator.h"
#include "panel/FP_Designer.h"
#include "panel/Frontplatte.h"
#include "panel/PanelDocument.h"
#include "panel/dialogs/PreviewDlg.h"
#include "panel/graph/Graf.h"
#include "panel/instruments/BT_Oszillograph.h"
#include "panel/instruments/FP_Graf.h"
#include "panel/instruments/FP_Stiftplotter.h"
#include "panel/instruments/Oszillograph.h"
#include "platform/Files.h"
#include "platform/ScriptedUi.h"

namespace {

constexpr int kAbsentPrinter = 7;  // a printer of the machine the project was made on

QPoint Dev(const TPlatine& b, int x, int y) {
  const TPoint d = b.ToDevice(TPoint{x, y});
  return {d.X, d.Y};
}

TIOBauteil* Find(TPlatine& b, const char* cls) {
  for (const auto& o : b.Objects())
    if (std::string(o->ClassName()) == cls) return dynamic_cast<TIOBauteil*>(o.get());
  return nullptr;
}

bool Holds(const std::optional<ByteBuffer>& bytes, const std::string& text) {
  return bytes && std::search(bytes->begin(), bytes->end(), text.begin(), text.end()) != bytes->end();
}

// Runs `inside` in the next modal dialog of type T once it shows; a dialog the body left open
// is cancelled, so that a failed assertion cannot hang the run.
template <class T>
void WhenModal(std::function<void(T&)> inside) {
  QTimer::singleShot(0, [inside] {
    auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr) << "no " << T::staticMetaObject.className();
    inside(*d);
    if (d->isVisible()) d->reject();
  });
}

// A right click on the widget and the entry of its context menu that starts with `entry`
// clicked; `before` runs just before the click (what the entry opens runs inside it).
void FromContextMenu(QWidget& w, const std::string& entry, const std::function<void()>& before) {
  QTimer::singleShot(0, [entry, before] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "no context menu";
    for (QAction* a : menu->actions())
      if (a->text().startsWith(QString::fromStdString(entry))) {
        before();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
        return;
      }
    menu->close();
    FAIL() << "no " << entry << " in the context menu";
  });
  const QPoint at = w.rect().center();
  QContextMenuEvent e(QContextMenuEvent::Mouse, at, w.mapToGlobal(at));
  QApplication::sendEvent(&w, &e);
}

struct Window {
  ui::ScopedScriptedUi ui;
  TDefault_Dlg options;
  TForm1 w{false};
  bool shown_ = false;  // a run-time dialog came
  explicit Window(const std::string& name) {
    UsePrivateHome();
    InitTranslator();
    LanguageIndex = 1;
    InstallOptionsDialog(&options);
    w.Project().SettingsIniPath = testfolders::Folder(name) + "EXPKEL.INI";
    w.setGeometry(0, 0, 1100, 760);
    w.show();
    w.SetFastMode(false);  // a fast run returns only at its end
    w.activateWindow();
    (void)QTest::qWaitForWindowActive(&w);
  }
  ~Window() {
    w.SetFastMode(true);
    InstallOptionsDialog(nullptr);
    LanguageIndex = 0;
  }
  TPlatine& Board() { return w.Project().MainPlatine(); }
  TPanelDocument& Doc() { return *w.PanelView().Document(); }
  int Questions() const {
    int n = 0;
    for (const auto& b : ui.Boxes) n += b.Text == "Save changes?";
    return n;
  }
  // As the library strip places a component: it follows the mouse, a click drops it.
  TIOBauteil* Place(const char* cls, int x, int y) {
    EXPECT_TRUE(w.BoardView().PlaceComponent(cls)) << cls;
    QTest::mouseMove(&w.BoardView(), Dev(Board(), x, y));
    QTest::mouseClick(&w.BoardView(), Qt::LeftButton, {}, Dev(Board(), x, y));
    return Find(Board(), cls);
  }
  void Open(const std::string& file) {
    ASSERT_TRUE(w.Project().OpenProject(file));
    w.ShowFrontPanel();
  }
  void Start() {
    QApplication::setActiveWindow(&w);
    QTest::keyClick(&w, Qt::Key_F9);
    ASSERT_TRUE(Running);
  }
  void Stop() {
    QApplication::setActiveWindow(&w);
    QTest::keyClick(&w, Qt::Key_Escape);
    ASSERT_FALSE(Running);
  }
  // The run-time dialog of the component: the panel's configuration button during the run,
  // a double click on the component in the tree, the row (by its German key) typed into as a
  // user types, OK, and the tree closed.
  void SetComponentRow(const char* cls, const char* key, const std::string& text) {
    TIOBauteil* c = Find(Board(), cls);
    ASSERT_NE(c, nullptr);
    const std::string row = Translate(key), caption = c->BiboName();
    shown_ = false;
    WhenModal<TObjektliste>([this, row, caption, text](TObjektliste& tree) {
      QTreeWidgetItem* item = nullptr;
      for (int i = 0; i < tree.Tree()->topLevelItemCount(); ++i)
        if (tree.Tree()->topLevelItem(i)->text(0).startsWith(QString::fromStdString(caption)))
          item = tree.Tree()->topLevelItem(i);
      ASSERT_NE(item, nullptr) << caption << " in the run's tree";
      WhenModal<TDefault_Dlg>([this, row, text](TDefault_Dlg& d) {
        shown_ = true;
        TProp* p = d.Box->FindProp(row);
        ASSERT_NE(p, nullptr) << row;
        auto* edit = p->Editor->PropPanel->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromStdString(text));
        d.OKBtn->click();
      });
      emit tree.Tree()->itemDoubleClicked(item, 0);
      tree.accept();
    });
    ASSERT_FALSE(w.PanelView().InternalBtn->isHidden()) << "the panel offers its configuration";
    w.PanelView().InternalBtn->click();
    EXPECT_TRUE(shown_) << "the component's dialog came during the run";
  }
  // The run-time dialog of the panel element: a double click on it on the running panel.
  void SetElementRow(const char* cls, const char* key, const std::string& text) {
    const std::string row = Translate(key);
    TIOBauteil* c = Find(Board(), cls);
    ASSERT_NE(c, nullptr);
    TFP_Element* e = c->FPElement;
    ASSERT_NE(e, nullptr);
    shown_ = false;
    WhenModal<TDefault_Dlg>([this, row, text](TDefault_Dlg& d) {
      shown_ = true;
      TProp* p = d.Box->FindProp(row);
      ASSERT_NE(p, nullptr) << row;
      auto* edit = p->Editor->PropPanel->findChild<QLineEdit*>();
      ASSERT_NE(edit, nullptr);
      edit->selectAll();
      QTest::keyClicks(edit, QString::fromStdString(text));
      d.OKBtn->click();
    });
    const QPoint centre = e->rect().center();
    QWidget* target = e->childAt(centre) ? e->childAt(centre) : e;
    QTest::mouseDClick(target, Qt::LeftButton, {}, target->mapFrom(e, centre));
    EXPECT_TRUE(shown_) << "the element's dialog came during the run";
  }
};

// The user's own project: an "Execute" component and a number display, both marked adjustable
// at run time, and three instruments with print settings; every print setting names a printer
// this machine lacks. Saved in a folder of the test's.
std::string MakeProject(const std::string& name) {
  Window m(name);
  TIOBauteil* exe = m.Place("TBTEXE", 400, 300);
  TIOBauteil* display = m.Place("TBTNumDisplay", 1000, 300);
  m.Place("TBTGraf", 400, 900);
  m.Place("TBTStiftplotter", 1000, 900);
  auto* scope = dynamic_cast<TBT_Scope*>(m.Place("TBT_Scope", 1600, 900));
  if (!exe || !display || !display->FPElement || !scope || !scope->Window()) return {};
  exe->RuntimeAdjustable = true;
  display->FPElement->Einstellbar = true;
  m.Board().PrintSettings.PrinterIndex = kAbsentPrinter;
  m.Doc().Options.PrinterIndex = kAbsentPrinter;
  m.Doc().Options.ShowInternalBtn = true;  // the panel's configuration button, for the run
  for (const auto& o : m.Board().Objects())
    if (auto* c = dynamic_cast<TIOBauteil*>(o.get()); c && c->FPElement) {
      if (auto* g = qobject_cast<TFPGraf*>(c->FPElement)) g->Graf()->PrinterIndex = kAbsentPrinter;
      if (auto* p = qobject_cast<TStiftplotter*>(c->FPElement)) p->PrinterIndex = kAbsentPrinter;
    }
  scope->Window()->PrinterIndex = kAbsentPrinter;
  // Made with the panel in sight, as a user makes it: its elements drawn in the panel's colours.
  m.w.ShowFrontPanel();
  (void)QTest::qWaitForWindowExposed(&m.w.PanelView());
  QApplication::processEvents();
  // Tried once before it is saved for the roads: the recorder takes its component's sampling
  // interval at its first run, a change the file keeps. Saved first all the same: a run of an
  // unnamed project takes the panel's options from the values an earlier unnamed run left in
  // the user's folder, which any other test may have written.
  const std::string file = testfolders::Folder(name) + "Own.prj";
  if (!m.w.Project().SaveProject(file)) return {};
  QTest::keyClick(&m.w, Qt::Key_F9);
  QTest::qWait(50);
  QTest::keyClick(&m.w, Qt::Key_Escape);
  if (Running || !m.Doc().Options.ShowInternalBtn) return {};
  return m.w.Project().SaveProject(file) ? file : std::string();
}

// The printers the project names, as the open project holds them.
std::vector<int> StoredPrinters(Window& m) {
  std::vector<int> v{m.Board().PrintSettings.PrinterIndex, m.Doc().Options.PrinterIndex};
  for (const auto& o : m.Board().Objects())
    if (auto* c = dynamic_cast<TIOBauteil*>(o.get()); c && c->FPElement) {
      if (auto* g = qobject_cast<TFPGraf*>(c->FPElement)) v.push_back(g->Graf()->PrinterIndex);
      if (auto* p = qobject_cast<TStiftplotter*>(c->FPElement)) v.push_back(p->PrinterIndex);
    }
  if (auto* s = dynamic_cast<TBT_Scope*>(Find(m.Board(), "TBT_Scope")); s && s->Window())
    v.push_back(s->Window()->PrinterIndex);
  return v;
}

}  // namespace

TEST(SaveQuestionRoads, WhatARunSetInItsDialogsIsAskedForAndSaved) {
  const std::string file = MakeProject("sq_runtime");
  ASSERT_FALSE(file.empty());
  const char* row = "Parameter";
  const char* unit = "Einheit";

  // New: the component's parameter set during the run; Yes saves it.
  {
    Window m("sq_runtime_new");
    m.Open(file);
    m.Start();
    m.SetComponentRow("TBTEXE", row, "--from-the-run");
    m.Stop();
    m.ui.Boxes.clear();
    m.ui.Answers = {ui::idYes};
    m.w.Action("DateiNeuBtn")->trigger();
    EXPECT_EQ(m.Questions(), 1);
    EXPECT_EQ(m.Board().Count(), 0) << "the new project came after the save";
    EXPECT_TRUE(Holds(files::ReadAll(file), "--from-the-run"));
  }
  // Open: the element's unit set during the run; Yes saves it before the other file opens.
  {
    Window m("sq_runtime_open");
    m.Open(file);
    m.Start();
    m.SetElementRow("TBTNumDisplay", unit, "mbar");
    m.Stop();
    m.ui.Boxes.clear();
    m.ui.Answers = {ui::idYes};
    m.ui.Files = {file};
    m.w.Action("ffnen2")->trigger();
    EXPECT_EQ(m.Questions(), 1);
    EXPECT_TRUE(Holds(files::ReadAll(file), "mbar"));
    EXPECT_EQ(m.w.Project().ProjectFile(), file);
  }
  // Quit: both set during the run; Yes saves them and the window closes.
  {
    Window m("sq_runtime_quit");
    m.Open(file);
    m.Start();
    m.SetComponentRow("TBTEXE", row, "--at-quit");
    m.SetElementRow("TBTNumDisplay", unit, "hPa");
    m.Stop();
    m.ui.Boxes.clear();
    m.ui.Answers = {ui::idYes};
    m.w.Action("Beenden1")->trigger();
    EXPECT_EQ(m.Questions(), 1);
    EXPECT_FALSE(m.w.isVisible());
    const auto bytes = files::ReadAll(file);
    EXPECT_TRUE(Holds(bytes, "--at-quit"));
    EXPECT_TRUE(Holds(bytes, "hPa"));
  }
}

TEST(SaveQuestionRoads, LookingRunningAndPreviewingAskNothingAndKeepTheStoredPrinter) {
  const std::string file = MakeProject("sq_quiet");
  ASSERT_FALSE(file.empty());
  ASSERT_LT(PrinterCount(), kAbsentPrinter) << "the stored printer must be one this machine lacks";
  const auto bytes = files::ReadAll(file);

  // Opened and closed.
  {
    Window m("sq_quiet_close");
    m.Open(file);
    m.ui.Answers = {ui::idYes};
    m.w.Action("Beenden1")->trigger();
    EXPECT_EQ(m.Questions(), 0);
    EXPECT_FALSE(m.w.isVisible());
  }
  Window m("sq_quiet");
  m.Open(file);
  // A run that sets nothing the file keeps: F9, a while running, Esc.
  m.Start();
  QTest::qWait(100);
  m.Stop();
  EXPECT_FALSE(m.w.Project().Modified()) << "after a plain run";

  // Every print preview, opened by its command, shown and drawn as the user sees it, closed
  // with OK and with Cancel: none changes the project (the offsets a preview's paints set for
  // this screen's sheet, and the zoom made anew from the size bar, are no change of the
  // user's), and none gives up the stored printer. Looked up at each use: the project is
  // opened again on the way.
  auto graf = [&]() -> TFPGraf* {
    TIOBauteil* c = Find(m.Board(), "TBTGraf");
    return c ? qobject_cast<TFPGraf*>(c->FPElement) : nullptr;
  };
  auto plotter = [&]() -> TStiftplotter* {
    TIOBauteil* c = Find(m.Board(), "TBTStiftplotter");
    return c ? qobject_cast<TStiftplotter*>(c->FPElement) : nullptr;
  };
  auto scope = [&]() -> TOscillograph* {
    auto* c = dynamic_cast<TBT_Scope*>(Find(m.Board(), "TBT_Scope"));
    return c ? c->Window() : nullptr;
  };
  ASSERT_TRUE(graf() && plotter() && scope());
  // The recorder's print button, the plotter's context menu, the scope's print button, each
  // during a run.
  // The instruments take commands on the running panel (in edit mode a click selects them).
  // `watch` arms the look at the preview; it shows inside the command.
  using Watch = std::function<void()>;
  auto running = [&](std::function<void(const Watch&)> command) {
    return [this_ = &m, command](const Watch& watch) {
      this_->Start();
      command(watch);
      this_->Stop();
    };
  };
  auto recorder = running([&](const Watch& watch) {
    watch();
    graf()->Control()->SB_Print->click();
  });
  auto penPlotter = running([&](const Watch& watch) { FromContextMenu(*plotter(), Translate("Drucken"), watch); });
  auto oscilloscope = running([&](const Watch& watch) {
    watch();
    scope()->PrintBtn->click();
  });
  auto command = [&](const char* action) {
    return [&m, action](const Watch& watch) {
      watch();
      m.w.Action(action)->trigger();
    };
  };
  const struct {
    const char* what;
    std::function<void(const Watch&)> open;
    int result;
  } previews[] = {
      {"board", command("Drucken1"), TPreviewDlg::kOK},
      {"board", command("Drucken1"), TPreviewDlg::kCancel},
      {"panel", command("Drucken2"), TPreviewDlg::kOK},
      {"panel", command("Drucken2"), TPreviewDlg::kCancel},
      {"recorder", recorder, TPreviewDlg::kCancel},
      {"plotter", penPlotter, TPreviewDlg::kCancel},
      {"scope", oscilloscope, TPreviewDlg::kCancel},
      {"recorder", recorder, TPreviewDlg::kOK},
      {"plotter", penPlotter, TPreviewDlg::kOK},
      {"scope", oscilloscope, TPreviewDlg::kOK},
      // once more, on the offsets the first OK might have kept
      {"recorder", recorder, TPreviewDlg::kOK},
      {"plotter", penPlotter, TPreviewDlg::kOK},
      {"scope", oscilloscope, TPreviewDlg::kOK},
  };
  for (const auto& p : previews) {
    bool shown = false;
    const int result = p.result;
    p.open([&shown, result] {
      WhenModal<TPreviewDlg>([&shown, result](TPreviewDlg& d) {
        shown = true;
        (void)QTest::qWaitForWindowExposed(&d);
        d.PaintBox()->repaint();
        d.done(result);
      });
    });
    EXPECT_TRUE(shown) << p.what;
    EXPECT_FALSE(m.w.Project().Modified()) << p.what << " " << p.result;
    EXPECT_EQ(StoredPrinters(m), std::vector<int>(5, kAbsentPrinter)) << p.what << " " << p.result;
    if (std::string(p.what) == "panel" && p.result == TPreviewDlg::kCancel) {
      m.ui.Boxes.clear();
      m.ui.Answers = {ui::idCancel};  // should it ask, the project stays
      m.w.Action("DateiNeuBtn")->trigger();
      EXPECT_EQ(m.Questions(), 0) << "New after looking, running and previewing";
      ASSERT_TRUE(m.Board().Count() == 0);
      m.Open(file);
    }
  }
  // Quit after all of it: no question.
  m.ui.Boxes.clear();
  m.ui.Answers = {ui::idCancel};
  m.w.Action("Beenden1")->trigger();
  EXPECT_EQ(m.Questions(), 0) << "Quit after the previews";
  EXPECT_EQ(files::ReadAll(file), bytes) << "the user's file was not written";
}

// A pen plotter saved before it ever ran: its first run draws the range captions in the units
// the user set, and the project still equals its file.
TEST(SaveQuestionRoads, APenPlotterFirstRunAsksNothingAndKeepsTheUnitsTheUserSet) {
  const std::string file = testfolders::Folder("sq_plotter") + "Plotter.prj";
  {
    Window m("sq_plotter_make");
    TIOBauteil* c = m.Place("TBTStiftplotter", 600, 500);
    auto* p = c ? qobject_cast<TStiftplotter*>(c->FPElement) : nullptr;
    ASSERT_NE(p, nullptr);
    // The units, typed into the element's dialog.
    const std::string unit = Translate("Einheit");
    WhenModal<TDefault_Dlg>([unit](TDefault_Dlg& d) {
      for (const auto& [axis, text] : {std::pair{" [X]", "mm"}, std::pair{" [Y]", "s"}}) {
        TProp* row = d.Box->FindProp(unit + axis);
        ASSERT_NE(row, nullptr) << unit << axis;
        auto* edit = row->Editor->PropPanel->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, text);
      }
      d.OKBtn->click();
    });
    p->Eigenschaften();
    m.w.ShowFrontPanel();
    (void)QTest::qWaitForWindowExposed(&m.w.PanelView());
    ASSERT_TRUE(m.w.Project().SaveProject(file));
  }
  const auto bytes = files::ReadAll(file);
  Window m("sq_plotter");
  m.Open(file);
  m.Start();
  QTest::qWait(100);
  m.Stop();
  EXPECT_FALSE(m.w.Project().Modified()) << "after the plotter's first run";
  TIOBauteil* c = Find(m.Board(), "TBTStiftplotter");
  auto* p = c ? qobject_cast<TStiftplotter*>(c->FPElement) : nullptr;
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->XMinLabel, "-10mm");
  EXPECT_EQ(p->YMaxLabel, "10s");
  m.ui.Boxes.clear();
  m.ui.Answers = {ui::idCancel};  // should it ask, the project stays
  m.w.Action("DateiNeuBtn")->trigger();
  EXPECT_EQ(m.Questions(), 0);
  EXPECT_EQ(files::ReadAll(file), bytes);
}
