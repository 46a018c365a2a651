// What a new user meets after the first road, on the program's own windows: the panel stays
// where the user put it when a run starts, an example's panel leaves the tool bars and the
// library strip free and does not become the user's own panel place, numbers are written the
// chosen language's way, Modbus entries have whole labels and help of their own, the
// configuration window of an empty project says what it is for, and examples stay out of the
// history and out of the save dialog's folder and are never written over.
#include <gtest/gtest.h>

#include "platform/HangBound.h"
#include "common/TestFolders.h"
#include "common/PrivateHome.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>

#include "app/BiboView.h"
#include "app/BoardView.h"
#include "app/HelpViewer.h"
#include "app/MainWindow.h"
#include "app/ObjektListe.h"
#include "app/dialogs/Dlg_SupportedHardware.h"
#include "core/Bibo.h"
#include "core/BiboKategorien.h"
#include "core/Iobt.h"
#include "core/MainSettings.h"
#include "core/Project.h"
#include "core/Publics.h"
#include "core/RunControl.h"
#include "core/Schaltung.h"
#include "core/Shipped.h"
#include "core/Translator.h"
#include "examples/Expected.h"
#include "hardware/modbus/Modbus.h"
#include "panel/FP_Designer.h"
#include "panel/FP_Element.h"
#include "panel/FP_Registry.h"
#include "panel/Frontplatte.h"
#include "panel/PanelDocument.h"
#include "platform/Files.h"
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/Locale.h"
#include "platform/ScriptedUi.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtStrings.h"
#include "platform/qt/QtUiServices.h"

namespace {

using testfolders::Folder;
const std::string& LibraryFolder() { return testfolders::LibraryFolder("mile_bibo"); }

// The main window with the library of the build, shown at a size a screen has.
struct Main {
  ui::ScopedScriptedUi ui;
  std::string dir;
  TForm1 w{false};
  explicit Main(const std::string& name) : dir(Folder(name)) {
    w.Project().SettingsIniPath = dir + "EXPKEL.INI";
    w.Bibo().BiboFolder = LibraryFolder();
    w.setGeometry(0, 0, 780, 560);
    w.StartUp(TCommandLine{});
    w.activateWindow();
    [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&w);
    ui.Boxes.clear();
  }
  TPlatine& board() { return w.Project().MainPlatine(); }
  void Place(const std::string& cls) {
    ASSERT_TRUE(w.Bibo().PlaceClass(cls)) << cls;
    board().EndDrag(TPlatine::kButtonLeft);
  }
};

// The user drags the window there: a change the program did not ask for.
void UserMoves(QWidget& window, const QRect& r) {
  window.setGeometry(r);
  QApplication::processEvents();
}

// The program's folder of a test: its examples lie in it, as an installation's do.
struct ProgramFolderAt {
  std::string saved = ProgramFolder;
  std::string dir;
  explicit ProgramFolderAt(const std::string& name) : dir(Folder(name)) {
    ProgramFolder = dir;
    files::MakeDirs(dir + "Examples/");
  }
  ~ProgramFolderAt() { ProgramFolder = saved; }
};

// An example project whose panel was saved at the given place, written by the program itself.
void WriteExample(const std::string& path, const QRect& panelPlace) {
  ui::ScopedScriptedUi ui;
  TForm1 scratch(false);
  scratch.Project().SettingsIniPath = files::FolderPart(path) + "scratch.ini";
  scratch.Bibo().PlaceClass("TBTLed");
  scratch.Project().MainPlatine().EndDrag(TPlatine::kButtonLeft);
  scratch.PanelView().setGeometry(panelPlace);
  ASSERT_TRUE(scratch.Project().SaveProject(path));
  scratch.Project().NewProject();
}

}  // namespace

// ---- the panel's place at a run start ----------------------------------------------------------

TEST(LastMile, ARunStartLeavesThePanelWhereTheUserSeesItWhicheverProject) {
  UsePrivateHome();
  LanguageIndex = 0;
  Main m("mile_place");
  TForm1& w = m.w;
  TFrontplatte& panel = w.PanelView();
  w.SetFastMode(false);
  const std::string file = m.dir + "Place.prj";
  m.Place("TBTLed");
  m.ui.Files = {file};
  w.Action("Speichernals1")->trigger();
  ASSERT_TRUE(files::FileExists(file));

  // A run leaves its panel placement in the values file.
  UserMoves(panel, {250, 200, 300, 200});
  w.FPStart();
  ASSERT_TRUE(Running);
  w.FPStop();

  // Opened again and moved by the user before F9: the run starts where the user put it, and the
  // stop leaves it there.
  m.ui.Answers = {ui::idNo};
  ASSERT_TRUE(w.Project().OpenProject(file));
  w.ShowFrontPanel();
  UserMoves(panel, {260, 150, 300, 200});
  w.FPStart();
  ASSERT_TRUE(Running);
  QApplication::processEvents();
  EXPECT_EQ(panel.geometry().topLeft(), QPoint(260, 150));
  w.FPStop();
  EXPECT_EQ(panel.geometry().topLeft(), QPoint(260, 150));

  // Opened again and placed by the program, not by the user: the run keeps that place too, not
  // the one the values file holds. What the user sees before F9 is where the run is.
  m.ui.Answers = {ui::idNo};
  ASSERT_TRUE(w.Project().OpenProject(file));
  panel.Place({200, 100, 300, 200});
  w.ShowFrontPanel();  // off the library strip: where the user sees it
  QApplication::processEvents();
  const QPoint seen = panel.geometry().topLeft();
  w.FPStart();
  QApplication::processEvents();
  EXPECT_EQ(panel.geometry().topLeft(), seen);
  w.FPStop();
  EXPECT_EQ(panel.geometry().topLeft(), seen);

  // A new unnamed project, with the values file an earlier session left for unnamed projects
  // at another place: the panel restored at the user's last place stays there.
  TMemIniFile stale;
  stale.WriteString("Kelvanto", "AutoSave", "1");
  stale.WriteString("Kelvanto", "Left", "700");
  stale.WriteString("Kelvanto", "Top", "420");
  stale.WriteString("Kelvanto", "Width", "320");
  stale.WriteString("Kelvanto", "Height", "210");
  ASSERT_TRUE(files::WriteAllAtomic(files::UserDir() + "UNSAVED_Default.set", stale.GetText()));
  m.ui.Answers = {ui::idNo};
  w.Action("DateiNeuBtn")->trigger();
  ASSERT_TRUE(w.Project().ProjectFile().empty());
  panel.Place({220, 120, 300, 200});
  w.ShowFrontPanel();
  m.Place("TBTLed");
  QApplication::processEvents();
  const QPoint restored = panel.geometry().topLeft();
  w.FPStart();
  ASSERT_TRUE(Running);
  QApplication::processEvents();
  EXPECT_EQ(panel.geometry().topLeft(), restored);
  w.FPStop();
  EXPECT_EQ(panel.geometry().topLeft(), restored);
  w.SetFastMode(true);
}

// ---- an example's panel ---------------------------------------------------------------------

TEST(LastMile, RecorderPanelShowsItsElementsWholeOnA1366x768Screen) {
  // The size a panel gets on a 1366 x 768 screen: the main window maximised, its title, menu
  // and tool bars at the top, the panel window below them with its own title bar and border.
  UsePrivateHome();
  LanguageIndex = 1;
  Main m("mile_small_screen");
  TForm1& w = m.w;
  TFrontplatte& panel = w.PanelView();
  const int bars = w.centralWidget()->mapToGlobal(QPoint(0, 0)).y() - w.geometry().top();
  const int title = 30, border = 4;
  const QSize room(1366 - 2 * border, 768 - title - bars - title - border);

  const examples::Expectation* recorder = examples::ExpectationOf("Schreiber.prj");
  ASSERT_NE(recorder, nullptr);
  const char* const dirs[3] = {"Beispiele", "Examples", "Exemples"};
  for (int language = 0; language < 3; ++language) {
    const examples::Expectation& x = *recorder;
    const std::string file = std::string(KEL_BUILD_DIR) + "/" + dirs[language] + "/" + x.File[language];
    m.ui.Files = {file};
    w.Action("Beispiele1")->trigger();
    ASSERT_EQ(w.Project().ProjectFile(), file);
    w.ShowFrontPanel();
    const TPanelBounds& stored = w.Panel().Options.Bounds;
    panel.resize(std::min(stored.Width, room.width()), std::min(stored.Height, room.height()));
    QApplication::processEvents();
    auto* scroll = panel.findChild<QScrollArea*>("ScrollBox");
    ASSERT_NE(scroll, nullptr);
    const QRect seen = scroll->viewport()->rect();
    for (TFP_Element* e : w.Panel().MainDesign()->Elements()) {
      if (!e->isVisibleTo(&panel)) continue;
      const QRect r(e->mapTo(scroll->viewport(), QPoint(0, 0)), e->size());
      EXPECT_TRUE(seen.contains(r)) << x.File[language] << ": " << e->ClassName() << " at " << r.x() << "," << r.y() << " "
                                    << r.width() << "x" << r.height() << ", the panel shows " << seen.width() << "x"
                                    << seen.height();
    }
  }
}

TEST(LastMile, AnExamplesPanelLeavesToolBarsAndStripFreeAndIsNotTheUsersPlace) {
  UsePrivateHome();
  LanguageIndex = 1;
  ProgramFolderAt program("mile_program_place");
  const std::string example = program.dir + "Examples/Corner.prj";
  // Saved over where the main window keeps its tool bars and the strip's category button.
  WriteExample(example, {10, 30, 320, 220});

  Main m("mile_example_place");
  TForm1& w = m.w;
  TFrontplatte& panel = w.PanelView();
  // The user's own place, from this session.
  UserMoves(panel, {230, 250, 300, 200});
  const QRect own = panel.geometry();
  w.WriteSettings();

  m.ui.Files = {example};
  w.Action("Beispiele1")->trigger();
  ASSERT_EQ(w.Project().ProjectFile(), example);
  QApplication::processEvents();
  const QRect frame = panel.frameGeometry();
  const QRect tools(w.frameGeometry().topLeft(),
                    QPoint(w.frameGeometry().right(), w.centralWidget()->mapToGlobal(QPoint(0, 0)).y() - 1));
  const QRect strip(w.LibraryHost()->mapToGlobal(QPoint(0, 0)), w.LibraryHost()->size());
  EXPECT_FALSE(frame.intersects(tools)) << frame.x() << "," << frame.y();
  EXPECT_FALSE(frame.intersects(strip)) << frame.x() << "," << frame.y();
  EXPECT_TRUE(panel.screen()->availableGeometry().contains(panel.geometry()));

  // The session ends with the example open: the next one finds the user's own place.
  w.WriteSettings();
  const TMainSettings s = TMainSettings::Read(w.Project().SettingsIniPath, TMainSettings{});
  EXPECT_EQ(QRect(s.FPX, s.FPY, s.FPW, s.FPH), own);

  // Moved by the user while the example is open, the place is the user's again.
  UserMoves(panel, {180, 240, 310, 210});
  const QRect moved = panel.geometry();
  w.WriteSettings();
  const TMainSettings later = TMainSettings::Read(w.Project().SettingsIniPath, TMainSettings{});
  EXPECT_EQ(QRect(later.FPX, later.FPY, later.FPW, later.FPH), moved);
  m.ui.Answers = {ui::idNo};
  LanguageIndex = 0;
}

// ---- numbers in the user's language ------------------------------------------------------------

namespace {

// A canvas that keeps every text drawn through it, and the pieces put out on one line, so that
// an element that writes its text a character at a time is read as a whole.
class TextCanvas : public QtCanvas {
 public:
  using QtCanvas::QtCanvas;
  std::vector<std::string> Texts;
  std::map<int, std::map<int, std::string>> Lines;  // y -> x -> piece
  void TextOut(int x, int y, const std::string& t) override {
    Texts.push_back(t);
    Lines[y][x] += t;
    QtCanvas::TextOut(x, y, t);
  }
  void TextRect(const TRect& r, int x, int y, const std::string& t) override {
    Texts.push_back(t);
    QtCanvas::TextRect(r, x, y, t);
  }
  int DrawText(const std::string& t, TRect& r, unsigned f) override {
    Texts.push_back(t);
    return QtCanvas::DrawText(t, r, f);
  }
};

// The texts a new element shows: what it paints (each piece, and each line whole) and what its
// child controls carry. (The LED segments of an LED display have a point only, in every language.)
std::vector<std::string> ElementTexts(TFP_Element& e) {
  QImage img(std::max(1, e.width()), std::max(1, e.height()), QImage::Format_ARGB32_Premultiplied);
  std::vector<std::string> out;
  {
    TextCanvas c(&img);
    e.Paint(c);
    out = c.Texts;
    for (const auto& [y, pieces] : c.Lines) {
      std::string line;
      for (const auto& [x, piece] : pieces) line += piece;
      out.push_back(line);
    }
  }
  for (auto* l : e.findChildren<QLabel*>()) out.push_back(LossyFromQ(l->text()));
  for (auto* l : e.findChildren<QLineEdit*>()) out.push_back(LossyFromQ(l->text()));
  return out;
}

}  // namespace

TEST(LastMile, NumbersInLibraryEntriesAndNewElementsFollowTheChosenLanguage) {
  UsePrivateHome();
  // A machine set to a German region: the user's choice of language decides all the same.
  const FixedLocale german(",");
  ScopedLocale region(german);
  // A date's points ("14.12.2026") are not a decimal point.
  const std::regex decimalComma("[0-9],[0-9]"), decimalPoint("(^|[^0-9.])[0-9]+\\.[0-9]+($|[^0-9.])");
  // On the board a pin's name may join a byte and a bit ("R0.7"): that is no number.
  const std::regex boardDecimalPoint("(^|[^0-9.A-Za-z])[0-9]+\\.[0-9]+($|[^0-9.])");
  for (int lang : {1, 2}) {
    SCOPED_TRACE(lang);
    LanguageIndex = static_cast<std::uint8_t>(lang);
    Main m(lang == 1 ? "mile_numbers_en" : "mile_numbers_fr");
    TBiboPanel& lib = m.w.Bibo();
    // Every entry of every category of the strip.
    int entries = 0;
    for (int k = 0; k < kKategorieCount; ++k) {
      if (lib.Kategorien()[static_cast<std::size_t>(k)].Datei.empty()) continue;
      lib.LoadKategorie(k);
      TBibo& strip = lib.Bibo();
      for (int i = 0; i < strip.Count(); ++i) {
        auto* io = dynamic_cast<TIOBauteil*>(&strip.Entry(i));
        if (!io) continue;
        ++entries;
        if (lang == 1) {
          EXPECT_FALSE(std::regex_search(io->BiboName(), decimalComma)) << io->ClassName() << ": " << io->BiboName();
        }
        // The symbol the board shows of it (a numeric display's sample number, say).
        QImage img(std::max(1, io->Body.Right + 40), std::max(1, io->Body.Bottom + 40), QImage::Format_ARGB32_Premultiplied);
        TextCanvas c(&img);
        io->Paint(c);
        for (const std::string& t : c.Texts) {
          if (lang == 1) {
            EXPECT_FALSE(std::regex_search(t, decimalComma)) << io->ClassName() << " on the board: " << t;
          } else {
            EXPECT_FALSE(std::regex_search(t, boardDecimalPoint)) << io->ClassName() << " on the board: " << t;
          }
        }
      }
    }
    EXPECT_GT(entries, 100);
    // Every element class as a new object.
    QWidget host;
    host.resize(800, 600);
    int elements = 0;
    for (const std::string& name : RegisteredElementClasses()) {
      // Players of other media show no number of their own.
      if (name == "TFP_Browser" || name == "TMediPlayer") continue;
      const TFPElementFactory* make = FindElementClass(name);
      ASSERT_TRUE(make);
      std::unique_ptr<TFP_Element> e((*make)(&host));
      if (e->width() < 8) e->resize(160, 60);
      ++elements;
      for (const std::string& t : ElementTexts(*e)) {
        if (lang == 1) {
          EXPECT_FALSE(std::regex_search(t, decimalComma)) << name << ": " << t;
        } else {
          EXPECT_FALSE(std::regex_search(t, decimalPoint)) << name << ": " << t;
        }
      }
    }
    EXPECT_GT(elements, 20);
  }
  LanguageIndex = 0;
}

// ---- Modbus entries --------------------------------------------------------------------------

namespace {

class RecordingHelp : public HelpService {
 public:
  bool Available() const override { return true; }
  void ShowTopic(const std::string&, int context) override { Shown.push_back({context, ""}); }
  void ShowSection(const std::string&, int context, const std::string& section) override {
    Shown.push_back({context, section});
  }
  std::vector<std::pair<int, std::string>> Shown;
};

}  // namespace

TEST(LastMile, ModbusEntriesHaveWholeLabelsAndTheirQuestionMarkOpensTheirOwnSection) {
  UsePrivateHome();
  InitTranslator();
  LanguageIndex = 1;
  Main m("mile_modbus");
  TBiboPanel& lib = m.w.Bibo();
  RecordingHelp help;
  HelpService& before = Help();
  SetHelpService(&help);
  std::map<std::string, std::string> seen;  // interface class -> entry text
  for (int k = 0; k < kKategorieCount; ++k) {
    if (lib.Kategorien()[static_cast<std::size_t>(k)].Datei.empty()) continue;
    lib.LoadKategorie(k);
    TBibo& strip = lib.Bibo();
    for (int i = 0; i < strip.Count(); ++i) {
      const TBiboHardwareInfo hw = BiboHardware(strip.Entry(i));
      if (!hw.IsHardware || hw.InterfaceClass.find("Modbus") == std::string::npos) continue;
      auto* io = dynamic_cast<TIOBauteil*>(&strip.Entry(i));
      ASSERT_TRUE(io);
      seen[hw.InterfaceClass] = io->BiboName();
      // The "?" box at the entry's lower left corner.
      const int v = static_cast<int>(std::nearbyint(strip.BiboZoom * 16));
      const int bottom = strip.EntryBottoms[static_cast<std::size_t>(i)] + (strip.TextOnly ? 0 : 4);
      help.Shown.clear();
      strip.MouseDown(TBibo::Button::Left, 22 * v / 254, (bottom - 22) * v / 254);
      ASSERT_EQ(help.Shown.size(), 1u) << hw.InterfaceClass;
      EXPECT_EQ(help.Shown[0].second, hw.InterfaceClass);
    }
  }
  SetHelpService(&before);
  EXPECT_GE(seen.size(), 8u);
  EXPECT_EQ(seen["TModbus_ReadRegs"], "Function 03\rRead Holding Registers");
  EXPECT_EQ(seen["TModbusRTU_WriteCoils"], "Function 15\rWrite Multiple Coils");
  for (const auto& [cls, text] : seen) {
    const std::string label = text.substr(text.find('\r') + 1);
    // Never a word cut in two: the label is the function text after its code, or all of it.
    const bool whole = label == "Read Coils" || label == "Read Discrete Inputs" || label == "Read Holding Registers" ||
                       label == "Read Input Registers" || label == "Write Single Coil" ||
                       label == "Write Single Register" || label == "Write Multiple Coils" ||
                       label == "Write Multiple Registers" || label.rfind("Unsupported function ", 0) == 0;
    EXPECT_TRUE(whole) << cls << ": " << text;
    EXPECT_EQ(text.rfind("Function ", 0), 0u) << cls;
  }
  // The shared page has a section for each class, where its "?" leads.
  const auto page = files::ReadAll(std::string(KEL_BUILD_DIR) + "/help/en/36010.html");
  ASSERT_TRUE(page);
  const std::string html(page->begin(), page->end());
  for (const auto& [cls, text] : seen) EXPECT_NE(html.find("id=\"" + cls + "\""), std::string::npos) << cls;
  LanguageIndex = 0;
}

// A placed component's help opens its own section of the shared page from every way in: F1,
// the board's popup menu, the library strip's "?" and a row of the supported hardware; and its
// hint names the port it reaches, as set.
TEST(LastMile, EveryWayIntoAComponentsHelpOpensItsOwnSection) {
  UsePrivateHome();
  InitTranslator();
  LanguageIndex = 1;
  Main m("mile_help_ways");
  RecordingHelp help;
  HelpService& before = Help();
  SetHelpService(&help);
  m.Place("HardwareTModbus_ReadRegs");
  TPlatine& b = m.board();
  TIOBauteil* placed = nullptr;
  for (const auto& o : b.Objects())
    if (auto* c = dynamic_cast<TIOBauteil*>(o.get()); c && BiboHardware(*c).InterfaceClass == "TModbus_ReadRegs") placed = c;
  ASSERT_TRUE(placed);
  b.SelectAll(false);
  b.Select(placed, true);
  ASSERT_TRUE(b.OneComponentSelected());

  m.w.ShowHelp();  // F1
  m.w.BoardView().ShowPopup(QPoint(10, 10));
  QMenu* menu = m.w.BoardView().PopupMenu();
  ASSERT_TRUE(menu);
  QAction* fromBoard = menu->findChild<QAction*>("Hilfe2");
  ASSERT_TRUE(fromBoard);
  fromBoard->trigger();
  menu->close();
  {
    TSupportedHardwareDlg hardware(&m.w);
    QTreeWidgetItem* row = nullptr;
    for (int f = 0; f < hardware.List->topLevelItemCount(); ++f)
      for (int i = 0; i < hardware.List->topLevelItem(f)->childCount(); ++i)
        if (hardware.List->topLevelItem(f)->child(i)->text(0).contains("(TModbus_ReadRegs)"))
          row = hardware.List->topLevelItem(f)->child(i);
    ASSERT_TRUE(row);
    hardware.OpenHelp(row);  // a double click on the row
  }
  SetHelpService(&before);
  ASSERT_EQ(help.Shown.size(), 3u);
  for (const auto& [context, section] : help.Shown) {
    EXPECT_EQ(context, placed->HelpContext);
    EXPECT_EQ(section, "TModbus_ReadRegs");
  }
  // A client reaches the server at 127.0.0.1, port 502, until the user sets another.
  const std::string hint = placed->GetHinweistext();
  EXPECT_NE(hint.find("127.0.0.1:502"), std::string::npos) << hint;
  EXPECT_EQ(hint.find("3389"), std::string::npos) << hint;
  LanguageIndex = 0;
}

// ---- the configuration window ------------------------------------------------------------------

TEST(LastMile, TheConfigurationWindowOfAnEmptyProjectSaysWhatItIsForAndOffersHelp) {
  UsePrivateHome();
  for (int lang : {0, 1, 2}) {
    SCOPED_TRACE(lang);
    LanguageIndex = static_cast<std::uint8_t>(lang);
    Main m("mile_config");
    struct Seen {
      bool found = false, helpShown = false, noteShown = false, treeShown = true;
      QString help, note;
    };
    auto look = [&] {
      Seen s;
      QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<TObjektliste*>(QApplication::activeModalWidget());
        if (!dlg) return;
        s.found = true;
        if (auto* b = dlg->findChild<QPushButton*>("HelpBtn")) {
          s.helpShown = b->isVisible();
          s.help = b->text();
        }
        if (auto* n = dlg->findChild<QLabel*>("EmptyNote")) {
          s.noteShown = n->isVisible();
          s.note = n->text();
        }
        s.treeShown = dlg->Tree()->isVisible();
        dlg->accept();
      });
      m.w.Action("Anwendung1")->trigger();
      return s;
    };
    const Seen empty = look();
    ASSERT_TRUE(empty.found);
    EXPECT_TRUE(empty.helpShown);
    EXPECT_EQ(empty.help, QString(lang == 0 ? "&Hilfe" : lang == 1 ? "&Help" : "&Aide"));
    EXPECT_TRUE(empty.noteShown);
    EXPECT_FALSE(empty.treeShown);
    EXPECT_GT(empty.note.size(), 60);

    // With a component the tree shows it, and the note goes.
    m.Place("TBTLed");
    const Seen filled = look();
    ASSERT_TRUE(filled.found);
    EXPECT_TRUE(filled.treeShown);
    EXPECT_FALSE(filled.noteShown);
    m.ui.Answers = {ui::idNo};
  }
  LanguageIndex = 0;
}

// ---- history and the save dialog ------------------------------------------------------------

// The desktop names the documents folder in its own settings file (a German desktop: ~/Dokumente)
// and exports no variable: File - Save as... of a first project opens there, as the desktop's own
// libraries read that file - "$HOME" expanded, quotes, comments, the last line; the variable
// wins; the home folder itself there means none.
TEST(LastMile, SaveAsOpensInTheDesktopsDocumentsFolder) {
  UsePrivateHome();
  LanguageIndex = 1;
  const std::string home = Folder("mile_desktop_home");
  for (const char* f : {"Dokumente/", "Documents/", "Eigene Dateien/", "Env/"}) files::MakeDirs(home + f);
  const std::string config = home + "xdg/";
  files::MakeDirs(config);
  const char* oldHome = std::getenv("HOME");
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  const std::string savedHome = oldHome ? oldHome : "", savedConfig = oldConfig ? oldConfig : "";
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  ProjectFolder.clear();
  NoteOwnProjectFolder("");
  Main m("mile_desktop");
  m.Place("TBTLed");
  const struct {
    const char* name;
    std::string dirs, env, want;
  } cases[] = {
      {"german desktop", "# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", "",
       home + "Dokumente/"},
      {"braces, blanks, no quotes", "  XDG_DOCUMENTS_DIR=${HOME}/Dokumente\n", "", home + "Dokumente/"},
      {"a name with a blank", "XDG_DOCUMENTS_DIR=\"$HOME/Eigene Dateien\"\n", "", home + "Eigene Dateien/"},
      {"absolute", "XDG_DOCUMENTS_DIR=\"" + home + "Dokumente\"\n", "", home + "Dokumente/"},
      {"last line holds", "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", "", home + "Dokumente/"},
      {"commented out", "#XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", "", home + "Documents/"},
      {"the home folder means none", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", "", home},
      {"a folder not there", "XDG_DOCUMENTS_DIR=\"$HOME/Gone\"\n", "", home + "Documents/"},
      {"relative names nothing", "XDG_DOCUMENTS_DIR=\"Dokumente\"\n", "", home + "Documents/"},
      {"the variable wins", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", home + "Env", home + "Env/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(files::WriteAllAtomic(config + "user-dirs.dirs", c.dirs));
    if (c.env.empty()) ::unsetenv("XDG_DOCUMENTS_DIR");
    else ::setenv("XDG_DOCUMENTS_DIR", c.env.c_str(), 1);
    m.ui.Dialogs.clear();
    m.ui.Files = {std::nullopt};
    m.w.Action("Speichernals1")->trigger();
    ASSERT_FALSE(m.ui.Dialogs.empty());
    EXPECT_EQ(files::WithSlash(m.ui.Dialogs.back().Setup.InitialDir), c.want);
  }
  ::unsetenv("XDG_DOCUMENTS_DIR");
  m.ui.Answers = {ui::idNo};
  ::setenv("HOME", savedHome.c_str(), 1);
  if (oldConfig) ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
  else ::unsetenv("XDG_CONFIG_HOME");
  LanguageIndex = 0;
}

TEST(LastMile, ExamplesEnterNoHistoryAndANewProjectIsSavedWhereTheUsersFilesAre) {
  UsePrivateHome();
  LanguageIndex = 1;
  ProgramFolderAt program("mile_program_history");
  std::vector<std::string> examples;
  for (int i = 0; i < 4; ++i) {
    examples.push_back(program.dir + "Examples/Ex" + std::to_string(i) + ".prj");
    WriteExample(examples.back(), {400, 250, 300, 200});
  }
  // The user's documents folder, under a home of the test's own.
  const std::string home = Folder("mile_home");
  files::MakeDirs(home + "Documents/");
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome ? oldHome : "";
  ::setenv("HOME", home.c_str(), 1);
  ::unsetenv("XDG_DOCUMENTS_DIR");

  {
    // A first session: nothing opened yet, a new project's save starts in the documents.
    ProjectFolder.clear();
    NoteOwnProjectFolder("");
    Main m("mile_history");
    m.Place("TBTLed");
    m.ui.Files = {std::nullopt};
    m.w.Action("Speichernals1")->trigger();
    ASSERT_FALSE(m.ui.Dialogs.empty());
    EXPECT_EQ(files::WithSlash(m.ui.Dialogs.back().Setup.InitialDir), home + "Documents/");
    m.ui.Answers = {ui::idNo};
  }
  Main m("mile_history");
  TForm1& w = m.w;
  // Three projects of the user's own.
  const std::string own = Folder("mile_own");
  for (int i = 0; i < 3; ++i) {
    m.Place("TBTLed");
    ASSERT_TRUE(w.Project().SaveProject(own + "Mine" + std::to_string(i) + ".prj"));
  }
  const auto mine = w.Project().History();
  // Four examples opened.
  for (const std::string& ex : examples) {
    m.ui.Answers = {ui::idNo};
    m.ui.Files = {ex};
    w.Action("Beispiele1")->trigger();
    ASSERT_EQ(w.Project().ProjectFile(), ex);
  }
  EXPECT_EQ(w.Project().History(), mine);
  for (int i = 0; i < 3; ++i) EXPECT_NE(w.HistoryAction(i)->text().indexOf("Mine"), -1) << i;

  // A new project after an example: the save dialog starts where the user's own files are.
  m.ui.Answers = {ui::idNo};
  w.Action("DateiNeuBtn")->trigger();
  m.Place("TBTLed");
  m.ui.Dialogs.clear();
  m.ui.Files = {std::nullopt};
  w.Action("Speichernals1")->trigger();
  ASSERT_FALSE(m.ui.Dialogs.empty());
  EXPECT_EQ(files::WithSlash(m.ui.Dialogs.back().Setup.InitialDir), own);
  // Saving the example itself under a name starts there too, not in the program's folder.
  m.ui.Answers = {ui::idNo};
  m.ui.Files = {examples[0]};
  w.Action("Beispiele1")->trigger();
  m.ui.Dialogs.clear();
  m.ui.Files = {std::nullopt};
  w.Action("Speichernals1")->trigger();
  ASSERT_FALSE(m.ui.Dialogs.empty());
  EXPECT_EQ(files::WithSlash(m.ui.Dialogs.back().Setup.InitialDir), own);
  m.ui.Answers = {ui::idNo};
  if (oldHome)
    ::setenv("HOME", savedHome.c_str(), 1);
  else
    ::unsetenv("HOME");
  LanguageIndex = 0;
}

// ---- the examples stay as they came -------------------------------------------------------------

namespace {

// The real message boxes, answered as a user in a hurry does: Enter on every box, a file
// dialog cancelled. Each box's text is kept.
struct EnterOnEveryBox {
  QtUiServices real;
  ui::UiServices& before = ui::Ui();
  QTimer timer;
  QStringList boxes;
  int fileDialogs = 0;
  explicit EnterOnEveryBox(QWidget* parent) : real(parent) {
    ui::SetUi(&real);
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->isVisible()) {
        boxes << box->text();
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
      } else if (auto* dlg = qobject_cast<QDialog*>(modal)) {
        ++fileDialogs;
        dlg->reject();
      }
    });
    timer.start();
  }
  ~EnterOnEveryBox() { ui::SetUi(&before); }
};

std::vector<std::uint8_t> Bytes(const std::string& path) { return files::ReadAll(path).value_or(std::vector<std::uint8_t>{}); }

}  // namespace

TEST(LastMile, AShippedExampleIsNeverWrittenNotByEnterAtTheQuestionNorBySave) {
  UsePrivateHome();
  LanguageIndex = 1;
  ProgramFolderAt program("mile_program_kept");
  const std::string example = program.dir + "Examples/Kept.prj";
  const std::string own = Folder("mile_kept_own") + "Mine.prj";
  WriteExample(example, {400, 250, 300, 200});
  WriteExample(own, {400, 250, 300, 200});
  Main m("mile_kept");
  TForm1& w = m.w;

  // Changed, then a new project: Enter at "Save changes?" is Yes for either file. The user's
  // own file is written; the example's save is a "Save as" (its dialog cancelled here), which
  // leaves the example's bytes and the changes as they were and the new project does not come.
  struct Case {
    std::string file;
    bool own;
  };
  for (const Case& c : {Case{example, false}, Case{own, true}}) {
    SCOPED_TRACE(c.file);
    m.ui.Answers = {ui::idNo};
    ASSERT_TRUE(w.Project().OpenProject(c.file));
    m.Place("TBTLed");
    const auto before = Bytes(c.file);
    {
      EnterOnEveryBox enter(&w);
      w.Action("DateiNeuBtn")->trigger();
      ASSERT_EQ(enter.boxes.size(), 1);
      EXPECT_EQ(enter.boxes[0], "Save changes?");
      EXPECT_EQ(enter.fileDialogs, c.own ? 0 : 1);
    }
    EXPECT_EQ(Bytes(c.file) != before, c.own);
    EXPECT_EQ(w.Project().MainPlatine().Count() == 0, c.own) << "the changes are kept while unsaved";
  }

  // Save on the example is "Save as" in a folder of the user's; its own file picked there is
  // refused with a note and the dialog comes again.
  m.ui.Answers = {ui::idNo};
  ASSERT_TRUE(w.Project().OpenProject(example));
  m.Place("TBTLed");
  const auto before = Bytes(example);
  m.ui.Boxes.clear();
  m.ui.Dialogs.clear();
  m.ui.Files = {example, std::nullopt};
  w.Action("Speichern1")->trigger();
  EXPECT_EQ(Bytes(example), before);
  ASSERT_EQ(m.ui.Dialogs.size(), 2u);
  EXPECT_TRUE(m.ui.Dialogs[0].Save);
  EXPECT_FALSE(IsShippedFile(m.ui.Dialogs[0].Setup.InitialDir + "x.prj"));
  ASSERT_EQ(m.ui.Boxes.size(), 1u);
  EXPECT_EQ(m.ui.Boxes[0].Text,
            "The files that came with the program (examples, macros, data) stay as they are.\rPlease choose a folder of "
            "your own.");
  EXPECT_EQ(w.Project().ProjectFile(), example);
  // A name of the user's takes the changes.
  const std::string copy = Folder("mile_kept_copy") + "MyCopy.prj";
  m.ui.Files = {copy};
  w.Action("Speichern1")->trigger();
  EXPECT_TRUE(files::FileExists(copy));
  EXPECT_EQ(w.Project().ProjectFile(), copy);
  EXPECT_EQ(Bytes(example), before);
  m.ui.Answers = {ui::idNo};
  LanguageIndex = 0;
}

namespace {

// A user at the real boxes and file dialogs: each step is played on the next modal window that
// comes (a box, or a dialog that is there again after a box), with real key presses. What each
// window was is kept: its class and, for a box, its text.
struct UserAtTheBoxes {
  using Step = std::function<void(QWidget&)>;
  QtUiServices real;
  ui::UiServices& before = ui::Ui();
  QTimer timer;
  std::deque<Step> steps;
  QPointer<QWidget> last;
  QStringList seen;
  UserAtTheBoxes(QWidget* parent, std::deque<Step> s) : real(parent), steps(std::move(s)) {
    ui::SetUi(&real);
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || !modal->isVisible() || modal == last) return;
      last = modal;
      auto* box = qobject_cast<QMessageBox*>(modal);
      seen << (box ? "box: " + box->text() : QString(modal->metaObject()->className()));
      if (steps.empty()) {
        QTimer::singleShot(0, modal, [modal] { static_cast<QDialog*>(modal)->reject(); });
        return;
      }
      // Played from a timer of its own: a key that opens another box waits in it.
      Step step = std::move(steps.front());
      steps.pop_front();
      QTimer::singleShot(0, modal, [modal, step] { step(*modal); });
    });
    timer.start();
  }
  ~UserAtTheBoxes() { ui::SetUi(&before); }
};

void PressEnter(QWidget& box) { QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, Qt::Key_Return); }

// Types a name into the save dialog's name field and presses Enter.
UserAtTheBoxes::Step TypeName(const std::string& path, QString* startedIn = nullptr) {
  return [path, startedIn](QWidget& w) {
    auto* dlg = qobject_cast<QFileDialog*>(&w);
    ASSERT_NE(dlg, nullptr) << "not the file dialog";
    if (startedIn) *startedIn = dlg->directory().absolutePath() + "/";
    auto* name = dlg->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    // The user is back in the dialog's name field, which has the focus (the dialog then follows
    // what is typed there, not a file chosen before).
    dlg->activateWindow();
    [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(dlg);
    name->setFocus();
    name->setText(QString::fromStdString(path));
    QTest::keyClick(name, Qt::Key_Return);
  };
}

// The files of a folder, with their bytes.
std::map<std::string, std::vector<std::uint8_t>> FolderBytes(const std::string& dir) {
  std::map<std::string, std::vector<std::uint8_t>> out;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    out[e.path().filename().string()] = Bytes(e.path().string());
  return out;
}

const QString kKeptText =
    "The files that came with the program (examples, macros, data) stay as they are.\nPlease choose a folder of your "
    "own.";

}  // namespace

// Which file is the program's own is told by the file a path reaches: through a link to the
// examples' folder, a link in the place of a file, or ".." out of the user's folder.
TEST(LastMile, AShippedFileIsTheOneThePathReaches) {
  ProgramFolderAt program("mile_program_reach");
  const std::string examples = program.dir + "Examples/";
  WriteExample(examples + "Kept.prj", {400, 250, 300, 200});
  const std::string home = Folder("mile_reach_home");
  std::filesystem::remove(home + "ex");
  std::filesystem::remove(home + "one.prj");
  std::filesystem::create_directory_symlink(examples, home + "ex");
  std::filesystem::create_symlink(examples + "Kept.prj", home + "one.prj");
  const std::string up = home + "../" + files::FileNamePart(program.dir.substr(0, program.dir.size() - 1)) + "/";
  struct Case {
    std::string path;
    bool shipped;
  };
  for (const Case& c : {Case{examples + "Kept.prj", true}, Case{home + "ex/Kept.prj", true},
                        Case{home + "ex/New.prj", true}, Case{home + "one.prj", true},
                        Case{up + "Examples/Kept.prj", true}, Case{up + "Examples/Sub/../New.prj", true},
                        Case{home + "ex/../Mine.prj", true},  // ".." goes up from where the link leads
                        Case{home + "Mine.prj", false}, Case{home + "sub/../Mine.prj", false}}) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(IsShippedFile(c.path), c.shipped);
  }
  // A folder reached through a link is no place to start a save in.
  ProjectFolder = home + "ex/";
  NoteOwnProjectFolder(home + "ex/");
  EXPECT_FALSE(IsShippedFile(ProjectSaveFolder() + "x.prj")) << ProjectSaveFolder();
  ProjectFolder.clear();
  NoteOwnProjectFolder("");
}

// Opened through a link to the examples' folder and changed: Ctrl+S asks for a name in the
// real save dialog; the example's own name or a new one through the link is refused there
// (before Qt's question whether to replace the file) and the dialog stays open; a name in the
// user's folder takes the changes. The examples' folder is as it was, byte for byte.
TEST(LastMile, SavingThroughALinkToTheExamplesIsRefusedInTheRealDialog) {
  UsePrivateHome();
  LanguageIndex = 1;
  ProgramFolderAt program("mile_program_link");
  const std::string examples = program.dir + "Examples/";
  WriteExample(examples + "Kept.prj", {400, 250, 300, 200});
  const std::string home = Folder("mile_link_home");
  std::filesystem::remove(home + "ex");
  std::filesystem::create_directory_symlink(examples, home + "ex");
  const std::string mine = home + "Mine.prj";
  files::RemoveFile(mine);
  const auto shippedBefore = FolderBytes(examples);
  Main m("mile_link");
  TForm1& w = m.w;
  m.ui.Answers = {ui::idNo};
  ASSERT_TRUE(w.Project().OpenProject(home + "ex/Kept.prj"));
  m.Place("TBTLed");
  QString startedIn;
  {
    auto enter = [](QWidget& box) { PressEnter(box); };
    UserAtTheBoxes user(&w, {TypeName(home + "ex/Kept.prj", &startedIn), enter, TypeName(home + "ex/Kept2.prj"),
                             enter, TypeName(mine)});
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(user.seen.join(" | ").toStdString(),
              QStringList({"QFileDialog", "box: " + kKeptText, "QFileDialog", "box: " + kKeptText, "QFileDialog"})
                  .join(" | ")
                  .toStdString());
    EXPECT_TRUE(user.steps.empty());
  }
  EXPECT_FALSE(IsShippedFile(startedIn.toStdString() + "x.prj")) << startedIn.toStdString();
  EXPECT_TRUE(files::FileExists(mine));
  EXPECT_EQ(w.Project().ProjectFile(), mine);
  EXPECT_EQ(FolderBytes(examples), shippedBefore);
  // From now on Ctrl+S writes the user's file without a question.
  m.Place("TBTLed");
  const auto saved = Bytes(mine);
  w.activateWindow();
  [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&w);
  {
    UserAtTheBoxes user(&w, {});
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(user.seen.isEmpty());
  }
  EXPECT_NE(Bytes(mine), saved);
  EXPECT_EQ(FolderBytes(examples), shippedBefore);
  m.ui.Answers = {ui::idNo};
  LanguageIndex = 0;
}

// An example changed, then a new project: Enter at the real "Save changes?" is Yes, which opens
// the real save dialog in a folder of the user's; the name typed there takes the changes, the
// new project comes, and the example is as it came.
TEST(LastMile, EnterAtSaveChangesOnAnExampleSavesTheChangesInTheUsersFolder) {
  UsePrivateHome();
  LanguageIndex = 1;
  ProgramFolderAt program("mile_program_enter");
  const std::string examples = program.dir + "Examples/";
  WriteExample(examples + "Kept.prj", {400, 250, 300, 200});
  const auto shippedBefore = FolderBytes(examples);
  const std::string own = Folder("mile_enter_own");
  const std::string mine = own + "Changed.prj";
  files::RemoveFile(mine);
  ProjectFolder = own;
  Main m("mile_enter");
  TForm1& w = m.w;
  m.ui.Answers = {ui::idNo};
  ASSERT_TRUE(w.Project().OpenProject(examples + "Kept.prj"));
  m.Place("TBTLed");
  const int parts = w.Project().MainPlatine().Count();
  QString startedIn;
  {
    UserAtTheBoxes user(&w, {[](QWidget& box) { PressEnter(box); }, TypeName(mine, &startedIn)});
    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(user.seen.join(" | ").toStdString(), "box: Save changes? | QFileDialog");
  }
  EXPECT_FALSE(IsShippedFile(startedIn.toStdString() + "x.prj")) << startedIn.toStdString();
  EXPECT_EQ(w.Project().MainPlatine().Count(), 0) << "the new project came";
  EXPECT_EQ(FolderBytes(examples), shippedBefore);
  TPanelDocument panel;
  TProject saved{&panel};
  ASSERT_TRUE(saved.OpenProject(mine));
  EXPECT_EQ(saved.MainPlatine().Count(), parts) << "the changes are in the user's file";
  ProjectFolder.clear();
  LanguageIndex = 0;
}

// ---- windows where the user sees them ------------------------------------------------------------

// The help window opens whole inside the screen's free area, frame included, also after a
// window manager had put it partly below the screen the time before.
TEST(LastMile, TheHelpWindowOpensInsideTheScreen) {
  THelpViewer viewer(std::string(KEL_BUILD_DIR) + "/help");
  for (int open = 0; open < 2; ++open) {
    SCOPED_TRACE(open);
    viewer.ShowTopic("Kelvanto40.CHM", kHelpContents);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer, kHangBoundMs));
    QApplication::processEvents();
    const QRect avail = viewer.screen()->availableGeometry();
    const QRect frame = viewer.frameGeometry();
    EXPECT_TRUE(avail.contains(frame)) << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                       << frame.height() << " on " << avail.width() << "x" << avail.height();
    EXPECT_GE(viewer.height(), avail.height() / 2) << "still a window to read in";
    // Where a window manager placed it: its bottom below the screen's.
    viewer.move(avail.left(), avail.bottom() - viewer.height() / 2);
    QApplication::processEvents();
    viewer.close();
  }
}
