// Every road by which the user names a file for the program to write keeps away from the files
// that came with the program: each save dialog starts in a folder of the user's, and a target
// in the program's folder is refused before anything is written, however it is spelled (as it
// stands, a new name beside it, through a folder link, through "..", by a second hard name).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "common/TestFolders.h"
#include "app/BiboView.h"
#include "app/Compiler.h"
#include "app/MainWindow.h"
#include "app/SList.h"
#include "app/dialogs/DLG_RAM_ROM.h"
#include "core/Bibo.h"
#include "core/Project.h"
#include "core/Publics.h"
#include "core/Registry.h"
#include "core/Schaltung.h"
#include "core/Shipped.h"
#include "core/Translator.h"
#include "core/Trust.h"
#include "panel/Frontplatte.h"
#include "platform/DeviceNotes.h"
#include "core/PanelService.h"
#include "panel/PanelDocument.h"
#include "panel/dialogs/PreviewDlg.h"
#include "panel/graph/Graf.h"
#include "panel/instruments/InstrumentPrint.h"
#include "panel/instruments/FP_Graf.h"
#include "panel/instruments/FP_Stiftplotter.h"
#include "panel/instruments/FP_TABELLE.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/ScriptedUi.h"
#include "core/BiboKategorien.h"

namespace {

using testfolders::Folder;
const std::string& LibraryFolder() { return testfolders::LibraryFolder("guard_bibo"); }

// Every file below a folder with its bytes: what "unchanged" means for the shipped files.
std::map<std::string, std::string> Tree(const std::string& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    auto b = files::ReadAll(e.path().string());
    out[e.path().string()] = b ? std::string(b->begin(), b->end()) : "<unreadable>";
  }
  return out;
}

// A program folder with shipped files of every kind a save road writes, and a user's folder
// that reaches them by a folder link and by second hard names.
struct Installed {
  std::string saved = ProgramFolder;
  std::string program = Folder("guard_program");
  std::string examples = program + "Examples/";
  std::string home = Folder("guard_home");
  Installed() {
    ProgramFolder = program;
    files::MakeDirs(examples);
    std::filesystem::remove(home + "ex");
    std::filesystem::create_directory_symlink(examples, home + "ex");
  }
  ~Installed() { ProgramFolder = saved; }
  // The spellings of a shipped target with the extension ext.
  std::vector<std::string> Targets(const std::string& ext) {
    const std::string kept = examples + "Kept." + ext, hard = home + "hard." + ext;
    if (!files::FileExists(kept)) {
      EXPECT_TRUE(files::WriteAllAtomic(kept, std::string("shipped ") + ext));
    }
    files::RemoveFile(hard);
    EXPECT_EQ(::link(kept.c_str(), hard.c_str()), 0);
    // A link in the user's folder to a name not yet made in the program's folder: writing it
    // makes the file there.
    const std::string dangling = home + "dangling." + ext;
    std::filesystem::remove(dangling);
    std::filesystem::create_symlink(examples + "Made." + ext, dangling);
    const std::string up = home + "../" + files::FileNamePart(program.substr(0, program.size() - 1)) + "/";
    return {kept, examples + "New." + ext, home + "ex/Kept." + ext, home + "ex/New." + ext,
            up + "Examples/Kept." + ext, hard, dangling};
  }
};

struct Main {
  ui::ScopedScriptedUi ui;
  std::string dir = Folder("guard_main");
  TForm1 w{false};
  Main() {
    w.Project().SettingsIniPath = dir + "EXPKEL.INI";
    w.Bibo().BiboFolder = LibraryFolder();
    w.setGeometry(0, 0, 900, 640);
    w.StartUp(TCommandLine{});
    ui.Boxes.clear();
  }
  void Place(const std::string& cls) {
    ASSERT_TRUE(w.Bibo().PlaceClass(cls)) << cls;
    w.Project().MainPlatine().EndDrag(TPlatine::kButtonLeft);
  }
  template <class T>
  T* Element() {
    return w.PanelView().findChild<T*>();
  }
};

struct Road {
  const char* name;
  const char* ext;
  std::function<void(Main&)> setUp;  // what the user does before the road is open
  std::function<void(Main&)> go;
};

const QString kRefusal =
    "The files that came with the program (examples, macros, data) stay as they are.\rPlease choose a folder of your own.";

}  // namespace

TEST(SaveGuard, EveryRoadRefusesEveryShippedTargetAndStartsInTheUsersFolder) {
  LanguageIndex = 1;
  Installed inst;
  const std::vector<Road> roads = {
      {"project save as", "prj", [](Main& m) { m.Place("TBTLed"); },
       [](Main& m) { m.w.Action("Speichernals1")->trigger(); }},
      {"save as macro", "mak", [](Main& m) { m.Place("TBTPin"); },
       [](Main& m) { m.w.Action("MakroSpeichern1")->trigger(); }},
      {"panel settings", "EST",
       [](Main& m) {
         m.w.Panel().Options.ShowSaveBtn = true;
         m.w.PanelView().SetRunMode(true);
       },
       [](Main& m) { m.w.PanelView().SaveBtnClick(); }},
      {"parts list", "txt", nullptr, [](Main& m) { m.w.SList().SB_SaveClick(); }},
      {"library file", "bib", [](Main& m) { m.Place("TBTLed"); },
       [](Main& m) { m.w.findChild<QAction*>("SaveBibo1")->trigger(); }},
      {"table export", "TXT", [](Main& m) { m.Place("TBTTabelle"); },
       [](Main& m) {
         ASSERT_NE(m.Element<TTabelle>(), nullptr);
         m.Element<TTabelle>()->ExportText();
       }},
      {"recorder file", "GRF", [](Main& m) { m.Place("TBTGraf"); },
       [](Main& m) {
         ASSERT_NE(m.Element<TFPGraf>(), nullptr);
         m.Element<TFPGraf>()->ButtonClick(7, nullptr);
       }},
      {"plotter picture", "JPG", [](Main& m) { m.Place("TBTStiftplotter"); },
       [](Main& m) {
         ASSERT_NE(m.Element<TStiftplotter>(), nullptr);
         m.Element<TStiftplotter>()->SaveAs();
       }},
      {"memory contents", "txt", nullptr,
       [](Main&) {
         THexEditor e;
         e.Button4Click();
       }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    Main m;
    if (road.setUp) road.setUp(m);
    const std::vector<std::string> targets = inst.Targets(road.ext);
    const auto before = Tree(inst.program);
    m.ui.Boxes.clear();
    m.ui.Dialogs.clear();
    m.ui.Files.clear();
    for (const std::string& t : targets) m.ui.Files.push_back(t);
    m.ui.Files.push_back(std::nullopt);
    road.go(m);
    EXPECT_EQ(m.ui.Dialogs.size(), targets.size() + 1) << "the dialog stays open after each refusal";
    for (const auto& d : m.ui.Dialogs) {
      EXPECT_TRUE(d.Save);
      EXPECT_FALSE(d.Setup.InitialDir.empty());
      EXPECT_FALSE(IsShippedFolder(d.Setup.InitialDir)) << d.Setup.InitialDir;
    }
    EXPECT_EQ(m.ui.Boxes.size(), targets.size());
    for (const auto& b : m.ui.Boxes) EXPECT_EQ(QString::fromStdString(b.Text), kRefusal);
    EXPECT_EQ(Tree(inst.program), before) << "the shipped files are as they came";
    m.ui.Answers = {ui::idNo, ui::idNo};
  }
  LanguageIndex = 0;
}

// A name of the user's still passes every guard: the refusal is for shipped targets only.
TEST(SaveGuard, TheUsersOwnTargetIsTaken) {
  LanguageIndex = 1;
  Installed inst;
  Main m;
  m.Place("TBTTabelle");
  const std::string mine = inst.home + "mine.TXT";
  files::RemoveFile(mine);
  m.ui.Files = {mine};
  ASSERT_NE(m.Element<TTabelle>(), nullptr);
  EXPECT_TRUE(m.Element<TTabelle>()->ExportText());
  EXPECT_TRUE(files::FileExists(mine));
  EXPECT_TRUE(m.ui.Boxes.empty());
  m.ui.Answers = {ui::idNo, ui::idNo};
  LanguageIndex = 0;
}

// Targets named without the save dialog: a compile into the program's folder (typed into the
// dialog's folder field), and a file a run writes, which no allowance reaches.
TEST(SaveGuard, ACompileOrARunNeverWritesIntoTheProgramsFolder) {
  LanguageIndex = 2;
  Installed inst;
  inst.Targets("txt");
  const auto before = Tree(inst.program);
  Main m;
  m.Place("TBTLed");
  TCompileJob job(m.w.Project(), m.w.Panel());
  for (const std::string& folder : {inst.program, inst.examples + "compiled/", inst.home + "ex/compiled/"}) {
    SCOPED_TRACE(folder);
    m.ui.Boxes.clear();
    m.ui.Answers = {ui::idYes};
    EXPECT_EQ(job.Compile(folder, "prog"), "");
    ASSERT_EQ(m.ui.Boxes.size(), 1u);
    EXPECT_EQ(m.ui.Boxes[0].Caption, "Compilateur");
    EXPECT_NE(m.ui.Boxes[0].Text.find("restent tels quels"), std::string::npos) << m.ui.Boxes[0].Text;
  }
  EXPECT_FALSE(files::DirExists(inst.examples + "compiled"));
  // Proposed for an example: a folder of the user's.
  EXPECT_FALSE(IsShippedFolder(TCompileJob::DefaultCompilePath(inst.examples, inst.examples + "Kept.prj")));
  // A run's writer is refused every spelling of a shipped file, its own "Data" too, and keeps
  // its data folder.
  auto writer = CreateBauteil("TBTFileWrite");
  ASSERT_NE(writer, nullptr);
  files::MakeDirs(inst.program + "Data/");
  std::vector<std::string> shipped = inst.Targets("txt");
  shipped.push_back(inst.program + "Data/Bytes.txt");
  for (const std::string& t : shipped) EXPECT_FALSE(trust::MayWrite(*writer, t)) << t;
  EXPECT_TRUE(trust::MayWrite(*writer, DataFolder() + "Bytes.txt"));
  // A compiled program keeps its settings and data in its own folder, which the user's compile
  // made: there the folder is the user's and its data may be written.
  {
    const std::string home = std::getenv("KELVANTO_HOME") ? std::getenv("KELVANTO_HOME") : "";
    ::setenv("KELVANTO_HOME", inst.program.c_str(), 1);
    EXPECT_FALSE(IsShippedFile(inst.program + "Data/Bytes.txt"));
    EXPECT_TRUE(trust::MayWrite(*writer, DataFolder() + "Bytes.txt"));
    EXPECT_EQ(DataFolder(), inst.program + "Data/");
    if (home.empty())
      ::unsetenv("KELVANTO_HOME");
    else
      ::setenv("KELVANTO_HOME", home.c_str(), 1);
  }
  EXPECT_EQ(Tree(inst.program), before);
  m.ui.Answers = {ui::idNo, ui::idNo};
  LanguageIndex = 0;
}

namespace {

// Qt's print dialog, shown where the system has printers, as the user leaves it for a file: it
// selects a system printer as it opens (as Qt's does), and its "PDF file..." button is pressed.
struct PrintDialogs {
  int shown = 0;
  PrintDialogs() {
    PrintDialogRunner = [this](QPrinter& p) {
      ++shown;
      p.setPrinterName(QPrinterInfo::availablePrinterNames().value(0));
      return kPrintDialogFile;
    };
  }
  ~PrintDialogs() { PrintDialogRunner = nullptr; }
};

// The shared printer as an earlier setup (or any other road) left it: writing into `file`.
void PrinterWrites(const std::string& file) {
  SystemPrinter().setOutputFormat(QPrinter::PdfFormat);
  SystemPrinter().setOutputFileName(QString::fromStdString(file));
}

// The preview the road opens: `inside` runs in it, then it closes with Print.
void PrintFromPreview(Main& m, const std::function<void(TPreviewDlg&)>& inside = nullptr) {
  TPreviewDlg& d = m.w.PreviewDlg();
  QTimer::singleShot(0, &d, [&d, inside] {
    if (inside) inside(d);
    d.done(TPreviewDlg::kPrint);
  });
}

// File - Print..., as the menu offers it once the commands are up to date.
void PrintBoard(Main& m) {
  m.w.UpdateCommands();
  m.w.Action("Drucken1")->trigger();
}

struct PrintRoad {
  const char* name;
  std::function<void(Main&)> setUp;
  // Prints towards every target in turn.
  std::function<void(Main&, const std::vector<std::string>&)> go;
};

}  // namespace

// Every print that writes a file: the print dialogs (the preview's setup, the parts list), every
// print that uses the printer a setup left behind, and the roads that print into a file of their
// own. A shipped target is refused with the save guard's box, the printer keeps no name of it
// for a later print, and a dialog offers a file in the user's folder.
TEST(SaveGuard, EveryPrintRoadRefusesEveryShippedTarget) {
  LanguageIndex = 1;
  Installed inst;
  const std::vector<PrintRoad> roads = {
      {"board print, setup in the preview", [](Main& m) { m.Place("TBTLed"); },
       [&inst](Main& m, const std::vector<std::string>& targets) {
         PrintDialogs dialogs;
         m.ui.Dialogs.clear();
         m.ui.Files.assign(targets.begin(), targets.end());
         m.ui.Files.push_back(std::nullopt);
         // An example is open: its folder is the program's.
         ProjectFolder = inst.examples;
         PrintFromPreview(m, [](TPreviewDlg& d) { d.BitBtn1->click(); });
         PrintBoard(m);
         ProjectFolder.clear();
         EXPECT_TRUE(m.ui.Files.empty()) << "the dialog comes back after each refusal";
         ASSERT_EQ(m.ui.Dialogs.size(), targets.size() + 1);
         for (const auto& d : m.ui.Dialogs) {
           EXPECT_EQ(d.Setup.DefaultExt, "pdf");
           EXPECT_FALSE(d.Setup.FileName.empty()) << "a file in the user's folder is offered";
           EXPECT_EQ(ShippedTargetRefusal(files::WithSlash(d.Setup.InitialDir) + d.Setup.FileName), "");
         }
       }},
      {"parts list print", nullptr,
       [](Main& m, const std::vector<std::string>& targets) {
         PrintDialogs dialogs;
         m.ui.Dialogs.clear();
         m.ui.Files.assign(targets.begin(), targets.end());
         m.ui.Files.push_back(std::nullopt);
         m.w.SList().SB_PrintClick();
         EXPECT_TRUE(m.ui.Files.empty());
         for (const auto& d : m.ui.Dialogs) EXPECT_FALSE(IsShippedFolder(d.Setup.InitialDir)) << d.Setup.InitialDir;
       }},
      {"board print with the printer a setup left", [](Main& m) { m.Place("TBTLed"); },
       [](Main& m, const std::vector<std::string>& targets) {
         for (const std::string& t : targets) {
           PrinterWrites(t);
           PrintFromPreview(m);
           PrintBoard(m);
         }
       }},
      {"panel print with the printer a setup left", nullptr,
       [](Main& m, const std::vector<std::string>& targets) {
         for (const std::string& t : targets) {
           PrinterWrites(t);
           PrintFromPreview(m);
           m.w.PanelView().PrintPreview();
         }
       }},
      {"panel print into a file", nullptr,
       [](Main& m, const std::vector<std::string>& targets) {
         for (const std::string& t : targets) {
           TFrontplatte::PrintToFile = t;
           m.w.PanelView().PrintPanel();
         }
         TFrontplatte::PrintToFile.clear();
       }},
      {"recorder print", [](Main& m) { m.Place("TBTGraf"); },
       [](Main& m, const std::vector<std::string>& targets) {
         ASSERT_NE(m.Element<TFPGraf>(), nullptr);
         TGraf& g = *m.Element<TFPGraf>()->Graf();
         for (const std::string& t : targets) {
           PrinterWrites(t);
           EXPECT_FALSE(g.PrintDirect());
           TGraf::PrintToFile = t;
           EXPECT_FALSE(g.PrintDirect());
         }
         TGraf::PrintToFile.clear();
       }},
      {"plotter print", [](Main& m) { m.Place("TBTStiftplotter"); },
       [](Main& m, const std::vector<std::string>& targets) {
         ASSERT_NE(m.Element<TStiftplotter>(), nullptr);
         for (const std::string& t : targets) {
           PrinterWrites(t);
           m.Element<TStiftplotter>()->PrintDirect();
         }
       }},
      {"oscilloscope and analyser print", nullptr,
       [](Main&, const std::vector<std::string>& targets) {
         for (const std::string& t : targets) {
           PrinterWrites(t);
           EXPECT_FALSE(instrument_print::Job(-1, 0, "OSC").Ok());
           instrument_print::PrintToFile = t;
           EXPECT_FALSE(instrument_print::Job(-1, 0, "Plot").Ok());
         }
         instrument_print::PrintToFile.clear();
       }},
  };
  for (const PrintRoad& road : roads) {
    SCOPED_TRACE(road.name);
    Main m;
    if (road.setUp) road.setUp(m);
    const std::vector<std::string> targets = inst.Targets("prj");
    const auto before = Tree(inst.program);
    m.ui.Boxes.clear();
    road.go(m, targets);
    size_t refusals = 0;
    for (const auto& b : m.ui.Boxes) refusals += QString::fromStdString(b.Text) == kRefusal;
    EXPECT_GE(refusals, targets.size()) << "every shipped target is refused with the guard's box";
    EXPECT_TRUE(Tree(inst.program) == before) << "a shipped file was written";
    const std::string left = SystemPrinter().outputFileName().toStdString();
    EXPECT_EQ(ShippedTargetRefusal(left), "") << "a later print would write " << left;
    m.ui.Answers = {ui::idNo, ui::idNo};
  }
  SystemPrinter().setOutputFileName(QString());
  LanguageIndex = 0;
}

namespace {

// Qt's print dialog, wherever one comes, as the user fills it in: the output file typed into its
// field ("Print to File (PDF)" chosen) and Print pressed; where it has no such field, its button
// for a PDF file. A box it raises is answered No. From the third dialog on it is cancelled, so a
// dialog that keeps coming back ends the road.
struct QtPrintDialogUser {
  std::string file;
  int dialogs = 0;
  QTimer timer;
  explicit QtPrintDialogUser(std::string f) : file(std::move(f)) {
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      QWidget* w = QApplication::activeModalWidget();
      if (auto* box = qobject_cast<QMessageBox*>(w)) {
        box->done(QMessageBox::No);
        return;
      }
      auto* d = qobject_cast<QPrintDialog*>(w);
      if (!d || !d->isVisible() || d->property("answered").toBool()) return;
      d->setProperty("answered", true);
      if (++dialogs > 2) {
        d->reject();
        return;
      }
      auto* out = d->findChild<QLineEdit*>("filename");
      auto* printers = d->findChild<QComboBox*>("printers");
      auto* buttons = d->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
      if (out && out->isVisible() && printers && buttons) {
        printers->setCurrentIndex(printers->count() - 1);
        out->setText(QString::fromStdString(file));
        buttons->button(QDialogButtonBox::Ok)->click();
      } else if (auto* pdf = d->findChild<QPushButton*>("PdfFileBtn")) {
        pdf->click();
      } else {
        d->reject();
      }
    });
    timer.start();
  }
};

}  // namespace

// The output file of a print setup is a link in the user's folder to a name not yet made among
// the program's files. Whichever dialog takes the name, nothing is made there, the user's link
// stays, and the guard's refusal is shown; the printer keeps no name of it.
TEST(SaveGuard, APrintSetupLeavesALinkIntoTheProgramsFolderAndTheFolderAsTheyAre) {
  LanguageIndex = 1;
  Installed inst;
  const std::vector<PrintRoad> roads = {
      {"setup in the board's print preview", [](Main& m) { m.Place("TBTLed"); },
       [](Main& m, const std::vector<std::string>&) {
         TPreviewDlg& d = m.w.PreviewDlg();
         QTimer::singleShot(0, &d, [&d] {
           d.BitBtn1->click();
           d.done(TPreviewDlg::kCancel);
         });
         PrintBoard(m);
       }},
      {"setup in the panel's print preview", nullptr,
       [](Main& m, const std::vector<std::string>&) {
         TPreviewDlg& d = m.w.PreviewDlg();
         QTimer::singleShot(0, &d, [&d] {
           d.BitBtn1->click();
           d.done(TPreviewDlg::kCancel);
         });
         m.w.PanelView().PrintPreview();
       }},
      {"parts list print", nullptr, [](Main& m, const std::vector<std::string>&) { m.w.SList().SB_PrintClick(); }},
  };
  const std::string link = inst.home + "print.pdf", made = inst.examples + "Made.pdf";
  for (const PrintRoad& road : roads) {
    SCOPED_TRACE(road.name);
    Main m;
    if (road.setUp) road.setUp(m);
    SystemPrinter().setOutputFileName(QString());
    std::filesystem::remove(link);
    std::filesystem::create_symlink(made, link);
    const auto before = Tree(inst.program);
    m.ui.Boxes.clear();
    m.ui.Files = {link, std::nullopt};
    {
      QtPrintDialogUser qtDialog(link);
      road.go(m, {});
    }
    EXPECT_TRUE(Tree(inst.program) == before) << "a file was made among the program's files";
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(made)));
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(link))) << "the user's link is gone";
    size_t refusals = 0;
    for (const auto& b : m.ui.Boxes) refusals += QString::fromStdString(b.Text) == kRefusal;
    EXPECT_EQ(refusals, 1u) << "the guard's refusal was not shown";
    EXPECT_NE(SystemPrinter().outputFileName().toStdString(), link);
    std::filesystem::remove(made);
    m.ui.Answers = {ui::idNo, ui::idNo};
  }
  SystemPrinter().setOutputFileName(QString());
  LanguageIndex = 0;
}

// A print with nowhere to go (a PDF printer that was given no file, as after a refusal) says so
// in the user's language; the panel's print used to end without a word.
TEST(SaveGuard, APrintThatFailsSaysSo) {
  if (PrinterCount() > 0) GTEST_SKIP() << "a system printer takes the print";
  struct Case {
    int language;
    const char* road;
    const char* text;
    const char* where;  // where a file is chosen
  };
  const Case cases[] = {{0, "panel", "Drucken fehlgeschlagen", "Druckvorschau unter \"Setup...\""},
                        {1, "board", "Printing failed", "print preview under \"Setup...\""},
                        {2, "recorder", "L'impression a ", "sous \"Setup...\""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.road);
    Main m;
    LanguageIndex = c.language;
    const std::string road = c.road;
    if (road == "board") m.Place("TBTLed");
    if (road == "recorder") m.Place("TBTGraf");
    m.ui.Boxes.clear();
    SystemPrinter().setOutputFormat(QPrinter::PdfFormat);
    SystemPrinter().setOutputFileName(QString());
    if (road == "recorder") {
      ASSERT_NE(m.Element<TFPGraf>(), nullptr);
      EXPECT_FALSE(m.Element<TFPGraf>()->Graf()->PrintDirect());
    } else {
      PrintFromPreview(m);
      if (road == "panel")
        m.w.PanelView().PrintPreview();
      else
        PrintBoard(m);
    }
    ASSERT_EQ(m.ui.Boxes.size(), 1u);
    EXPECT_NE(m.ui.Boxes[0].Text.find(c.text), std::string::npos) << m.ui.Boxes[0].Text;
    EXPECT_NE(AnsiToUtf8(m.ui.Boxes[0].Text).find(c.where), std::string::npos) << m.ui.Boxes[0].Text;
    m.ui.Answers = {ui::idNo, ui::idNo};
  }
  LanguageIndex = 0;
}

// Without a printer the preview's Print leads to a PDF file: the guarded save dialog, in the
// user's language, offers one in the user's folder and the print goes there. Cancelled, the
// preview stays open, with nothing printed and no word of a failure.
TEST(SaveGuard, WithoutAPrinterThePreviewsPrintAsksForAPdfFile) {
  if (PrinterCount() > 0) GTEST_SKIP() << "a system printer takes the print";
  Installed inst;
  struct Case {
    int language;
    const char* title;
    const char* filter;
  };
  const Case cases[] = {{0, "Drucken", "PDF-Datei|*.pdf"}, {1, "Print", "PDF file|*.pdf"}, {2, "Imprimer", "Fichier PDF|*.pdf"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Main m;
    LanguageIndex = c.language;
    m.Place("TBTLed");
    SystemPrinter().setOutputFormat(QPrinter::PdfFormat);
    SystemPrinter().setOutputFileName(QString());
    const std::string pdf = inst.home + "board" + std::to_string(c.language) + ".pdf";
    files::RemoveFile(pdf);
    m.ui.Boxes.clear();
    m.ui.Dialogs.clear();
    m.ui.Files = {std::nullopt, pdf};
    TPreviewDlg& d = m.w.PreviewDlg();
    bool stayed = false;
    QTimer::singleShot(0, &d, [&] {
      d.OK->click();
      stayed = d.isVisible();
      if (stayed) d.OK->click();
      if (d.isVisible()) d.done(TPreviewDlg::kCancel);
    });
    PrintBoard(m);
    EXPECT_TRUE(stayed) << "a cancelled file choice closed the preview";
    ASSERT_EQ(m.ui.Dialogs.size(), 2u);
    for (const auto& dl : m.ui.Dialogs) {
      EXPECT_TRUE(dl.Save);
      EXPECT_EQ(dl.Setup.Title, c.title);
      EXPECT_EQ(dl.Setup.Filter, c.filter);
      EXPECT_EQ(dl.Setup.DefaultExt, "pdf");
      EXPECT_FALSE(dl.Setup.InitialDir.empty());
      EXPECT_FALSE(IsShippedFolder(dl.Setup.InitialDir)) << dl.Setup.InitialDir;
    }
    EXPECT_TRUE(m.ui.Boxes.empty()) << m.ui.Boxes[0].Text;
    const auto bytes = files::ReadAll(pdf);
    ASSERT_TRUE(bytes) << "nothing was printed into " << pdf;
    EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + std::min<size_t>(5, bytes->size())), "%PDF-");
    m.ui.Answers = {ui::idNo, ui::idNo};
  }
  SystemPrinter().setOutputFileName(QString());
  LanguageIndex = 0;
}

// A component that prints the panel during a run, or writes where the program's files are, is
// told in the run's notes: a box would hold the run until someone clicks it.
TEST(SaveGuard, DuringARunARefusalOrAFailedPrintIsANoteNotABox) {
  if (PrinterCount() > 0) GTEST_SKIP() << "a system printer takes the print";
  Installed inst;
  Main m;
  m.ui.Boxes.clear();
  devnotes::BeginRun("Start:", "Run:");
  SystemPrinter().setOutputFormat(QPrinter::PdfFormat);
  SystemPrinter().setOutputFileName(QString());
  m.w.PanelView().Activate(kPanelActivatePrintBit | 1);
  EXPECT_FALSE(MayWriteTarget(inst.Targets("prj")[0], "Kelvanto"));
  const auto notes = devnotes::RunNotes();
  devnotes::EndRun();
  EXPECT_TRUE(m.ui.Boxes.empty()) << m.ui.Boxes[0].Text;
  ASSERT_EQ(notes.size(), 2u) << devnotes::Format(notes);
  EXPECT_NE(notes[0].Text.find("Drucken fehlgeschlagen"), std::string::npos) << notes[0].Text;
  EXPECT_NE(notes[1].Text.find("bleiben, wie sie sind"), std::string::npos) << notes[1].Text;
}
