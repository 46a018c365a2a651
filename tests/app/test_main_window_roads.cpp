// Roads of the main window a user takes after the first one: F9 while a macro's tab is open runs
// the main panel; the save question comes only after a change, not after opening, running or
// previewing; a text display shows its own text after a stop; Esc gives up the wire being drawn;
// a second copy of the designer says that it shares the settings of the first.
#include <spawn.h>
#include <unistd.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <sys/file.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/BoardView.h"
#include "app/MainWindow.h"
#include "common/PrivateHome.h"
#include "common/TestFolders.h"
#include "core/BT_Makro.h"
#include "core/Iobt.h"
#include "core/Project.h"
#include "core/RunControl.h"
#include "core/Schaltung.h"
#include "core/Segment.h"
#include "core/Translator.h"
#include "panel/FP_Designer.h"
#include "panel/Frontplatte.h"
#include "panel/PanelDocument.h"
#include "panel/dialogs/PreviewDlg.h"
#include "panel/displays/FP_NumDisplay.h"
#include "panel/inputs/FP_Schalter.h"
#include "platform/Files.h"
#include "platform/ScriptedUi.h"
#include "platform/devices/SerialPortList.h"

namespace {

// The half adder example as the build wrote it, copied into a folder of the test's: the user's
// own file, which a save would rewrite.
std::string HalfAdderCopy(const std::string& name) {
  const auto bytes = files::ReadAll(std::string(KEL_BUILD_DIR) + "/Examples/Macro_half_adder.prj");
  if (!bytes) return {};
  const std::string path = testfolders::Folder(name) + "Macro_half_adder.prj";
  return files::WriteAllAtomic(path, *bytes) ? path : std::string();
}

TMakro* FirstMacro(TPlatine& b) {
  for (const auto& o : b.Objects())
    if (auto* m = dynamic_cast<TMakro*>(o.get())) return m;
  return nullptr;
}

template <class T>
T* Child(QWidget& w, const char* name) {
  for (T* c : w.findChildren<T*>())
    if (c->objectName() == name) return c;
  return nullptr;
}

struct Window {
  ui::ScopedScriptedUi ui;
  TForm1 w{false};
  explicit Window(const std::string& name) {
    UsePrivateHome();
    InitTranslator();
    LanguageIndex = 1;
    w.Project().SettingsIniPath = testfolders::Folder(name) + "EXPKEL.INI";
    w.setGeometry(0, 0, 1000, 700);
    w.show();
    w.SetFastMode(false);  // a fast run returns only at its end
    w.activateWindow();
    (void)QTest::qWaitForWindowActive(&w);  // best effort: the keys go to the window itself
  }
  ~Window() {
    w.SetFastMode(true);
    LanguageIndex = 0;
  }
  TPanelDocument& doc() { return *w.PanelView().Document(); }
};

}  // namespace

// The example's text says: start with F9, and open the macro with a right click. A user who opened
// the macro and then pressed F9 got a blank panel named after the macro; the run shows the main
// panel with its switches, and the stop goes back to the macro's design for editing.
TEST(MainWindowRoads, F9OnAMacrosTabRunsTheMainPanel) {
  Window m("roads_macro_run");
  const std::string file = HalfAdderCopy("roads_macro_run");
  ASSERT_FALSE(file.empty());
  ASSERT_TRUE(m.w.Project().OpenProject(file));
  m.w.ShowFrontPanel();
  TPlatine& main = m.w.Project().MainPlatine();
  TMakro* macro = FirstMacro(main);
  ASSERT_NE(macro, nullptr);
  // Selected, then "Edit macro" of the board's menu.
  main.SelectAll(false);
  main.Select(macro, true);
  m.w.BoardView().EditMakro();
  ASSERT_EQ(m.w.Project().AktPlatine(), macro->InnerBoard());
  TDesign* mainDesign = m.doc().MainDesign();
  ASSERT_NE(m.doc().ActiveDesign(), mainDesign) << "the macro's tab shows the macro's design";

  QTest::keyClick(&m.w, Qt::Key_F9);
  ASSERT_TRUE(Running);
  EXPECT_EQ(m.doc().ActiveDesign(), mainDesign);
  EXPECT_EQ(m.w.PanelView().windowTitle().toStdString(), "Macro: half adder");
  int switches = 0;
  for (TFP_Element* e : mainDesign->Elements())
    if (qobject_cast<TSchalter*>(e) && e->isVisible()) ++switches;
  EXPECT_EQ(switches, 2) << "switches A and B on the screen";

  QTest::keyClick(&m.w, Qt::Key_Escape);
  EXPECT_FALSE(Running);
  EXPECT_EQ(m.doc().ActiveDesign(), m.doc().DesignOf(*macro->InnerBoard()));
}

// "Save changes?" with Yes on Enter rewrote a project the user had only opened, run and looked at
// in the print preview. Now the question comes only after a change (a deletion, a print setting
// chosen in the preview), and then as before, also after a run of the changed project.
TEST(MainWindowRoads, TheSaveQuestionComesOnlyAfterAChange) {
  Window m("roads_save_question");
  const std::string file = HalfAdderCopy("roads_save_question");
  ASSERT_FALSE(file.empty());
  const auto bytes = files::ReadAll(file);
  ASSERT_TRUE(m.w.Project().OpenProject(file));
  m.w.ShowFrontPanel();
  auto questions = [&] {
    int n = 0;
    for (const auto& b : m.ui.Boxes) n += b.Text == "Save changes?";
    return n;
  };

  // Run: F9, switch A flipped on the panel, Esc.
  m.ui.Answers = {ui::idYes};  // a trust question, should the example ask one
  QTest::keyClick(&m.w, Qt::Key_F9);
  ASSERT_TRUE(Running);
  TSchalter* a = nullptr;
  for (TFP_Element* e : m.doc().MainDesign()->Elements())
    if (auto* s = qobject_cast<TSchalter*>(e); s && !a) a = s;
  ASSERT_NE(a, nullptr);
  const QPoint centre = a->rect().center();
  QWidget* target = a->childAt(centre) ? a->childAt(centre) : a;
  QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(a, centre));
  QTest::qWait(50);
  QTest::keyClick(&m.w, Qt::Key_Escape);
  ASSERT_FALSE(Running);
  // The board's print preview and the panel's, each closed again; the panel's also with OK and
  // nothing changed in it, once it has been shown (its page is placed while it paints).
  TPreviewDlg& d = m.w.PreviewDlg();
  const struct {
    const char* command;
    int result;
  } previews[] = {{"Drucken1", TPreviewDlg::kCancel}, {"Drucken2", TPreviewDlg::kCancel}, {"Drucken2", TPreviewDlg::kOK}};
  for (const auto& p : previews) {
    bool shown = false;
    QTimer::singleShot(0, &d, [&] {
      shown = d.isVisible();
      // Shown as the user sees it: the page drawn on its laid-out paint box.
      (void)QTest::qWaitForWindowExposed(&d);
      d.PaintBox()->repaint();
      d.done(p.result);
    });
    m.w.Action(p.command)->trigger();
    EXPECT_TRUE(shown) << p.command;
    EXPECT_FALSE(m.w.Project().Modified()) << p.command << " " << p.result;
  }
  m.ui.Boxes.clear();
  m.ui.Answers = {ui::idYes};  // Enter
  m.w.Action("DateiNeuBtn")->trigger();
  EXPECT_EQ(questions(), 0);
  EXPECT_EQ(m.w.Project().MainPlatine().Count(), 0) << "the new project is there";
  EXPECT_EQ(files::ReadAll(file), bytes) << "the user's file was not written";

  // Opened again and changed as a user does it: the macro clicked on the board, then Del. The
  // question comes, and Cancel keeps it all.
  m.ui.Answers.clear();
  ASSERT_TRUE(m.w.Project().OpenProject(file));
  TPlatine& b = m.w.Project().MainPlatine();
  const int count = b.Count();
  TMakro* macro = FirstMacro(b);
  ASSERT_NE(macro, nullptr);
  // The click on the board brings the main window forward under a window manager; the test's
  // platform has none and would keep the closed preview as the active window.
  QApplication::setActiveWindow(&m.w);
  ASSERT_TRUE(m.w.isActiveWindow());
  TBoardView& v = m.w.BoardView();
  const TPoint mid = b.ToDevice(TPoint{(macro->Body.Left + macro->Body.Right) / 2, (macro->Body.Top + macro->Body.Bottom) / 2});
  ASSERT_TRUE(v.rect().contains(QPoint(mid.X, mid.Y))) << "the macro is in sight";
  QTest::mouseClick(&v, Qt::LeftButton, {}, QPoint(mid.X, mid.Y));
  ASSERT_TRUE(macro->Selected);
  QTest::keyClick(&v, Qt::Key_Delete);
  ASSERT_LT(b.Count(), count) << "Del deleted the selected macro";
  m.ui.Boxes.clear();
  m.ui.Answers = {ui::idCancel};
  m.w.Action("DateiNeuBtn")->trigger();
  EXPECT_EQ(questions(), 1);
  EXPECT_LT(b.Count(), count);
  EXPECT_GT(b.Count(), 0);
  // A run of the changed project leaves it changed.
  m.ui.Answers = {ui::idYes};
  QTest::keyClick(&m.w, Qt::Key_F9);
  ASSERT_TRUE(Running);
  QTest::keyClick(&m.w, Qt::Key_Escape);
  ASSERT_FALSE(Running);
  // Asked again, No: the user's file stays as it was.
  m.ui.Boxes.clear();
  m.ui.Answers = {ui::idNo};
  m.w.Action("DateiNeuBtn")->trigger();
  EXPECT_EQ(questions(), 1);
  EXPECT_EQ(files::ReadAll(file), bytes);

  // A print setting chosen in the panel's preview and kept with OK is a change.
  ASSERT_TRUE(m.w.Project().OpenProject(file));
  m.w.ShowFrontPanel();
  QTimer::singleShot(0, &d, [&] {
    d.ZoomScroller->setValue(d.ZoomScroller->value() + 20);
    d.done(TPreviewDlg::kOK);
  });
  m.w.Action("Drucken2")->trigger();
  m.ui.Boxes.clear();
  m.ui.Answers = {ui::idNo};
  m.w.Action("DateiNeuBtn")->trigger();
  EXPECT_EQ(questions(), 1);
  EXPECT_EQ(files::ReadAll(file), bytes);
}

// The strings example's text display showed "$String" after every stop: the start's placeholder,
// which the stop put back. It shows what it showed before F9, as the other displays do.
TEST(MainWindowRoads, ATextDisplayShowsItsOwnTextAfterTheStop) {
  Window m("roads_text_display");
  const auto bytes = files::ReadAll(std::string(KEL_BUILD_DIR) + "/Examples/Strings.prj");
  ASSERT_TRUE(bytes);
  const std::string file = testfolders::Folder("roads_text_display") + "Strings.prj";
  ASSERT_TRUE(files::WriteAllAtomic(file, *bytes));
  ASSERT_TRUE(m.w.Project().OpenProject(file));
  m.w.ShowFrontPanel();
  std::vector<TTDisplay*> displays;
  for (TFP_Element* e : m.doc().MainDesign()->Elements())
    if (auto* t = qobject_cast<TTDisplay*>(e)) displays.push_back(t);
  ASSERT_FALSE(displays.empty());
  std::vector<std::string> before;
  for (TTDisplay* t : displays) before.push_back(t->NDUserText());
  for (const std::string& t : before) EXPECT_EQ(t, "Text");

  m.ui.Answers = {ui::idYes, ui::idYes, ui::idYes};  // trust questions, should the example ask any
  QTest::keyClick(&m.w, Qt::Key_F9);
  ASSERT_TRUE(Running);
  // Run until the steps have written the texts the example joins.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        for (TTDisplay* t : displays)
          if (t->NDUserText() == "$String" || t->NDUserText() == "Text") return false;
        return true;
      },
      60000));
  QTest::keyClick(&m.w, Qt::Key_Escape);
  ASSERT_FALSE(Running);
  for (std::size_t i = 0; i < displays.size(); ++i) EXPECT_EQ(displays[i]->NDUserText(), before[i]) << i;
}

// Esc while a wire is being drawn gives it up, as the right button does: the next click starts
// a new wire where it is made instead of adding a piece from the old point. Wire mode stays.
TEST(MainWindowRoads, EscGivesUpTheWireBeingDrawn) {
  Window m("roads_wire_escape");
  TBoardView& v = m.w.BoardView();
  TPlatine& b = *v.Board();
  QTest::mouseClick(m.w.Button("LineBtn"), Qt::LeftButton);
  ASSERT_EQ(b.Mode, TPlatine::kModeWire);
  auto dev = [&](int x, int y) {
    const TPoint d = b.ToDevice(TPoint{x, y});
    return QPoint(d.X, d.Y);
  };
  const QPoint start = dev(600, 600), elsewhere = dev(1200, 900);
  QTest::mouseMove(&v, start);
  QTest::mouseClick(&v, Qt::LeftButton, {}, start);
  ASSERT_TRUE(b.Dragging());
  QTest::mouseMove(&v, dev(1000, 600));
  QTest::keyClick(&m.w, Qt::Key_Escape);
  EXPECT_FALSE(b.Dragging());
  EXPECT_EQ(b.Mode, TPlatine::kModeWire);
  EXPECT_EQ(b.Count(), 0);
  // The next click starts afresh: no piece from the old start point appears.
  QTest::mouseMove(&v, elsewhere);
  QTest::mouseClick(&v, Qt::LeftButton, {}, elsewhere);
  EXPECT_TRUE(b.Dragging());
  EXPECT_EQ(b.Count(), 0);
  QTest::mouseClick(&v, Qt::RightButton, {}, elsewhere);
  QTest::mouseClick(&v, Qt::RightButton, {}, elsewhere);
  EXPECT_EQ(b.Mode, TPlatine::kModeSelect);
}

namespace {

// Another copy of the designer: this test program started again for the one test below, with
// `home` as its per-user folder and `language` as its language. What its start said of other
// copies ("-" for nothing) comes back once it has started; it runs until it is killed.
struct Copy {
  pid_t pid = -1;
  std::string said;
  Copy(const std::string& home, int language) {
    const std::string report = home + "said" + std::to_string(++started) + ".txt";
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return;
    self[n] = '\0';
    // Its environment is this one's with the copy's words.
    std::vector<std::string> env = {"KEL_COPY_HOME=" + home, "KEL_COPY_LANGUAGE=" + std::to_string(language),
                                    "KEL_COPY_REPORT=" + report};
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string filter = "--gtest_filter=MainWindowRoadsCopy.AnotherCopyOfTheDesigner";
    char* argv[] = {self, filter.data(), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    if (::posix_spawn(&pid, self, &quiet, nullptr, argv, envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&quiet);
    QElapsedTimer t;
    t.start();
    while (pid > 0 && !files::FileExists(report) && t.elapsed() < 120000) {
      if (::waitpid(pid, nullptr, WNOHANG) != 0) pid = -1;  // it ended before it said anything
      ::usleep(20000);
    }
    if (auto bytes = files::ReadAll(report)) said.assign(bytes->begin(), bytes->end());
  }
  ~Copy() { Quit(); }
  void Quit() {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
  }
  static inline int started = 0;
};

}  // namespace

// Not a road of its own: the copy Copy starts; without its word, nothing.
TEST(MainWindowRoadsCopy, AnotherCopyOfTheDesigner) {
  const char* home = std::getenv("KEL_COPY_HOME");
  if (!home || !*home) GTEST_SKIP() << "another copy of the designer, started by the roads";
  ::setenv("KELVANTO_HOME", home, 1);
  InitTranslator();
  LanguageIndex = static_cast<std::uint8_t>(std::atoi(std::getenv("KEL_COPY_LANGUAGE")));
  ui::ScopedScriptedUi ui;
  TForm1 w(false);
  w.StartUp(TCommandLine{});
  QMessageBox* note = Child<QMessageBox>(w, "OtherCopyNote");
  const std::string said = note ? note->text().toStdString() : "-";
  const std::string report = std::getenv("KEL_COPY_REPORT");
  ASSERT_TRUE(files::WriteAllAtomic(report + ".part", said) && files::RenameFile(report + ".part", report));
  for (;;) QTest::qWait(1000);
}

// Copies started beside each other read and write the same settings; each says so in a note that
// holds nothing up, in the user's language, naming as many others as are running. Which copies
// run is what counts: one started after the first ended still finds the second. A second window
// of one process is no other copy.
TEST(MainWindowRoads, ACopySaysHowManyOthersShareTheSettings) {
  UsePrivateHome();
  InitTranslator();
  ui::ScopedScriptedUi ui;
  const struct {
    int language;
    const char* both;
    const char* all;
  } cases[] = {{0, "Beide teilen sich die Einstellungen", "in 2 anderen Fenstern. Alle teilen sich"},
               {1, "Both share the settings", "in 2 other windows. All of them share the settings"},
               {2, "Les deux partagent les r", "dans 2 autres fen\xC3\xAAtres. Toutes partagent les r"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    LanguageIndex = static_cast<std::uint8_t>(c.language);
    // A settings folder of its own: the byte a window of this process takes is held until the
    // process ends.
    const std::string home = files::TempDir() + "copies" + std::to_string(c.language) + "/";
    files::MakeDirs(home);
    ::setenv("KELVANTO_HOME", home.c_str(), 1);
    files::MakeDirs(files::SettingsDir());
    Copy first(home, c.language);
    EXPECT_EQ(first.said, "-") << "the first copy has nobody to tell of";
    Copy second(home, c.language);
    EXPECT_NE(second.said.find(c.both), std::string::npos) << second.said;
    Copy third(home, c.language);
    EXPECT_NE(third.said.find(c.all), std::string::npos) << third.said;
    // The first and the third end; one started now finds the second, which still runs.
    first.Quit();
    third.Quit();
    {
      TForm1 next(false);
      next.StartUp(TCommandLine{});
      QMessageBox* note = Child<QMessageBox>(next, "OtherCopyNote");
      ASSERT_NE(note, nullptr) << "the second copy still runs";
      EXPECT_TRUE(note->isVisible());
      EXPECT_FALSE(note->isModal());
      // A window of the panel's: the panel stays in front of the main window and hid a note of
      // that one.
      ASSERT_TRUE(next.PanelView().isVisible());
      EXPECT_EQ(note->parentWidget(), &next.PanelView()) << "seen over the panel";
      EXPECT_NE(note->text().indexOf(QString::fromUtf8(c.both)), -1) << note->text().toStdString();
      EXPECT_TRUE(ui.Boxes.empty());
    }
    second.Quit();
    // A second window of this process is no copy, whoever else runs or ended.
    TForm1 again(false);
    again.StartUp(TCommandLine{});
    EXPECT_EQ(Child<QMessageBox>(again, "OtherCopyNote"), nullptr);
  }
  UsePrivateHome();
  LanguageIndex = 0;
}

// File - Quit leaves the settings folder as the program found it: the lock files of the copies
// ("Kelvanto.lock") and of the device settings ("Devices.ini.lock") go with the last copy that
// quits, and stay while another copy runs, which still counts the copies right. Copies started
// after the files went make them anew and find each other.
TEST(MainWindowRoads, TheLastCopyToQuitTakesTheLockFilesAlong) {
  UsePrivateHome();
  InitTranslator();
  LanguageIndex = 1;
  ui::ScopedScriptedUi ui;
  const std::string home = files::TempDir() + "quitlocks/";
  files::MakeDirs(home);
  ::setenv("KELVANTO_HOME", home.c_str(), 1);
  files::MakeDirs(files::SettingsDir());
  const std::string copies = files::SettingsDir() + "Kelvanto.lock", devices = files::SettingsDir() + "Devices.ini.lock";
  // This window quits through its menu, its loop running; what it left, by name.
  const auto quit = [&](const char* what) {
    SCOPED_TRACE(what);
    TForm1 w(false);
    w.StartUp(TCommandLine{});
    serial::SetComDevicePath(2, "/dev/kel-two");  // a device's number chosen: the settings' lock taken
    EXPECT_TRUE(files::FileExists(copies) && files::FileExists(devices));
    QTimer::singleShot(0, &w, [&w] { w.Action("Beenden1")->trigger(); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(30000);
    EXPECT_EQ(QApplication::exec(), 0);
    guard.stop();
    return std::make_pair(files::FileExists(copies), files::FileExists(devices));
  };
  {
    Copy other(home, 1);
    EXPECT_EQ(quit("another copy runs"), std::make_pair(true, false));
    Copy next(home, 1);
    EXPECT_NE(next.said.find("Both share the settings"), std::string::npos) << next.said;
  }
  EXPECT_EQ(quit("the last copy"), std::make_pair(false, false));
  Copy first(home, 1);
  EXPECT_EQ(first.said, "-");
  Copy second(home, 1);
  EXPECT_NE(second.said.find("Both share the settings"), std::string::npos) << second.said;
  first.Quit();
  second.Quit();
  UsePrivateHome();
  LanguageIndex = 0;
}
