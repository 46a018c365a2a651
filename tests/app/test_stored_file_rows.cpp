// A file row a project stored, in every dialog that shows one: left as it was and confirmed with
// OK it is the stored row byte for byte - the memory editor refused an untouched "DATA\ram.hex"
// ("letters a project file cannot store") and held its edits hostage. And a file in a folder
// below the project's named in letters the code page lacks ("./данные/x.txt"), typed or chosen,
// is kept in the crossing's lossless form: it was refused either way, so such a user could only
// rename his folders. The designer reads it, and so does the compiled program, in place and
// handed on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QAction>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/BoardView.h"
#include "app/Compiler.h"
#include "app/MainWindow.h"
#include "app/dialogs/DLG_RAM_ROM.h"
#include "app/dialogs/Dlg_Default.h"
#include "app/dialogs/Props.h"
#include "common/AsCompiledProgram.h"
#include "common/DesignerWithDialogs.h"
#include "common/English.h"
#include "common/ExampleProject.h"
#include "common/MainWindowDriving.h"
#include "common/PrivateHome.h"
#include "common/TestFolders.h"
#include "components/analog/FileComponents.h"
#include "components/analog/Sampler.h"
#include "components/digital/Memories.h"
#include "components/strings/SystemComponents.h"
#include "core/Iobt.h"
#include "core/MainFlags.h"
#include "core/Project.h"
#include "core/Publics.h"
#include "core/RunControl.h"
#include "core/Schaltung.h"
#include "core/Translator.h"
#include "panel/media/BT_Media.h"
#include "panel/media/FP_MediaPlayer.h"
#include "platform/Files.h"
#include "platform/ScriptedUi.h"
#include "platform/WorkingFolder.h"

namespace {

// The designer's main window, its dialogs as the program installs them.
using Designer = DesignerWithDialogs;

// The file row of the dialog open now: the options dialog's row of that label, or the memory
// editor's file.
QLineEdit* FileEdit(const std::string& label) {
  QWidget* open = QApplication::activeModalWidget();
  if (auto* e = qobject_cast<THexEditor*>(open)) return e->E_Datei;
  if (auto* d = qobject_cast<TDefault_Dlg*>(open))
    if (TProp* p = d->Box->FindProp(label)) return p->Editor->PropPanel->findChild<QLineEdit*>();
  return nullptr;
}

// OK on the dialog open now; whether it closed (one that stays open is cancelled).
bool PressOk() {
  QWidget* open = QApplication::activeModalWidget();
  if (auto* e = qobject_cast<THexEditor*>(open)) {
    e->Button1->click();
  } else if (auto* d = qobject_cast<TDefault_Dlg*>(open)) {
    d->OKBtn->click();
  } else {
    ADD_FAILURE() << "no dialog open";
    return false;
  }
  const bool closed = !open->isVisible();
  if (!closed) qobject_cast<QDialog*>(open)->reject();
  return closed;
}

// A dialog that shows a stored file row: the component that opens it and its row.
struct Road {
  const char* what;
  const char* cls;
  bool element;  // opened from the component's panel element
  bool slashes;  // the component shows its row with "/"
  std::function<std::string()> label;
  std::function<std::string&(TIOBauteil&)> row;
};

std::string FileLabel() { return Translate("Datei") + " [*.*]"; }

const std::vector<Road>& Roads() {
  static const std::vector<Road> roads = {
      {"line reader: open-file row", "TBTFileReadLine", false, true, FileLabel,
       [](TIOBauteil& c) -> std::string& { return dynamic_cast<TBTFileBase&>(c).FileName; }},
      {"byte writer: save-file row", "TBTFileWrite", false, true, FileLabel,
       [](TIOBauteil& c) -> std::string& { return dynamic_cast<TBTFileBase&>(c).FileName; }},
      {"program start: its program", "TBTEXE", false, false, FileLabel,
       [](TIOBauteil& c) -> std::string& { return dynamic_cast<TBTEXE&>(c).File; }},
      {"sampler: save-file row", "TBTSampler", false, false, [] { return Translate("Datei") + " [*.smp]"; },
       [](TIOBauteil& c) -> std::string& { return dynamic_cast<TBTSampler&>(c).SampleFile; }},
      {"media player: its element's row", "TBTMediaPlayer", true, false, FileLabel,
       [](TIOBauteil& c) -> std::string& { return dynamic_cast<TBTMediaPlayer&>(c).Element()->FileName; }},
      {"RAM: memory editor", "TBTRAM", false, false, FileLabel,
       [](TIOBauteil& c) -> std::string& { return dynamic_cast<TBTMemory&>(c).FileName; }},
      {"ROM: memory editor", "TBTROM", false, false, FileLabel,
       [](TIOBauteil& c) -> std::string& { return dynamic_cast<TBTMemory&>(c).FileName; }},
  };
  return roads;
}

}  // namespace

// Rows as projects store them: Windows' separators of older projects, the code page's own
// letters, escapes below the project's folder and elsewhere (an older version stored those), a
// byte of a name that is no UTF-8. Each opened in its dialog and confirmed with OK as it is shown:
// the row stays byte for byte, shown with its letters, no word said.
TEST(StoredFileRows, EveryDialogWithAStoredFileRowKeepsARowConfirmedUnchangedByteForByte) {
  Designer d("unchanged_file_rows");
  LanguageIndex = 1;
  const std::string dane = files::FromOsPath("\xD0\xB4\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5");  // данные
  const std::vector<std::string> stored = {
      "DATA\\ram.hex",
      ".\\Bytes.txt",
      "C:\\Messung\\\xB5" "A.txt",
      "./" + dane + "/x.txt",
      "./d\x81" "142" "\x8D" "z.txt",
      "/srv/" + dane + "/x.txt",
      files::FromOsPath("/srv/caf\xE9.txt"),
  };
  int x = 40;
  for (const Road& road : Roads()) {
    TIOBauteil* c = d.Place(road.cls, x, 60);
    x += 90;
    ASSERT_NE(c, nullptr) << road.what;
    for (const std::string& row : stored) {
      SCOPED_TRACE(std::string(road.what) + ": " + files::Shown(row));
      road.row(*c) = row;
      const std::size_t boxes = d.ui.Boxes.size();
      bool closed = false;
      QString shown;
      QTimer::singleShot(0, [&] {
        if (QLineEdit* edit = FileEdit(road.label())) shown = edit->text();
        closed = PressOk();
      });
      if (road.element)
        c->FPElement->Eigenschaften();
      else
        c->Eigenschaften();
      EXPECT_TRUE(closed) << (d.ui.Boxes.size() > boxes ? d.ui.Boxes.back().Text : std::string());
      EXPECT_EQ(road.row(*c), row);
      EXPECT_EQ(d.ui.Boxes.size(), boxes);
      // The file components show their rows with "/" (and keep them unless changed).
      EXPECT_EQ(shown.toStdString(), files::Shown(road.slashes ? files::NativeSeparators(row) : row)) << "shown with its letters";
    }
  }
}

namespace {

// What a memory text holds: hex pairs, a line each.
std::string HexText(int seed) {
  std::string s;
  for (int i = 0; i < 4; ++i) {
    char b[8];
    std::snprintf(b, sizeof b, "%02X\r\n", (seed * 37 + i * 11) & 0xFF);
    s += b;
  }
  return s;
}

std::uint8_t ByteOf(const std::string& hex, int index) {
  return static_cast<std::uint8_t>(std::stoi(hex.substr(static_cast<std::size_t>(index) * 4, 2), nullptr, 16));
}

// The memory editor of the RAM: its file typed (the whole row replaced) or chosen with "...",
// loaded at each run start, OK. Whether it closed.
bool SetMemoryFile(Designer& d, TBTRAM& ram, const QString& typed, const std::string& chosen) {
  bool closed = false;
  QTimer::singleShot(0, [&] {
    auto* e = qobject_cast<THexEditor*>(QApplication::activeModalWidget());
    ASSERT_NE(e, nullptr) << "no memory editor";
    if (chosen.empty()) {
      e->E_Datei->setFocus();
      e->E_Datei->selectAll();
      TypeKeys(e->E_Datei, typed);
    } else {
      d.ui.Files = {chosen};
      e->E_DateiBrowse->click();
    }
    e->CB_AutoLoad->setChecked(true);
    closed = PressOk();
  });
  ram.Eigenschaften();
  return closed;
}

// The compiled program in `there`, started from elsewhere: each RAM holds its file's bytes.
void ExpectTheProgramReads(const std::string& there, const std::string& elsewhere, const std::vector<std::string>& texts) {
  ASSERT_EQ(::chdir(files::OsPath(elsewhere).c_str()), 0);
  AsCompiledProgram program(there);
  ProjectRig compiled;
  compiled.project.CompiledMode = true;
  ASSERT_TRUE(compiled.project.LoadCompMod(there + "comp.mod"));
  example::ExampleRun run(compiled);
  std::size_t n = 0;
  for (const auto& o : compiled.project.MainPlatine().Objects())
    if (auto* ram = dynamic_cast<TBTRAM*>(o.get())) {
      ASSERT_LT(n, texts.size());
      SCOPED_TRACE(files::Shown(ram->FileName));
      EXPECT_EQ(ram->Contents[0], ByteOf(texts[n], 0));
      EXPECT_EQ(ram->Contents[3], ByteOf(texts[n], 3));
      ++n;
    }
  EXPECT_EQ(n, texts.size());
}

}  // namespace

// A project in "Prüfstand/" reads memory files in its sub-folders "данные/" and "Μετρήσεις/",
// each row typed in the memory editor and chosen with "...": kept as "./данные/x.txt" (the
// crossing's escapes), and read by the designer's run, by the program compiled from the main
// window in place, and by its copy elsewhere with the designer's files gone.
TEST(StoredFileRows, AMemoryFileInASubFolderOfOtherLettersIsKeptAndReadByDesignerAndCompiledProgram) {
  English english;
  files::RemoveFile(files::SettingsDir() + "Trust.ini");
  const std::string before = files::CurrentDir();
  const std::string base = testfolders::FreshResolved("rows_below");
  const std::string project = base + "Pr\xC3\xBC" "fstand/", elsewhere = base + "elsewhere/";
  const char* const subs[] = {"\xD0\xB4\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5",                       // данные
                              "\xCE\x9C\xCE\xB5\xCF\x84\xCF\x81\xCE\xAE\xCF\x83\xCE\xB5\xCE\xB9\xCF\x82"};  // Μετρήσεις
  std::vector<std::string> texts;  // by RAM, as placed
  {
    Designer d("rows_below_home");
    ASSERT_TRUE(std::filesystem::create_directories(elsewhere));
    std::vector<TBTRAM*> rams;
    for (int i = 0; i < 4; ++i) {
      auto* ram = dynamic_cast<TBTRAM*>(d.Place("TBTRAM", 60 + 120 * i, 80));
      ASSERT_NE(ram, nullptr);
      rams.push_back(ram);
    }
    ASSERT_TRUE(std::filesystem::create_directories(project));
    d.ui.Files = {files::FromOsPath(project + "rows.prj")};
    d.w.Action("Speichernals1")->trigger();
    ASSERT_EQ(files::CurrentDir(), files::FromOsPath(project));
    int seed = 1;
    std::size_t at = 0;
    for (const char* sub : subs) {
      const std::string text = HexText(seed++);
      ASSERT_TRUE(std::filesystem::create_directories(project + sub));
      ASSERT_TRUE(files::WriteAllAtomic(files::FromOsPath(project + sub + "/x.txt"), text));
      const std::string row = "./" + files::FromOsPath(sub) + "/x.txt";
      for (const bool typedIn : {true, false}) {
        SCOPED_TRACE(std::string(sub) + (typedIn ? " typed" : " chosen"));
        const std::size_t boxes = d.ui.Boxes.size();
        const bool closed = typedIn ? SetMemoryFile(d, *rams[at], QString::fromUtf8(("./" + std::string(sub) + "/x.txt").c_str()), {})
                                    : SetMemoryFile(d, *rams[at], {}, files::FromOsPath(project + sub + "/x.txt"));
        EXPECT_TRUE(closed) << (d.ui.Boxes.size() > boxes ? d.ui.Boxes.back().Text : std::string());
        EXPECT_EQ(d.ui.Boxes.size(), boxes);
        EXPECT_EQ(rams[at]->FileName, row);
        texts.push_back(text);
        ++at;
      }
    }
    d.w.Action("Speichern1")->trigger();

    // The designer's run (F9) loads each memory from its file.
    d.ui.Answers = {ui::idYes, ui::idYes};
    const std::size_t asked = d.ui.Boxes.size();
    d.w.activateWindow();
    (void)QTest::qWaitForWindowActive(&d.w);
    QTest::keyClick(&d.w, Qt::Key_F9);
    ASSERT_TRUE(Running) << (d.ui.Boxes.size() > asked ? d.ui.Boxes.back().Text : std::string("nothing asked"));
    for (std::size_t i = 0; i < rams.size(); ++i) {
      SCOPED_TRACE(files::Shown(rams[i]->FileName));
      EXPECT_EQ(rams[i]->Contents[0], ByteOf(texts[i], 0));
      EXPECT_EQ(rams[i]->Contents[3], ByteOf(texts[i], 3));
    }
    d.w.activateWindow();
    (void)QTest::qWaitForWindowActive(&d.w);
    QTest::keyClick(&d.w, Qt::Key_Escape);
    ASSERT_FALSE(Running);

    // Compiled from the main window into a folder beside the project, Yes to every question.
    ASSERT_TRUE(files::WriteAllAtomic(files::FromOsPath(base + "prog"), std::string("#!/bin/sh\nexit 0\n")));
    ASSERT_TRUE(Completed(CompileInTheDialog(d.w, d.ui, base + "compiled/", "rows", files::FromOsPath(base + "prog"))));
  }
  const std::string t = files::FromOsPath(base + "compiled/");
  for (const char* sub : subs) EXPECT_TRUE(files::FileExists(t + files::FromOsPath(sub) + "/x.txt")) << sub;
  {
    SCOPED_TRACE("in place");
    ExpectTheProgramReads(t, files::FromOsPath(elsewhere), texts);
  }
  {
    SCOPED_TRACE("copied into another folder, the designer's project gone");
    const std::string there = base + "handed on/";
    std::filesystem::copy(base + "compiled/", there, std::filesystem::copy_options::recursive);
    std::filesystem::rename(project, base + "away");
    ExpectTheProgramReads(files::FromOsPath(there), files::FromOsPath(elsewhere), texts);
  }
  ASSERT_TRUE(files::SetCurrentDir(before));
  files::RemoveFile(files::SettingsDir() + "Trust.ini");
}
