// The panel window on a real X11 display with a window manager (ctest PanelOnDisplay: xvfb-run
// and openbox): it stays on the screen through every run start and stop. Elsewhere (the
// offscreen platform of the other tests) there is no window manager to ask, and the test is
// skipped.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <functional>
#include <QtGui/qguiapplication_platform.h>

#include "platform/HangBound.h"
#include "app/HelpViewer.h"
#include "app/MainWindow.h"
#include "app/SList.h"
#include "components/digital/MemText.h"
#include "components/digital/Memories.h"
#include "common/PrivateHome.h"
#include "core/Project.h"
#include "core/RunControl.h"
#include "core/Schaltung.h"
#include "core/Translator.h"
#include "panel/Frontplatte.h"
#include "panel/PanelDocument.h"
#include "panel/dialogs/PreviewDlg.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/Help.h"
#include "platform/ScriptedUi.h"
// Last: its macros (None, Bool, Status) would clash with names of the headers above.
#include <X11/Xatom.h>
#include "X11Windows.h"

namespace {

using x11windows::XDisplay;

using x11windows::Mapped;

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

bool WaitMapped(Display* d, QWidget& w, int ms = kHangBoundMs) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    if (Mapped(d, w)) return true;
  }
  return false;
}

bool WaitUnmapped(Display* d, QWidget& w, int ms = kHangBoundMs) {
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

// The user's hand: xdotool's keys reach the X server as a keyboard's do, and go to the window
// that has the focus.
bool Xdotool(const QStringList& args) { return QProcess::execute("xdotool", args) == 0; }

// The window takes the focus as a click or a task bar gives it. The program's own request may be
// refused by a window manager that keeps the focus where the user put it, and the toolkit counts
// a window as active while one it owns (the parts list) has the focus.
bool Focus(QWidget& w, int ms = kHangBoundMs) {
  if (!Xdotool({"windowactivate", QString::number(w.winId())})) return false;
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms && QApplication::activeWindow() != &w) QApplication::processEvents(QEventLoop::AllEvents, 10);
  return QApplication::activeWindow() == &w;
}

// Whether the window manager stacks `upper` above `lower` (its list runs from the bottom up).
bool StackedAbove(Display* d, QWidget& upper, QWidget& lower) {
  XSync(d, False);
  Atom type = 0;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_CLIENT_LIST_STACKING", False), 0, 4096,
                         False, XA_WINDOW, &type, &format, &n, &after, &data) != Success)
    return false;
  long up = -1, low = -1;
  if (data && type == XA_WINDOW && format == 32)
    for (unsigned long i = 0; i < n; ++i) {
      const Window x = reinterpret_cast<Window*>(data)[i];
      if (x == static_cast<Window>(upper.winId())) up = static_cast<long>(i);
      if (x == static_cast<Window>(lower.winId())) low = static_cast<long>(i);
    }
  if (data) XFree(data);
  return up >= 0 && low >= 0 && up > low;
}

// Lets the window manager answer until `what` holds.
bool WaitFor(const std::function<bool()>& what, int ms = kHangBoundMs) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    if (what()) return true;
  }
  return what();
}

// The designer as a user meets it in German: its main window shown, the help window
// served from the build.
struct German {
  German() {
    UsePrivateHome();
    InitTranslator();
    LanguageIndex = 1;
  }
  ~German() { LanguageIndex = 0; }
};
struct DesignerOnDisplay : German {
  DesignerOnDisplay() {
    SetHelpService(&help);
    w.Project().SettingsIniPath = files::TempDir() + "EXPKEL.INI";
    w.setGeometry(0, 0, 1000, 700);
    w.show();
  }
  ~DesignerOnDisplay() { SetHelpService(nullptr); }
  ui::ScopedScriptedUi ui;
  THelpViewer help{std::string(KEL_BUILD_DIR) + "/help"};
  TForm1 w{false};
};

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
  ASSERT_TRUE(WaitMapped(d, panel));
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
  DesignerOnDisplay s;
  TForm1& w = s.w;
  ASSERT_TRUE(WaitMapped(d, w));
  w.ShowFrontPanel();
  TFrontplatte& panel = w.PanelView();
  ASSERT_TRUE(WaitMapped(d, panel));
  w.Action("Stueckliste")->trigger();
  QWidget& parts = w.SList();
  ASSERT_TRUE(WaitMapped(d, parts));

  parts.showMinimized();
  ASSERT_TRUE(WaitUnmapped(d, parts)) << "the window manager minimised the parts list";
  EXPECT_TRUE(MappedThroughout(d, w, 500)) << "the main window stays";
  EXPECT_TRUE(Mapped(d, panel)) << "the panel stays";
}

// A minimised parts list or help window comes back by its command (the menu item, F1 pressed on
// the main window): showing and raising alone leave a minimised window where it is.
TEST(PanelOnDisplay, AMinimisedPartsListAndHelpWindowComeBackByTheirCommands) {
  Display* d = XDisplay();
  if (QGuiApplication::platformName() != "xcb" || !d) GTEST_SKIP() << "needs an X11 display with a window manager";
  DesignerOnDisplay s;
  TForm1& w = s.w;
  THelpViewer& help = s.help;
  ASSERT_TRUE(WaitMapped(d, w));
  QWidget& parts = w.SList();
  struct Road {
    const char* what;
    QWidget& window;
    std::function<void()> command;
  } roads[] = {
      {"parts list", parts, [&] { w.Action("Stueckliste")->trigger(); }},
      {"help", help, [&] {
         ASSERT_TRUE(Focus(w)) << "the main window has the focus";
         ASSERT_TRUE(Xdotool({"key", "F1"}));
       }},
  };
  for (Road& r : roads) {
    SCOPED_TRACE(r.what);
    r.command();
    ASSERT_TRUE(WaitMapped(d, r.window));
    // The command's own request for the focus answered first: it would bring the window back.
    ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &r.window; })) << "it has the focus";
    Iconify(d, r.window);
    ASSERT_TRUE(WaitUnmapped(d, r.window)) << "the window manager minimised it";
    // and the program heard of it, as it has long before a user's next command
    ASSERT_TRUE(WaitFor([&] { return r.window.isMinimized(); }));
    ASSERT_TRUE(Mapped(d, w)) << "alone";
    r.command();
    EXPECT_TRUE(WaitMapped(d, r.window)) << "back on the screen";
    EXPECT_FALSE(r.window.isMinimized());
    EXPECT_TRUE(WaitFor([&] { return StackedAbove(d, r.window, w); })) << "in front of the main window";
  }
}

// The panel's own minimise (openbox offers one whatever the border names) took the main window
// and all its windows off a screen without a task bar, with no way back: a window manager
// minimises a window with the window it belongs to. The panel goes alone, in edit mode and in
// run mode, and comes back by its command; it stays in front of the main window, and of that
// window alone: the help window opened over it is seen.
TEST(PanelOnDisplay, ThePanelNeverTakesTheMainWindowOffTheScreen) {
  Display* d = XDisplay();
  if (QGuiApplication::platformName() != "xcb" || !d) GTEST_SKIP() << "needs an X11 display with a window manager";
  DesignerOnDisplay s;
  TForm1& w = s.w;
  THelpViewer& help = s.help;
  w.SetFastMode(false);  // a fast run returns only at its end
  ASSERT_TRUE(WaitMapped(d, w));
  w.ShowFrontPanel();
  TFrontplatte& panel = w.PanelView();
  ASSERT_TRUE(WaitMapped(d, panel));
  for (bool run : {false, true}) {
    SCOPED_TRACE(run ? "run mode" : "edit mode");
    if (run) {
      w.FPStart();
      ASSERT_TRUE(Running);
      ASSERT_TRUE(WaitMapped(d, panel));
    }
    Iconify(d, panel);
    ASSERT_TRUE(WaitUnmapped(d, panel)) << "the window manager minimised the panel";
    EXPECT_TRUE(MappedThroughout(d, w, 300)) << "the main window stays";
    w.Action("FPAnzeigen")->trigger();
    EXPECT_TRUE(WaitMapped(d, panel)) << "the panel is back";
    EXPECT_FALSE(panel.isMinimized());
    // Its place is in front of the main window, also when the user clicks the main window.
    ASSERT_TRUE(Focus(w));
    EXPECT_TRUE(WaitFor([&] { return StackedAbove(d, panel, w); })) << "in front of the main window";
    EXPECT_TRUE(Mapped(d, panel));
    if (run) w.FPStop();
    if (HasFailure()) break;
  }
  ASSERT_TRUE(Focus(w));
  ASSERT_TRUE(Xdotool({"key", "F1"}));
  ASSERT_TRUE(WaitMapped(d, help));
  EXPECT_TRUE(WaitFor([&] { return StackedAbove(d, help, panel); })) << "the help window over the panel";
  w.SetFastMode(true);
}

// The print preview is modal: a window manager minimised it with the main window it belongs to,
// and with no task bar nothing brought either back. It goes alone and stays minimised (the
// blocked main window, which the window manager gives the focus, does not hand it straight
// back); a click on the main window, the only window the user can reach then, brings it back.
TEST(PanelOnDisplay, AMinimisedPrintPreviewGoesAloneAndComesBackByAClickOnTheMainWindow) {
  Display* d = XDisplay();
  if (QGuiApplication::platformName() != "xcb" || !d) GTEST_SKIP() << "needs an X11 display with a window manager";
  DesignerOnDisplay s;
  TForm1& w = s.w;
  // A board with objects, as the print command asks.
  const auto bytes = files::ReadAll(std::string(KEL_BUILD_DIR) + "/Examples/Modbus.prj");
  ASSERT_TRUE(bytes);
  const std::string file = files::TempDir() + "preview_on_display.prj";
  ASSERT_TRUE(files::WriteAllAtomic(file, *bytes));
  ASSERT_TRUE(w.Project().OpenProject(file));
  ASSERT_TRUE(WaitMapped(d, w));
  TPreviewDlg& preview = w.PreviewDlg();
  bool seen = false;
  QTimer::singleShot(0, [&] {
    seen = true;
    const auto close = qScopeGuard([&] { preview.CancelBtn->click(); });
    ASSERT_TRUE(WaitMapped(d, preview));
    ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &preview; })) << "it has the focus";
    // The window manager has taken it on.
    ASSERT_TRUE(WaitFor([&] { return StackedAbove(d, preview, w); }));
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      Iconify(d, preview);
      ASSERT_TRUE(WaitUnmapped(d, preview)) << "the window manager minimised the preview";
      EXPECT_TRUE(MappedThroughout(d, w, 300)) << "the main window stays";
      EXPECT_FALSE(WaitMapped(d, preview, 700)) << "the preview stays minimised";
      EXPECT_TRUE(preview.isVisible()) << "still open";
      if (HasFailure()) return;
      // The user's click on the main window: xdotool's click reaches the X server as a mouse's does.
      const QPoint at = w.mapToGlobal(QPoint(w.width() / 2, w.height() / 2));
      ASSERT_TRUE(Xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"}));
      EXPECT_TRUE(WaitMapped(d, preview)) << "back on the screen";
      EXPECT_TRUE(WaitFor([&] { return !preview.isMinimized() && StackedAbove(d, preview, w); }))
          << "in front of the main window";
      if (HasFailure()) return;
    }
  });
  w.Action("Drucken1")->trigger();
  EXPECT_TRUE(seen);
  EXPECT_FALSE(preview.isVisible());
}

namespace {

// Every request sent so far has been answered by the window manager and heard by the program:
// the manager takes requests in the order they reach it, so once it has answered one of ours
// (the frame extents of a window of a connection of our own), what the program asked before is
// done too, and the events it sent the program are in the program's queue.
bool WindowManagerCaughtUp(Display* program) {
  XSync(program, False);
  Display* own = XOpenDisplay(nullptr);
  if (!own) return false;
  const Window probe = XCreateSimpleWindow(own, DefaultRootWindow(own), 0, 0, 10, 10, 0, 0, 0);
  XSelectInput(own, probe, PropertyChangeMask);
  const Atom extents = XInternAtom(own, "_NET_FRAME_EXTENTS", False);
  XEvent ask{};
  ask.xclient.type = ClientMessage;
  ask.xclient.window = probe;
  ask.xclient.message_type = XInternAtom(own, "_NET_REQUEST_FRAME_EXTENTS", False);
  ask.xclient.format = 32;
  XSendEvent(own, DefaultRootWindow(own), False, SubstructureRedirectMask | SubstructureNotifyMask, &ask);
  XFlush(own);
  bool answered = false;
  QElapsedTimer t;
  t.start();
  while (!answered && t.elapsed() < 60000) {  // a bound against a hang only
    while (XPending(own)) {
      XEvent e;
      XNextEvent(own, &e);
      if (e.type == PropertyNotify && e.xproperty.atom == extents) answered = true;
    }
    if (!answered) QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  XDestroyWindow(own, probe);
  XCloseDisplay(own);
  XSync(program, False);
  QApplication::processEvents(QEventLoop::AllEvents, 10);
  QApplication::sendPostedEvents();
  return answered;
}

// The window section as a save writes it.
ByteBuffer WindowSection(TForm1& w) {
  ByteBuffer b;
  TWriter out(b);
  w.Panel().WriteWindowSection(out);
  return b;
}

std::string Placement(QWidget& wdg) {
  const QRect g = wdg.geometry();
  return std::to_string(g.x()) + "," + std::to_string(g.y()) + " " + std::to_string(g.width()) + "x" +
         std::to_string(g.height());
}

// The user's hand on the panel's title bar: pressed, moved in steps, released.
bool DragByTitleBar(QWidget& wdg, QPoint by) {
  const QRect frame = wdg.frameGeometry();
  const QRect client = wdg.geometry();
  if (client.y() - frame.y() < 4) return false;  // no title bar to take
  const QPoint from(client.x() + client.width() / 2, frame.y() + (client.y() - frame.y()) / 2);
  auto at = [](QPoint p) { return QStringList{QString::number(p.x()), QString::number(p.y())}; };
  if (!Xdotool(QStringList{"mousemove"} + at(from) + QStringList{"mousedown", "1"})) return false;
  for (int step = 1; step <= 4; ++step)
    if (!Xdotool(QStringList{"mousemove"} + at(from + by * step / 4))) return false;
  return Xdotool({"mouseup", "1"});
}

}  // namespace

namespace {

// A run that the user only started and stopped leaves the project as it was: a memory that
// reads its file at the start makes no save question, and the panel the user moved stays where
// he put it, so the window section a save writes is the one before the run. In every language,
// on a display whose window manager frames and places the panel. `offScreen`: the panel is
// parked partly beyond the screen's right and lower edges.
void PlainRun(bool offScreen) {
  Display* d = XDisplay();
  if (QGuiApplication::platformName() != "xcb" || !d) GTEST_SKIP() << "needs an X11 display with a window manager";
  UsePrivateHome();
  InitTranslator();
  const auto bytes = files::ReadAll(std::string(KEL_BUILD_DIR) + "/Examples/Memory_running_light.prj");
  ASSERT_TRUE(bytes);
  for (int lang : {0, 1, 2}) {
    SCOPED_TRACE(lang);
    LanguageIndex = lang;
    const std::string dir = files::TempDir() + "plain_run_" + std::to_string(lang) + "/";
    files::MakeDirs(dir);
    const std::string project = dir + "Speicher_Lauflicht.prj";
    ASSERT_TRUE(files::WriteAllAtomic(project, *bytes));

    ui::ScopedScriptedUi ui;
    TForm1 w(false);
    w.Project().SettingsIniPath = dir + "EXPKEL.INI";
    w.setGeometry(0, 0, 1000, 700);
    w.show();
    w.SetFastMode(false);  // a fast run returns only at its end
    ASSERT_TRUE(w.Project().OpenProject(project));
    // Both memories read a file at the start whose bytes differ from those they keep.
    std::vector<std::uint8_t> other(256);
    for (int i = 0; i < 256; ++i) other[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(255 - i);
    ASSERT_TRUE(memtext::SaveFile(dir + "Inhalt.txt", other.data(), 256));
    int memories = 0;
    for (const auto& o : w.Project().MainPlatine().Objects())
      if (auto* m = dynamic_cast<TBTMemory*>(o.get())) {
        m->LoadAtStart = true;
        m->FileName = dir + "Inhalt.txt";
        ++memories;
      }
    ASSERT_EQ(memories, 2);
    ASSERT_TRUE(w.Project().SaveProject(project));
    ASSERT_FALSE(w.Project().Modified());

    w.ShowFrontPanel();
    TFrontplatte& panel = w.PanelView();
    ASSERT_TRUE(WaitMapped(d, panel));
    ASSERT_TRUE(WindowManagerCaughtUp(d));
    const QPoint was = panel.pos();
    const QRect screen = panel.screen()->geometry();
    const QRect frame = panel.frameGeometry();
    const QPoint by = offScreen ? QPoint(screen.right() - frame.right() + 40, screen.bottom() - frame.bottom() + 48)
                                : QPoint(150, 90);
    ASSERT_TRUE(DragByTitleBar(panel, by));
    ASSERT_TRUE(WaitFor([&] { return panel.pos() != was; })) << "the user moved the panel";
    ASSERT_TRUE(WindowManagerCaughtUp(d));
    const ByteBuffer before = WindowSection(w);
    const std::string placed = Placement(panel);

    ASSERT_TRUE(Focus(w));
    ASSERT_TRUE(Xdotool({"key", "F9"}));
    ASSERT_TRUE(WaitFor([&] { return Running && w.Project().MainPlatine().StepCounter > 0; })) << "F9 ran";
    ASSERT_TRUE(WindowManagerCaughtUp(d));
    const std::string running = Placement(panel);
    ASSERT_TRUE(Focus(w));
    ASSERT_TRUE(Xdotool({"key", "Escape"}));
    ASSERT_TRUE(WaitFor([&] { return !Running; })) << "Esc stopped";
    ASSERT_TRUE(WindowManagerCaughtUp(d));
    const std::string after = Placement(panel);
    std::printf("language %d: panel placed by the user at %s, during the run %s, after Esc %s\n", lang,
                placed.c_str(), running.c_str(), after.c_str());
    EXPECT_EQ(after, placed);
    EXPECT_TRUE(WindowSection(w) == before) << "the window section a save writes";

    // Nothing to ask about: Ctrl+N makes the new project at once.
    ui.Boxes.clear();
    ASSERT_TRUE(Focus(w));
    ASSERT_TRUE(Xdotool({"key", "ctrl+n"}));
    EXPECT_TRUE(WaitFor([&] { return w.Project().ProjectFile().empty() || !ui.Boxes.empty(); }));
    EXPECT_TRUE(ui.Boxes.empty()) << (ui.Boxes.empty() ? "" : ui.Boxes[0].Text);
    EXPECT_TRUE(w.Project().ProjectFile().empty()) << "the new project came";
    if (::testing::Test::HasFailure()) break;
  }
  LanguageIndex = 0;
}
}  // namespace

TEST(PanelOnDisplay, APlainRunLeavesTheWindowSectionAndTheProjectUnchanged) {
  if (QGuiApplication::platformName() != "xcb" || !XDisplay()) GTEST_SKIP() << "needs an X11 display with a window manager";
  PlainRun(false);
}

// The user may park the panel partly beyond the screen's edges, as the window manager lets him;
// the run's start shows the panel and brought it back whole onto the screen, by as much as lay
// beyond the edges.
TEST(PanelOnDisplay, APlainRunLeavesAPanelParkedPartlyOffTheScreenWhereItIs) {
  if (QGuiApplication::platformName() != "xcb" || !XDisplay()) GTEST_SKIP() << "needs an X11 display with a window manager";
  PlainRun(true);
}
