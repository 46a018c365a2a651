// The set-ups users rely on, on their road: a project opened in the main window and started with
// F9, a clock starting its program. Where a project lies and what its start names decide what a
// start covers: a system program reads nothing of a full Downloads folder, and a project in the
// home folder's root makes no other project a stranger in its own folder. At most one question
// each, and everything starts.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <string>

#include "HostileProjects.h"
#include "app/MainWindow.h"
#include "common/PrivateHome.h"
#include "components/analog/FileComponents.h"
#include "components/digital/Clocks.h"
#include "components/strings/SystemComponents.h"
#include "core/Publics.h"
#include "core/RunControl.h"
#include "core/Translator.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/ProgramStart.h"
#include "platform/ScriptedUi.h"

namespace {

namespace fs = std::filesystem;

// The user's home folder ($HOME for the test), the program started from there as a desktop
// starts it, and every program start recorded.
struct UsersHome : hostile::Victim {
  explicit UsersHome(const std::string& name) : hostile::Victim(name, "roads_reach_", "roads_reach_home_") {
    fs::current_path(home);
  }
  ~UsersHome() { fs::current_path(cwd); }
  std::string cwd = fs::current_path().string();

  // A project whose clock (a tenth of a second) drives a start of program and parameters, or
  // with no program, a writer of `data`.
  void Save(const std::string& path, const std::string& program, const std::string& parameters, const std::string& data = "") {
    Ship(path, [&](ProjectRig& r, TPlatine& b) {
      auto& clock = static_cast<TBTTaktgeber&>(r.Drop(b, "TBTTaktgeber", 100, 200));
      clock.N = 1;
      TIOBauteil* target = nullptr;
      if (program.empty()) {
        auto& w = static_cast<TBTFileWrite&>(r.Drop(b, "TBTFileWrite", 300, 200));
        w.FileName = data;
        target = &w;
        r.Connect(b, clock.Output(0), w.Input(8));
      } else {
        auto& e = static_cast<TBTEXE&>(r.Drop(b, "TBTEXE", 300, 200));
        e.File = program;
        e.Parameters = parameters;
        target = &e;
        r.Connect(b, clock.Output(0), e.Input(0));
      }
      ASSERT_NE(target, nullptr);
    });
  }
};

// One run as the user makes it: the project opened in the main window, F9, the answer given if
// asked, until `done` holds (or a generous bound), Esc. The questions' texts.
std::vector<std::string> RunInMainWindow(const std::string& project, ui::Answer answer, const std::function<bool()>& done) {
  ui::ScopedScriptedUi ui;
  ui.Answers = {answer};
  TForm1 w(false);
  w.StartUp(TCommandLine{project, false});
  EXPECT_EQ(w.Project().ProjectFile(), project);
  w.activateWindow();
  (void)QTest::qWaitForWindowActive(&w);
  w.SetFastMode(false);
  QTest::keyClick(&w, Qt::Key_F9);
  EXPECT_TRUE(Running);
  QElapsedTimer t;
  t.start();
  while (Running && !done() && t.elapsed() < 120000) QTest::qWait(20);
  if (Running) QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_FALSE(Running);
  std::vector<std::string> texts;
  for (const auto& box : ui.Boxes) texts.push_back(box.Text);
  return texts;
}

std::string Joined(const std::vector<std::string>& texts) {
  std::string all;
  for (const auto& t : texts) all += t + "\n----\n";
  return all;
}

// A Downloads folder of 10,000 files and 100 MB, a project saved in it whose clock starts a
// system program (a web page through the desktop's opener, the date): the first run asks once,
// the program starts, and the next run asks nothing. None of them reads the folder.
TEST(TrustRoadsReach, ASystemProgramStartedFromAProjectInAFullFolderAsksOnce) {
  LanguageIndex = 1;
  UsersHome u("full");
  const std::string downloads = u.home + "Downloads/";
  files::MakeDirs(downloads);
  for (int i = 0; i < 10000; ++i) {
    const int fd = ::open((downloads + "f" + std::to_string(i) + ".txt").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
  }
  // 100 MB in one file, which the file system need not hold: its size is what counts.
  {
    const int fd = ::open((downloads + "big.iso").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 100 << 20), 0);
    ::close(fd);
  }
  const struct {
    const char *name, *program, *parameters;
  } starts[] = {{"opener", "/usr/bin/env", "xdg-open https://www.example.org/"}, {"date", "/bin/date", ""}};
  for (const auto& s : starts) {
    SCOPED_TRACE(s.name);
    files::RemoveFile(files::SettingsDir() + "Trust.ini");
    u.started.clear();
    const std::string project = downloads + s.name + ".prj";
    u.Save(project, s.program, s.parameters);
    const auto first = RunInMainWindow(project, ui::idYes, [&] { return !u.started.empty(); });
    EXPECT_EQ(first.size(), 1u) << Joined(first);
    EXPECT_FALSE(u.started.empty());
    u.started.clear();
    const auto next = RunInMainWindow(project, ui::idNo, [&] { return !u.started.empty(); });
    EXPECT_TRUE(next.empty()) << Joined(next);
    EXPECT_FALSE(u.started.empty()) << "the next run starts it with no question";
  }
  LanguageIndex = 0;
}

// A project in the home folder's root whose clock starts the date, allowed; then a project in a
// folder below writes its own data file: it asks nothing and writes. The date runs in the home
// folder, which no note guards whole: its own files are guarded, the question says its subfolders
// are not, and the next run starts it with no question.
TEST(TrustRoadsReach, AProjectInTheHomeFoldersRootLeavesTheOtherProjectsTheirFolders) {
  LanguageIndex = 1;
  UsersHome u("root");
  const std::string clock = u.home + "Clock.prj", logger = u.home + "Projects/Logger/Logger.prj";
  const std::string data = u.home + "Projects/Logger/data.bin";
  u.Save(clock, "/bin/date", "");
  u.Save(logger, "", "", data);
  const auto first = RunInMainWindow(clock, ui::idYes, [&] { return !u.started.empty(); });
  ASSERT_EQ(first.size(), 1u) << Joined(first);
  EXPECT_NE(first[0].find("files in the sub-folders of ~ are not guarded, such as a lib/ a script reads, an imported module, an included "
                           ".mk file, because it holds all your files"), std::string::npos) << first[0];
  EXPECT_EQ(first[0].find("cannot be checked and asks at every start"), std::string::npos) << first[0];
  EXPECT_FALSE(u.started.empty());
  const auto other = RunInMainWindow(logger, ui::idNo, [&] { return files::FileExists(data) && !hostile::Text(data).empty(); });
  EXPECT_TRUE(other.empty()) << Joined(other);
  EXPECT_TRUE(files::FileExists(data)) << "the other project writes its own data file";
  u.started.clear();
  const auto again = RunInMainWindow(clock, ui::idNo, [&] { return !u.started.empty(); });
  EXPECT_TRUE(again.empty()) << Joined(again);
  EXPECT_FALSE(u.started.empty());
  LanguageIndex = 0;
}

// A folder's size is no bound: a script started from a Downloads folder of 1,100 entries or a
// Videos folder of 100 MB asks once in two runs. What cannot be checked says why in the user's
// language: a script beyond the read limit.
TEST(TrustRoadsReach, AFullFolderAsksOnceAndCodeBeyondTheReadLimitSaysWhy) {
  UsersHome u("bounds");
  const std::string many = u.home + "Downloads/", large = u.home + "Videos/", huge = u.home + "Tools/";
  files::MakeDirs(many);
  files::MakeDirs(large);
  files::MakeDirs(huge);
  for (int i = 0; i < 1100; ++i) {
    const int fd = ::open((many + "f" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
  }
  const auto sized = [](const std::string& path, off_t bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, bytes), 0);
    ::close(fd);
  };
  sized(large + "film.mkv", 100 << 20);
  const struct {
    std::string folder;
    int language;
    std::string why;  // "" for a start that asks once
  } cases[] = {
      {many, 1, ""},
      {large, 1, ""},
      {huge, 1, "~/Tools/tool.sh holds more than 256 MB"},
      {huge, 0, "~/Tools/tool.sh enth\xE4lt mehr als 256 MB"},
      {huge, 2, "~/Tools/tool.sh contient plus de 256 Mo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder + " " + c.why);
    LanguageIndex = static_cast<std::uint8_t>(c.language);
    files::RemoveFile(files::SettingsDir() + "Trust.ini");
    if (c.folder == huge) sized(c.folder + "tool.sh", off_t(300) << 20);
    else ASSERT_TRUE(files::WriteAllAtomic(c.folder + "tool.sh", std::string("echo tool\n")));
    u.Save(c.folder + "Tool.prj", "/bin/sh", "tool.sh");
    fs::current_path(c.folder);
    for (int run = 0; run < 2; ++run) {
      u.started.clear();
      const auto texts = RunInMainWindow(c.folder + "Tool.prj", ui::idYes, [&] { return !u.started.empty(); });
      EXPECT_FALSE(u.started.empty());
      if (c.why.empty()) {
        EXPECT_EQ(texts.size(), run == 0 ? 1u : 0u) << Joined(texts);
        continue;
      }
      ASSERT_EQ(texts.size(), 1u) << "asks at every start";
      EXPECT_NE(texts[0].find(": " + c.why + ")"), std::string::npos) << texts[0];
    }
  }
  LanguageIndex = 0;
}

// A project kept in a full Documents folder, whose clock starts a script of a sub-folder that
// appends to the log its parameter names: one question, and the script's own log lines never
// refuse its next start.
TEST(TrustRoadsReach, AScriptLoggingInAFullFolderStartsAtEveryTickOfTheRunItWasAllowedFor) {
  LanguageIndex = 1;
  UsersHome u("fulllog");
  // The programs start for real: what the script writes is what the run must take as its own.
  sys::SetShellExecutor(nullptr);
  const std::string documents = u.home + "Documents/", tools = documents + "tools/";
  files::MakeDirs(tools);
  for (int i = 0; i < 1100; ++i) {
    const int fd = ::open((documents + "f" + std::to_string(i) + ".txt").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
  }
  const std::string script = tools + "tool.sh", log = tools + "log.txt", count = u.root + "count.txt";
  ASSERT_TRUE(files::WriteAllAtomic(script, "date >> \"$1\"\necho started >> \"" + count + "\"\n"));
  ASSERT_TRUE(files::WriteAllAtomic(log, std::string("the log of earlier days\n")));
  u.Save(documents + "Logger.prj", "/bin/sh", script + " " + log);
  const auto lines = [&] {
    const std::string t = hostile::Text(count);
    return t == "<none>" ? 0 : std::count(t.begin(), t.end(), '\n');
  };
  const auto texts = RunInMainWindow(documents + "Logger.prj", ui::idYes, [&] { return lines() >= 3; });
  EXPECT_EQ(texts.size(), 1u) << Joined(texts);
  EXPECT_GE(lines(), 3) << devnotes::RunText();
  for (const auto& n : devnotes::RunNotes()) EXPECT_EQ(n.Text.find("not started"), std::string::npos) << n.Text;
  LanguageIndex = 0;
}

}  // namespace
