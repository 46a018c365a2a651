// No element keeps the mouse or the keyboard. The first shipped example opened in the main window
// by File - Examples, run by F9: a click on its lamp, a double click that opens the lamp's
// run-time dialog, a press held through the stop or while the window loses the keys; then, in
// editing, the drag of the selection frame ended on each of its roads. After each, no widget of
// the program holds the mouse or the keyboard, and on a real X display (ctest PanelOnDisplay:
// xvfb-run and openbox) another program can take the pointer, also right after an Esc that ends
// a drag of the frame with the button still held.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <string>
#include <QtGui/qguiapplication_platform.h>

#include "app/Compiler.h"
#include "app/MainWindow.h"
#include "app/dialogs/Dlg_Default.h"
#include "common/AsCompiledProgram.h"
#include "common/ExampleProject.h"
#include "common/PrivateHome.h"
#include "common/TestFolders.h"
#include "common/WaitFor.h"
#include "core/Project.h"
#include "core/RunControl.h"
#include "core/Translator.h"
#include "panel/FP_Designer.h"
#include "panel/Frontplatte.h"
#include "panel/Sizer.h"
#include "panel/dialogs/PanelDlg.h"
#include "panel/displays/FP_PanelLED.h"
#include "platform/ScriptedUi.h"
// Last: its macros (None, Bool, Status) would clash with names of the headers above.
#include "X11Windows.h"

namespace {

// What the program holds, as Qt says it.
std::string Holders() {
  std::string s;
  if (QWidget* m = QWidget::mouseGrabber()) s += std::string("mouse: ") + m->metaObject()->className() + " ";
  if (QWidget* k = QWidget::keyboardGrabber()) s += std::string("keyboard: ") + k->metaObject()->className();
  return s;
}

// The designer in English with the real options dialog (the run-time dialogs are the user's), the
// first example of File - Examples opened in place, its panel shown.
struct FirstExample {
  // The build's folder is the program's, as for the installed program: the examples there are
  // shipped, so a run's values land in the user's folder, never in the shipped tree.
  struct Shipped {
    std::string saved = ProgramFolder;
    Shipped() { ProgramFolder = std::string(KEL_BUILD_DIR) + "/"; }
    ~Shipped() { ProgramFolder = saved; }
  } shipped;
  ui::ScopedScriptedUi ui;
  TDefault_Dlg options;
  TForm1 w{false};
  FirstExample() {
    UsePrivateHome();
    InitTranslator();
    LanguageIndex = 1;
    InstallOptionsDialog(&options);
    w.Project().SettingsIniPath = testfolders::Folder("no_grab") + "EXPKEL.INI";
    w.setGeometry(0, 0, 1000, 700);
    w.show();
    w.SetFastMode(false);  // a fast run returns only at its end
    ui.Files = {example::ShippedExamplesDir(1) + "01_First_steps.prj"};
    w.Action("Beispiele1")->trigger();
    (void)QTest::qWaitForWindowExposed(&w.PanelView());
  }
  ~FirstExample() {
    if (Running) w.FPStop();
    w.SetFastMode(true);
    InstallOptionsDialog(nullptr);
    LanguageIndex = 0;
  }
  TFrontplatte& Panel() { return w.PanelView(); }
  TDesign& Design() { return *w.Panel().MainDesign(); }
  TPLED* Lamp() {
    for (TFP_Element* e : Design().Elements())
      if (auto* led = qobject_cast<TPLED*>(e)) return led;
    return nullptr;
  }
  // The lamp's centre in the coordinates of the panel's window.
  QPoint OnLamp() {
    TPLED* led = Lamp();
    return led->mapTo(Panel().window(), led->rect().center());
  }
  QWindow* PanelWindow() { return Panel().window()->windowHandle(); }
  void F9() {
    QApplication::setActiveWindow(&w);
    QTest::keyClick(&w, Qt::Key_F9);
  }
  void Esc() {
    QApplication::setActiveWindow(&Panel());
    QTest::keyClick(&Panel(), Qt::Key_Escape);
  }
};

// Runs `inside` in the next modal dialog once it shows; a dialog left open is cancelled.
void WhenModal(std::function<void(QDialog&)> inside) {
  QTimer::singleShot(0, [inside] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr) << "no dialog came";
    inside(*d);
    if (d->isVisible()) d->reject();
  });
}

}  // namespace

// ---- the lamp during a run ---------------------------------------------------------------------

TEST(NoGrab, TheLampOfTheFirstExampleHoldsNoMouseThroughClicksDialogsAndTheStop) {
  FirstExample m;
  ASSERT_NE(m.Lamp(), nullptr) << "the first example has its lamp";
  ASSERT_TRUE(m.Panel().isVisible());
  struct Case {
    const char* road;
    bool adjustable;
    std::function<void(FirstExample&)> act;  // with the mouse on the lamp of the running panel
  } cases[] = {
      {"a click, then Esc with the mouse still on the lamp", false,
       [](FirstExample& m) {
         QTest::mouseClick(m.PanelWindow(), Qt::LeftButton, {}, m.OnLamp());
         EXPECT_EQ(Holders(), "") << "after the click";
       }},
      {"a double click on a lamp adjustable at run time: its dialog", true,
       [](FirstExample& m) {
         bool shown = false;
         WhenModal([&](QDialog&) {
           shown = true;
           EXPECT_EQ(Holders(), "") << "with the run-time dialog open";
         });
         QTest::mouseDClick(m.PanelWindow(), Qt::LeftButton, {}, m.OnLamp());
         EXPECT_TRUE(shown) << "the run-time dialog came";
         EXPECT_FALSE(m.Lamp()->LeftDown()) << "the release went to the dialog";
       }},
      {"a press held through Esc", false,
       [](FirstExample& m) { QTest::mousePress(m.PanelWindow(), Qt::LeftButton, {}, m.OnLamp()); }},
      {"a press held while another program takes the keys", false,
       [](FirstExample& m) {
         QTest::mousePress(m.PanelWindow(), Qt::LeftButton, {}, m.OnLamp());
         EXPECT_TRUE(m.Lamp()->LeftDown());
         QApplication::setActiveWindow(nullptr);
         EXPECT_FALSE(m.Lamp()->LeftDown()) << "its release goes to the other program";
         QTest::mouseRelease(m.PanelWindow(), Qt::LeftButton, {}, m.OnLamp());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.road);
    m.Lamp()->Einstellbar = c.adjustable;
    m.F9();
    ASSERT_TRUE(Running);
    QApplication::setActiveWindow(&m.Panel());
    QTest::mouseMove(m.PanelWindow(), QPoint(2, 2));
    QTest::mouseMove(m.PanelWindow(), m.OnLamp());
    EXPECT_TRUE(WaitFor([&] { return m.Lamp()->PointerInside(); })) << "the lamp knows the mouse is on it";
    c.act(m);
    m.Esc();
    ASSERT_FALSE(Running);
    EXPECT_EQ(Holders(), "") << "after the stop";
    EXPECT_FALSE(m.Lamp()->LeftDown()) << "no button is left held";
    // The mouse leaves the stopped panel for the main window's menu: nothing follows it.
    QTest::mouseMove(m.PanelWindow(), QPoint(2, 2));
    QTest::mouseClick(m.PanelWindow(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(Holders(), "") << "after a click elsewhere";
    QTest::mouseRelease(m.PanelWindow(), Qt::LeftButton, {}, m.OnLamp());
  }
  m.Lamp()->Einstellbar = false;
}

// The sensor goes by what the display says: the pointer's leaving and a hidden lamp.
TEST(NoGrab, TheLampsSensorFollowsEnterAndLeave) {
  FirstExample m;
  TPLED* led = m.Lamp();
  ASSERT_NE(led, nullptr);
  m.F9();
  ASSERT_TRUE(Running);
  QApplication::setActiveWindow(&m.Panel());
  QTest::mouseMove(m.PanelWindow(), QPoint(2, 2));
  QTest::mouseMove(m.PanelWindow(), m.OnLamp());
  ASSERT_TRUE(WaitFor([&] { return led->PointerInside(); }));
  QTest::mouseMove(m.PanelWindow(), m.OnLamp() + QPoint(led->width() * 2, 0));
  EXPECT_TRUE(WaitFor([&] { return !led->PointerInside(); })) << "moved off the lamp";
  // Pressed on the lamp and held while the pointer leaves: still pressed, and the moves tell
  // the pointer is outside.
  QTest::mouseMove(m.PanelWindow(), m.OnLamp());
  QTest::mousePress(m.PanelWindow(), Qt::LeftButton, {}, m.OnLamp());
  QTest::mouseMove(m.PanelWindow(), m.OnLamp() + QPoint(led->width() * 2, 0));
  EXPECT_TRUE(led->LeftDown());
  EXPECT_FALSE(led->PointerInside());
  QTest::mouseRelease(m.PanelWindow(), Qt::LeftButton, {}, m.OnLamp() + QPoint(led->width() * 2, 0));
  EXPECT_FALSE(led->LeftDown());
  EXPECT_EQ(Holders(), "");
  // Pressed and hidden (its panel page changes, its window goes): nothing stays held.
  QTest::mouseMove(m.PanelWindow(), m.OnLamp());
  QTest::mousePress(m.PanelWindow(), Qt::LeftButton, {}, m.OnLamp());
  led->hide();
  EXPECT_FALSE(led->LeftDown());
  EXPECT_FALSE(led->PointerInside());
  led->show();
  QTest::mouseRelease(m.PanelWindow(), Qt::LeftButton, {}, m.OnLamp());
  m.Esc();
  EXPECT_EQ(Holders(), "");
}

// The compiled program of the first example, loaded from its own folder and run: its lamp is the
// same element, clicked and double-clicked (adjustable at run time) before the stop.
TEST(NoGrab, TheLampOfTheCompiledFirstExampleHoldsNoMouse) {
  UsePrivateHome();
  InitTranslator();
  LanguageIndex = 1;
  TDefault_Dlg options;
  InstallOptionsDialog(&options);
  const std::string name = "01_First_steps.prj";
  std::string t;
  {
    ProjectRig maker;
    const auto bytes = files::ReadAll(example::ShippedExamplesDir(1) + name);
    ASSERT_TRUE(bytes && example::OpenCopy(maker, name, *bytes));
    const std::string source = maker.dir + "prog";
    ASSERT_TRUE(files::WriteAllAtomic(source, std::string("#!/bin/sh\nexit 0\n")));
    TCompileJob job(maker.project, maker.panel);
    job.SourceProgram = source;
    maker.ui.Answers = {ui::idYes};
    t = TCompileJob::DefaultCompilePath(maker.dir, maker.dir + name);
    ASSERT_EQ(job.Compile(t, "first"), t + "first");
  }
  {
    AsCompiledProgram program(t);
    ProjectRig compiled;
    compiled.project.CompiledMode = true;
    ASSERT_TRUE(compiled.project.LoadCompMod(t + "comp.mod"));
    QWidget* shown = compiled.panel.MainDesign()->window();
    shown->resize(600, 400);
    shown->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown, kHangBoundMs));
    example::ExampleRun run(compiled);
    ASSERT_TRUE(Running);
    TPLED* led = nullptr;
    for (TFP_Element* e : compiled.panel.MainDesign()->Elements())
      if (!led) led = qobject_cast<TPLED*>(e);
    ASSERT_NE(led, nullptr);
    QWindow* window = led->window()->windowHandle();
    const QPoint at = led->mapTo(led->window(), led->rect().center());
    QTest::mouseMove(window, at);
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
    EXPECT_EQ(Holders(), "") << "after a click";
    led->Einstellbar = true;
    bool opened = false;
    WhenModal([&](QDialog&) {
      opened = true;
      EXPECT_EQ(Holders(), "") << "with the run-time dialog open";
    });
    QTest::mouseDClick(window, Qt::LeftButton, {}, at);
    EXPECT_TRUE(opened) << "the run-time dialog came";
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    run.Stop();
    EXPECT_EQ(Holders(), "") << "after the stop";
    EXPECT_FALSE(led->LeftDown());
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
  }
  InstallOptionsDialog(nullptr);
  LanguageIndex = 0;
}

// ---- the selection frame in editing ---------------------------------------------------------

// The frame holds the mouse while it moves the selection (its element leaves the place the press
// found it); every road out of the drag gives the mouse back, and a move of the still held
// button after an Esc or a deactivation takes nothing up again.
TEST(NoGrab, EveryRoadOutOfADragOfTheSelectionFrameGivesTheMouseBack) {
  FirstExample m;
  ASSERT_FALSE(Running);
  TDesign& d = m.Design();
  ASSERT_TRUE(d.IsEditing());
  struct Case {
    const char* road;
    bool released;  // the button is let go by the road itself
    std::function<void(FirstExample&)> end;
  } cases[] = {
      {"the release", true,
       [](FirstExample& m) { QTest::mouseRelease(m.PanelWindow(), Qt::LeftButton, {}, m.OnLamp()); }},
      {"Esc", false, [](FirstExample& m) { QTest::keyClick(&m.Panel(), Qt::Key_Escape); }},
      {"another program takes the keys", false, [](FirstExample&) { QApplication::setActiveWindow(nullptr); }},
      {"the frame hidden (the selection cleared)", false, [](FirstExample& m) { m.Design().Deselect(-1); }},
      {"the run started by F9", false, [](FirstExample& m) {
         m.F9();
         EXPECT_TRUE(Running);
       }},
      {"a double click: the element's settings dialog", true,
       [](FirstExample& m) {
         QTest::mouseRelease(m.PanelWindow(), Qt::LeftButton, {}, m.OnLamp());
         bool shown = false;
         WhenModal([&](QDialog&) {
           shown = true;
           EXPECT_EQ(Holders(), "") << "with the settings dialog open";
         });
         QTest::mouseDClick(m.PanelWindow(), Qt::LeftButton, {}, m.OnLamp());
         EXPECT_TRUE(shown) << "the settings dialog came";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.road);
    QApplication::setActiveWindow(&m.Panel());
    TPLED* led = m.Lamp();
    d.Deselect(-1);
    d.SelectElement(d.IndexOfElement(led));
    ASSERT_NE(d.SizerOf(led), nullptr);
    const QPoint from = m.OnLamp();
    QTest::mouseMove(m.PanelWindow(), from);
    QTest::mousePress(m.PanelWindow(), Qt::LeftButton, {}, from);
    QTest::mouseMove(m.PanelWindow(), from + QPoint(40, 0));
    ASSERT_NE(QWidget::mouseGrabber(), nullptr) << "the frame holds the mouse while it moves";
    c.end(m);
    EXPECT_EQ(Holders(), "") << "right after";
    if (!c.released) {
      const QPoint at = led->pos();
      QTest::mouseMove(m.PanelWindow(), m.OnLamp() + QPoint(48, 0));
      if (!Running) {
        EXPECT_EQ(led->pos(), at) << "the held button moves nothing any more";
      }
      EXPECT_EQ(Holders(), "") << "after a move of the held button";
      QTest::mouseRelease(m.PanelWindow(), Qt::LeftButton, {}, m.OnLamp());
    }
    EXPECT_EQ(Holders(), "") << "after the release";
    if (Running) {
      m.Esc();
      ASSERT_FALSE(Running);
    }
  }
}

// A hint the editing shows (the element's hint text and name, over the element under the pointer)
// was left on the screen when the pointer went from the element straight out of the panel's
// window, and then stood over the running panel, where no hint is shown: it went only with a
// move over the empty panel in editing.
TEST(NoGrab, AHintOfTheEditingGoesWithThePointerAndAtTheRunsStart) {
  FirstExample m;
  ASSERT_TRUE(m.Design().IsEditing());
  QWidget* hint = m.Panel().HintBox;
  ASSERT_NE(hint, nullptr);
  auto hover = [&] {
    QApplication::setActiveWindow(&m.Panel());
    QTest::mouseMove(m.PanelWindow(), QPoint(2, 2));
    QTest::mouseMove(m.PanelWindow(), m.OnLamp());
    return WaitFor([&] { return hint->isVisible(); });
  };
  ASSERT_TRUE(hover()) << "editing shows the lamp's hint";
  // Straight onto the main window's menu.
  QTest::mouseMove(m.w.windowHandle(), QPoint(20, 10));
  EXPECT_TRUE(WaitFor([&] { return !hint->isVisible(); })) << "the pointer left the panel";
  ASSERT_TRUE(hover());
  m.F9();
  ASSERT_TRUE(Running);
  EXPECT_TRUE(WaitFor([&] { return !hint->isVisible(); })) << "the run started";
  m.Esc();
  ASSERT_FALSE(Running);
}

// ---- on a real display -----------------------------------------------------------------------

namespace {

using x11windows::XDisplay;

bool Xdotool(const QStringList& args) { return QProcess::execute("xdotool", args) == 0; }

// Another program on the display asks for the pointer, as a window manager's move or a menu of
// its own does: only a pointer nobody holds can be had.
bool AnotherClientGetsThePointer() {
  Display* other = XOpenDisplay(nullptr);
  if (!other) return false;
  const int r = XGrabPointer(other, DefaultRootWindow(other), False, ButtonPressMask | ButtonReleaseMask, GrabModeAsync,
                             GrabModeAsync, 0, 0, CurrentTime);
  if (r == GrabSuccess) XUngrabPointer(other, CurrentTime);
  XCloseDisplay(other);
  return r == GrabSuccess;
}

// The user's hand on the display: the pointer moved there, the keys typed to the focused window.
void MouseTo(QWidget& w, QPoint local) {
  const QPoint g = w.mapToGlobal(local);
  Xdotool({"mousemove", QString::number(g.x()), QString::number(g.y())});
}

// Lets the program take in what the display sent.
void Settle(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace

TEST(PanelOnDisplay, AfterALampClickAndAStopAnotherProgramGetsThePointer) {
  Display* d = XDisplay();
  if (QGuiApplication::platformName() != "xcb" || !d) GTEST_SKIP() << "needs an X11 display with a window manager";
  FirstExample m;
  TPLED* led = m.Lamp();
  ASSERT_NE(led, nullptr);
  ASSERT_TRUE(AnotherClientGetsThePointer()) << "before anything";
  const QPoint centre = led->rect().center();
  struct Case {
    const char* road;
    bool adjustable;
  } cases[] = {{"a click on the lamp", false}, {"a double click on the lamp: its run-time dialog", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.road);
    led->Einstellbar = c.adjustable;
    ASSERT_TRUE(Xdotool({"windowactivate", "--sync", QString::number(m.w.winId())}));
    Settle(200);
    ASSERT_TRUE(Xdotool({"key", "F9"}));
    ASSERT_TRUE(WaitFor([] { return Running; })) << "F9 started the run";
    MouseTo(*led, centre);
    Settle(200);
    bool shown = false, freeWithDialog = false;
    QTimer poll;
    if (c.adjustable) {
      // Checked from inside the dialog's own loop, then closed as a user does, by its key.
      QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dlg || !dlg->isVisible()) return;
        poll.stop();
        shown = true;
        Settle(300);
        freeWithDialog = AnotherClientGetsThePointer();
        dlg->reject();
      });
      poll.start(20);
      // The two clicks are one double click however long a busy machine takes between them.
      const int desktops = QApplication::doubleClickInterval();
      QApplication::setDoubleClickInterval(kHangBoundMs);
      ASSERT_TRUE(Xdotool({"click", "--repeat", "2", "--delay", "60", "1"}));
      EXPECT_TRUE(WaitFor([&] { return shown; })) << "the run-time dialog came";
      QApplication::setDoubleClickInterval(desktops);
      EXPECT_TRUE(freeWithDialog) << "another program gets the pointer while the dialog is open";
    } else {
      ASSERT_TRUE(Xdotool({"click", "1"}));
      Settle(300);
    }
    // Esc with the mouse still on the lamp, typed to the panel that the click gave the keys.
    ASSERT_TRUE(Xdotool({"windowactivate", "--sync", QString::number(m.Panel().winId())}));
    ASSERT_TRUE(Xdotool({"key", "Escape"}));
    ASSERT_TRUE(WaitFor([] { return !Running; })) << "Esc stopped the run";
    Settle(300);
    EXPECT_EQ(Holders(), "");
    EXPECT_TRUE(AnotherClientGetsThePointer()) << "after the stop";
  }
  led->Einstellbar = false;

  // Back in editing: the lamp dragged by its frame, Esc with the button still held. The frame's
  // hold of the pointer ends with the key, not only with the release.
  ASSERT_TRUE(m.Design().IsEditing());
  MouseTo(*led, centre);
  Settle(200);
  ASSERT_TRUE(Xdotool({"mousedown", "1"}));
  Settle(200);
  for (int dx : {8, 24, 40}) {
    MouseTo(*led, centre + QPoint(dx, 0));
    Settle(100);
  }
  EXPECT_TRUE(WaitFor([] { return QWidget::mouseGrabber() != nullptr; })) << "the frame holds the mouse while it moves";
  EXPECT_FALSE(AnotherClientGetsThePointer()) << "during the drag";
  ASSERT_TRUE(Xdotool({"key", "Escape"}));
  WaitFor([] { return Holders().empty(); });
  EXPECT_EQ(Holders(), "") << "after Esc";
  EXPECT_TRUE(AnotherClientGetsThePointer()) << "after Esc, the button still held";
  ASSERT_TRUE(Xdotool({"mouseup", "1"}));
  Settle(200);
  EXPECT_TRUE(AnotherClientGetsThePointer()) << "after the release";
}
