// The system components: program start, system information, the audio generator's message
// sender, panel activation and the hotkey pair.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QPainter>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/HangBound.h"
#include "StrRig.h"
#include "components/strings/SystemComponents.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Publics.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "core/Trust.h"
#include "panel/BT_SystemComponents.h"
#include "panel/instruments/InstrumentCommon.h"
#include "panel/PanelWindowRig.h"
#include "platform/Ansi.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Locale.h"
#include "platform/ProgramStart.h"
#include "platform/ScriptedUi.h"
#include "platform/qt/QtCanvas.h"

namespace {

ByteBuffer Record(TBauteil& b) {
  ByteBuffer buf;
  TWriter w(buf);
  b.writeToStream(w);
  return buf;
}

std::string Scratch(const char* name) {
  std::string dir = files::TempDir() + name + "/";
  std::filesystem::remove_all(dir);
  files::MakeDirs(dir);
  return dir;
}

// ---- program start -------------------------------------------------------------------------------

struct ShellLog {
  ShellLog() {
    sys::SetShellExecutor([this](const sys::ShellRequest& r) {
      calls.push_back(r);
      return true;
    });
  }
  ~ShellLog() { sys::SetShellExecutor(nullptr); }
  std::vector<sys::ShellRequest> calls;
};

TEST(ProgramStart, ArgumentsAreAListNeverAShellLine) {
  // Quotes group, blanks separate, nothing else has a meaning.
  EXPECT_EQ(sys::SplitArguments(R"("a b;c" -x  'q' $(id) "" last)"),
            (std::vector<std::string>{"a b;c", "-x", "'q'", "$(id)", "", "last"}));
  // A real start: the program gets "a b;c" as one argument, so it makes one file of that name
  // and runs nothing after the ";".
  const std::string dir = Scratch("exe_args");
  ASSERT_TRUE(sys::ShellExecute({"", "/usr/bin/touch", "\"a b;touch ran\"", dir, 5}));
  WaitUntil([&] { return files::FileExists(dir + "a b;touch ran"); });
  EXPECT_TRUE(files::FileExists(dir + "a b;touch ran"));
  EXPECT_FALSE(files::FileExists(dir + "ran"));
  // The working folder of the parameterised start.
  ASSERT_TRUE(sys::ShellExecute({"OPEN", "touch", "here", dir, 1}));
  WaitUntil([&] { return files::FileExists(dir + "here"); });
  EXPECT_TRUE(files::FileExists(dir + "here"));
  // Documents go to the desktop's opener, printing to the spooler; unknown actions start nothing.
  EXPECT_EQ(*sys::CommandFor({"", dir + "here", "", "", 5}), (std::vector<std::string>{"xdg-open", dir + "here"}));
  EXPECT_EQ(*sys::CommandFor({"print", dir + "here", "", "", 5}), (std::vector<std::string>{"lp", "--", dir + "here"}));
  EXPECT_EQ(*sys::CommandFor({"EXPLORE", dir + "here", "", "", 5}), (std::vector<std::string>{"xdg-open", dir.substr(0, dir.size() - 1)}));
  // A document whose name begins with "-" reaches the opener as a name, not as an option.
  EXPECT_EQ(*sys::CommandFor({"", "--help.txt", "", "", 5}), (std::vector<std::string>{"xdg-open", "./--help.txt"}));
  EXPECT_FALSE(sys::CommandFor({"RUNAS", "/usr/bin/touch", "", "", 5}));
  EXPECT_FALSE(sys::CommandFor({"", "", "", "", 5}));
  EXPECT_FALSE(sys::SpawnDetached({"/nonexistent/program"}, ""));
  std::filesystem::remove_all(dir);
}

int gWithdrawalLog = -1;
pid_t gTestProcess = 0;
// Stands for the kernel's withdrawal in the child: says in which process it ran.
void LogWithdrawal() {
  const char* line = ::getpid() == gTestProcess ? "withdrawn in this program\n" : "withdrawn\n";
  (void)!::write(gWithdrawalLog, line, std::strlen(line));
}

// The port ranges granted at the start survive fork and exec: a program started by the board or
// a document's opener would hold them. Each gives them up before its program runs; this program
// keeps them. A folder that does not exist still starts nothing.
TEST(ProgramStart, AStartedProgramGivesUpThePortGrantsBeforeItRuns) {
  const std::string dir = Scratch("exe_ports");
  const std::string log = dir + "log";
  gWithdrawalLog = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  ASSERT_GE(gWithdrawalLog, 0);
  gTestProcess = ::getpid();
  sys::SetPortWithdrawalForTests(LogWithdrawal);
  auto read = [&] {
    std::ifstream in(log);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  auto logAfter = [&](const std::string& last) {
    std::string text;
    WaitUntil([&] {
      text = read();
      return text.size() >= last.size() && text.compare(text.size() - last.size(), last.size(), last) == 0;
    });
    return text;
  };
  ASSERT_TRUE(sys::SpawnDetached({"/bin/sh", "-c", "echo started >>\"$0\"", log}, dir));
  EXPECT_EQ(logAfter("started\n"), "withdrawn\nstarted\n");
  ASSERT_TRUE(sys::ShellExecute({"", "/bin/sh", "-c \"echo opened >>$0\" " + log, "", 5}));
  EXPECT_EQ(logAfter("opened\n"), "withdrawn\nstarted\nwithdrawn\nopened\n");
  EXPECT_FALSE(sys::SpawnDetached({"/bin/sh", "-c", "echo started >>\"$0\"", log}, dir + "gone/"));
  sys::SetPortWithdrawalForTests(nullptr);
  ::close(gWithdrawalLog);
  EXPECT_EQ(read(), "withdrawn\nstarted\nwithdrawn\nopened\nwithdrawn\n");
  std::filesystem::remove_all(dir);
}

// A document's folder must not supply the opener: with PATH holding an empty entry (the current
// folder), "." and a relative folder, each with a fake opener, the opener, the spooler and the
// hand-over programs are taken from an absolute folder of PATH or not started at all.
TEST(ProgramStart, OpenersComeFromAbsoluteSearchFoldersOnly) {
  const std::string dir = Scratch("relative_path");
  const std::string here = dir + "docs/", abs = dir + "usr_bin/";
  files::MakeDirs(here + "bin/");
  files::MakeDirs(abs);
  auto fake = [](const std::string& path, const std::string& mark) {
    std::ofstream(path) << "#!/bin/sh\n: > '" << mark << "'\n";
    ::chmod(path.c_str(), 0755);
  };
  for (const char* name : {"xdg-open", "lp", "localc"}) {
    fake(here + name, dir + "ran_here_" + name);
    fake(here + "bin/" + name, dir + "ran_bin_" + name);
  }
  fake(abs + "xdg-open", dir + "ran_abs_xdg-open");
  fake(abs + "lp", dir + "ran_abs_lp");
  const std::string doc = here + "report.txt";
  std::ofstream(doc) << "x";
  const char* oldPath = std::getenv("PATH");
  const std::string savedPath = oldPath ? oldPath : "";
  char oldCwd[4096];
  ASSERT_NE(::getcwd(oldCwd, sizeof oldCwd), nullptr);
  // The user opened the document from its folder: that is where the program runs.
  ASSERT_EQ(::chdir(here.c_str()), 0);
  struct Restore {
    std::string path, cwd;
    ~Restore() {
      ::setenv("PATH", path.c_str(), 1);
      [[maybe_unused]] const int rc = ::chdir(cwd.c_str());
    }
  } restore{savedPath, oldCwd};

  ::setenv("PATH", ("::.:bin:" + abs).c_str(), 1);
  EXPECT_EQ(sys::FindProgram("xdg-open"), abs + "xdg-open");
  EXPECT_EQ(sys::FindProgram("localc"), "");
  ASSERT_TRUE(sys::ShellExecute({"", doc, "", "", 5}));
  ASSERT_TRUE(sys::ShellExecute({"PRINT", doc, "", "", 5}));
  WaitUntil([&] { return files::FileExists(dir + "ran_abs_xdg-open") && files::FileExists(dir + "ran_abs_lp"); });
  EXPECT_TRUE(files::FileExists(dir + "ran_abs_xdg-open"));
  EXPECT_TRUE(files::FileExists(dir + "ran_abs_lp"));
  // Only relative entries: nothing to start.
  ::setenv("PATH", ":.:bin", 1);
  EXPECT_FALSE(sys::SpawnDetached({"xdg-open", doc}, ""));
  EXPECT_FALSE(sys::ShellExecute({"PRINT", doc, "", "", 5}));
  EXPECT_FALSE(sys::StartDetached("localc", {doc}, ""));
  // A board's program named by a bare name is no exception.
  EXPECT_FALSE(sys::ShellExecute({"OPEN", "localc", "", "", 5}));
  // The table's hand-over to a spreadsheet program finds none of the fakes either.
  EXPECT_EQ(HandOverFile(THandOverTarget::Spreadsheet, "T", "csv", "1;2\n", {}), "");
  // The program's start removes such entries for what Qt starts on its own.
  ::setenv("PATH", ("::.:bin:" + abs + "::/usr/bin").c_str(), 1);
  sys::DropRelativeSearchPath();
  EXPECT_EQ(std::string(std::getenv("PATH")), abs + ":/usr/bin");
  usleep(100000);  // what a wrongly started fake would still write
  for (const char* name : {"xdg-open", "lp", "localc"}) {
    EXPECT_FALSE(files::FileExists(dir + "ran_here_" + name)) << name;
    EXPECT_FALSE(files::FileExists(dir + "ran_bin_" + name)) << name;
  }
  std::filesystem::remove_all(dir);
}

// The user said Yes at the run's start for what the board's components will do now.
void AllowedRun(TPlatine& board) {
  ui::ScopedScriptedUi ui;
  ui.Answers = {ui::idYes};
  trust::ApplyBeforeRun(board, "", false);
  files::RemoveFile(files::SettingsDir() + "Trust.ini");
}

TEST(ProgramStart, ConfiguredStartFiresOnceOnEachFallWithItsWindowState) {
  ShellLog log;
  StrRig rig;
  TPlatine board;
  auto* exe = &Place<TBTEXE>(board, 200, 200);
  exe->File = "/usr/bin/xterm";
  exe->Parameters = "-e top";
  exe->Action = "OPEN";
  exe->SimStart();
  // Open (reads high): never fires.
  for (int i = 0; i < 3; ++i) exe->Calculate();
  EXPECT_TRUE(log.calls.empty());
  // The documented states: 0 normal (5), 1 minimised (6), 2 maximised (3); others start nothing.
  const std::pair<int, int> states[] = {{0, 5}, {1, 6}, {2, 3}, {7, -1}};
  for (auto [state, show] : states) {
    exe->WindowState = state;
    AllowedRun(board);
    log.calls.clear();
    rig.Level(*exe, 0, true);
    exe->Calculate();
    rig.Level(*exe, 0, false);
    exe->Calculate();
    exe->Calculate();
    rig.Level(*exe, 0, true);
    exe->Calculate();
    if (show < 0) {
      EXPECT_TRUE(log.calls.empty());
      continue;
    }
    ASSERT_EQ(log.calls.size(), 1u) << state;
    EXPECT_EQ(log.calls[0].ShowCommand, show);
    EXPECT_EQ(log.calls[0].File, "/usr/bin/xterm");
    EXPECT_EQ(log.calls[0].Parameters, "-e top");
    EXPECT_EQ(log.calls[0].Verb, "OPEN");
    EXPECT_EQ(log.calls[0].Directory, "");
  }
}

TEST(ProgramStart, ParameterisedStartTakesItsInputs) {
  ShellLog log;
  StrRig rig;
  TPlatine board;
  auto* exe = &Place<TBTEXEPARAM>(board, 200, 200);
  AllowedRun(board);
  ASSERT_EQ(exe->InputCount(), 6);
  EXPECT_EQ(exe->Input(0).Name(), "$PRG");
  EXPECT_EQ(exe->Input(5).Name(), "|E");
  rig.Text(*exe, 0, "/home/u/doc.pdf");
  rig.Text(*exe, 3, "PRINT");
  rig.Num(*exe, 4, 2.6L);
  exe->SimStart();
  rig.Level(*exe, 5, false);
  exe->Calculate();  // the first step after the start cannot fire
  EXPECT_TRUE(log.calls.empty());
  rig.Level(*exe, 5, true);
  exe->Calculate();
  rig.Level(*exe, 5, false);
  exe->Calculate();
  ASSERT_EQ(log.calls.size(), 1u);
  EXPECT_EQ(log.calls[0].Verb, "PRINT");
  EXPECT_EQ(log.calls[0].File, "/home/u/doc.pdf");
  EXPECT_EQ(log.calls[0].Parameters, "");
  EXPECT_EQ(log.calls[0].ShowCommand, 3);
}

TEST(ProgramStart, DialogRecordAndOldLayouts) {
  ScopedScriptedOptionsDialog dlg;
  auto exe = Make<TBTEXE>();
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    EXPECT_EQ(d.Caption(), "Programm starten");
    EXPECT_EQ(d.HelpContext(), 18555);
    auto& ws = d.RowNamed(Translate("Fenster"));
    EXPECT_EQ(ws.Items(), (std::vector<std::string>{Translate("Maximiert"), "Normal", Translate("Minimiert")}));
    EXPECT_EQ(ws.Value, 1);  // normal
    ws.SetItemIndex(0);      // maximised
    d.RowNamed(Translate("Datei") + " [*.*]").SetText("/opt/x tool/run");
    d.RowNamed(Translate("Parameter")).SetText("\"a b;c\"");
    d.RowNamed(Translate("Aktion")).SetText("OPEN");
    return mrOK;
  };
  ASSERT_EQ(exe->Eigenschaften(), mrOK);
  EXPECT_EQ(exe->WindowState, 2);
  EXPECT_EQ(exe->Parameters, "\"a b;c\"");
  EXPECT_EQ(exe->GetHinweistext().substr(exe->GetHinweistext().rfind('\r') + 1), "run");
  // Byte-identical round trip of the current layout (an absolute file stays where it is when
  // it exists nowhere else; here it is read back through the data file lookup).
  exe->File = FindDataFile(exe->File);
  ByteBuffer rec = Record(*exe);
  auto back = Make<TBTEXE>();
  TReader r(rec, 44);
  back->readFromStream(r, 44);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(Record(*back), rec);

  // Version 4: the quoted file and its parameters in one text, window maximised.
  auto old = Make<TBTEXE>();
  old->ClassDataVersion = 4;
  ByteBuffer v4;
  {
    TWriter w(v4);
    old->TGrundBT::writeToStream(w);
    w.String("\"C:\\Tools\\x.exe\" -a -b");
  }
  TReader r4(v4, 44);
  old->readFromStream(r4, 44);
  EXPECT_TRUE(r4.AtEnd());
  EXPECT_EQ(old->File, FindDataFile("C:\\Tools\\x.exe"));
  EXPECT_EQ(old->Parameters, "-a -b");
  EXPECT_EQ(old->WindowState, 2);
  EXPECT_EQ(old->ClassDataVersion, 6);
  // Version 5: no action yet.
  auto v5c = Make<TBTEXE>();
  v5c->ClassDataVersion = 5;
  ByteBuffer v5;
  {
    TWriter w(v5);
    v5c->TGrundBT::writeToStream(w);
    w.String("notes.txt");
    w.String("");
    w.Integer(1);
  }
  TReader r5(v5, 44);
  v5c->readFromStream(r5, 44);
  EXPECT_TRUE(r5.AtEnd());
  EXPECT_EQ(v5c->Action, "");
  EXPECT_EQ(v5c->WindowState, 1);
  // A bare name found nowhere goes to the program's data folder.
  EXPECT_EQ(v5c->File, FindDataFile("notes.txt"));
}

// ---- system information ------------------------------------------------------------------------

struct FakeFacts : TSystemFacts {
  std::vector<double> loads = {0.0325, 1.0};
  int refreshes = 0;
  std::vector<double> ProcessorLoads() override {
    ++refreshes;
    return loads;
  }
  int ProcessorCount() override { return static_cast<int>(loads.size()); }
  std::string PanelCaption() override { return "Frontplatte - Demo"; }
  int ActivePanel() override { return 0; }
  bool WebServerRunning() override { return false; }
};

TEST(StrInfo, ItemsNamesAndTheProgramsOwnFacts) {
  ASSERT_EQ(TBTStrInfo::ItemNames().size(), 80u);
  EXPECT_EQ(TBTStrInfo::ItemNames()[19], "SYS - LocaleCurrency");
  EXPECT_EQ(TBTStrInfo::ItemNames()[79], "CPU - Count");
  FakeFacts facts;
  SetSystemFacts(&facts);
  auto info = Make<TBTStrInfo>();
  EXPECT_EQ(info->Output(0).Name(), "$N");
  EXPECT_EQ(info->Output(1).Name(), "$I");
  info->Calculate();
  EXPECT_EQ(Out(*info, 0), "SYS - BuildNumber");
  struct {
    int item;
    const char* text;
  } cases[] = {{67, "Frontplatte - Demo"}, {69, "1"}, {70, "False"}, {71, "False"}, {79, "2"}};
  for (auto c : cases) {
    info->Item = c.item;
    info->Calculate();
    EXPECT_EQ(Out(*info, 0), TBTStrInfo::ItemNames()[c.item]);
    EXPECT_EQ(Out(*info, 1), c.text) << c.item;
  }
  SetSystemFacts(nullptr);
}

TEST(StrInfo, LoadIsUpdatedOncePerSecondAndFormatted) {
  FakeFacts facts;
  SetSystemFacts(&facts);
  FixedLocale comma(",");
  ScopedLocale loc(comma);
  WallTime t;
  t.Year = 2026, t.Month = 3, t.Day = 1, t.Hour = 10, t.Minute = 0, t.Second = 5;
  ScopedFakeWallClock clock(t);
  EXPECT_EQ(TBTStrInfo::LoadText(3.25), " 3,25%");
  EXPECT_EQ(TBTStrInfo::LoadText(100), "100,00%");
  auto info = Make<TBTStrInfo>();
  info->Item = 73;  // CPU0
  info->Calculate();
  EXPECT_EQ(Out(*info, 1), " 3,25%");
  facts.loads = {0.5, 0.5};
  for (int i = 0; i < 5; ++i) info->Calculate();  // the same second: the text stands
  EXPECT_EQ(Out(*info, 1), " 3,25%");
  EXPECT_EQ(facts.refreshes, 1);
  t.Second = 6;
  clock.Set(t);
  info->Calculate();
  EXPECT_EQ(Out(*info, 1), "50,00%");
  // Total over both processors; a processor that is not there gives "-1".
  info->Item = 72;
  t.Second = 7;
  clock.Set(t);
  facts.loads = {0.25, 1.0};
  info->Calculate();
  EXPECT_EQ(Out(*info, 1), "62,50%");
  info->Item = 76;  // CPU3 of two
  t.Second = 8;
  clock.Set(t);
  info->Calculate();
  EXPECT_EQ(Out(*info, 1), "-1");
  SetSystemFacts(nullptr);
}

TEST(StrInfo, MachineFactsFromFakedProcAndSys) {
  // /proc and /sys of a made-up machine.
  const std::string root = Scratch("facts_root");
  files::MakeDirs(root + "proc/self");
  files::MakeDirs(root + "sys/class/leds/input3::capslock");
  auto put = [&](const std::string& name, const std::string& text) { std::ofstream(root + name) << text; };
  put("proc/meminfo", "MemTotal:        8000000 kB\nMemFree:  100 kB\nMemAvailable:    2000000 kB\n"
                      "SwapTotal:       1000000 kB\nSwapFree:         400000 kB\n");
  put("proc/self/status", "Name:\tkelvanto\nVmSize:\t  1024 kB\n");
  put("proc/cpuinfo", "processor\t: 0\nmodel name\t: Test CPU 3000\n");
  put("proc/stat", "cpu  10 0 10 80 0 0 0 0 0 0\ncpu0 10 0 0 40 0 0 0 0 0 0\ncpu1 0 0 10 40 0 0 0 0 0 0\nintr 1\n");
  put("sys/class/leds/input3::capslock/brightness", "1\n");
  TSystemFacts facts;
  facts.Root = root.substr(0, root.size() - 1);
  struct {
    int item;
    std::string text;
  } cases[] = {{1, "True"},
               {45, "False"},
               {37, "75 %"},
               {38, std::to_string(400000ULL * 1024)},
               {39, std::to_string(1000000ULL * 1024)},
               {40, std::to_string(2000000ULL * 1024)},
               {41, std::to_string(8000000ULL * 1024)},
               {43, std::to_string((1ULL << 47) - 1024 * 1024)},
               {49, "Test CPU 3000"}};
  for (const auto& c : cases) EXPECT_EQ(facts.Fact(c.item), c.text) << c.item;
  EXPECT_EQ(facts.ProcessorCount(), 2);
  EXPECT_EQ(facts.ProcessorLoads(), (std::vector<double>{0, 0}));  // the first refresh has no interval
  put("proc/stat", "cpu  0 0 0 0 0 0 0 0 0 0\ncpu0 30 0 0 60 0 0 0 0 0 0\ncpu1 0 0 10 140 0 0 0 0 0 0\n");
  EXPECT_EQ(facts.ProcessorLoads(), (std::vector<double>{0.5, 0.0}));
  // Facts of the system calls, against the same calls.
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  EXPECT_EQ(facts.Fact(3), host);
  EXPECT_EQ(facts.Fact(46), "Linux");
  EXPECT_FALSE(facts.Fact(15).empty());  // the locale's decimal separator
  EXPECT_FALSE(facts.Fact(62).empty());
  // The screen, as the toolkit reports it.
  ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
  EXPECT_EQ(facts.Fact(56), std::to_string(QGuiApplication::primaryScreen()->geometry().width()));
  EXPECT_EQ(facts.Fact(52), std::to_string(QGuiApplication::primaryScreen()->geometry().height()));
  std::filesystem::remove_all(root);
}

TEST(StrInfo, DialogAndRecord) {
  ScopedScriptedOptionsDialog dlg;
  auto info = Make<TBTStrInfo>();
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    EXPECT_EQ(d.Caption(), "$Info");
    EXPECT_EQ(d.HelpContext(), 35010);
    EXPECT_EQ(d.RowNamed("Info").Items().size(), 80u);
    d.RowNamed("Info").SetItemIndex(60);
    return mrOK;
  };
  ASSERT_EQ(info->Eigenschaften(), mrOK);
  EXPECT_EQ(info->Item, 60);
  ByteBuffer rec = Record(*info);
  auto back = Make<TBTStrInfo>();
  TReader r(rec, 44);
  back->readFromStream(r, 44);
  EXPECT_EQ(back->Item, 60);
  EXPECT_EQ(Record(*back), rec);
  // An index that names no item is a damaged record.
  ByteBuffer bad;
  {
    TWriter w(bad);
    info->TGrundBT::writeToStream(w);
    w.Integer(80);
  }
  TReader rb(bad, 44);
  EXPECT_THROW(back->readFromStream(rb, 44), StreamError);
  EXPECT_EQ(back->Item, 60);
}

// ---- the audio generator's message sender -------------------------------------------------------

TEST(SendMessage, SendsEachChangedValueOnceAndStoresTwoBytes) {
  std::vector<TLocalMessage> sent;
  SetLocalMessageSender([&](const TLocalMessage& m) { sent.push_back(m); });
  StrRig rig;
  auto snx = Make<TBtSendMessage>();
  snx->SimStart();
  struct {
    Value in;
    int sentLParam;  // -1: nothing sent
  } steps[] = {{1, 1}, {1, -1}, {2.5L, 2}, {3.5L, 4}, {70000, -1}, {70000, -1}, {10, 10}, {-65535, -1}};
  for (auto s : steps) {
    sent.clear();
    rig.Num(*snx, 0, s.in);
    snx->Calculate();
    if (s.sentLParam < 0) {
      EXPECT_TRUE(sent.empty()) << static_cast<double>(s.in);
      continue;
    }
    ASSERT_EQ(sent.size(), 1u) << static_cast<double>(s.in);
    EXPECT_EQ(sent[0].WindowClass, "TSonarix");
    EXPECT_EQ(sent[0].Msg, 1024u);
    EXPECT_EQ(sent[0].WParam, 33u);
    EXPECT_EQ(sent[0].LParam, s.sentLParam);
  }
  SetLocalMessageSender(nullptr);
  // The record: exactly the code's two bytes after the component record.
  ByteBuffer base;
  {
    TWriter w(base);
    snx->TGrundBT::writeToStream(w);
  }
  ByteBuffer rec = Record(*snx);
  ASSERT_EQ(rec.size(), base.size() + 2);
  EXPECT_EQ(rec[base.size()], 0x21);
  EXPECT_EQ(rec[base.size() + 1], 0x00);
  EXPECT_NE(snx->GetHinweistext().find("\rMSG = 33"), std::string::npos);
}

TEST(SendMessage, ReachesAListenerOnTheLocalChannel) {
  const std::string path = LocalMessageChannel("TSonarix");
  ::unlink(path.c_str());
  int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof addr.sun_path);
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  StrRig rig;
  auto snx = Make<TBtSendMessage>();
  ScopedScriptedOptionsDialog dlg;
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    auto& row = d.RowNamed(Translate("Funktion") + " [wparam]");
    EXPECT_EQ(row.Items().size(), 54u);
    EXPECT_EQ(row.Items()[8], "8 - Freq. " + Translate("Links") + "=" + Translate("Rechts"));
    row.SetItemIndex(41);
    return mrOK;
  };
  snx->Eigenschaften();
  snx->SimStart();
  rig.Num(*snx, 0, -12);
  snx->Calculate();
  unsigned char buf[64];
  ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
  ASSERT_EQ(n, 12);
  const unsigned char want[12] = {0x00, 0x04, 0, 0, 41, 0, 0, 0, 0xF4, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(std::memcmp(buf, want, 12), 0);
  ::close(fd);
  ::unlink(path.c_str());
  // Nobody listening: nothing happens.
  rig.Num(*snx, 0, 5);
  snx->Calculate();
}

// ---- panel activation and the hotkey pair, through the panel window --------------------------------

TEST(PanelComponents, ActivationAndHotkeysGoThroughThePanelWindow) {
  PanelWindowRig panel;
  panel.window->show();
  panel.window->NeueFrontplatte1->trigger();
  panel.window->NeueFrontplatte1->trigger();
  panel.Tabs().setCurrentIndex(0);
  ASSERT_EQ(panel.Tabs().count(), 3);

  ScopedScriptedOptionsDialog dlg;
  StrRig rig;
  auto fpa = Make<TBTFPActivate>();
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    auto& spin = d.RowNamed(Translate("Frontplatte") + " #");
    EXPECT_EQ(spin.Maximum, 50);
    EXPECT_EQ(spin.Minimum, 1);
    spin.SetIntValue(3);
    d.RowNamed(Translate("Drucken")).SetChecked(true);
    return mrOK;
  };
  fpa->Eigenschaften();
  EXPECT_EQ(fpa->PanelWord, 4099);
  EXPECT_EQ(fpa->GetHinweistext().substr(fpa->GetHinweistext().rfind('\r')), "\r# 3");
  // Cancel keeps the word, print bit and all.
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    EXPECT_TRUE(d.RowNamed(Translate("Drucken")).Check);
    return mrCancel;
  };
  fpa->Eigenschaften();
  EXPECT_EQ(fpa->PanelWord, 4099);

  // A fall of "|CLK" selects the third panel and prints it (into a file here).
  const std::string pdf = panel.dir + "fpa.pdf";
  TFrontplatte::PrintToFile = pdf;
  fpa->SimStart();
  rig.Level(*fpa, 0, true);
  fpa->Calculate();
  EXPECT_EQ(panel.Tabs().currentIndex(), 0);
  rig.Level(*fpa, 0, false);
  fpa->Calculate();
  fpa->Calculate();
  TFrontplatte::PrintToFile.clear();
  EXPECT_EQ(panel.Tabs().currentIndex(), 2);
  EXPECT_TRUE(files::FileExists(pdf));

  // A sender and a receiver set to Ctrl+A; the panel passes keys on in run mode only.
  auto receiver = Make<TBTHotkey_Empfangen>();
  auto sender = Make<TBTHotkey_Senden>();
  for (TIOBauteil* c : {static_cast<TIOBauteil*>(receiver.get()), static_cast<TIOBauteil*>(sender.get())}) {
    dlg.OnShow = [](ScriptedOptionsDialog& d) {
      d.RowNamed(Translate("Hotkey")).SetHotkey<THotkey>('A', ssCtrl, 0);
      return mrOK;
    };
    c->Eigenschaften();
  }
  EXPECT_EQ(dlg.Last().HelpContext, 18868);
  panel.doc->SetRunMode(true);
  panel.window->SetRunMode(true);
  // "|SND" open reads high: a harmless key-up.
  sender->Calculate();
  EXPECT_EQ(receiver->Output(0).Val, 0.0L);
  rig.Level(*sender, 0, false);
  sender->Calculate();
  EXPECT_EQ(receiver->Output(0).Val, 5.0L);
  sender->Calculate();
  rig.Level(*sender, 0, true);
  sender->Calculate();
  EXPECT_EQ(receiver->Output(0).Val, 0.0L);
  // A alone is no Ctrl+A; releasing A without Ctrl still lets go.
  PanelService().KeyDown('A', 0);
  EXPECT_EQ(receiver->Output(0).Val, 0.0L);
  PanelService().KeyDown('A', ssCtrl);
  EXPECT_EQ(receiver->Output(0).Val, 5.0L);
  PanelService().KeyUp('A', 0);
  EXPECT_EQ(receiver->Output(0).Val, 0.0L);
  // Outside a run the panel keeps its keys.
  panel.doc->SetRunMode(false);
  panel.window->SetRunMode(false);
  PanelService().KeyDown('A', ssCtrl);
  EXPECT_EQ(receiver->Output(0).Val, 0.0L);
  // A receiver that is gone hears nothing any more.
  TBTHotkey_Empfangen* gone = receiver.get();
  receiver.reset();
  for (THotkeyReceiver* r : HotkeyReceivers()) EXPECT_NE(r, static_cast<THotkeyReceiver*>(gone));
}

TEST(SystemRecords, RoundTripsAndDamagedCounts) {
  const char* const classes[] = {"TBtSendMessage", "TBTFPActivate", "TBTHotkey_Empfangen", "TBTHotkey_Senden",
                                 "TBTEXE",         "TBTEXEPARAM",   "TBTStrInfo",          "TBTDLL"};
  for (const char* cls : classes) {
    auto a = CreateBauteil(cls);
    ASSERT_TRUE(a) << cls;
    auto& io = dynamic_cast<TIOBauteil&>(*a);
    io.SetLabel("L1");
    io.RuntimeAdjustable = true;
    if (auto* h = dynamic_cast<TBTHotkey_Senden*>(a.get())) h->Hotkey.Key = '7', h->Hotkey.Shift = ssAlt;
    if (auto* h = dynamic_cast<TBTHotkey_Empfangen*>(a.get())) h->Hotkey.Key = ' ', h->Hotkey.Shift = ssShift;
    if (auto* f = dynamic_cast<TBTFPActivate*>(a.get())) f->PanelWord = 4096 + 12;
    if (auto* s = dynamic_cast<TBtSendMessage*>(a.get())) s->Code = 53;
    ByteBuffer first = Record(*a);
    auto b = CreateBauteil(cls);
    TReader r(first, 44);
    b->readFromStream(r, 44);
    EXPECT_TRUE(r.AtEnd()) << cls;
    EXPECT_EQ(Record(*b), first) << cls;
    // The same record with one pin more on either side is refused.
    auto c = CreateBauteil(cls);
    auto& cio = dynamic_cast<TIOBauteil&>(*c);
    cio.SetInputCount(cio.InputCount() + 1);
    if (std::string(cls) == "TBTDLL") cio.SetInputCount(102);
    ByteBuffer bad = Record(*c);
    auto d = CreateBauteil(cls);
    TReader rb(bad, 44);
    EXPECT_THROW(d->readFromStream(rb, 44), StreamError) << cls;
  }
}

// Every symbol draws its own sign on the standard symbol. With KEL_RENDER_DIR=<folder> a sheet
// of them, plain and selected, is left there as system_symbols.png.
TEST(SystemSymbols, EachDrawsItsSign) {
  const char* const classes[] = {"TBtSendMessage", "TBTFPActivate", "TBTHotkey_Empfangen", "TBTHotkey_Senden",
                                 "TBTEXE",         "TBTEXEPARAM",   "TBTStrInfo",          "TBTDLL"};
  constexpr int kCell = 320, kHeight = 420;
  QImage sheet(kCell * 8, kHeight * 2, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter p(&sheet);
  int i = 0;
  for (const char* cls : classes) {
    std::unique_ptr<TIOBauteil> b(dynamic_cast<TIOBauteil*>(CreateBauteil(cls).release()));
    ASSERT_TRUE(b) << cls;
    if (auto* d = dynamic_cast<TBTDLL*>(b.get())) {
      d->Path = "/opt/libs/Regler.so";
      d->SetInputCount(3);
      d->SetOutputCount(2);
    }
    b->SetNumber(1);
    TGrundBT plain;
    plain.SetInputCount(b->InputCount());
    plain.SetOutputCount(b->OutputCount());
    plain.Prefix = b->Prefix;
    plain.SetNumber(1);
    for (int k = 0; k < b->InputCount(); ++k) plain.Input(k).SetName(b->Input(k).Name());
    for (int k = 0; k < b->OutputCount(); ++k) plain.Output(k).SetName(b->Output(k).Name());
    auto render = [&](TIOBauteil& c) {
      QImage img(kCell, kHeight, QImage::Format_RGB32);
      img.fill(Qt::white);
      QtCanvas canvas(&img);
      canvas.SetWindowOrg(c.Body.Left - 100, c.Body.Top - 60);
      c.Paint(canvas);
      return img;
    };
    const QImage own = render(*b), base = render(plain);
    int diff = 0;
    for (int y = 0; y < own.height(); ++y)
      for (int x = 0; x < own.width(); ++x) diff += own.pixel(x, y) != base.pixel(x, y);
    EXPECT_GT(diff, 40) << cls;
    p.drawImage(kCell * i, 0, own);
    b->SetSelected(true);
    p.drawImage(kCell * i, kHeight, render(*b));
    ++i;
  }
  p.end();
  if (const char* dir = std::getenv("KEL_RENDER_DIR"); dir && *dir)
    sheet.save(QString::fromStdString(std::string(dir) + "/system_symbols.png"));
}

}  // namespace
