// After the language is switched de -> en -> fr -> de, every dialog the program can open speaks
// the language chosen: each one is opened the way the user opens it (the options dialog of every
// component and panel element, the main window's and the panel's commands, the forms made once
// at start) and every text it shows is read for words only another language's texts hold.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <cctype>
#include <functional>
#include <map>
#include <set>

#include "common/TestFolders.h"
#include "app/HelpViewer.h"
#include "app/MainWindow.h"
#include "app/SList.h"
#include "app/BiboView.h"
#include "app/BoardView.h"
#include "app/dialogs/DLG_Hardware.h"
#include "app/dialogs/Dialogs.h"
#include "app/dialogs/DlgSprache.h"
#include "app/dialogs/Dlg_Default.h"
#include "app/dialogs/Dlg_SupportedHardware.h"
#include "common/ForeignWords.h"
#include "common/PrivateHome.h"
#include "core/BiboKategorien.h"
#include "core/Iobt.h"
#include "core/Registry.h"
#include "core/Schaltung.h"
#include "core/Translator.h"
#include "panel/FP_Designer.h"
#include "panel/FP_Element.h"
#include "panel/FP_Registry.h"
#include "panel/Frontplatte.h"
#include "panel/PanelDocument.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/Help.h"
#include "platform/ScriptedUi.h"
#include "platform/qt/QtStrings.h"

namespace {

using testfolders::Folder;

// Every text a user reads in a window: its title, the captions and hints of its buttons,
// labels, menus and actions, group titles, list and table entries and headers, tab captions and
// the text of read-only memos (a help page's own language is read by the help's tests). The panel's elements carry the user's texts and are left out.
QStringList ShownTexts(QWidget& root) {
  QStringList out{root.windowTitle()};
  for (QObject* o : root.findChildren<QObject*>()) {
    bool inElement = false;
    for (QObject* p = o; p && p != &root && !inElement; p = p->parent()) inElement = dynamic_cast<TFP_Element*>(p) != nullptr;
    if (inElement) continue;
    if (auto* a = qobject_cast<QAction*>(o)) {
      if (!a->isSeparator()) out << a->text() << a->toolTip();
    } else if (auto* m = qobject_cast<QMenu*>(o)) {
      out << m->title();
    } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
      out << b->text() << b->toolTip();
    } else if (auto* l = qobject_cast<QLabel*>(o)) {
      out << l->text() << l->toolTip();
    } else if (auto* g = qobject_cast<QGroupBox*>(o)) {
      out << g->title();
    } else if (auto* c = qobject_cast<QComboBox*>(o)) {
      for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    } else if (auto* lw = qobject_cast<QListWidget*>(o)) {
      for (int i = 0; i < lw->count(); ++i) out << lw->item(i)->text();
    } else if (auto* tw = qobject_cast<QTreeWidget*>(o)) {
      for (int c = 0; c < tw->columnCount(); ++c) out << tw->headerItem()->text(c);
      for (QTreeWidgetItemIterator it(tw); *it; ++it)
        for (int c = 0; c < tw->columnCount(); ++c) out << (*it)->text(c);
    } else if (auto* tb = qobject_cast<QTableWidget*>(o)) {
      for (int c = 0; c < tb->columnCount(); ++c)
        if (tb->horizontalHeaderItem(c)) out << tb->horizontalHeaderItem(c)->text();
    } else if (auto* t = qobject_cast<QTabWidget*>(o)) {
      for (int i = 0; i < t->count(); ++i) out << t->tabText(i);
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(o)) {
      if (pe->isReadOnly() || !pe->isEnabled()) out << pe->toPlainText();
    }
  }
  out.removeAll(QString());
  return out;
}

// For English and French, the words of four letters or more that only the other two languages'
// columns of the dictionary hold (German texts borrow too many English words to be read so).
const std::map<int, std::set<std::string>>& Foreign() {
  static const std::map<int, std::set<std::string>> words = testwords::ForeignWords();
  return words;
}

// Words the dictionary happens to hold in one language's column only although the other
// language uses them too.
bool SharedWord(const std::string& word) {
  static const std::set<std::string> shared = {"page", "will", "table", "import", "offset", "platine",
                                                "string" /* the program's text type, "$String" */};
  return shared.count(word) > 0;
}

// Texts that stand as they are in every language: names of components as the library gives
// them, the bus's own command words of the I2C step program, the font style toggles, the
// insert types of the text display's program, the system facts the component reads by their
// keys and the mail sender's rows, which are the same in all languages.
bool StandsInEveryLanguage(const std::string& text) {
  static const std::set<std::string> texts = {
      "I2C COMMAND SEQUENCE", "START", "STOP", "DELETE", "UP", "DOWN", "SEND READ ADRESS", "SEND WRITE ADRESS",
      "LOOP START", "LOOP END", "BOLD", "ITALIC", "STRIKE", "UNDER", "OPEN", "PRINT", "Default", "KV - Caption",
      "@mail", "ASCII-Display", "Driver bus digital", "Server", "Login name", "Password", "Email address",
      "Attachments", "FIXED", "FLOAT", "TEXT", "TIME"};
  if (texts.count(text)) return true;
  // The MIDI controller names of the sound module.
  return text.size() > 5 && std::isdigit(static_cast<unsigned char>(text[0])) && text.find(" - ") == 2;
}

struct Finding {
  std::string dialog, text, word;
};

// The foreign words of one text.
void ReadText(int lang, const std::string& dialog, const QString& text, std::vector<Finding>& out) {
  for (const std::string& word : testwords::Words(LossyFromQ(text)))
    if (Foreign().at(lang).count(word) && !SharedWord(word) && !StandsInEveryLanguage(LossyFromQ(text)))
      out.push_back({std::string(lang == 1 ? "en " : "fr ") + dialog, LossyFromQ(text), word});
}

// The foreign words in the texts of one window.
void Read(int lang, const std::string& dialog, QWidget& w, std::vector<Finding>& out) {
  for (const QString& text : ShownTexts(w)) ReadText(lang, dialog, text, out);
}

// Runs `open` and reads every modal window it shows (a dialog it opens from another one too),
// closing each as Cancel would; answers how many it read.
int ReadModal(int lang, const std::string& dialog, const std::function<void()>& open, std::vector<Finding>& out) {
  std::set<QWidget*> seen;
  QTimer closer;
  closer.setInterval(0);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) return;
    if (seen.insert(w).second) Read(lang, dialog + " / " + LossyFromQ(w->objectName()), *w, out);
    if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    else w->close();
  });
  closer.start();
  open();
  closer.stop();
  return static_cast<int>(seen.size());
}

struct Main {
  ui::ScopedScriptedUi ui;
  std::string dir;
  THelpViewer help{std::string(KEL_BUILD_DIR) + "/help"};
  TForm1 w{false};
  explicit Main(const std::string& name) : dir(Folder(name)) {
    SetHelpService(&help);
    w.Project().SettingsIniPath = dir + "EXPKEL.INI";
    w.Bibo().BiboFolder = testfolders::LibraryFolder("dlg_lang_bibo");
    w.resize(1000, 700);
    CreateDialogForms();
    InstallHardwareDialog(w);
    w.StartUp(TCommandLine{});
    ui.Boxes.clear();
  }
  ~Main() {
    FreeDialogForms();
    SetHelpService(nullptr);
  }
  TPlatine& board() { return *w.BoardView().Board(); }
};

TEST(DialogLanguages, EveryDialogFollowsASwitchOfLanguage) {
  UsePrivateHome();
  InitTranslator();
  LanguageIndex = 0;
  Main m("dlg_lang");

  // The panel window's hundreds of elements would be painted again after every dialog.
  m.w.HideFrontPanel();

  struct Entry {
    std::string name;
    std::function<void(int lang, std::vector<Finding>&)> read;
  };
  auto modal = [](std::string name, std::function<void()> open) {
    return Entry{name, [name, open](int lang, std::vector<Finding>& out) {
                   EXPECT_GE(ReadModal(lang, name, open, out), 1) << name << " showed no dialog";
                 }};
  };
  auto shown = [&m](std::string name, std::function<QWidget*()> open) {
    return Entry{name, [name, open, &m](int lang, std::vector<Finding>& out) {
                   QWidget* w = open();
                   ASSERT_NE(w, nullptr) << name;
                   ASSERT_TRUE(w->isVisible()) << name;
                   Read(lang, name, *w, out);
                   w->hide();
                   m.w.activateWindow();
                 }};
  };
  auto command = [&m](const char* name) {
    return [&m, name] {
      QAction* a = m.w.Action(name);
      ASSERT_NE(a, nullptr) << name;
      a->trigger();
    };
  };
  auto topLevel = [](const char* objectName) -> QWidget* {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == objectName && w->isVisible()) return w;
    return nullptr;
  };

  std::vector<Entry> dialogs;
  // Every component, placed from the library as a click there places it, and opened as its
  // double click opens it; taken off the board again so that the board stays small.
  const std::vector<std::string> classes = RegisteredBauteilClasses();
  ASSERT_GT(classes.size(), 200u);
  for (const std::string& cls : classes)
    dialogs.push_back(Entry{"component " + cls, [&m, cls](int lang, std::vector<Finding>& out) {
                              const std::size_t before = m.board().Objects().size();
                              if (!m.w.Bibo().PlaceClass(cls)) return;  // not a class the library offers
                              m.board().EndDrag(TPlatine::kButtonLeft);
                              // A macro and its pins come onto a board otherwise (below).
                              if (m.board().Objects().size() == before) return;
                              // The component comes first, its pin stubs after it.
                              TBauteil* c = m.board().Objects()[before].get();
                              const int read = ReadModal(lang, "component " + cls, [c] { c->Eigenschaften(); }, out);
                              if (c->HasOptions) {
                                EXPECT_GE(read, 1) << cls << " showed no dialog";
                              }
                              m.board().DeleteBauteil(c);
                            }});
  // The macro's designation, as its context menu opens it.
  dialogs.push_back(modal("macro designation", [&m] {
    TBauteil& macro = m.board().AddBauteil(CreateBauteil("TMakro"));
    macro.Eigenschaften();
    m.board().DeleteBauteil(&macro);
  }));
  // Every panel element with settings of its own (the others open nothing).
  for (const std::string& cls : RegisteredElementClasses())
    dialogs.push_back(Entry{"element " + cls, [&m, cls](int lang, std::vector<Finding>& out) {
                              std::unique_ptr<TFP_Element> e((*FindElementClass(cls))(m.w.Panel().MainDesign()));
                              ReadModal(lang, "element " + cls, [&e] { e->Eigenschaften(); }, out);
                            }});
  dialogs.push_back(modal("element frame", [&m] {
    std::unique_ptr<TFP_Element> e((*FindElementClass("TSchalter"))(m.w.Panel().MainDesign()));
    e->EditFrame();
  }));
  dialogs.push_back(modal("about box", command("Info")));
  dialogs.push_back(modal("object list", command("Anwendung1")));
  dialogs.push_back(modal("panel properties", command("Eigenschaften1")));
  dialogs.push_back(modal("compiler", command("Compilieren")));
  dialogs.push_back(modal("language", [] { TDlgSprache().exec(); }));
  dialogs.push_back(modal("hardware", command("Hardware2")));
  // Its rows name devices as their makers do and the system's groups, files and libraries as
  // the system does: its own texts are the title, the headers and the buttons.
  dialogs.push_back(Entry{"supported hardware", [&](int lang, std::vector<Finding>& out) {
                            command("UntersttzeHardware1")();
                            auto* w = qobject_cast<TSupportedHardwareDlg*>(topLevel("SupportedHardwareDlg"));
                            ASSERT_NE(w, nullptr);
                            ReadText(lang, "supported hardware", w->windowTitle(), out);
                            for (int c = 0; c < w->List->columnCount(); ++c)
                              ReadText(lang, "supported hardware", w->List->headerItem()->text(c), out);
                            for (QPushButton* b : {w->RefreshBtn, w->CloseBtn}) ReadText(lang, "supported hardware", b->text(), out);
                            w->hide();
                          }});
  dialogs.push_back(shown("parts list", [&] {
    command("Stueckliste")();
    return topLevel("SList");
  }));
  dialogs.push_back(Entry{"help", [&](int lang, std::vector<Finding>& out) {
                            command("Index")();
                            ASSERT_TRUE(m.help.isVisible());
                            EXPECT_TRUE(m.help.Browser()->source().toLocalFile().contains(lang == 1 ? "/en/" : "/fr/"));
                            Read(lang, "help", m.help, out);
                            m.help.hide();
                          }});

  // The forms the program made once and keeps hidden between uses (the device dialogs' byte,
  // OPC, text display and pin forms, the frame and format forms, the I2C program), as they will
  // show at their next use. The THERMA form speaks the language chosen in it; the supported
  // hardware's rows are read above.
  dialogs.push_back(Entry{"forms made once", [](int lang, std::vector<Finding>& out) {
                            int read = 0;
                            for (QWidget* w : QApplication::topLevelWidgets())
                              if (qobject_cast<QDialog*>(w) && !w->isVisible() && w->objectName() != "ThermaConfigForm" &&
                                  w->objectName() != "SupportedHardwareDlg") {
                                Read(lang, "hidden form / " + LossyFromQ(w->objectName()), *w, out);
                                ++read;
                              }
                            EXPECT_GE(read, 12);
                          }});

  std::vector<Finding> findings;
  for (int lang : {1, 2}) {
    m.w.SetLanguage(lang);
    QApplication::processEvents();
    for (const Entry& d : dialogs) d.read(lang, findings);
  }
  // One line per text and word, with the dialogs that show it.
  std::map<std::string, std::set<std::string>> byText;
  for (const Finding& f : findings) byText[f.dialog.substr(0, 3) + "\"" + f.text + "\" (" + f.word + ")"].insert(f.dialog.substr(3));
  for (const auto& [text, where] : byText) {
    std::string in;
    for (const std::string& d : where) in += (in.empty() ? "" : ", ") + d;
    ADD_FAILURE() << ::testing::PrintToString(text) << " in " << (where.size() > 4 ? std::to_string(where.size()) + " dialogs, e.g. " + *where.begin() : in);
  }
  LanguageIndex = 0;
}

// The help window and the parts list stay open while the user switches: they turn to the new
// language at once, not at the next F1 or the next list; a list the user loaded stays as it is.
TEST(DialogLanguages, OpenHelpAndPartsListFollowAtOnce) {
  UsePrivateHome();
  InitTranslator();
  LanguageIndex = 0;
  Main m("dlg_lang_open");
  m.w.HideFrontPanel();
  ASSERT_TRUE(m.w.Bibo().PlaceClass("TBTAnd"));
  m.board().EndDrag(TPlatine::kButtonLeft);
  m.w.Action("Index")->trigger();
  m.w.Action("Stueckliste")->trigger();
  auto* list = m.w.findChild<TSList*>("SList");
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(m.help.isVisible());
  ASSERT_TRUE(list->isVisible());
  const QString page = m.help.Browser()->source().toLocalFile();
  ASSERT_TRUE(page.contains("/de/")) << LossyFromQ(page);

  struct Lang {
    int index;
    const char *dir, *title, *inputs;
  };
  for (Lang l : {Lang{1, "/en/", "Components list", " inputs"}, Lang{2, "/fr/", "Liste de composants", " entrées"},
                 Lang{0, "/de/", "Stückliste", " Eingänge"}}) {
    SCOPED_TRACE(l.index);
    m.w.SetLanguage(l.index);
    QApplication::processEvents();
    QString expected = page;
    expected.replace("/de/", l.dir);
    EXPECT_EQ(m.help.Browser()->source().toLocalFile(), expected);
    EXPECT_TRUE(m.help.isVisible());
    std::vector<Finding> findings;
    const std::vector<std::string> lines = list->Lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], Utf8ToAnsi(l.title));
    EXPECT_NE(lines[2].find(Utf8ToAnsi(l.inputs)), std::string::npos) << lines[2];
    if (l.index > 0) Read(l.index, "parts list", *list, findings);
    for (const Finding& f : findings) ADD_FAILURE() << f.dialog << ": \"" << f.text << "\" (" << f.word << ")";
  }

  // A list the user loaded is the user's text.
  const std::string file = m.dir + "mine.txt";
  ASSERT_TRUE(files::WriteAllAtomic(file, "Meine Teile\r\n"));
  ASSERT_TRUE(list->LoadFromFile(file));
  m.w.SetLanguage(1);
  EXPECT_EQ(list->Lines(), std::vector<std::string>{"Meine Teile"});
  m.w.SetLanguage(0);
  LanguageIndex = 0;
}

}  // namespace
