// Every dialog of the options framework shows its own texts in German, English and French,
// never the dictionary's "???".
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QApplication>
#include <QLineEdit>
#include <QToolButton>
#include <ctime>
#include <sys/stat.h>

#include "app/Compiler.h"
#include "app/InternetUpdater.h"
#include "app/MainWindow.h"
#include "app/dialogs/DLG_Format.h"
#include "app/dialogs/DLG_Fram.h"
#include "app/dialogs/DLG_Sync.h"
#include "app/dialogs/Dlg_Default.h"
#include "app/dialogs/Dlg_Hersteller.h"
#include "app/dialogs/Props.h"
#include "common/PrivateHome.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/Locale.h"
#include "platform/ScriptedUi.h"
#include "platform/qt/QtStrings.h"
#include "panel/inputs/FP_Schalter.h"
#include "panel/dialogs/DLG_Schalter_Taster.h"
#include "panel/dialogs/PanelDlg.h"

namespace {
// findChildren searches the whole tree below w, so texts in nested groups and tabs are read too.
// QAbstractButton covers push, tool, check and radio buttons alike. Combo boxes give all their
// items, not just the chosen one. Empty texts stay in the list and pass the checks.
QStringList Texts(QWidget& w) {
  QStringList t{w.windowTitle()};
  for (auto* l : w.findChildren<QLabel*>()) t << l->text() << l->toolTip();
  for (auto* b : w.findChildren<QAbstractButton*>()) t << b->text() << b->toolTip();
  for (auto* g : w.findChildren<QGroupBox*>()) t << g->title();
  for (auto* c : w.findChildren<QComboBox*>())
    for (int i = 0; i < c->count(); ++i) t << c->itemText(i);
  for (auto* m : w.findChildren<QPlainTextEdit*>()) t << m->toPlainText();
  return t;
}

// Uses EXPECT rather than ASSERT, so one run reports every missing text of the window; lang serves
// only to label the failure.
void ExpectNoMissingTexts(QWidget& w, int lang) {
  for (const QString& s : Texts(w)) EXPECT_FALSE(s.contains("???")) << w.objectName().toStdString() << " language " << lang << ": " << s.toStdString();
}

// The parameter is the language index: 0 German, 1 English, 2 French. It has to be set before a
// test makes its dialogs, as most of them are read straight after construction.
class DialogTexts : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    InitTranslator();
    // Read after InitTranslator, so TearDown puts back the index as it stood once the translator
    // was ready.
    saved_ = LanguageIndex;
    LanguageIndex = static_cast<std::uint8_t>(GetParam());
  }
  // gtest calls this after a failed ASSERT as well, so a failing language does not carry over into
  // the next test.
  void TearDown() override { LanguageIndex = saved_; }
  std::uint8_t saved_ = 0;
};
}  // namespace

TEST_P(DialogTexts, NoMissingTexts) {
  const int lang = GetParam();
  {
    TDefault_Dlg d;
    std::int32_t r = 0;
    TFormat f;
    d.Rows().AddDialogProp("Dialog", r, [] { return 1; });
    d.Rows().AddFormatProp("Format", f);
    // ShowModal blocks in its own event loop, so the checks are queued first and run once that
    // loop turns. The reject at their end is what lets ShowModal return.
    QTimer::singleShot(0, &d, [&] {
      ExpectNoMissingTexts(d, lang);
      EXPECT_EQ(d.CancelBtn->text(), QString::fromUtf8(lang == 1 ? "&Cancel" : lang == 2 ? "&Annuler" : "&Abbrechen"));
      EXPECT_EQ(d.PinBtn->toolTip(),
                QString::fromUtf8(lang == 1 ? "Pins connections..." : lang == 2 ? "Raccordements..." : "Anschlüsse..."));
      d.reject();
    });
    d.ShowModal();
  }
  TFrame_Dlg frame;
  ExpectNoMissingTexts(frame, lang);
  EXPECT_EQ(frame.windowTitle(), QString::fromUtf8(lang == 1 ? "Frame parameters" : lang == 2 ? "Paramètres trame" : "Übertragung einrahmen"));
  TSync_Dlg sync;
  ExpectNoMissingTexts(sync, lang);
  EXPECT_EQ(sync.windowTitle(), QString::fromUtf8(lang == 1 ? "Define sync. bytes" : lang == 2 ? "Definir octets sync." : "Synchronzeichen definieren"));
  TFormatDlg format;
  ExpectNoMissingTexts(format, lang);
  // text() includes the ampersand that marks the shortcut letter, and its place differs by
  // language, as in "Komma &fest:"; the expected strings must carry it.
  EXPECT_EQ(format.FixedBtn->text(), QString::fromUtf8(lang == 1 ? "&Fixed:" : lang == 2 ? "&Fixe:" : "Komma &fest:"));
  // The plus sign between the apostrophes each language writes, not between acute accents.
  EXPECT_EQ(format.cbPlus->text(), QString::fromUtf8(lang == 1   ? "Add '+' to positive values"
                                                     : lang == 2 ? "Ajouter '+' aux valeurs positives"
                                                                 : "&Pluszeichen anzeigen"));
  TPanelDlg panel;
  ExpectNoMissingTexts(panel, lang);
  EXPECT_EQ(panel.windowTitle(), QString::fromUtf8(lang == 1 ? "Frame & Background" : lang == 2 ? "Cadre & Fond" : "Rahmen & Hintergrund"));
  EXPECT_EQ(panel.cb_Outer->itemText(2), QString::fromUtf8(lang == 1 ? "Raised" : lang == 2 ? "Surélevé" : "Erhöhung"));
  TSchalter element;
  TSchalterDlg sw;
  ExpectNoMissingTexts(sw, lang);
  // Fill loads the element's values into the dialog, which could replace texts set at
  // construction, so they are read both before and after.
  sw.Fill(element);
  ExpectNoMissingTexts(sw, lang);
  EXPECT_EQ(sw.HotBtn->text(), QString::fromUtf8(lang == 2 ? "&Raccourcis..." : "&Hotkeys..."));
  // French has "Surélevée" here but "Surélevé" in the panel dialog's cb_Outer, so the two lists
  // cannot share one French entry.
  EXPECT_EQ(sw.cbFontFX->itemText(1), QString::fromUtf8(lang == 1 ? "Raised" : lang == 2 ? "Surélevée" : "Erhöhung"));
  EXPECT_EQ(sw.TypCombo->itemText(1), QString::fromUtf8(lang == 1 ? "Active area" : lang == 2 ? "Zone active" : "Schaltfläche"));
}

// A text written in one code page and read in another shows U+FFFD or pairs such as "Ã©".
TEST_P(DialogTexts, NoTextReadInTheWrongCodePage) {
  const int lang = GetParam();
  auto expectClean = [&](QWidget& w) {
    for (const QString& s : Texts(w)) {
      // U+FFFD is what a UTF-8 decoder puts in place of an invalid byte, for example a lone 0xFC,
      // the "ü" of Latin-1.
      EXPECT_FALSE(s.contains(QChar(0xFFFD))) << w.objectName().toStdString() << " language " << lang;
      // The opposite mistake: "ü" is C3 BC in UTF-8, and read as Latin-1 it becomes U+00C3 U+00BC.
      // Both halves must match, so an "Ã" before an ordinary letter passes. The loop stops one
      // short of the end because s[i + 1] is read.
      for (int i = 0; i + 1 < s.size(); ++i)
        if (s[i].unicode() == 0xC2 || s[i].unicode() == 0xC3) {
          EXPECT_FALSE(s[i + 1].unicode() >= 0x80 && s[i + 1].unicode() <= 0xBF)
              << w.objectName().toStdString() << " language " << lang << ": " << s.toStdString();
        }
    }
  };
  THerstellerDlg links;
  expectClean(links);
  EXPECT_EQ(links.GroupBox1->title(), QString::fromUtf8(lang == 1   ? "Retrieve information from..."
                                                        : lang == 2 ? "Recherchez l'information de..."
                                                                    : "Internet aufrufen..."));
  TFrame_Dlg frame;
  expectClean(frame);
  TSync_Dlg sync;
  expectClean(sync);
  TFormatDlg format;
  expectClean(format);
  TPanelDlg panel;
  expectClean(panel);
  TSchalterDlg sw;
  expectClean(sw);
}

// The update and compiler dialogs as the main window opens them, on a machine whose region
// writes days the English way: each speaks its language, its days included, and so does the
// main window's status while a compilation runs.
TEST_P(DialogTexts, UpdaterAndCompilerSpeakTheirLanguage) {
  const int lang = GetParam();
  auto pick = [lang](const char* de, const char* en, const char* fr) { return QString::fromUtf8(lang == 1 ? en : lang == 2 ? fr : de); };
  UsePrivateHome();
  // Chosen to differ from all three expected days: 5 March 2024 is 03/05/24 in this region, but
  // 05.03.2024, 03/05/2024 and 05/03/2024 in the dialogs. A day written the region's way fails
  // even in English.
  const FixedLocale region(".", "%I:%M:%S %p", "%m/%d/%y");
  const ScopedLocale scoped(region);
  // The status label as a box during the compilation finds it.
  struct StatusAtBoxes : ui::ScopedScriptedUi {
    // Null until the window exists, hence the test in MessageBox.
    QLabel* status = nullptr;
    QStringList seen;
    ui::Answer MessageBox(const std::string& caption, const std::string& text, ui::Buttons buttons, ui::Icon icon) override {
      // Noted before the base class answers, while the compilation is still waiting on the box.
      if (status) seen << status->text();
      return ScopedScriptedUi::MessageBox(caption, text, buttons, icon);
    }
  } ui;
  TForm1 w(false);
  ui.status = w.Status();

  // The running program's own day, which the updater shows as the current version's.
  struct stat st {};
  // The expected day comes from the test program's own file, since it changes with each build. The
  // path is converted because stat needs the UTF-8 name.
  ASSERT_EQ(::stat(AnsiToUtf8(files::ProgramDir() + files::ExecutableName()).c_str(), &st), 0);
  std::tm day{};
  localtime_r(&st.st_mtime, &day);
  char expectedDay[32];
  std::strftime(expectedDay, sizeof expectedDay, lang == 0 ? "%d.%m.%Y" : lang == 1 ? "%m/%d/%Y" : "%d/%m/%Y", &day);

  // The checks inside the timer would be skipped silently if a dialog did not open; these flags
  // turn that into a failure.
  bool updater = false, compiler = false;
  const std::string target = files::TempDir() + "texts_compiled_" + std::to_string(lang) + "/";
  files::MakeDirs(target);  // there already: the compilation asks before it writes
  QTimer closer;
  // Each trigger() below blocks while its dialog is up, so the timer has to work from inside the
  // dialog's event loop. With no modal window, both casts give null and the tick does nothing.
  closer.setInterval(0);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* u = qobject_cast<TIUpdater*>(modal)) {
      updater = true;
      EXPECT_EQ(u->Label1->text(), pick("Dateigröße:", "File size:", "Taille du fichier :"));
      EXPECT_EQ(u->L_PrgDatum->text(), QString::fromUtf8(expectedDay));
      u->reject();
    } else if (auto* c = qobject_cast<TCompiler*>(modal)) {
      compiler = true;
      ExpectNoMissingTexts(*c, lang);
      EXPECT_EQ(c->CancelBtn->text(), pick("&Schließen", "&Close", "&Fermer"));
      EXPECT_EQ(c->Label1->text(), pick("Das Projekt wird in diesen Ordner compiliert. Der Ordner wird ggf. angelegt.",
                                        "The project is compiled to this directory. The directory will be created, if necessary.",
                                        "Le projet est compilé dans ce répertoire. Le répertoire sera créé, si nécessaire."));
      EXPECT_EQ(c->Label4->text(), pick("Status:", "Status:", "État :"));
      c->CompilePath->setText(ToQ(target));
      ui.Answers = {ui::idNo};  // not into the folder that is there
      // Stopped before the click: should the compilation or its box run events, another tick would
      // find the same dialog and click again.
      closer.stop();
      c->CompileBtn->click();
      c->reject();
    }
  });
  closer.start();
  w.Action("InternetUpdate1")->trigger();
  // Restarts the timer for the second dialog; the updater branch leaves it running, and start() on
  // a running timer is allowed.
  closer.start();
  w.Action("Compilieren")->trigger();
  closer.stop();
  EXPECT_TRUE(updater);
  EXPECT_TRUE(compiler);
  // Exactly one box, the question about the existing folder. Answered with No, the compilation
  // ends and the status label returns to "---".
  ASSERT_EQ(ui.Boxes.size(), 1u);
  EXPECT_EQ(ui.seen, QStringList{pick("Wird compiliert...", "Compiling...", "Compilation en cours...")});
  EXPECT_EQ(w.Status()->text(), "---");
}

// Another index needs more than an entry here: the comparisons above treat any value but 1 and 2
// as German.
INSTANTIATE_TEST_SUITE_P(AllLanguages, DialogTexts, ::testing::Values(0, 1, 2));
