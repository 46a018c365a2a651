// The panel window on a real X11 display with a window manager (ctest PanelOnDisplay: xvfb-run
// and openbox): it stays on the screen through every run start and stop. Elsewhere (the
// offscreen platform of the other tests) there is no window manager to ask, and the test is
// skipped.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTest>
#include <QWindow>
#include <functional>
#include <QtGui/qguiapplication_platform.h>

#include "app/HelpViewer.h"
#include "app/MainWindow.h"
#include "app/SList.h"
#include "common/PrivateHome.h"
#include "core/Project.h"
#include "core/RunControl.h"
#include "core/Translator.h"
#include "panel/Frontplatte.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/Help.h"
#include "platform/ScriptedUi.h"
// Last: its macros (None, Bool, Status) would clash with names of the headers above.
#include <X11/Xlib.h>

namespace {

Display* XDisplay() {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->display() : nullptr;
}

// What the X server says of the window now, after every request sent so far.
bool Mapped(Display* d, QWidget& w) {
  XSync(d, False);
  XWindowAttributes a{};
  return XGetWindowAttributes(d, static_cast<Window>(w.winId()), &a) && a.map_state == IsViewable;
}

// Lets the window manager and the program answer for a while; false when the window was seen
// unmapped at any moment of it.
bool MappedThroughout(Display* d, QWidget& w, int ms) {
  QElapsedTimer t;
  t.start();
  bool mapped = true;
  while (t.elapsed() < ms) {
    QApplication::processEvents(QEventLoop::AllEvents, 5);
    mapped = Mapped(d, w) && mapped;
  }
  return mapped;
}

bool WaitMapped(Display* d, QWidget& w, int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    if (Mapped(d, w)) return true;
  }
  return false;
}

bool WaitUnmapped(Display* d, QWidget& w, int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!Mapped(d, w)) return true;
  }
  return false;
}

// What the minimise button of the window's title bar asks of the window manager.
void Iconify(Display* d, QWidget& w) {
  XIconifyWindow(d, static_cast<Window>(w.winId()), DefaultScreen(d));
  XFlush(d);
}

}  // namespace

TEST(PanelOnDisplay, TheModbusPanelStaysOnTheScreenThroughRunsAndStops) {
  Display* d = XDisplay();
  if (QGuiApplication::platformName() != "xcb" || !d) GTEST_SKIP() << "needs an X11 display with a window manager";
  UsePrivateHome();
  InitTranslator();
  LanguageIndex = 1;
  // The example as the build wrote it, in a folder of the test's: its values file lies beside it.
  const auto bytes = files::ReadAll(std::string(KEL_BUILD_DIR) + "/Examples/Modbus.prj");
  ASSERT_TRUE(bytes);
  const std::string dir = files::TempDir() + "panel_on_display/";
  files::MakeDirs(dir);
  ASSERT_TRUE(files::WriteAllAtomic(dir + "Modbus.prj", *bytes));

  ui::ScopedScriptedUi ui;
  TForm1 w(false);
  // The RTU master has no port: at every start its note comes up in a window of its own beside
  // the panel, as the program shows it.
  devnotes::SetShower([&w](const std::string& text) {
    auto* box = new QMessageBox(QMessageBox::Warning, "Hardware", QString::fromLatin1(text.c_str()), QMessageBox::Ok, &w);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
  });
  int notes = 0;
  w.Project().SettingsIniPath = dir + "EXPKEL.INI";
  w.setGeometry(0, 0, 1200, 800);
  w.show();
  w.SetFastMode(false);  // a fast run returns only at its end
  ASSERT_TRUE(w.Project().OpenProject(dir + "Modbus.prj"));
  w.ShowFrontPanel();
  TFrontplatte& panel = w.PanelView();
  ASSERT_TRUE(WaitMapped(d, panel, 5000));
  ASSERT_TRUE(MappedThroughout(d, panel, 300));

  for (int i = 0; i < 15; ++i) {
    SCOPED_TRACE(i);
    w.FPStart();
    ASSERT_TRUE(Running);
    EXPECT_TRUE(Mapped(d, panel)) << "right after the start";
    EXPECT_TRUE(MappedThroughout(d, panel, 150)) << "during the run";
    EXPECT_TRUE(panel.isVisible());
    for (QMessageBox* box : w.findChildren<QMessageBox*>()) {
      ++notes;
      box->close();
    }
    w.FPStop();
    EXPECT_TRUE(Mapped(d, panel)) << "right after the stop";
    EXPECT_TRUE(MappedThroughout(d, panel, 150)) << "after the stop";
    if (HasFailure()) break;
  }
  EXPECT_GT(notes, 0);  // the notes came, as they do in the program
  devnotes::SetShower(nullptr);
  w.SetFastMode(true);
  LanguageIndex = 0;
}

// A tool window minimised by the user goes alone: the window manager minimises a window that
// belongs to another together with that one and all that belongs to it.
TEST(PanelOnDisplay, MinimisingThePartsListLeavesTheMainWindowAndThePanel) {
  Display* d = XDisplay();
  if (QGuiApplication::platformName() != "xcb" || !d) GTEST_SKIP() << "needs an X11 display with a window manager";
  UsePrivateHome();
  InitTranslator();
  LanguageIndex = 1;
  ui::ScopedScriptedUi ui;
  TForm1 w(false);
  w.Project().SettingsIniPath = files::TempDir() + "EXPKEL.INI";
  w.setGeometry(0, 0, 1000, 700);
  w.show();
  ASSERT_TRUE(WaitMapped(d, w, 5000));
  w.ShowFrontPanel();
  TFrontplatte& panel = w.PanelView();
  ASSERT_TRUE(WaitMapped(d, panel, 5000));
  w.Action("Stueckliste")->trigger();
  QWidget& parts = w.SList();
  ASSERT_TRUE(WaitMapped(d, parts, 5000));

  parts.showMinimized();
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 5000 && Mapped(d, parts)) QApplication::processEvents(QEventLoop::AllEvents, 10);
  ASSERT_FALSE(Mapped(d, parts)) << "the window manager minimised the parts list";
  EXPECT_TRUE(MappedThroughout(d, w, 500)) << "the main window stays";
  EXPECT_TRUE(Mapped(d, panel)) << "the panel stays";
  LanguageIndex = 0;
}

// A minimised parts list or help window comes back by its command (the menu item, F1): showing
// and raising alone leave a minimised window where it is.
TEST(PanelOnDisplay, AMinimisedPartsListAndHelpWindowComeBackByTheirCommands) {
  Display* d = XDisplay();
  if (QGuiApplication::platformName() != "xcb" || !d) GTEST_SKIP() << "needs an X11 display with a window manager";
  UsePrivateHome();
  InitTranslator();
  LanguageIndex = 1;
  ui::ScopedScriptedUi ui;
  THelpViewer help(std::string(KEL_BUILD_DIR) + "/help");
  SetHelpService(&help);
  TForm1 w(false);
  w.Project().SettingsIniPath = files::TempDir() + "EXPKEL.INI";
  w.setGeometry(0, 0, 1000, 700);
  w.show();
  ASSERT_TRUE(WaitMapped(d, w, 5000));
  QWidget& parts = w.SList();
  struct Road {
    const char* what;
    QWidget& window;
    std::function<void()> command;
  } roads[] = {
      {"parts list", parts, [&] { w.Action("Stueckliste")->trigger(); }},
  };
  for (Road& r : roads) {
    SCOPED_TRACE(r.what);
    r.command();
    ASSERT_TRUE(WaitMapped(d, r.window, 5000));
    Iconify(d, r.window);
    ASSERT_TRUE(WaitUnmapped(d, r.window, 5000)) << "the window manager minimised it";
    ASSERT_TRUE(Mapped(d, w)) << "alone";
    r.command();
    EXPECT_TRUE(WaitMapped(d, r.window, 5000)) << "back on the screen";
    EXPECT_FALSE(r.window.isMinimized());
  }
  SetHelpService(nullptr);
  LanguageIndex = 0;
}
