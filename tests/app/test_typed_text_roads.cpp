// Every options row that keeps a name or a text in Windows-1252, typed as a user in Russia,
// Poland or Germany types it: kept exactly, or refused at OK with a message in the program's
// language, the dialog left open and the old value kept. Before, a typed "данные" was stored as
// "??????" without a word, so two projects whose recorder prefixes were "данные" and "Анализ"
// wrote one file, the second over the first.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <string>
#include <vector>

#include "app/BoardView.h"
#include "app/MainWindow.h"
#include "app/dialogs/Dlg_Default.h"
#include "app/dialogs/Props.h"
#include "common/DesignerWithDialogs.h"
#include "common/MainWindowDriving.h"
#include "common/PrivateHome.h"
#include "common/TestFolders.h"
#include "components/analog/DataRecorder.h"
#include "components/analog/FileComponents.h"
#include "components/strings/BT_Email_Senden.h"
#include "components/strings/Strings.h"
#include "components/strings/SystemComponents.h"
#include "core/Iobt.h"
#include "core/Project.h"
#include "core/Publics.h"
#include "core/Schaltung.h"
#include "core/Translator.h"
#include "panel/instruments/FP_Graf.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/ScriptedUi.h"
#include "platform/qt/QtStrings.h"

namespace {

TIOBauteil* Find(TPlatine& b, const std::string& cls) {
  for (const auto& o : b.Objects())
    if (std::string(o->ClassName()) == cls) return dynamic_cast<TIOBauteil*>(o.get());
  return nullptr;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += (s.empty() ? "" : "\n") + l;
  return s;
}

// One row: the component, the row's German key (its label in the language shown), the text the
// project keeps from it, and how the row is reached (the component's own options, or its panel
// element's).
struct Row {
  const char* what;
  const char* cls;
  std::function<std::string()> label;
  std::function<std::string(TIOBauteil&)> stored;
  bool element = false;
  bool hidden = false;  // a password: its refusal does not repeat it
};

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"recorder prefix", "TBTMesswertRecorder", [] { return Translate("Dateipr\xE4" "fix"); },
       [](TIOBauteil& c) { return dynamic_cast<TBTMesswertRecorder&>(c).FilePrefix; }},
      {"graph prefix", "TBTGraf", [] { return Translate("Dateipr\xE4" "fix"); },
       [](TIOBauteil& c) { return dynamic_cast<TFPGraf&>(*c.FPElement).ExportPrefix; }, true},
      {"byte writer file (typed)", "TBTFileWrite", [] { return Translate("Datei") + " [*.*]"; },
       [](TIOBauteil& c) { return dynamic_cast<TBTFileBase&>(c).FileName; }},
      {"line reader file (typed)", "TBTFileReadLine", [] { return Translate("Datei") + " [*.*]"; },
       [](TIOBauteil& c) { return dynamic_cast<TBTFileBase&>(c).FileName; }},
      {"start's program", "TBTEXE", [] { return Translate("Datei") + " [*.*]"; },
       [](TIOBauteil& c) { return dynamic_cast<TBTEXE&>(c).File; }},
      {"start's parameters", "TBTEXE", [] { return Translate("Parameter"); },
       [](TIOBauteil& c) { return dynamic_cast<TBTEXE&>(c).Parameters; }},
      {"e-mail address", "TBTEmailSenden", [] { return std::string("Email address"); },
       [](TIOBauteil& c) { return dynamic_cast<TBTEmailSenden&>(c).FromAddress; }},
      {"e-mail password", "TBTEmailSenden", [] { return std::string("Password"); },
       [](TIOBauteil& c) { return dynamic_cast<TBTEmailSenden&>(c).Password(); }, false, true},
      {"e-mail receivers", "TBTEmailSenden", [] { return ByLanguage("Empf\xE4nger", "Receivers", "R\xE9" "cepteurs"); },
       [](TIOBauteil& c) { return Joined(dynamic_cast<TBTEmailSenden&>(c).Recipients); }},
      {"e-mail text", "TBTEmailSenden", [] { return Translate("Text"); },
       [](TIOBauteil& c) { return Joined(dynamic_cast<TBTEmailSenden&>(c).Text); }},
      {"string constant", "TBT_Str_Fest", [] { return Translate("String"); },
       [](TIOBauteil& c) { return dynamic_cast<TBT_Str_Fest&>(c).Text; }},
      {"label", "TBT_Str_Fest", [] { return Translate("Name"); }, [](TIOBauteil& c) { return c.GetLabel(); }},
  };
  return rows;
}

// The values typed, each in one of the program's languages; the refusal must speak it.
struct Typed {
  const char* utf8;
  int language;
  const char* word;  // a word of that language's refusal
};
const Typed kTyped[] = {
    {"\xD0\xB4\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5", 2, "lettres"},           // данные
    {"\xD0\x90\xD0\xBD\xD0\xB0\xD0\xBB\xD0\xB8\xD0\xB7", 0, "Buchstaben"},        // Анализ
    {"Gr\xC3\xB6\xC3\x9F" "e", 1, "letters"},                                      // Größe
    {"\xC5\x81\xC3\xB3" "d\xC5\xBA", 1, "letters"},                               // Łódź
    {"\xD0\xBE\xD1\x82\xD1\x87\xD0\xB5\xD1\x82.txt", 2, "lettres"},               // отчет.txt
};

// The designer's main window with its dialogs, a row of an options dialog typed into.
struct Designer : DesignerWithDialogs {
  using DesignerWithDialogs::DesignerWithDialogs;
  // The row typed into as a user types (all of it replaced), then OK. Whether the dialog closed.
  bool TypeAndOk(TIOBauteil& c, bool element, const std::string& label, const QString& text) {
    bool closed = false, shown = false;
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<TDefault_Dlg*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr) << "no options dialog";
      shown = true;
      TProp* p = d->Box->FindProp(label);
      if (!p) {
        d->reject();
        FAIL() << "no row " << label;
      }
      if (auto* memo = p->Editor->PropPanel->findChild<QPlainTextEdit*>()) {
        memo->selectAll();
        TypeKeys(memo, text);
      } else {
        auto* edit = p->Editor->PropPanel->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        TypeKeys(edit, text);
      }
      d->OKBtn->click();
      closed = !d->isVisible();
      if (d->isVisible()) d->reject();
    });
    if (element)
      c.FPElement->Eigenschaften();
    else
      c.Eigenschaften();
    EXPECT_TRUE(shown);
    return closed;
  }
};

TEST(TypedTextRoads, EveryTextRowKeepsTheTypedTextExactlyOrRefusesItAtOk) {
  Designer d("typed_text_rows");
  const std::vector<std::string> classes = {"TBTMesswertRecorder", "TBTGraf", "TBTFileWrite", "TBTFileReadLine",
                                            "TBTEXE", "TBTEmailSenden", "TBT_Str_Fest"};
  int x = 40;
  for (const auto& cls : classes) {
    ASSERT_NE(d.Place(cls, x, 60), nullptr) << cls;
    x += 90;
  }
  for (const Row& row : Rows()) {
    TIOBauteil& c = *Find(d.Board(), row.cls);
    if (row.element) {
      ASSERT_NE(c.FPElement, nullptr) << row.what;
    }
    for (const Typed& t : kTyped) {
      SCOPED_TRACE(std::string(row.what) + " <- " + t.utf8);
      LanguageIndex = static_cast<std::uint8_t>(t.language);
      const std::string before = row.stored(c);
      const std::size_t boxes = d.ui.Boxes.size();
      const bool closed = d.TypeAndOk(c, row.element, row.label(), QString::fromUtf8(t.utf8));
      const std::string now = row.stored(c);
      const auto kept = KeptQ(QString::fromUtf8(t.utf8));
      if (kept) {
        // Windows-1252 holds every letter: kept exactly, no word said.
        EXPECT_TRUE(closed);
        EXPECT_EQ(now, *kept);
        EXPECT_EQ(d.ui.Boxes.size(), boxes);
      } else {
        EXPECT_FALSE(closed) << "OK closed the dialog on a text the project cannot keep";
        EXPECT_EQ(now, before) << "stored as " << now;
        EXPECT_EQ(now.find('?'), std::string::npos);
        ASSERT_EQ(d.ui.Boxes.size(), boxes + 1) << "no message";
        EXPECT_NE(d.ui.Boxes.back().Text.find(t.word), std::string::npos) << d.ui.Boxes.back().Text;
        // The message shows the letters typed, as the user typed them - but never a password.
        const bool repeated = files::Shown(d.ui.Boxes.back().Text).find(t.utf8) != std::string::npos;
        EXPECT_EQ(repeated, !row.hidden) << d.ui.Boxes.back().Text;
      }
    }
  }
}

// Two projects whose recorder prefixes are typed "данные" and "Анализ": never one file for both.
TEST(TypedTextRoads, TwoRecorderPrefixesOfOneLengthNeverNameOneFile) {
  std::vector<std::string> prefixes;
  for (const char* typed : {"\xD0\xB4\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5", "\xD0\x90\xD0\xBD\xD0\xB0\xD0\xBB\xD0\xB8\xD0\xB7"}) {
    Designer d(std::string("typed_recorder_") + std::to_string(prefixes.size()));
    LanguageIndex = 2;
    auto* rec = dynamic_cast<TBTMesswertRecorder*>(d.Place("TBTMesswertRecorder", 60, 60));
    ASSERT_NE(rec, nullptr);
    rec->FilePrefix = "Projet" + std::to_string(prefixes.size());
    d.TypeAndOk(*rec, false, Translate("Dateipr\xE4" "fix"), QString::fromUtf8(typed));
    prefixes.push_back(rec->FilePrefix);
  }
  EXPECT_NE(prefixes[0], prefixes[1]) << "both recordings go to one file";
  for (const auto& p : prefixes) EXPECT_EQ(p.find('?'), std::string::npos) << p;
}

// The chosen road and the typed road of a file row follow one rule: a name chosen through "..."
// in the project's folder whose folder only holds letters Windows-1252 lacks is kept as
// "./name"; typed whole, the same.
TEST(TypedTextRoads, ATypedFileNameIsKeptAsTheSameNameChosen) {
  Designer d("typed_file_rows");
  LanguageIndex = 1;
  const std::string base = testfolders::FreshResolved("typed_file_lodz");
  const std::string lodz = base + "\xC5\x81\xC3\xB3" "d\xC5\xBA/";
  ASSERT_TRUE(files::MakeDirs(files::FromOsPath(lodz)));
  const std::string wasFolder = ProjectFolder, wasDir = files::CurrentDir();
  ProjectFolder = files::FromOsPath(lodz);
  ASSERT_EQ(::chdir(lodz.c_str()), 0);
  auto* reader = dynamic_cast<TBTFileBase*>(d.Place("TBTFileReadLine", 60, 60));
  ASSERT_NE(reader, nullptr);
  const std::string label = Translate("Datei") + " [*.*]";

  // Chosen.
  d.ui.Files = {files::FromOsPath(lodz + "Gr\xC3\xB6\xC3\x9F" "e.txt")};
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<TDefault_Dlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    dlg->Box->FindProp(label)->Editor->PropPanel->findChild<QToolButton*>()->click();
    dlg->OKBtn->click();
  });
  reader->Eigenschaften();
  const std::string chosen = reader->FileName;
  EXPECT_EQ(chosen, "./Gr\xF6\xDF" "e.txt");

  // Typed: the whole path as the user sees it.
  reader->FileName = "old.txt";
  EXPECT_TRUE(d.TypeAndOk(*reader, false, label, QString::fromUtf8((lodz + "Gr\xC3\xB6\xC3\x9F" "e.txt").c_str())));
  EXPECT_EQ(reader->FileName, chosen);
  ProjectFolder = wasFolder;
  EXPECT_EQ(::chdir(files::OsPath(wasDir).c_str()), 0);
}

}  // namespace

namespace {

// A project stored before, opened and its options confirmed unchanged: every row as it was, no
// word said. Older projects name files Windows' way ("DATA\name", ".\name", "C:\...") and hold
// the code page's own letters.
TEST(TypedTextRoads, OptionsConfirmedUnchangedKeepEveryStoredRow) {
  Designer d("unchanged_rows");
  LanguageIndex = 1;
  auto* reader = dynamic_cast<TBTFileBase*>(d.Place("TBTFileReadLine", 60, 60));
  auto* text = dynamic_cast<TBT_Str_Fest*>(d.Place("TBT_Str_Fest", 160, 60));
  ASSERT_NE(reader, nullptr);
  ASSERT_NE(text, nullptr);
  const std::string label = Translate("Datei") + " [*.*]";
  const std::string escaped = "./d\x81" "142" "\x8D" "z.txt";
  for (const std::string& row : {std::string("DATA\\Bytes.txt"), std::string(".\\Bytes.txt"), std::string("C:\\Messung\\\xB5" "A.txt"),
                                 std::string("./dane/Gr\xF6\xDF" "e.txt"), std::string("\xB0" "C \x80 \xDF.txt"), escaped}) {
    SCOPED_TRACE(row);
    reader->FileName = row;
    text->Text = "\xB5" "A \xB0" "C \x80 \xDF " + row;
    const std::size_t boxes = d.ui.Boxes.size();
    bool closed = false;
    // OK pressed on the dialog as it opens; a dialog that stays open is cancelled.
    const auto okAtOpen = [&] {
      QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<TDefault_Dlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->OKBtn->click();
        closed = !dlg->isVisible();
        if (dlg->isVisible()) dlg->reject();
      });
    };
    okAtOpen();
    reader->Eigenschaften();
    EXPECT_TRUE(closed) << (d.ui.Boxes.size() > boxes ? d.ui.Boxes.back().Text : std::string());
    EXPECT_EQ(reader->FileName, row);
    closed = false;
    okAtOpen();
    text->Eigenschaften();
    EXPECT_TRUE(closed);
    EXPECT_EQ(text->Text, "\xB5" "A \xB0" "C \x80 \xDF " + row);
    EXPECT_EQ(d.ui.Boxes.size(), boxes);
  }
}

}  // namespace
