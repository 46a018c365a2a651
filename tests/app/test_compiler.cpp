#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/Compiler.h"
#include "app/MainWindow.h"
#include "components/analog/FileComponents.h"
#include "components/analog/Sampler.h"
#include "components/digital/Memories.h"
#include "common/CompileYes.h"
#include "common/PrivateHome.h"
#include "common/TestFolders.h"
#include "core/MainFlags.h"
#include "core/Project.h"
#include "core/Publics.h"
#include "core/Registry.h"
#include "core/Schaltung.h"
#include "core/Shipped.h"
#include "hardware/BT_Hardware.h"
#include "hardware/FakeVendor.h"
#include "hardware/vendor/io_Velleman.h"
#include "panel/decor/FP_Deko.h"
#include "panel/FP_Designer.h"
#include "panel/PanelDocument.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/devices/SerialPortList.h"
#include "platform/ScriptedUi.h"
#include "platform/devices/VendorLibrary.h"
#include "platform/qt/QtStrings.h"

namespace {

std::string Scratch(const std::string& name) {
  const std::string d = files::TempDir() + name + "/";
  files::MakeDirs(d);
  return d;
}

TBTROM& AddRom(TProject& p, const std::string& file) {
  auto& rom = static_cast<TBTROM&>(p.MainPlatine().AddBauteil(CreateBauteil("TBTROM")));
  rom.FileName = file;
  rom.LoadAtStart = true;
  return rom;
}

int Roms(TProject& p) {
  int n = 0;
  for (const auto& o : p.MainPlatine().Objects()) n += dynamic_cast<TBTROM*>(o.get()) != nullptr;
  return n;
}

std::vector<std::string> LinesEndingIn(const std::vector<std::string>& lines, const std::string& tail) {
  std::vector<std::string> r;
  for (const std::string& l : lines)
    if (l.size() >= tail.size() && l.compare(l.size() - tail.size(), tail.size(), tail) == 0) r.push_back(l);
  return r;
}

}  // namespace

TEST(Compiler, DefaultFolderAndProgramName) {
  EXPECT_EQ(TCompileJob::DefaultCompilePath("/home/Anna/Projekte/", "/home/Anna/Projekte/Heizung.prj"),
            "/home/Anna/Projekte/compilation_heizung/");
  EXPECT_EQ(TCompileJob::DefaultProgramName("/home/Anna/Projekte/Heizung.prj"), "heizung");
  // An unsaved project: "compilation_" below the folder, the program "compilation".
  EXPECT_EQ(TCompileJob::DefaultCompilePath("/p/", ""), "/p/compilation_/");
  EXPECT_EQ(TCompileJob::DefaultProgramName(""), "compilation");
  EXPECT_EQ(TCompileJob::DefaultCompilePath("", "").rfind(files::UserDir(), 0), 0u);
}

// The compiled folder: the program copy, "comp.mod", the settings folder with the hardware
// file, the data files the project names - and a missing one marked on its line while the
// compilation goes on to the end.
TEST(Compiler, CompilesTheFolderAndMarksMissingFiles) {
  ui::ScopedScriptedUi ui;
  const std::string src = Scratch("compile_src");
  ASSERT_TRUE(files::WriteAllAtomic(src + "inhalt.txt", std::string("00 01 02 03\r\n")));
  ASSERT_TRUE(files::WriteAllAtomic(src + "prog", std::string("#!/bin/sh\nexit 0\n")));
  ::chmod((src + "prog").c_str(), 0755);
  QImage logo(8, 8, QImage::Format_RGB32);
  logo.fill(Qt::red);
  ASSERT_TRUE(logo.save(QString::fromStdString(src + "logo.bmp")));

  TPanelDocument panel;
  TProject project{&panel};
  AddRom(project, src + "inhalt.txt");
  AddRom(project, src + "fehlt.txt");
  static_cast<TBTROM&>(project.MainPlatine().AddBauteil(CreateBauteil("TBTROM"))).FileName = src + "ungenutzt.txt";
  ASSERT_TRUE(files::WriteAllAtomic(src + "bytes.bin", std::string("\x01\x02")));
  static_cast<TBTFileRead&>(project.MainPlatine().AddBauteil(CreateBauteil("TBTFileRead"))).FileName = src + "bytes.bin";
  auto& sampler = static_cast<TBTSampler&>(project.MainPlatine().AddBauteil(CreateBauteil("TBTSampler")));
  sampler.SampleFile = src + "proben.smp";  // not used: nothing to copy
  auto* l = static_cast<TLogo*>(panel.MainDesign()->AddElement("TLogo"));
  ASSERT_TRUE(l->LoadPicture(src + "logo.bmp"));

  TCompileJob job(project, panel);
  job.SourceProgram = src + "prog";
  // The files it takes along are asked for first; allowed.
  ui.Answers = {ui::idYes};
  std::vector<std::string> mainStatus;
  job.OnMainStatus = [&](const std::string& s) { mainStatus.push_back(s); };
  const std::string t = Scratch("compile_out") + "compilation_test/";
  const std::string program = job.Compile(t, "anlage");
  ASSERT_EQ(program, t + "anlage");
  EXPECT_EQ(mainStatus, (std::vector<std::string>{"Wird compiliert...", "---"}));

  const std::vector<std::string>& lines = job.StatusLines;
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.front(), t + " ... OK");
  EXPECT_EQ(lines.back(), "Fertig.");
  EXPECT_EQ(lines[lines.size() - 2], "");
  EXPECT_EQ(LinesEndingIn(lines, "*** FEHLER ***"), std::vector<std::string>{t + "fehlt.txt ... *** FEHLER ***"});
  for (const char* name : {"anlage", "comp.mod", "inhalt.txt", "bytes.bin", "logo.bmp", "Settings/HARDWARE.INI",
                           "Settings/Trust.ini"})
    EXPECT_EQ(LinesEndingIn(lines, std::string(name) + " ... OK").size(), 1u) << name;
  // Each line names the file as it is written, letter case included: the names on this
  // system are told apart by it.
  for (const std::string& line : LinesEndingIn(lines, " ... OK")) {
    const std::string path = line.substr(0, line.size() - std::string(" ... OK").size());
    EXPECT_TRUE(files::FileExists(path) || path == t) << line;
  }
  // A memory that keeps its contents in the project names no file.
  EXPECT_TRUE(LinesEndingIn(lines, "ungenutzt.txt ... OK").empty());

  EXPECT_TRUE(files::DirExists(t + "Data"));
  EXPECT_TRUE(files::FileExists(t + "Settings/HARDWARE.INI"));
  EXPECT_EQ(files::ReadAll(t + "inhalt.txt"), files::ReadAll(src + "inhalt.txt"));
  struct stat st{};
  ASSERT_EQ(::stat((t + "anlage").c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IXUSR);  // the copy stays a program

  // "comp.mod" reads back as a compiled program's project, and not as a plain project file.
  TPanelDocument panel2;
  TProject back{&panel2};
  ASSERT_TRUE(back.LoadCompMod(t + "comp.mod"));
  EXPECT_EQ(Roms(back), 3);
  // The designer's project keeps its own name.
  EXPECT_EQ(project.ProjectFile(), "");

  // Compiling again asks before overwriting; No stops with the folder "not created".
  ui.Answers = {ui::idNo};
  EXPECT_EQ(job.Compile(t, "anlage"), "");
  ASSERT_EQ(ui.Boxes.size(), 2u);
  EXPECT_EQ(ui.Boxes[1].Caption, "Compiler");
  EXPECT_EQ(job.StatusLines, std::vector<std::string>{t + " ... *** NICHT ERSTELLT ***"});
  ui.Answers = {ui::idYes};
  EXPECT_EQ(job.Compile(t, "anlage"), t + "anlage");

  // A program name cannot reach outside the folder.
  ui.Answers = {ui::idYes};
  EXPECT_EQ(job.Compile(t, "../weg"), t + ".._weg");
}

// The compiled program: its window off screen, its panel running at once; at close the
// project goes back into "comp.mod" when the panel keeps its last settings, and the hardware
// settings are written anew beside it.
TEST(Compiler, CompiledProgramRunsItsPanelAndWritesBackAtClose) {
  ui::ScopedScriptedUi ui;
  const std::string t = Scratch("compiled_run");
  {
    TPanelDocument panel;
    TProject project{&panel};
    AddRom(project, "");
    panel.Options.AutoSave = true;
    ASSERT_TRUE(project.SaveCompMod(t + "comp.mod"));
  }
  const std::string oldProgramFolder = ProgramFolder;
  const std::string oldHome = std::getenv("KELVANTO_HOME") ? std::getenv("KELVANTO_HOME") : "";
  ProgramFolder = t;
  ::setenv("KELVANTO_HOME", t.c_str(), 1);
  {
    TForm1 w(true);
    // The run starts inside StartUp (its preparation lets events through, so the first look
    // may come before it runs); a timer looks until it sees the run going, then stops it.
    bool ran = false;
    int left = 0;
    QTimer look;
    look.setInterval(50);
    QObject::connect(&look, &QTimer::timeout, &w, [&] {
      if (!Running || ran) return;
      ran = true;
      left = w.x();
      w.FPStop();
    });
    look.start();
    w.StartUp(TCommandLine{});
    QElapsedTimer guard;
    guard.start();
    while ((!ran || Running) && guard.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    look.stop();
    EXPECT_TRUE(w.CompiledMode());
    EXPECT_TRUE(ran);
    EXPECT_LT(left + w.width(), 0);  // off screen
    EXPECT_EQ(Roms(w.Project()), 1);
    files::RemoveFile(t + "comp.mod");
    w.close();
    EXPECT_TRUE(files::FileExists(t + "comp.mod"));
    EXPECT_TRUE(files::FileExists(t + "Settings/HARDWARE.INI"));
  }
  TPanelDocument panel;
  TProject back{&panel};
  EXPECT_TRUE(back.LoadCompMod(t + "comp.mod"));
  EXPECT_EQ(Roms(back), 1);
  ProgramFolder = oldProgramFolder;
  ::setenv("KELVANTO_HOME", oldHome.c_str(), 1);
  ::CompiledMode = false;
}

// A K8055 and a board of a class derived from it: the K8055's library goes beside the program
// once, from the vendor folder, and the program's device settings name its own folder; the
// maker's port driver and program lying in the same folder stay behind.
namespace {
class TDerivedK8055 : public TK8055 {
  KEL_IO_CLASS(TDerivedK8055, TK8055)
};
}  // namespace

TEST(Compiler, TakesTheBoardsLibraryOnceAndNoDriver) {
  ui::ScopedScriptedUi ui;
  UsePrivateHome();
  ScopedVendorFolder vendorFolder;
  vendorFolder.InstallBroken("K8055D.dll");
  vendorFolder.InstallBroken("DLPORTIO.DLL");
  vendorFolder.InstallBroken("K8E.exe");
  const std::string src = Scratch("compile_vendor_src");
  ASSERT_TRUE(files::WriteAllAtomic(src + "prog", std::string("#!/bin/sh\nexit 0\n")));
  TPanelDocument panel;
  TProject project{&panel};
  for (int i = 0; i < 2; ++i) {
    auto hw = std::make_unique<TBTHardware>();
    if (i == 0)
      hw->SetInterface(std::make_unique<TK8055>());
    else
      hw->SetInterface(std::make_unique<TDerivedK8055>());
    project.MainPlatine().AddBauteil(std::move(hw));
  }
  TCompileJob job(project, panel);
  job.SourceProgram = src + "prog";
  ui.Answers = {ui::idYes};  // the maker's library it takes along
  const std::string t = Scratch("compile_vendor_out") + "anlage/";
  ASSERT_EQ(job.Compile(t, "anlage"), t + "anlage");
  EXPECT_EQ(LinesEndingIn(job.StatusLines, "libk8055d.so ... OK"), std::vector<std::string>{t + "libk8055d.so ... OK"});
  EXPECT_TRUE(files::FileExists(t + "libk8055d.so"));
  EXPECT_FALSE(files::FileExists(t + "libdlportio.so"));
  EXPECT_FALSE(files::FileExists(t + "libk8e.exe.so"));
  TIniFile devices(t + "Settings/Devices.ini");
  EXPECT_EQ(devices.ReadString("Vendor", "Folder", ""), t);
}

// The device settings travel with the compiled program, and with them the adapters this
// machine's COM numbers met: a first start after a renumbering follows its maker's adapters.
// Entries met on another machine and entries without this machine's mark (a hand edit) stay
// behind; on another machine the mark leaves the carried ones aside, and each number keeps what
// its first start there meets.
TEST(Compiler, TakesTheComMapAlongWithThisMachinesAdaptersOnly) {
  ui::ScopedScriptedUi ui;
  UsePrivateHome();
  {
    TIniFile own(files::SettingsDir() + "Devices.ini");
    own.WriteString("COM", "COM9", "/dev/ttyUSB0");
    own.WriteString("LPT", "LPT1", "/dev/lp0");
    for (const char* com : {"COM11", "COM12"}) {
      own.WriteString("COM identity", com, "/dev/ttyUSB1");
      own.WriteString("COM identity", std::string(com) + ".Major", "188");
      own.WriteString("COM identity", std::string(com) + ".Device", "0403:6001");
      own.WriteString("COM identity", std::string(com) + ".Serial", "A9XK21");
      own.WriteString("COM identity", std::string(com) + ".UsbPort", "1-1.3");
    }
    own.WriteString("COM identity", "COM12.Machine", "0123456789abcdef");
  }
  serial::TNodeIdentity met;
  met.Known = true, met.Major = 188, met.Vendor = "0403", met.Product = "6001", met.Interface = "1.0";
  met.Serial = "A9XK21", met.UsbPort = "1-1.3";
  serial::RememberAdapter(9, "/dev/ttyUSB0", met);
  const std::string src = Scratch("compile_identity_src");
  ASSERT_TRUE(files::WriteAllAtomic(src + "prog", std::string("#!/bin/sh\nexit 0\n")));
  TPanelDocument panel;
  TProject project{&panel};
  TCompileJob job(project, panel);
  job.SourceProgram = src + "prog";
  ui.Answers = {ui::idYes, ui::idYes};
  const std::string t = Scratch("compile_identity_out") + "anlage/";
  ASSERT_EQ(job.Compile(t, "anlage"), t + "anlage");
  TIniFile carried(t + "Settings/Devices.ini");
  EXPECT_EQ(carried.ReadString("COM", "COM9", ""), "/dev/ttyUSB0");
  EXPECT_EQ(carried.ReadString("LPT", "LPT1", ""), "/dev/lp0");
  EXPECT_EQ(carried.ReadString("COM identity", "COM9.Serial", ""), "A9XK21");
  EXPECT_EQ(carried.ReadString("COM identity", "COM9.Machine", ""),
            TIniFile(files::SettingsDir() + "Devices.ini").ReadString("COM identity", "COM9.Machine", "-"));
  EXPECT_FALSE(carried.ValueExists("COM identity", "COM11")) << "a hand edit stays behind";
  EXPECT_FALSE(carried.ValueExists("COM identity", "COM12")) << "another machine's entry stays behind";
  // The designer's own settings keep what its runs met.
  EXPECT_EQ(TIniFile(files::SettingsDir() + "Devices.ini").ReadString("COM identity", "COM11.Serial", ""), "A9XK21");
}

// One board of each of seven families with a maker's library: every library goes beside the
// program, whose device settings now name that folder, so none of them is left behind.
TEST(Compiler, TakesTheLibraryOfEveryFamilyAlong) {
  ui::ScopedScriptedUi ui;
  UsePrivateHome();
  ScopedVendorFolder vendorFolder;
  const std::pair<const char*, const char*> boards[] = {
      {"TK8055", "K8055D.dll"},          {"TLabJack_U3", "LabJackUD.dll"}, {"TPhidgets_IFK", "phidget20.dll"},
      {"TQuancom_ReadDI", "QLIB32.dll"}, {"TWasco", "Wasco.dll"},          {"TPMD1208LS", "cbw32.dll"},
      {"TUAD8", "FTD2XX.dll"}};
  for (const auto& [cls, lib] : boards) vendorFolder.InstallBroken(lib);
  const std::string src = Scratch("compile_families_src");
  ASSERT_TRUE(files::WriteAllAtomic(src + "prog", std::string("#!/bin/sh\nexit 0\n")));
  TPanelDocument panel;
  TProject project{&panel};
  for (const auto& [cls, lib] : boards) {
    auto hw = TBTHardware::CreateForInterface(cls);
    ASSERT_TRUE(hw) << cls;
    project.MainPlatine().AddBauteil(std::move(hw));
  }
  TCompileJob job(project, panel);
  job.SourceProgram = src + "prog";
  ui.Answers = {ui::idYes};  // the compile's question: take the makers' libraries along
  const std::string t = Scratch("compile_families_out") + "anlage/";
  ASSERT_EQ(job.Compile(t, "anlage"), t + "anlage");
  for (const auto& [cls, lib] : boards) {
    const std::string file = vendor::LinuxFileName(lib);
    EXPECT_TRUE(files::FileExists(t + file)) << cls << ": " << file;
    EXPECT_EQ(LinesEndingIn(job.StatusLines, file + " ... OK").size(), 1u) << file;
  }
  TIniFile devices(t + "Settings/Devices.ini");
  EXPECT_EQ(devices.ReadString("Vendor", "Folder", ""), t);
}

// A maker's library that cannot be copied (absent from the vendor folder, or no vendor folder
// named at all) shows the error on its own line, one line per library, and the compilation
// goes on to the end.
TEST(Compiler, EveryLibraryThatCannotBeCopiedShowsTheError) {
  ui::ScopedScriptedUi ui;
  UsePrivateHome();
  const std::string src = Scratch("compile_missing_src");
  ASSERT_TRUE(files::WriteAllAtomic(src + "prog", std::string("#!/bin/sh\nexit 0\n")));
  const struct {
    const char* what;
    bool folderNamed;
    std::vector<std::string> ok, failed;
  } cases[] = {
      {"one of the board's two libraries there", true, {"libk8061.so"}, {"libmpusbapi.so"}},
      {"no vendor folder named", false, {}, {"libk8061.so", "libmpusbapi.so"}},
  };
  for (const auto& c : cases) {
    std::optional<ScopedVendorFolder> vendorFolder;
    if (c.folderNamed) {
      vendorFolder.emplace();
      vendorFolder->InstallBroken("K8061.dll");
    }
    TPanelDocument panel;
    TProject project{&panel};
    project.MainPlatine().AddBauteil(TBTHardware::CreateForInterface("TK8061"));
    TCompileJob job(project, panel);
    job.SourceProgram = src + "prog";
    ui.Answers = {ui::idYes, ui::idYes};
    const std::string t = Scratch("compile_missing_out") + (c.folderNamed ? "a/" : "b/");
    ASSERT_EQ(job.Compile(t, "anlage"), t + "anlage") << c.what;
    for (const std::string& f : c.ok)
      EXPECT_EQ(LinesEndingIn(job.StatusLines, f + " ... OK"), std::vector<std::string>{t + f + " ... OK"}) << c.what;
    std::vector<std::string> errors;
    for (const std::string& f : c.failed) errors.push_back(t + f + " ... *** FEHLER ***");
    EXPECT_EQ(LinesEndingIn(job.StatusLines, "*** FEHLER ***"), errors) << c.what;
    EXPECT_EQ(job.StatusLines.back(), "Fertig.") << c.what;
  }
}

// An example compiles into the user's own folder, where a save of it starts, not into a hidden
// settings or data folder the user does not see in a file manager.
TEST(Compiler, AnExampleCompilesIntoTheUsersFolder) {
  const std::string program = files::TempDir() + "compile_program/";
  files::MakeDirs(program + "Examples/");
  const std::string wasProgram = std::exchange(ProgramFolder, program);
  const std::string wasProject = std::exchange(ProjectFolder, program + "Examples/");
  const std::string path = TCompileJob::DefaultCompilePath(program + "Examples/", program + "Examples/Clocks.prj");
  const std::string own = ProjectSaveFolder();
  ProgramFolder = wasProgram;
  ProjectFolder = wasProject;
  std::filesystem::remove_all(program);
  ASSERT_FALSE(own.empty());
  EXPECT_EQ(path, files::WithSlash(own) + "compilation_clocks/");
  EXPECT_EQ(path.find("/."), std::string::npos) << path;
}

// The dialog as the designer opens it again for a project: it proposes the folder he compiled
// that project into last (another project still its own), from the account's settings, as after
// a restart. And the log shows a file the recompile keeps within its width, in each language: the
// reason on a line of its own, no second path beside the first.
TEST(Compiler, TheDialogProposesTheFolderLastCompiledIntoAndItsLogKeepsToItsWidth) {
  CompileBench bench("compile_dialog");
  const std::string &base = bench.base, &project = bench.project;
  const std::string other = base + "anderes/";
  files::MakeDirs(project);
  files::MakeDirs(other);
  ASSERT_TRUE(files::WriteAllAtomic(DataFolder() + "Log.bin", std::string("designer's log")));
  ASSERT_TRUE(files::WriteAllAtomic(DataFolder() + "Hand.bin", std::string("designer's contents")));
  {
    InProject in(other);
    ProjectRig rig;
    ASSERT_TRUE(rig.project.SaveProject(other + "anderes.prj"));
  }
  InProject in(project);
  ProjectRig rig;
  TPlatine& b = rig.project.MainPlatine();
  static_cast<TBTFileRead&>(rig.Drop(b, "TBTFileRead", 100, 100)).FileName = "DATA\\Log.bin";
  static_cast<TBTFileWrite&>(rig.Drop(b, "TBTFileWrite", 100, 200)).FileName = "DATA\\Log.bin";
  static_cast<TBTFileRead&>(rig.Drop(b, "TBTFileRead", 100, 300)).FileName = "DATA\\Hand.bin";
  ASSERT_TRUE(rig.project.SaveProject(project + "projekt.prj"));
  const std::string stick = base + "s/";
  {
    TCompiler d(rig.project, rig.panel);
    EXPECT_EQ(FromPathQ(d.CompilePath->text()), project + "compilation_projekt/");
    d.CompilePath->setText(PathQ(stick));
    d.Job.SourceProgram = base + "prog";
    rig.ui.Answers = {ui::idYes};
    d.RunCompile(false);
    ASSERT_TRUE(files::FileExists(stick + "projekt"));
  }
  ASSERT_TRUE(files::WriteAllAtomic(stick + "Data/Log.bin", std::string("the program's log")));
  ASSERT_TRUE(files::WriteAllAtomic(stick + "Data/Hand.bin", std::string("edited by hand")));
  {
    InProject there(other);
    TPanelDocument otherPanel;
    TProject otherProject{&otherPanel};
    ASSERT_TRUE(otherProject.OpenProject(other + "anderes.prj"));
    TCompiler d(otherProject, otherPanel);
    EXPECT_EQ(FromPathQ(d.CompilePath->text()), TCompileJob::DefaultCompilePath(ProjectFolder, other + "anderes.prj"));
  }
  TCompiler d(rig.project, rig.panel);
  EXPECT_EQ(FromPathQ(d.CompilePath->text()), stick);
  d.Job.SourceProgram = base + "prog";
  d.show();
  const int width = d.StatusLines->viewport()->width();
  const QFontMetrics metrics(d.StatusLines->font());
  for (const std::uint8_t language : {0, 1, 2}) {
    SCOPED_TRACE(int(language));
    const auto kept = std::exchange(LanguageIndex, language);
    rig.ui.Answers = {ui::idYes, ui::idYes};
    d.RunCompile(false);
    LanguageIndex = kept;
    int keptLines = 0;
    for (int i = 0; i < d.StatusLines->count(); ++i) {
      const QString line = d.StatusLines->item(i)->text();
      if (!line.startsWith(PathQ(stick + "Data/Log.bin")) && !line.startsWith(PathQ(stick + "Data/Hand.bin"))) continue;
      ASSERT_LT(i + 1, d.StatusLines->count());
      ++keptLines;
      EXPECT_TRUE(d.StatusLines->item(i + 1)->text().startsWith("    ")) << d.StatusLines->item(i + 1)->text().toStdString();
      // The file's line names it once, as every line of the log does; the reason fits the log.
      EXPECT_EQ(line.indexOf(PathQ(DataFolder())), -1) << line.toStdString();
      const QString reason = d.StatusLines->item(i + 1)->text();
      EXPECT_LE(metrics.horizontalAdvance(reason), width) << reason.toStdString() << " in " << width << " pixels";
    }
    EXPECT_EQ(keptLines, 2);
  }
  EXPECT_EQ(testfolders::Text(stick + "Data/Log.bin"), "the program's log");
  for (const char* f : {"Log.bin", "Hand.bin"}) files::RemoveFile(DataFolder() + f);
}
