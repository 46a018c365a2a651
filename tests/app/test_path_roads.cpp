// Names in the user's own letters on every road a path takes to the disk, in the main window as
// the user goes: each name is kept exactly as he gave it (or as the disk holds it), or refused at
// once with a message, nothing written - never written under another name. Two Cyrillic names of
// one length were both written as "?????.prj", the second over the first.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QImage>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>
#include <algorithm>

#include "common/WaitFor.h"
#include "ClockedStart.h"
#include "app/BiboView.h"
#include "app/Compiler.h"
#include "app/HelpViewer.h"
#include "app/MainWindow.h"
#include "app/dialogs/DLG_Hardware.h"
#include "app/dialogs/DLG_RAM_ROM.h"
#include "app/dialogs/Props.h"
#include "common/AsCompiledProgram.h"
#include "common/English.h"
#include "common/ExampleProject.h"
#include "common/MainWindowDriving.h"
#include "common/PrivateHome.h"
#include "common/TestFolders.h"
#include "components/analog/DataRecorder.h"
#include "components/analog/FileComponents.h"
#include "components/strings/Strings.h"
#include "core/Publics.h"
#include "core/RunControl.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Trust.h"
#include "core/Schaltung.h"
#include "core/Translator.h"
#include "hardware/BT_Hardware.h"
#include "hardware/ComReceiverRun.h"
#include "hardware/IO_srial.h"
#include "hardware/PtyPeer.h"
#include "panel/ProjectRig.h"
#include "panel/dialogs/DLG_DLL.h"
#include "panel/dialogs/DLG_Projektor.h"
#include "panel/media/BT_Media.h"
#include "panel/media/FP_Projektor.h"
#include "core/Bibo.h"
#include "platform/Ansi.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/ScriptedUi.h"
#include "platform/devices/SerialPortList.h"

namespace {

constexpr auto Fresh = testfolders::FreshResolved;

// The bytes of a file named as the OS names it; "" when it is not there.
std::string Real(const std::string& utf8) {
  std::ifstream in(utf8, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Three folders of the test's own - Łódź, the project's folder and the current one until Leave,
// проект and Prüfstand - and the project folder and current folder as they were put back.
struct ProjectInLodz {
  explicit ProjectInLodz(const std::string& name)
      : base(Fresh(name)),
        lodz(base + "\xC5\x81\xC3\xB3" "d\xC5\xBA/"),
        other(base + "\xD0\xBF\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82/"),
        pruef(base + "Pr\xC3\xBC" "fstand/") {
    bool made = true;
    for (const std::string& f : {lodz, other, pruef}) made = std::filesystem::create_directories(f) && made;
    entered = made && ::chdir(lodz.c_str()) == 0;
    ProjectFolder = files::FromOsPath(lodz);
  }
  ~ProjectInLodz() { Leave(); }
  void Leave() {
    if (left) return;
    left = true;
    ProjectFolder = was;
    EXPECT_EQ(::chdir(files::OsPath(wasDir).c_str()), 0);
  }
  const std::string base, lodz, other, pruef;
  const std::string was = ProjectFolder, wasDir = files::CurrentDir();
  bool entered = false, left = false;
};

// The names of a folder as the OS lists them.
std::vector<std::string> Listed(const std::string& utf8) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(utf8, ec)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// The designer started in another folder, its main window shown.
struct Designer {
  explicit Designer(const std::string& startedIn) : cd(startedIn), w(false) {
    ShowMainWindow(w, startedIn, 1000, 700);
    w.SetFastMode(false);
  }
  ~Designer() {
    if (Running) QTest::keyClick(&w, Qt::Key_Escape);
    ui.Answers = {ui::idNo};
    w.close();
  }
  struct ChangeDir {
    explicit ChangeDir(const std::string& d) { EXPECT_EQ(::chdir(d.c_str()), 0); }
  } cd;
  ui::ScopedScriptedUi ui;
  TForm1 w;

  void Command(const char* name) { w.Action(name)->trigger(); }
  // A clock and a program start whose parameters mark the project.
  void PutStart(const std::string& program, const std::string& parameters) {
    ProjectRig hands;
    TPlatine& b = w.Project().MainPlatine();
    clocked::PutStart(hands, b, clocked::PutClock(hands, b), program, parameters);
  }
  // The parameters of the board's program start: which project this is.
  std::string Mark() {
    TPlatine& b = w.Project().MainPlatine();
    for (int i = 0; i < b.Count(); ++i)
      if (auto* s = dynamic_cast<TBTEXE*>(b.Object(i))) return s->Parameters;
    return std::string();
  }
  // Save As to the path the save dialog hands over (a path as the OS names it, crossed).
  void SaveAs(const std::string& utf8) {
    ui.Files = {files::FromOsPath(utf8)};
    Command("Speichernals1");
  }
  void Open(const std::string& utf8) {
    ui.Files = {files::FromOsPath(utf8)};
    Command("ffnen2");
  }
  std::string Title() { return w.windowTitle().toStdString(); }
};

struct Name {
  const char* label;
  const char* utf8;
};
const Name kNames[] = {
    {"Pruefstand", "Pr\xC3\xBC" "fstand"},
    {"Messgeraete", "Messger\xC3\xA4te"},
    {"Ete 2026", "\xC3\x89t\xC3\xA9 2026"},
    {"Lodz", "\xC5\x81\xC3\xB3" "d\xC5\xBA"},
    {"proekt", "\xD0\xBF\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82"},
    {"otchet.prj", "\xD0\xBE\xD1\x82\xD1\x87\xD0\xB5\xD1\x82.prj"},
    {"home juergen", "j\xC3\xBCrgen"},
};

}  // namespace

// File - Save as "отчет.prj", then a second project Save as "архив.prj" in the same folder: both
// were written as "?????.prj", the first replaced by the second without a question.
TEST(PathRoads, TwoProjectsSavedUnderCyrillicNamesAreBothKept) {
  UsePrivateHome();
  English english;
  const std::string folder = Fresh("roads_pair"), home = Fresh("roads_pair_home");
  const std::string first = folder + "\xD0\xBE\xD1\x82\xD1\x87\xD0\xB5\xD1\x82.prj";
  const std::string second = folder + "\xD0\xB0\xD1\x80\xD1\x85\xD0\xB8\xD0\xB2.prj";
  {
    Designer d(home);
    d.PutStart("/bin/true", "first project");
    d.SaveAs(first);
    EXPECT_NE(d.Title().find(first), std::string::npos) << "the title names the file as the user did: " << d.Title();
    d.Command("DateiNeuBtn");
    d.PutStart("/bin/true", "second");
    d.SaveAs(second);
    EXPECT_NE(d.Title().find(second), std::string::npos) << d.Title();
  }
  EXPECT_NE(Real(first).find("first project"), std::string::npos) << "the first project is where it was saved";
  EXPECT_NE(Real(second).find("second"), std::string::npos);
  for (const std::string& n : Listed(folder)) EXPECT_EQ(n.find('?'), std::string::npos) << n;
  for (const auto& [file, mark] : {std::pair{first, "first project"}, std::pair{second, "second"}}) {
    Designer d(home);
    d.Open(file);
    EXPECT_EQ(d.Mark(), mark) << file;
    EXPECT_NE(d.Title().find(file), std::string::npos) << d.Title();
  }
}

// Each name, on each road: the project saved into a folder of that name (and under it), its
// values file beside it, opened again, listed in the recent projects, run there - its program
// start runs the script beside it, allowed once and noted, unasked the next time; its recorder
// writes into the user's folder, itself named so. Compiled into a folder of that name, the
// program starts from there with its copies. The settings folder so named keeps the port chosen
// in Hardware..., a link of that name to the instrument's terminal; the receiver reads through
// it. A user library in that folder lists its entries and loads; the program's own folder so
// named opens its help page and an example.
TEST(PathRoads, EveryNameIsKeptOnEveryRoad) {
  UsePrivateHome();
  English english;
  const std::string base = Fresh("roads_names"), startedIn = Fresh("roads_names_start");
  const std::string was = std::getenv("KELVANTO_HOME") ? std::getenv("KELVANTO_HOME") : "";
  const std::string wasNotes = std::getenv("KELVANTO_TEST_NOTES") ? std::getenv("KELVANTO_TEST_NOTES") : "";
  for (const Name& n : kNames) {
    SCOPED_TRACE(n.label);
    const std::string real = base + n.utf8 + "/", userReal = base + "user " + n.utf8 + "/";
    ASSERT_TRUE(std::filesystem::create_directories(real));
    ::setenv("KELVANTO_HOME", userReal.c_str(), 1);
    ::setenv("KELVANTO_TEST_NOTES", (userReal + "Settings/TrustNotes.ini").c_str(), 1);
    const std::string file = real + n.utf8 + (std::string(n.utf8).ends_with(".prj") ? "" : ".prj");
    const std::string folder = files::FromOsPath(real);
    clocked::WriteTool(folder, "own");
    {
      Designer d(startedIn);
      {
        ProjectRig hands;
        TPlatine& b = d.w.Project().MainPlatine();
        auto& clock = clocked::PutClock(hands, b);
        clocked::PutStart(hands, b, clock, "/bin/sh", "tool.sh log.txt");
        auto& rec = static_cast<TBTMesswertRecorder&>(hands.Drop(b, "TBTMesswertRecorder", 300, 300));
        rec.FilePrefix = "Rec";
        rec.Overwrite = true;
        hands.Connect(b, clock.Output(0), rec.Input(1));
      }
      d.SaveAs(file);
      // Project save: under its own name, and nothing under another.
      EXPECT_FALSE(Real(file).empty()) << "saved as " << file;
      for (const std::string& listed : Listed(real)) EXPECT_EQ(listed.find('?'), std::string::npos) << listed;
      EXPECT_NE(d.Title().find(file), std::string::npos) << d.Title();
      // The values file, beside the project under the project's name.
      const std::string values = TRunController::ValuesFile(files::FromOsPath(file), files::UserDir());
      EXPECT_EQ(files::OsPath(values).rfind(real, 0), 0u) << files::OsPath(values);
      EXPECT_FALSE(Real(files::OsPath(values)).empty()) << files::OsPath(values);
      // A run in that folder: the script beside the project, the recording in the user's folder.
      d.ui.Answers = {ui::idYes};
      QTest::keyClick(&d.w, Qt::Key_F9);
      ASSERT_TRUE(Running);
      WaitFor([&] { return testfolders::Lines(folder + "log.txt") >= 2; });
      d.w.activateWindow();
      QTest::keyClick(&d.w, Qt::Key_Escape);
      ASSERT_FALSE(Running);
      EXPECT_GE(Real(real + "log.txt").size(), 4u) << "the script beside the project ran";
      EXPECT_FALSE(Real(userReal + "Data/Rec.TXT").empty()) << "recorded under " << userReal;
      // The start allowed: its folder noted for the user.
      EXPECT_FALSE(Real(userReal + "Settings/TrustNotes.ini").empty()) << "noted under " << userReal;
      d.Command("Speichern1");
    }
    // Read back as every copy reads the notes before a write: a file in that folder lies in a
    // started tree, one beside the folder does not.
    EXPECT_TRUE(trust::InStartedTree(folder + "other.txt"));
    EXPECT_FALSE(trust::InStartedTree(files::FromOsPath(base) + "other.txt"));
    const std::string compiled = real + "compilation " + n.utf8 + "/";
    {
      // Opened again: the same project, listed by its own name.
      Designer d(startedIn);
      d.Open(file);
      EXPECT_EQ(d.Mark(), "tool.sh log.txt");
      EXPECT_EQ(d.w.Project().ProjectFile(), files::FromOsPath(file));
      const QAction* recent = d.w.findChild<QAction*>("History1");
      ASSERT_NE(recent, nullptr);
      EXPECT_NE(recent->text().toStdString().find(file), std::string::npos) << recent->text().toStdString();
      // Run again: the note read back, the start runs unasked.
      const std::size_t logged = testfolders::Lines(folder + "log.txt"), boxes = d.ui.Boxes.size();
      QTest::keyClick(&d.w, Qt::Key_F9);
      ASSERT_TRUE(Running);
      WaitFor([&] { return testfolders::Lines(folder + "log.txt") >= logged + 2; });
      d.w.activateWindow();
      QTest::keyClick(&d.w, Qt::Key_Escape);
      ASSERT_FALSE(Running);
      EXPECT_GE(testfolders::Lines(folder + "log.txt"), logged + 2) << "started unasked";
      EXPECT_EQ(d.ui.Boxes.size(), boxes) << (d.ui.Boxes.size() > boxes ? d.ui.Boxes.back().Text : "");
      // Compiled from the main window into a folder of that name, Yes to what it asks.
      ASSERT_TRUE(files::WriteAllAtomic(folder + "prog", std::string("#!/bin/sh\nexit 0\n")));
      const std::vector<std::string> log = CompileInTheDialog(d.w, d.ui, compiled, "messung", folder + "prog");
      EXPECT_TRUE(Completed(log));
      if (!Completed(log))
        for (const std::string& line : log) ADD_FAILURE() << line;
      d.ui.Answers.clear();
    }
    {
      // The copies under their exact names, and nothing under another.
      EXPECT_FALSE(Real(compiled + "messung").empty()) << compiled;
      EXPECT_FALSE(Real(compiled + "comp.mod").empty());
      EXPECT_NE(Real(compiled + "tool.sh").find("own"), std::string::npos) << "the start's script beside the program";
      for (const std::string& listed : Listed(compiled)) EXPECT_EQ(listed.find('?'), std::string::npos) << listed;
      for (const std::string& folderName : {real, base})
        for (const std::string& listed : Listed(folderName)) EXPECT_EQ(listed.find('?'), std::string::npos) << listed;
      // Started from its own folder: its start runs the script it carries, nobody asked.
      const std::string there = files::FromOsPath(compiled);
      AsCompiledProgram program(there);
      ProjectRig rig;
      rig.project.CompiledMode = true;
      ASSERT_TRUE(rig.project.LoadCompMod(there + "comp.mod"));
      example::ExampleRun run(rig);
      ASSERT_TRUE(Running);
      WaitFor([&] {
        run.Period();
        return testfolders::Lines(there + "log.txt") >= 2;
      });
      EXPECT_GE(testfolders::Lines(there + "log.txt"), 2u) << devnotes::RunText();
      EXPECT_TRUE(devnotes::RunNotes().empty()) << devnotes::RunText();
      EXPECT_TRUE(rig.ui.Boxes.empty());
      run.Stop();
    }
    {
      // The settings folder so named: Hardware..., COM 3's line, the instrument's terminal by
      // its link of that name (shown with the pseudo-terminals), OK - the port is kept there
      // under its lock, and the receiver reads the instrument through the link.
      // The link lies in a folder of the test's own, never in /tmp: every test running beside
      // this one lists the links there, and the terminal behind one by that link only. The
      // dialog looks beside the links the map names: another bridge of the user's, COM 4, lies
      // in that folder.
      TPtyPeer instrument;
      const std::string bridges = base + "bridges " + n.utf8 + "/";
      ASSERT_TRUE(std::filesystem::create_directories(bridges));
      const std::string link = bridges + "ttyV " + std::string(n.utf8);
      ASSERT_EQ(::symlink(instrument.SlavePath().c_str(), link.c_str()), 0) << link;
      struct Unlink {
        std::string path;
        ~Unlink() { ::unlink(path.c_str()); }
      } gone{link};
      serial::SetComDevicePath(4, files::FromOsPath(bridges + "ttyV other"));
      ScriptedOptionsDialog options;
      SetOptionsDialog(&options);
      {
        Designer d(startedIn);
        InstallHardwareDialog(d.w);
        auto hw = TBTHardware::CreateForInterface("TComZahlEmpfangen");
        ASSERT_NE(hw, nullptr);
        static_cast<TSerialInterface*>(hw->Interface())->SetCom(3);
        d.w.Project().MainPlatine().AddBauteil(std::move(hw));
        bool chosen = false;
        options.OnShow = [&](ScriptedOptionsDialog& o) {
          o.RowNamed("Show pseudo-terminals").SetChecked(true);
          auto& port = o.RowNamed("Port");
          const auto& items = port.Items();
          const auto it = std::find_if(items.begin(), items.end(), [&](const std::string& i) {
            return i.rfind(files::FromOsPath(link) + " ", 0) == 0;
          });
          EXPECT_NE(it, items.end()) << "the link is offered by its name";
          if (it == items.end()) return static_cast<int>(mrCancel);
          port.SetItemIndex(static_cast<int>(it - items.begin()));
          chosen = true;
          return static_cast<int>(mrOK);
        };
        QTimer::singleShot(0, [&] {
          auto* dlg = qobject_cast<THardware_Dlg*>(QApplication::activeModalWidget());
          ASSERT_NE(dlg, nullptr);
          dlg->NewGrid->topLevelItem(0)->setSelected(true);
          dlg->UpdateChangeButton();
          dlg->GridDblClick();
          dlg->OK_Btn->click();
        });
        d.Command("Hardware2");
        EXPECT_TRUE(chosen);
        for (const auto& box : d.ui.Boxes) ADD_FAILURE() << box.Text;
      }
      SetOptionsDialog(nullptr);
      const auto map = serial::ComMap();
      ASSERT_EQ(map.count(3), 1u);
      EXPECT_EQ(files::OsPath(map.at(3)), link);
      EXPECT_FALSE(Real(userReal + "Settings/Devices.ini").empty());
      {
        comrun::Receivers receivers;
        comrun::Start(receivers, {3});
        EXPECT_TRUE(receivers[0]->Comm().Connected()) << devnotes::RunText();
        EXPECT_EQ(comrun::Read(*receivers[0], &instrument, "123\r"), 123);
        comrun::Stop(receivers, comrun::Notes::End);
      }
      for (const std::string& listed : Listed(userReal + "Settings/")) EXPECT_EQ(listed.find('?'), std::string::npos) << listed;
      for (const std::string& listed : Listed(userReal)) EXPECT_EQ(listed.find('?'), std::string::npos) << listed;
    }
    {
      // A user library in the project's folder: its entries listed in the import form, kept as
      // the project can store it ("./name" where the folder's name holds other letters), the
      // component loads it.
      const std::string lib = real + "Mittelwert.so";
      const auto bytes = files::ReadAll(std::string(KEL_BUILD_DIR) + "/example-userlib/Mittelwert.so");
      ASSERT_TRUE(bytes);
      ASSERT_TRUE(files::WriteAllAtomic(files::FromOsPath(lib), *bytes));
      ProjectRig hands;
      ui::TScriptedUi& ui = hands.ui;
      auto& dll = static_cast<TBTDLL&>(hands.Drop(hands.project.MainPlatine(), "TBTDLL", 200, 200));
      TDLLDialogRequest request{&dll, ""};
      {
        const std::string wasFolder = ProjectFolder, wasDir = files::CurrentDir();
        ProjectFolder = folder;
        ASSERT_EQ(::chdir(real.c_str()), 0);
        TDLLDlg form(request);
        ui.Files = {files::FromOsPath(lib)};
        form.ImportBtn->click();
        EXPECT_GT(form.List->count(), 1) << form.List->item(0)->text().toStdString();
        EXPECT_EQ(request.Stored, files::HasEscape(folder) ? std::string("./Mittelwert.so") : files::FromOsPath(lib));
        // OK on the component's dialog: its record holds that row, and reading it back finds the library.
        SetDLLDialog([&](TDLLDialogRequest& r) {
          r = request;
          return 1;
        });
        ui.Answers = {ui::idYes};
        EXPECT_EQ(dll.Eigenschaften(), 1);
        InstallDLLDialog();
        ByteBuffer record;
        {
          TWriter w(record);
          dll.writeToStream(w);
        }
        EXPECT_NE(std::string(record.begin(), record.end()).find(AnsiToUtf8(request.Stored)), std::string::npos);
        auto& back = static_cast<TBTDLL&>(hands.Drop(hands.project.MainPlatine(), "TBTDLL", 300, 200));
        TReader r(record, 44);
        back.readFromStream(r, 44);
        EXPECT_EQ(files::OsPath(back.Path), lib);
        ProjectFolder = wasFolder;
        ASSERT_EQ(::chdir(files::OsPath(wasDir).c_str()), 0);
      }
      ui.Answers = {ui::idYes};
      EXPECT_TRUE(dll.LoadLibrary(files::FromOsPath(lib)));
      EXPECT_NE(dll.Lib(), nullptr);
      EXPECT_GT(dll.InputCount(), 0);
    }
    {
      // The program's own folder so named: F1 opens its help page, Examples... an example.
      const std::string program = base + "program " + n.utf8 + "/";
      const auto page = files::ReadAll(std::string(KEL_BUILD_DIR) + "/help/en/0.html");
      const auto example = example::ReadShippedExample("Dateien.prj");
      ASSERT_TRUE(page && example);
      ASSERT_TRUE(files::MakeDirs(files::FromOsPath(program + "help/en")));
      ASSERT_TRUE(files::WriteAllAtomic(files::FromOsPath(program + "help/en/0.html"), *page));
      ASSERT_TRUE(files::MakeDirs(files::FromOsPath(program + "Examples")));
      ASSERT_TRUE(files::WriteAllAtomic(files::FromOsPath(program + "Examples/Files.prj"), *example));
      const std::string wasProgram = std::exchange(ProgramFolder, files::FromOsPath(program));
      {
        THelpViewer help(ProgramFolder + "help");
        SetHelpService(&help);
        Designer d(startedIn);
        QTest::keyClick(&d.w, Qt::Key_F1);
        EXPECT_TRUE(help.isVisible());
        EXPECT_EQ(help.Browser()->source().toLocalFile().toStdString(), program + "help/en/0.html");
        const std::string shown = help.Browser()->toPlainText().toStdString();
        EXPECT_GT(shown.size(), 20u);
        EXPECT_EQ(shown.find("missing"), std::string::npos) << shown;
        help.close();
        SetHelpService(nullptr);
        d.ui.Files = {ProgramFolder + "Examples/Files.prj"};
        d.Command("Beispiele1");
        EXPECT_FALSE(d.ui.Dialogs.empty());
        if (!d.ui.Dialogs.empty()) {
          EXPECT_TRUE(files::DirExists(d.ui.Dialogs.back().Setup.InitialDir)) << d.ui.Dialogs.back().Setup.InitialDir;
        }
        EXPECT_EQ(d.w.Project().ProjectFile(), ProgramFolder + "Examples/Files.prj");
        EXPECT_GT(d.w.Project().MainPlatine().Count(), 0);
        EXPECT_NE(d.Title().find(program + "Examples/Files.prj"), std::string::npos) << d.Title();
      }
      ProgramFolder = wasProgram;
    }
  }
  ::setenv("KELVANTO_HOME", was.c_str(), 1);
  ::setenv("KELVANTO_TEST_NOTES", wasNotes.c_str(), 1);
}

// A file chosen with "..." in a component's options, in a folder whose name the project file's
// Windows-1252 fields cannot hold: stored relative to the project's folder where it lies there
// (it stored "?ód?" or the account's private stand-in, which reached nothing), refused at once
// with the message where it lies elsewhere, the old value kept. A name the code page holds is
// stored as it is.
TEST(PathRoads, AFileChosenInAComponentsOptionsIsStoredSoThatItIsReachedOrRefused) {
  UsePrivateHome();
  English english;
  ProjectInLodz at("roads_rows");
  const std::string &lodz = at.lodz, &other = at.other, &pruef = at.pruef;
  ASSERT_TRUE(at.entered);
  clocked::WriteTool(ProjectFolder, "own");
  clocked::WriteTool(files::FromOsPath(pruef), "pruef");
  {
    ui::ScopedScriptedUi ui;
    std::string open = "a.sh", save = "out.txt";
    TPropScrollbox box;
    box.AddFileProp("Datei", open, "sh", "Alle|*.*", 120, 0);
    box.AddSaveFileProp("Ziel", save, "txt", "Text|*.txt", 120, 0);
    auto browse = [&](const std::string& row, const std::string& chosenUtf8) {
      ui.Files = {files::FromOsPath(chosenUtf8)};
      box.FindProp(row)->Editor->PropPanel->findChild<QToolButton*>()->click();
      return box.FindProp(row)->Text();
    };
    struct Row {
      const char* row;
      std::string chosen, stored;
      bool refused;
    } rows[] = {
        {"Datei", lodz + "tool.sh", "./tool.sh", false},
        {"Ziel", lodz + "Data/out.txt", "./Data/out.txt", false},
        {"Datei", pruef + "tool.sh", files::FromOsPath(pruef + "tool.sh"), false},
        {"Datei", other + "tool.sh", files::FromOsPath(pruef + "tool.sh"), true},
        {"Ziel", other + "out.txt", "./Data/out.txt", true},
    };
    for (const Row& r : rows) {
      SCOPED_TRACE(r.chosen);
      const std::size_t boxes = ui.Boxes.size();
      EXPECT_EQ(browse(r.row, r.chosen), r.stored);
      ASSERT_EQ(ui.Boxes.size(), boxes + (r.refused ? 1 : 0));
      if (r.refused) {
        EXPECT_NE(ui.Boxes.back().Text.find("This name holds letters a project file cannot store: " + files::FromOsPath(r.chosen) +
                                            "; choose another name"),
                  std::string::npos)
            << ui.Boxes.back().Text;
      }
    }
    box.WriteBack();
    EXPECT_EQ(open, files::FromOsPath(pruef + "tool.sh"));
    EXPECT_TRUE(files::FileExists(open));
    EXPECT_EQ(save, "./Data/out.txt");
    EXPECT_FALSE(files::HasEscape(open) || files::HasEscape(save));
    // What was stored reaches the file chosen, from the project's folder.
    browse("Datei", lodz + "tool.sh");
    box.WriteBack();
    EXPECT_TRUE(files::FileExists(open)) << open;
  }
  // In German and French too.
  for (int language : {0, 2}) {
    const std::uint8_t before = LanguageIndex;
    LanguageIndex = static_cast<std::uint8_t>(language);
    ui::ScopedScriptedUi ui;
    std::string open = "a.sh";
    TPropScrollbox box;
    box.AddFileProp("Datei", open, "sh", "Alle|*.*", 120, 0);
    ui.Files = {files::FromOsPath(other + "tool.sh")};
    box.FindProp("Datei")->Editor->PropPanel->findChild<QToolButton*>()->click();
    LanguageIndex = before;
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_NE(ui.Boxes[0].Text.find(language == 0 ? "Dieser Name enth\xE4lt Buchstaben" : "Ce nom contient des lettres"),
              std::string::npos)
        << ui.Boxes[0].Text;
    EXPECT_EQ(box.FindProp("Datei")->Text(), "a.sh");
  }
  at.Leave();
}

// Every dialog that stores a file the user chose follows the one rule of a chosen file - the
// projector's slides and the user library's import stored the name as the file dialog gave it,
// escapes and all, where the options rows and the memory editor refused it: a file in the
// project's folder (Łódź/) is kept as "./name", one in a folder the code page can name as it is,
// one in another folder of other letters refused with the message and the row as it was.
TEST(PathRoads, EveryDialogThatStoresAChosenFileStoresItByOneRule) {
  UsePrivateHome();
  English english;
  ProjectInLodz at("roads_chosen");
  const std::string &lodz = at.lodz, &other = at.other, &pruef = at.pruef;
  ASSERT_TRUE(at.entered);
  ui::ScopedScriptedUi ui;
  // A road: the file chosen through the dialog's "...", what it then keeps for the project.
  struct Road {
    const char* what;
    const char* file;
    std::function<std::string(const std::string& old)> choose;
  };
  const std::vector<Road> roads = {
      {"options: file row", "tool.sh",
       [](const std::string& old) {
         std::string row = old;
         TPropScrollbox box;
         box.AddFileProp("Datei", row, "sh", "Alle|*.*", 120, 0);
         box.FindProp("Datei")->Editor->PropPanel->findChild<QToolButton*>()->click();
         box.WriteBack();
         return row;
       }},
      {"memory editor", "mem.txt",
       [](const std::string& old) {
         THexEditor e;
         THexEditorSetup s;
         s.Caption = "RAM 1";
         s.FileName = old;
         e.Fill(s);
         e.E_DateiBrowse->click();
         e.Apply(s);
         return s.FileName;
       }},
      {"projector: slides", "slide.png",
       [](const std::string& old) {
         TProjektor_Dlg d;
         d.Slides = {old};
         d.AddBtnClick();
         return d.Slides.back();
       }},
      {"user library: import", "lib.so",
       [](const std::string& old) {
         TDLLDialogRequest request{nullptr, old};
         TDLLDlg form(request);
         form.ImportBtn->click();
         return request.Stored.empty() ? request.Path : request.Stored;
       }},
  };
  const std::string old = files::FromOsPath(pruef + "old.bin");
  for (const Road& road : roads) {
    for (const std::string& folder : {lodz, pruef, other}) {
      const std::string chosen = folder + road.file;
      SCOPED_TRACE(std::string(road.what) + ": " + chosen);
      { std::ofstream(chosen) << "x"; }
      const bool refused = folder == other;
      const std::string stored = folder == lodz ? std::string("./") + road.file : files::FromOsPath(chosen);
      const std::size_t boxes = ui.Boxes.size();
      ui.Files = {files::FromOsPath(chosen)};
      EXPECT_EQ(road.choose(old), refused ? old : stored);
      ASSERT_EQ(ui.Boxes.size(), boxes + (refused ? 1 : 0));
      if (refused) {
        EXPECT_NE(ui.Boxes.back().Text.find("This name holds letters a project file cannot store: " + files::FromOsPath(chosen)),
                  std::string::npos)
            << ui.Boxes.back().Text;
      }
    }
  }
  at.Leave();
}

// The memory editor's file and the macro folder were stored as chosen, escapes and all: the
// memory editor's file now follows the rule of every file row (kept, "./name" below the project's
// folder, else refused with the old value kept), and the macro folder, which the settings file
// keeps across projects and starts, is kept only whole - a folder it cannot keep is refused in the
// field and never written over the folder it kept before.
TEST(PathRoads, TheMemoryEditorsFileAndTheMacroFolderAreStoredOnlyAsTheyCanBeKept) {
  UsePrivateHome();
  English english;
  ProjectInLodz at("roads_memory");
  const std::string &lodz = at.lodz, &other = at.other, &pruef = at.pruef;
  ASSERT_TRUE(at.entered);
  {
    ui::ScopedScriptedUi ui;
    THexEditor e;
    THexEditorSetup s;
    s.Caption = "RAM 1";
    s.FileName = "old.txt";
    e.Fill(s);
    struct Pick {
      std::string chosen, stored;
      bool refused;
    } picks[] = {
        {lodz + "mem.txt", "./mem.txt", false},
        {pruef + "mem.txt", files::FromOsPath(pruef + "mem.txt"), false},
        {other + "mem.txt", files::FromOsPath(pruef + "mem.txt"), true},
    };
    for (const Pick& p : picks) {
      SCOPED_TRACE(p.chosen);
      const std::size_t boxes = ui.Boxes.size();
      ui.Files = {files::FromOsPath(p.chosen)};
      e.E_DateiBrowse->click();
      e.Apply(s);
      EXPECT_EQ(s.FileName, p.stored);
      ASSERT_EQ(ui.Boxes.size(), boxes + (p.refused ? 1 : 0));
      if (p.refused) {
        EXPECT_NE(ui.Boxes.back().Text.find("This name holds letters a project file cannot store: " + files::FromOsPath(p.chosen)),
                  std::string::npos)
            << ui.Boxes.back().Text;
      }
    }
  }
  at.Leave();

  // The macro folder: typed into the library's field, and kept by the settings file at close.
  const std::string home = Fresh("roads_memory_home");
  for (const std::string& f : {lodz + "macros/", pruef + "macros/"}) ASSERT_TRUE(std::filesystem::create_directories(f));
  {
    Designer d(home);
    TBiboPanel& bibo = d.w.Bibo();
    d.w.Project().MakroFolder = files::FromOsPath(pruef + "macros/");
    bibo.MakroClick();
    d.ui.Boxes.clear();
    bibo.MakroPathEdit->setText(QString::fromStdString(lodz + "macros/"));
    EXPECT_EQ(d.w.Project().MakroFolder, files::FromOsPath(pruef + "macros/")) << "refused, the old folder kept";
    ASSERT_EQ(d.ui.Boxes.size(), 1u);
    EXPECT_NE(d.ui.Boxes[0].Text.find("This name holds letters the settings file cannot store: " + files::FromOsPath(lodz + "macros/")),
              std::string::npos)
        << d.ui.Boxes[0].Text;
    // A macro saved into such a folder shows it in the library; the settings keep the one before.
    d.w.Project().MakroFolder = files::FromOsPath(lodz + "macros/");
  }
  TIniFile ini(files::FromOsPath(home) + "EXPKEL.INI");
  EXPECT_FALSE(files::HasEscape(ini.ReadString("DIRECTORIES", "MACROS", "")));
}

// A file row kept as "./name" (its full name holds letters the project file cannot store) names
// the file from the project's folder. Save As into another folder wrote the row as it was, and the
// project then named a file of the new folder by it: now Save As there is refused, naming the
// component and the file, and nothing is written. Into the same folder it saves; a row kept whole
// saves anywhere, as before. A name with a line break, which the recent list's INI would change,
// is refused before anything is written.
TEST(PathRoads, SaveAsKeepsWhatARowNamedFromTheProjectsFolderNamesOrRefuses) {
  UsePrivateHome();
  English english;
  const std::string base = Fresh("roads_saveas"), home = Fresh("roads_saveas_home");
  const std::string lodz = base + "\xC5\x81\xC3\xB3" "d\xC5\xBA/", other = base + "\xD0\xBF\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82/";
  for (const std::string& f : {lodz, other}) ASSERT_TRUE(std::filesystem::create_directories(f));
  Designer d(home);
  d.PutStart("/bin/true", "mark");
  d.SaveAs(lodz + "a.prj");
  ASSERT_FALSE(Real(lodz + "a.prj").empty());
  ASSERT_EQ(files::CurrentDir(), files::FromOsPath(lodz));
  TBTEXE* start = nullptr;
  TPlatine& b = d.w.Project().MainPlatine();
  for (int i = 0; i < b.Count(); ++i)
    if (auto* s = dynamic_cast<TBTEXE*>(b.Object(i))) start = s;
  ASSERT_NE(start, nullptr);
  start->File = "./tool.sh";
  d.ui.Boxes.clear();
  {
    // Only a file row is named from the folder: a text constant and a start's parameters that
    // begin with "./" are words, read as they are wherever the project lies; a reader's row names
    // a file.
    start->File = files::FromOsPath(base) + "plain/tool.sh";
    start->Parameters = "./run.sh ./x.txt";
    TBTFileRead* reader = nullptr;
    {
      ProjectRig hands;
      static_cast<TBT_Str_Fest&>(hands.Drop(b, "TBT_Str_Fest", 600, 100)).Text = "./constant";
      reader = &static_cast<TBTFileRead&>(hands.Drop(b, "TBTFileRead", 600, 300));
    }
    reader->FileName = files::FromOsPath(base) + "plain/x.txt";
    d.SaveAs(other + "words.prj");
    EXPECT_FALSE(Real(other + "words.prj").empty());
    EXPECT_TRUE(d.ui.Boxes.empty());
    reader->FileName = "./x.txt";
    d.SaveAs(lodz + "file.prj");
    EXPECT_TRUE(Real(lodz + "file.prj").empty());
    ASSERT_EQ(d.ui.Boxes.size(), 1u);
    EXPECT_NE(d.ui.Boxes.back().Text.find(": its file ./x.txt is named from the project's folder"), std::string::npos)
        << d.ui.Boxes.back().Text;
    reader->FileName = files::FromOsPath(base) + "plain/x.txt";
    d.SaveAs(lodz + "a.prj");
    ASSERT_EQ(files::CurrentDir(), files::FromOsPath(lodz));
    start->File = "./tool.sh";
    start->Parameters = "mark";
    d.ui.Boxes.clear();
  }

  struct Save {
    std::string file, row;
    bool saved;
  } saves[] = {
      {other + "b.prj", "./tool.sh", false},
      {lodz + "c.prj", "./tool.sh", true},
      {other + "d.prj", files::FromOsPath(base) + "plain/tool.sh", true},
      // Kept under its name; the recent list, an INI's values, cannot hold it and leaves it out.
      {base + "line\nbreak.prj", files::FromOsPath(base) + "plain/tool.sh", true},
  };
  for (const Save& s : saves) {
    SCOPED_TRACE(s.file);
    start->File = s.row;
    const std::size_t boxes = d.ui.Boxes.size();
    d.SaveAs(s.file);
    EXPECT_EQ(!Real(s.file).empty(), s.saved);
    EXPECT_EQ(d.ui.Boxes.size(), boxes + (s.saved ? 0 : 1));
    if (!s.saved && d.ui.Boxes.size() > boxes) {
      const std::string& text = d.ui.Boxes.back().Text;
      if (s.row == "./tool.sh") {
        EXPECT_NE(text.find(": its file ./tool.sh is named from the project's folder (" + files::FromOsPath(lodz) + ")"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("Nothing was saved"), std::string::npos) << text;
      }
    }
  }
  for (const std::string& listed : d.w.Project().History()) EXPECT_EQ(listed.find('\n'), std::string::npos) << listed;
  // The project and its values file are kept under the name; the recent list leaves it out.
  EXPECT_EQ(Listed(base), (std::vector<std::string>{"LINE\nBREAK_Default.set", "line\nbreak.prj", "\xC5\x81\xC3\xB3" "d\xC5\xBA",
                                                    "\xD0\xBF\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82"}));
}

// A slide chosen below the project's folder in a folder of other letters is kept as "./rest",
// and stays so through every later open and save: the project's folder, moved as a whole, shows
// it from there, and the project file never holds the name its field cannot store.
TEST(PathRoads, ASlideBelowTheProjectFolderStaysNamedFromItThroughOpensAndSaves) {
  UsePrivateHome();
  const std::string base = Fresh("roads_slides");
  const std::string project = base + "\xD0\xBF\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82/";
  const std::string pictures = project + "\xD0\xB4\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5/";
  ASSERT_TRUE(std::filesystem::create_directories(pictures));
  QImage slide(40, 30, QImage::Format_RGB32);
  slide.fill(QColor(200, 30, 30));
  ASSERT_TRUE(slide.save(QString::fromStdString(pictures + "slide.png")));
  const std::string prj = files::FromOsPath(project + "show.prj");
  const std::string moved = base + "moved/";
  {
    Designer d(base);
    ASSERT_TRUE(d.w.Project().SaveProject(prj));
    // Opened from its folder, as a user finds it again.
    ASSERT_TRUE(d.w.Project().OpenProject(prj));
    auto made = CreateBauteil("TBTProjektor");
    TPlatine& b = d.w.Project().MainPlatine();
    b.PasteFromStream(OneObjectStream(*made), 44);
    b.EndDrag(TPlatine::kButtonLeft);
    TBTProjektor* pj = nullptr;
    for (const auto& o : b.Objects())
      if (auto* p = dynamic_cast<TBTProjektor*>(o.get())) pj = p;
    ASSERT_TRUE(pj && pj->Element());
    SetProjektorDlgRunner([&](TProjektor_Dlg& dlg) {
      d.ui.Files = {files::FromOsPath(pictures + "slide.png")};
      dlg.AddBtnClick();
      return 1;
    });
    EXPECT_EQ(ProjektorEigenschaften(*pj->Element()), 1);
    SetProjektorDlgRunner(nullptr);
    ASSERT_EQ(pj->Element()->Slides.size(), 1u);
    ASSERT_EQ(pj->Element()->Slides[0].rfind("./", 0), 0u) << pj->Element()->Slides[0];
    ASSERT_TRUE(d.w.Project().SaveProject(prj));
    // Opened again and saved again, as a user goes on with his project.
    ASSERT_TRUE(d.w.Project().OpenProject(prj));
    ASSERT_TRUE(d.w.Project().SaveProject(prj));
    for (const auto& box : d.ui.Boxes) ADD_FAILURE() << box.Text;
  }
  const std::string text = Real(project + "show.prj");
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.find(files::FromOsPath(project)), std::string::npos) << "the project file holds the folder's name";
  EXPECT_EQ(text.find(base), std::string::npos) << "the project file holds the folder's name";
  std::filesystem::rename(project, moved);
  {
    Designer d(base);
    ASSERT_TRUE(d.w.Project().OpenProject(files::FromOsPath(moved + "show.prj")));
    TBTProjektor* pj = nullptr;
    for (const auto& o : d.w.Project().MainPlatine().Objects())
      if (auto* p = dynamic_cast<TBTProjektor*>(o.get())) pj = p;
    ASSERT_TRUE(pj && pj->Element());
    pj->Element()->SetPictureIndex(1);
    EXPECT_TRUE(pj->Element()->ImageVisible()) << "the moved project's slide is not shown";
    for (const auto& box : d.ui.Boxes) ADD_FAILURE() << box.Text;
  }
}
