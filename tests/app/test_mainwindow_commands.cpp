// The main window as a user meets it: every menu item and key of the command table, enabled
// by the state of the board and the run; the texts in the three languages with Qt's own
// buttons following; the command line; settings written at close and read at the next start;
// a run from the keys with the rate display; closing during a run; the front panel window
// that always comes back.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <ctime>
#include <map>

#include "platform/ScriptedUi.h"
#include "app/Commands.h"
#include "app/BoardView.h"
#include "app/MainWindow.h"
#include "app/dialogs/Dlg_SupportedHardware.h"
#include "panel/FP_Designer.h"
#include "panel/Frontplatte.h"
#include "panel/PanelDocument.h"
#include "app/QtRunLoop.h"
#include "app/QtTranslations.h"
#include "core/Bibo.h"
#include "core/Iobt.h"
#include "core/Project.h"
#include "core/Publics.h"
#include "core/Registry.h"
#include "core/RunControl.h"
#include "core/Schaltung.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/UiServices.h"
#include "platform/qt/QtStrings.h"
#include "platform/qt/QtUiServices.h"
#include "common/PrivateHome.h"
#include "common/WaitFor.h"

namespace {

void Drop(TPlatine& board, const std::string& cls) {
  std::unique_ptr<TBauteil> obj = CreateBauteil(cls);
  ByteBuffer stream;
  TWriter wr(stream);
  wr.Integer(1);
  wr.String(cls);
  obj->writeToStream(wr);
  wr.Boolean(false);
  board.PasteFromStream(stream, 44);
  board.EndDrag(TPlatine::kButtonLeft);  // dropped where it is
  board.SelectAll(false);
}

std::string FreshSettings() {
  UsePrivateHome();
  const std::string path = files::SettingsDir() + "EXPKEL.INI";
  files::RemoveFile(path);
  files::RemoveFile(files::SettingsDir() + "SPEED.INI");
  return path;
}


}  // namespace

TEST(MainWindowCommands, EveryCommandIsThereWithItsKeyAndFollowsItsRule) {
  LanguageIndex = 0;
  FreshSettings();
  TForm1 w(false);
  for (const TCommandDef& c : MenuCommands()) {
    if (std::string(c.Name) == "-") continue;
    QAction* a = w.Action(c.Name);
    ASSERT_NE(a, nullptr) << c.Name;
    EXPECT_EQ(a->shortcut(), QKeySequence(QString(c.Key))) << c.Name;
  }
  for (const TCommandDef& c : ToolCommands()) {
    if (std::string(c.Name) != "-") {
      EXPECT_NE(w.Button(c.Name), nullptr) << c.Name;
    }
  }
  for (const char* k : {"KeyStart", "KeyStop", "KeyHelp"}) EXPECT_NE(w.Action(k), nullptr) << k;
  EXPECT_EQ(w.Action("KeyStart")->shortcut(), QKeySequence("F9"));
  EXPECT_EQ(w.Action("KeyStop")->shortcut(), QKeySequence("Esc"));
  EXPECT_EQ(w.Action("KeyHelp")->shortcut(), QKeySequence("F1"));

  // The table of states: without a project, with objects, with a selection and a copy, in
  // run mode and while a run is prepared.
  struct Row {
    const char* name;
    bool empty, objects, selected, running, preparing;
  };
  const Row rows[] = {
      {"DateiNeuBtn", true, true, true, false, false},
      {"Speichern1", true, true, true, false, false},
      {"Drucken1", false, true, true, false, false},
      {"Compilieren", true, true, true, false, false},
      {"Ausschneiden1", false, false, true, false, false},
      {"Kopieren1", false, false, true, false, false},
      {"Einfgen1", false, false, true, false, false},
      {"Allesauswhlen1", false, true, true, false, false},
      {"Aufrumen1", false, true, true, false, false},
      {"Lschen1", false, false, true, false, false},
      {"Nachvornesetzen1", false, false, true, false, false},
      {"FPAnzeigen", true, true, true, true, true},
      {"Raster", true, true, true, false, false},
      {"naechstes1", false, false, false, false, false},
      {"Makrofensterschliessen1", false, false, false, false, false},
      {"Index", true, true, true, false, false},
      {"Info", true, true, true, false, false},
      {"Beenden1", true, true, true, false, false},
  };
  TCommandState s;
  auto check = [&](const char* state, auto pick) {
    for (const Row& r : rows) {
      const TCommandDef* c = FindCommand(r.name);
      ASSERT_NE(c, nullptr) << r.name;
      EXPECT_EQ(CommandEnabled(c->Rule, s), pick(r)) << r.name << " in state " << state;
    }
  };
  check("empty", [](const Row& r) { return r.empty; });
  s.HasObjects = true;
  check("objects", [](const Row& r) { return r.objects; });
  s.AnySelected = s.CanPaste = true;
  check("selected", [](const Row& r) { return r.selected; });
  s.Running = true;
  check("running", [](const Row& r) { return r.running; });
  s.Running = false;
  s.Preparing = true;
  check("preparing", [](const Row& r) { return r.preparing; });

  // The window applies the same rules to its actions and buttons.
  EXPECT_FALSE(w.Action("Drucken1")->isEnabled());
  EXPECT_FALSE(w.Button("ToolButton6")->isEnabled());
  Drop(w.Project().MainPlatine(), "TBTAnd");
  w.UpdateCommands();
  EXPECT_TRUE(w.Action("Drucken1")->isEnabled());
  EXPECT_FALSE(w.Action("Ausschneiden1")->isEnabled());
  w.Action("Allesauswhlen1")->trigger();
  EXPECT_TRUE(w.Action("Ausschneiden1")->isEnabled());
  EXPECT_TRUE(w.Button("ToolButton6")->isEnabled());
  EXPECT_FALSE(w.Action("Einfgen1")->isEnabled());
  w.Action("Kopieren1")->trigger();
  EXPECT_TRUE(w.Action("Einfgen1")->isEnabled());
  w.Action("Einfgen1")->trigger();
  EXPECT_EQ(w.Project().MainPlatine().SelectedCount(), 1);
  w.EnableEditing(true);
  Running = true;
  w.UpdateCommands();
  EXPECT_FALSE(w.Action("Einfgen1")->isEnabled());
  EXPECT_FALSE(w.Menu("Datei1")->menuAction()->isEnabled());
  EXPECT_TRUE(w.Action("FPAnzeigen")->isEnabled());
  Running = false;
  w.EnableEditing(false);
  EXPECT_TRUE(w.Menu("Datei1")->menuAction()->isEnabled());
  ui::ScopedScriptedUi ui;
  ui.Answers = {ui::idNo};
  w.close();
}

// In each language the items of the File menu answer to different letters: Alt+F and a letter
// chooses one item, never two the user must then step between (French "Sauvegarder &comme" and
// "&Compiler" both on C).
TEST(MainWindowCommands, TheFileMenuAnswersEachLetterWithOneItemInEveryLanguage) {
  InitTranslator();
  FreshSettings();
  for (int language : {0, 1, 2}) {
    SCOPED_TRACE(language);
    LanguageIndex = language;
    TForm1 w(false);
    std::map<QKeySequence, QString> seen;
    for (QAction* a : w.Menu("Datei1")->actions()) {
      const QKeySequence key = QKeySequence::mnemonic(a->text());
      if (a->isSeparator() || key.isEmpty()) continue;
      const auto [at, fresh] = seen.emplace(key, a->text());
      EXPECT_TRUE(fresh) << "\"" << a->text().toStdString() << "\" and \"" << at->second.toStdString() << "\"";
    }
    EXPECT_GE(seen.size(), 10u);
  }
  LanguageIndex = 0;
}

TEST(MainWindowCommands, LanguagesOfTheWindowAndOfQtsOwnButtons) {
  InitTranslator();
  FreshSettings();
  LanguageIndex = 1;
  {
    TForm1 w(false);
    EXPECT_EQ(w.Menu("Datei1")->title(), "&File");
    EXPECT_EQ(w.Action("Speichernals1")->text(), "Save &as...");
    EXPECT_EQ(w.Action("InternetUpdate1")->text(), "Internet &Update...");
    EXPECT_EQ(w.Button("tb_ConfigHW")->toolTip(), "Configuration: Hardware...");
    EXPECT_EQ(w.TabSet()->tabText(0), " Main circuit ");
    EXPECT_EQ(w.SpeedBox()->itemText(0), "Fast");

    // Chosen from the menu: French at once, and remembered for the next start.
    w.Action("SpracheWahl2")->trigger();
    EXPECT_EQ(LanguageIndex, 2);
    EXPECT_EQ(w.Menu("Datei1")->title(), QString::fromUtf8("&Fichier"));
    EXPECT_EQ(w.Action("Hardware2")->text(), QString::fromUtf8("&Matériel..."));
    EXPECT_EQ(w.SpeedBox()->itemText(1), "Lente");
    EXPECT_EQ(w.TabSet()->tabText(0), " Circuit principal ");
    EXPECT_EQ(ReadLanguageSetting(), 2);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Annuler");
    w.Action("SpracheWahl0")->trigger();
    EXPECT_EQ(w.Menu("Datei1")->title(), "&Datei");
    EXPECT_EQ(w.Button("tb_Config")->toolTip(), "Konfiguration: Anwendung...");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Ja");
    w.Action("SpracheWahl1")->trigger();
    EXPECT_EQ(LanguageIndex, 1);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
    ui::ScopedScriptedUi ui;
    w.close();
  }
  files::RemoveFile(files::UserDir() + "SPRACHE.INI");
  InstallQtTranslations(-1);
  LanguageIndex = 0;
}

// The program's file dialog, in the language chosen from the menu, names a folder's kind, a
// file's kind, its size and its day in that language (Qt asks for the folder's kind under a name
// its French catalogue does not hold, and writes sizes and days in the desktop's language), and
// its side bar shows its places whole ("Ordinateur" came cut).
TEST(MainWindowCommands, TheFileDialogSpeaksTheLanguageInEveryColumn) {
  InitTranslator();
  FreshSettings();
  LanguageIndex = 1;
  const std::string dir = files::TempDir() + "kinds/";
  files::MakeDirs(dir + "sub");
  // Bytes no desktop knows a kind of.
  ASSERT_TRUE(files::WriteAllAtomic(dir + "small.prj", std::string(760, '\0')));
  ASSERT_TRUE(files::WriteAllAtomic(dir + "larger.prj", std::string(5920, '\0')));
  std::tm day{};
  day.tm_year = 2026 - 1900, day.tm_mon = 11, day.tm_mday = 17, day.tm_hour = 14, day.tm_min = 43, day.tm_isdst = -1;
  const struct timespec when[2] = {{std::mktime(&day), 0}, {std::mktime(&day), 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (dir + "small.prj").c_str(), when, 0), 0);
  {
    TForm1 w(false);
    QtUiServices real(&w);  // the dialog the program shows, not a test's stand-in
    const struct {
      const char* action;
      const char* folder;
      const char* small;
      const char* larger;
      const char* kind;
      const char* day;
    } cases[] = {{"SpracheWahl2", "Dossier", "760 octets", "5,78 Kio", "inconnu", "17/12/2026 14:43"},
                 {"SpracheWahl0", "Verzeichnis", "760 Bytes", "5,78 KiB", "unbekannt", "17.12.26 14:43"},
                 {"SpracheWahl1", "Folder", "760 bytes", "5.78 KiB", "unknown", "12/17/26 2:43 PM"}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.action);
      w.Action(c.action)->trigger();
      QStringList seen;
      QTimer reader;
      reader.setInterval(20);
      QObject::connect(&reader, &QTimer::timeout, [&] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dlg) return;
        auto* model = dlg->findChild<QFileSystemModel*>();
        auto* view = dlg->findChild<QTreeView*>(QStringLiteral("treeView"));
        auto* side = dlg->findChild<QListView*>(QStringLiteral("sidebar"));
        ASSERT_TRUE(model && view && side);
        const QModelIndex small = model->index(ToQ(dir + "small.prj"), 1);
        const QModelIndex larger = model->index(ToQ(dir + "larger.prj"), 1);
        if (model->index(ToQ(dir + "sub"), 2).data().toString().isEmpty() || !small.isValid() || !larger.isValid())
          return;  // not listed yet
        // What the cells show, through the view's own delegate.
        const auto shown = [view](const QModelIndex& i) {
          QAbstractItemDelegate* d = view->itemDelegateForIndex(i);
          auto* sized = dynamic_cast<TFileDialogDelegate*>(d);
          return sized ? sized->Shown(i) : i.data().toString();
        };
        seen << model->index(ToQ(dir + "sub"), 2).data().toString() << shown(small) << shown(larger)
             << model->index(ToQ(dir + "small.prj"), 2).data().toString() << shown(model->index(ToQ(dir + "small.prj"), 3));
        for (int r = 0; r < side->model()->rowCount(); ++r) {
          const QModelIndex i = side->model()->index(r, 0);
          EXPECT_GE(side->viewport()->width(), side->sizeHintForIndex(i).width()) << i.data().toString().toStdString();
        }
        reader.stop();
        dlg->reject();
      });
      reader.start();
      ui::FileDialogSetup s;
      s.InitialDir = dir;
      s.Filter = "*.*|*.*";
      EXPECT_FALSE(real.OpenFileDialog(s));
      reader.stop();
      EXPECT_EQ(seen, (QStringList{QString::fromUtf8(c.folder), QString::fromUtf8(c.small), QString::fromUtf8(c.larger),
                                   QString::fromUtf8(c.kind), QString::fromUtf8(c.day)}));
    }
    ui::ScopedScriptedUi ui;
    w.close();
  }
  files::RemoveFile(files::UserDir() + "SPRACHE.INI");
  InstallQtTranslations(-1);
  LanguageIndex = 0;
}

TEST(MainWindowCommands, CommandLineJoinsParametersAndFindsRun) {
  struct Case {
    std::vector<std::string> args;
    std::string project;
    bool run;
  } cases[] = {
      {{"/home/a/Anlage.prj"}, "/home/a/Anlage.prj", false},
      {{"/home/a/Meine", "Anlage.prj"}, "/home/a/Meine Anlage.prj", false},
      {{"/home/a/Anlage.prj", "/run"}, "/home/a/Anlage.prj", true},
      {{"/home/a/Anlage.prj", "/RUN"}, "/home/a/Anlage.prj", true},
      {{"/RUN", "/home/a/Anlage.prj"}, "/RUN /home/a/Anlage.prj", false},  // no blank before it
      {{"a.prj", "", "b"}, "a.prj", false},                                // up to the first empty one
      // Inside a name it is part of the name: the file opened is the one named, and no run.
      {{"/home/a/x /run.prj"}, "/home/a/x /run.prj", false},
      {{"/home/a/x", "/run.prj"}, "/home/a/x /run.prj", false},
      {{"/home/a/x /RUN"}, "/home/a/x /RUN", false},
      {{"/home/a/Meine", "/run", "Anlage.prj"}, "/home/a/Meine Anlage.prj", true},
      {{}, "", false},
  };
  for (const Case& c : cases) {
    TCommandLine cmd = ParseCommandLine(c.args);
    EXPECT_EQ(cmd.Project, c.project);
    EXPECT_EQ(cmd.RunOnStart, c.run) << c.project;
  }
}

TEST(MainWindowCommands, SettingsAreWrittenAtCloseAndSurviveARestart) {
  LanguageIndex = 0;
  const std::string path = FreshSettings();
  ui::ScopedScriptedUi ui;
  {
    TForm1 w(false);
    EXPECT_TRUE(w.Settings().Max);
    w.StartUp(TCommandLine{});
    EXPECT_TRUE(w.isMaximized());
    EXPECT_TRUE(w.PanelView().isVisible());
    w.close();
  }
  {
    TMemIniFile ini(path);
    EXPECT_TRUE(ini.ReadBool("HAUPTFENSTER", "MAX", false));
    EXPECT_TRUE(ini.ValueExists("HAUPTFENSTER", "W"));
    EXPECT_TRUE(ini.ReadBool("OPTIONS", "COMPONENTHINT", false));
    EXPECT_EQ(ini.ReadInteger("OPTIONS", "FPGrid", 0), 16);
    EXPECT_TRUE(ini.ValueExists("DIRECTORIES", "MACROS"));
  }
  {
    TForm1 w(false);
    w.StartUp(TCommandLine{});
    w.showNormal();
    w.setGeometry(40, 50, 700, 500);
    w.Action("Raster")->trigger();
    w.Action("Hinweistexte")->trigger();
    w.SetFastMode(false);
    w.close();
  }
  {
    TForm1 w(false);
    EXPECT_FALSE(w.Settings().Max);
    EXPECT_TRUE(w.Settings().Raster);
    EXPECT_TRUE(w.BoardView().Grid());  // the board shows the grid the settings ask for
    EXPECT_FALSE(w.Settings().Hint);
    EXPECT_EQ(w.Settings().W, 700);
    EXPECT_EQ(w.SpeedBox()->currentIndex(), 1);
    EXPECT_FALSE(FastMode);
    w.StartUp(TCommandLine{});
    EXPECT_FALSE(w.isMaximized());
    EXPECT_EQ(w.geometry().size(), QSize(700, 500));
    EXPECT_TRUE(w.Action("Raster")->isChecked());
    w.SetFastMode(true);
    w.close();
  }
}

TEST(MainWindowCommands, KeysRunAndStopAndTheRateShowsInHertz) {
  LanguageIndex = 0;
  FreshSettings();
  ui::ScopedScriptedUi ui;
  TForm1 w(false);
  w.StartUp(TCommandLine{});
  Drop(w.Project().MainPlatine(), "TBTAnd");
  w.SetFastMode(false);
  w.Action("KeyStart")->trigger();
  ASSERT_TRUE(Running);
  EXPECT_TRUE(w.Button("SB_Start")->isChecked());
  EXPECT_FALSE(w.Action("DateiNeuBtn")->isEnabled());
  EXPECT_FALSE(w.Button("ToolButton1")->isEnabled());
  EXPECT_TRUE(w.PanelView().isVisible());
  // A second start changes nothing.
  w.Action("KeyStart")->trigger();
  EXPECT_TRUE(WaitFor([&] { return w.Status()->text().endsWith(" Hz"); })) << w.Status()->text().toStdString();
  w.Action("KeyStop")->trigger();
  EXPECT_FALSE(Running);
  EXPECT_EQ(w.Status()->text(), "---");
  EXPECT_TRUE(w.Button("SB_Stop")->isChecked());
  EXPECT_TRUE(w.Action("DateiNeuBtn")->isEnabled());

  // A fast run's start returns only when the run ends: within it the start button is down and
  // looks as it does after any dialog of the run, not as it did while the run was prepared.
  w.SetFastMode(true);
  bool looked = false;
  // Looked at once the run steps (its preparation may take long on a loaded machine); a run that
  // never steps is ended, so that the start returns and the test fails.
  QTimer look;
  QElapsedTimer since;
  since.start();
  QObject::connect(&look, &QTimer::timeout, &w, [&] {
    if (looked) return;
    if (RunPhase() != TRunPhase::Stepping) {
      if (since.elapsed() > kHangBoundMs) w.Action("KeyStop")->trigger();
      return;
    }
    looked = true;
    look.stop();
    EXPECT_TRUE(Running);
    EXPECT_TRUE(w.Button("SB_Start")->isChecked());
    EXPECT_TRUE(w.Button("SB_Start")->isEnabled()) << "greyed as while the run was prepared";
    w.Action("KeyStop")->trigger();
  });
  look.start(20);
  w.Action("KeyStart")->trigger();
  EXPECT_TRUE(looked);
  EXPECT_FALSE(Running);
  w.SetFastMode(false);

  // The start button starts with the mouse movement after its click.
  QToolButton* start = w.Button("SB_Start");
  QTest::mouseClick(start, Qt::LeftButton);
  EXPECT_FALSE(Running);
  QTest::mouseMove(start, QPoint(3, 3));
  QMouseEvent move(QEvent::MouseMove, QPointF(4, 4), start->mapToGlobal(QPointF(4, 4)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(start, &move);
  EXPECT_TRUE(Running);

  // Closing during the run stops it and closes once the close timer fired; the changed
  // project is not lost: the save question comes once the run has stopped.
  ui.Answers = {ui::idNo};
  EXPECT_FALSE(w.close());
  EXPECT_FALSE(Running);
  EXPECT_TRUE(w.CloseTimerEnabled());
  EXPECT_TRUE(ui.Boxes.empty());
  EXPECT_TRUE(WaitFor([&] { return !w.isVisible(); }));
  EXPECT_EQ(ui.Boxes.size(), 1u);
  EXPECT_TRUE(files::FileExists(files::SettingsDir() + "EXPKEL.INI"));
  w.SetFastMode(true);
}

TEST(MainWindowCommands, TheFrontPanelWindowAlwaysComesBack) {
  LanguageIndex = 0;
  FreshSettings();
  ui::ScopedScriptedUi ui;
  TForm1 w(false);
  w.StartUp(TCommandLine{});
  ASSERT_TRUE(w.FrontPanelVisible());
  w.PanelView().close();
  EXPECT_FALSE(w.FrontPanelVisible());
  w.Action("FPAnzeigen")->trigger();
  EXPECT_TRUE(w.FrontPanelVisible());
  w.PanelView().close();
  QTest::mouseClick(w.Button("SB_Front"), Qt::LeftButton);
  EXPECT_TRUE(w.FrontPanelVisible());
  // Opening a project shows it too.
  w.PanelView().close();
  const std::string file = files::TempDir() + "panel_back.prj";
  ASSERT_TRUE(w.Project().SaveProject(file));
  w.StartUp(TCommandLine{file, false});
  EXPECT_TRUE(w.FrontPanelVisible());
  w.close();
}

// A project named on the command line by a relative name with a folder part, as a shell gives
// it ("../Mes projets \xE9/x.prj"): the title, the recent files and the project's folder hold its
// full name, so the recent file opens from a designer started elsewhere (from a desktop menu:
// in the home folder) and a save writes the same file.
TEST(MainWindowCommands, AProjectNamedRelativelyOnTheCommandLineKeepsItsFullName) {
  LanguageIndex = 0;
  FreshSettings();
  ui::ScopedScriptedUi ui;
  const std::string root = files::TempDir() + "relative_open/";
  const std::string folder = root + "Mes projets \xE9/";
  ASSERT_TRUE(files::MakeDirs(folder));
  ASSERT_TRUE(files::MakeDirs(root + "shell"));
  const std::string file = folder + "Z\xE4hler 1.prj";
  int objects = 0;
  {
    TForm1 maker(false);
    maker.StartUp(TCommandLine{});
    maker.Project().MainPlatine().AddBauteil(CreateBauteil("TBTAnd"));
    ASSERT_TRUE(maker.Project().SaveProject(file));
    objects = maker.Project().MainPlatine().Count();
    maker.close();
  }
  FreshSettings();
  const std::string started = files::CurrentDir();
  ASSERT_EQ(::chdir(AnsiToUtf8(root + "shell").c_str()), 0);
  TForm1 w(false);
  w.StartUp(TCommandLine{"../Mes projets \xE9/Z\xE4hler 1.prj", false});
  ASSERT_EQ(::chdir(AnsiToUtf8(root).c_str()), 0);  // wherever the program stands later
  EXPECT_EQ(w.Project().ProjectFile(), file);
  EXPECT_EQ(w.Project().History()[0], file);
  EXPECT_EQ(ProjectFolder, root + "Mes projets \xE9");
  ui.Answers = {ui::idNo};
  w.Project().NewProject();
  w.Project().OpenHistory(1);
  EXPECT_EQ(w.Project().ProjectFile(), file);
  EXPECT_EQ(w.Project().MainPlatine().Count(), objects);
  EXPECT_TRUE(ui.Boxes.empty()) << ui.Boxes.front().Text;
  ASSERT_EQ(::chdir(AnsiToUtf8(started).c_str()), 0);
  ui.Answers = {ui::idNo};
  w.Project().NewProject();
  w.close();
}

// The supported-hardware window does not hold the program: a row's help page opens in front of
// it and takes input; the command shows the one window again; the vendor-folder picker opens in
// the user's home while no folder is chosen.
TEST(MainWindowCommands, TheSupportedHardwareWindowLetsItsHelpComeInFront) {
  LanguageIndex = 1;
  FreshSettings();
  ui::ScopedScriptedUi ui;
  TForm1 w(false);
  w.StartUp(TCommandLine{});
  w.Action("UntersttzeHardware1")->trigger();
  auto* dlg = w.findChild<TSupportedHardwareDlg*>("SupportedHardwareDlg");
  ASSERT_TRUE(dlg) << "the window is open after the command returned";
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_FALSE(dlg->isModal());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "nothing blocks the help window";
  w.Action("UntersttzeHardware1")->trigger();
  EXPECT_EQ(w.findChildren<TSupportedHardwareDlg*>().size(), 1);
  EXPECT_EQ(dlg->List->topLevelItem(0)->text(0).toStdString().find(".bib"), std::string::npos);
  EXPECT_TRUE(dlg->List->wordWrap());
  dlg->close();
  EXPECT_EQ(VendorPickerStart(), QDir::homePath());
  w.close();
  LanguageIndex = 0;
}

// The help menu's hardware item and the board menu read right in every language: the help item
// names the component in plain quotes, no stray accent stands for a quote or an apostrophe.
TEST(MainWindowCommands, HelpAndBoardMenusReadRightInEveryLanguage) {
  UsePrivateHome();
  InitTranslator();
  struct Case {
    int lang;
    const char *supported, *help;
  };
  for (const Case& c : {Case{0, "Unterst\u00fctzte Har&dware...", "Hilfe zu \""}, Case{1, "&Supported hardware...", "Help for \""},
                        Case{2, "Mat\u00e9riel &pris en charge...", "Aide pour \""}}) {
    SCOPED_TRACE(c.lang);
    LanguageIndex = static_cast<std::uint8_t>(c.lang);
    ui::ScopedScriptedUi ui;
    TForm1 w(false);
    EXPECT_EQ(w.Action("UntersttzeHardware1")->text(), QString::fromUtf8(c.supported));
    TPlatine& b = w.Project().MainPlatine();
    auto gate = CreateBauteil("TBTAnd");
    std::string name = static_cast<TIOBauteil&>(*gate).BiboName();
    for (char& ch : name)
      if (ch == '\r') ch = ' ';
    b.PasteFromStream(OneObjectStream(*gate), 44);
    b.EndDrag(TPlatine::kButtonLeft);
    b.SelectAll(true);
    w.BoardView().ShowPopup(QPoint(10, 10));
    QMenu* menu = w.BoardView().PopupMenu();
    ASSERT_NE(menu, nullptr);
    for (QAction* a : menu->actions()) EXPECT_FALSE(a->text().contains(QChar(0xB4))) << a->text().toStdString();
    QAction* help = menu->findChild<QAction*>("Hilfe2");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->text(), QString::fromUtf8(c.help) + ToQ(name) + "\"");
    menu->hide();
  }
  LanguageIndex = 0;
}

// Bringing to front and sending back are one pair of commands to a French user: the board's
// menu, its context menu, the panel's context menu and the panel's help page name them alike.
TEST(MainWindowCommands, FrenchStackingCommandsReadAlikeEverywhere) {
  UsePrivateHome();
  InitTranslator();
  LanguageIndex = 2;
  ui::ScopedScriptedUi ui;
  TForm1 w(false);
  const QString front = QString::fromUtf8("Vers l'avant"), back = QString::fromUtf8("Vers l'arri\u00e8re");
  auto shown = [](QAction* a) { return a ? a->text().remove('&') : QString("(none)"); };
  EXPECT_EQ(shown(w.Action("Nachvornesetzen1")), front);
  EXPECT_EQ(shown(w.Action("Nachhintensetzen1")), back);
  TPlatine& b = w.Project().MainPlatine();
  Drop(b, "TBTAnd");
  b.SelectAll(true);
  w.BoardView().ShowPopup(QPoint(10, 10));
  QMenu* menu = w.BoardView().PopupMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(shown(menu->findChild<QAction*>("NachVorn")), front);
  EXPECT_EQ(shown(menu->findChild<QAction*>("NachHinten")), back);
  menu->hide();
  TDesign& panel = *w.Panel().MainDesign();
  EXPECT_EQ(shown(panel.PopupEntry(4)), front);
  EXPECT_EQ(shown(panel.PopupEntry(5)), back);
  const auto page = files::ReadAll(std::string(KEL_SOURCE_DIR) + "/help/src/fr/page-48100.html");
  ASSERT_TRUE(page);
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(page->data()), static_cast<qsizetype>(page->size()));
  EXPECT_TRUE(text.contains("<b>" + front + "</b>, <b>" + back + "</b>")) << "help/src/fr/page-48100.html";
  LanguageIndex = 0;
}
