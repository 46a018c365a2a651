// Names the user gave (a typed parameter, a chosen file, a component's label) as every place
// that shows them: a right-to-left override, a zero-width letter or a bare escape mark is drawn as
// its mark, and the words around the name stay in their order. A refusal box printed the name raw
// and its own words were turned around by the name's override.
#include <fcntl.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/dialogs/Dlg_Default.h"
#include "common/PrivateHome.h"
#include "common/TestFolders.h"
#include "core/Publics.h"
#include "core/Translator.h"
#include "core/Trust.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/qt/QtStrings.h"
#include "platform/qt/QtUiServices.h"
#include "platform/ShownNames.h"

namespace {

// The text of the next box the program shows, as the user reads it, and its title; the box is
// answered with its default.
struct ShownBox {
  std::string title, text;
};
ShownBox NextBox(const std::function<void()>& act) {
  ShownBox seen;
  QtUiServices real;
  ui::UiServices& before = ui::Ui();
  ui::SetUi(&real);
  bool looked = false;
  std::function<void()> look = [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
      QTimer::singleShot(0, look);  // the box is not up yet: next turn of its own loop
      return;
    }
    seen = {box->windowTitle().toStdString(), box->text().toStdString()};
    looked = true;
    box->close();
  };
  QTimer::singleShot(0, look);
  act();
  ui::SetUi(&before);
  EXPECT_TRUE(looked) << "no box came";
  return seen;
}

// What the program writes to its terminal while `act` runs.
std::string Terminal(const std::function<void()>& act) {
  std::fflush(stderr);
  const std::string path = testfolders::Folder("shown_names") + "stderr.txt";
  const int file = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
  const int saved = ::dup(2);
  ::dup2(file, 2);
  act();
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  ::close(file);
  const auto bytes = files::ReadAll(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

struct Name {
  const char* what;
  std::string name;                 // in the program's own text
  std::vector<std::string> inOrder;  // what the user reads of it, in this order (marks included)
  std::vector<std::string> never;    // bytes that must not reach the screen raw
};

}  // namespace

TEST(ShownNames, EveryPlaceThatNamesANameDrawsItsMarksAndKeepsItsWordsInOrder) {
  UsePrivateHome();
  InitTranslator();
  LanguageIndex = 1;
  const std::string rlo = "\xE2\x80\xAE", zwsp = "\xE2\x80\x8B", c1 = "\xC2\x81";
  const std::vector<Name> names = {
      {"right-to-left override", files::FromOsPath("tool" + rlo + "txt.sh log.txt"),
       {"tool", "<U+202E>", "txt.sh", "log.txt"}, {rlo}},
      {"zero-width letter", files::FromOsPath("data" + zwsp + "1.txt"), {"data", "<U+200B>", "1.txt"}, {zwsp}},
      {"bare escape mark", std::string("x\x81") + "y.txt", {"x", "<U+0081>", "y.txt"}, {c1}},
  };
  // Each place that shows a name: what the user reads when `name` is put there, and the place's
  // own words before and after the name.
  struct Place {
    const char* where;
    std::function<std::string(const std::string& name)> show;
    std::string before, after;
  };
  const std::vector<Place> places = {
      {"refusal box of a typed parameter",
       [](const std::string& n) {
         return NextBox([&] { EXPECT_FALSE(StorableChoice(n, "Parameter")); }).text;
       },
       "cannot store:", "; choose another name"},
      {"box title",
       [](const std::string& n) {
         return NextBox([&] { ui::Ui().MessageBox("Program " + n + " here", "text", ui::Buttons::OK, ui::Icon::None); })
             .title;
       },
       "Program", "here"},
      {"trust question",
       [](const std::string& n) {
         return NextBox([&] {
                  ui::Ui().MessageBox("Kelvanto", trust::Readable("Start " + n + " now?"), ui::Buttons::YesNo,
                                      ui::Icon::Question);
                }).text;
       },
       "Start", "now?"},
      {"the run's notes",
       [](const std::string& n) {
         devnotes::TCollect collect;
         EXPECT_TRUE(devnotes::Add("Recorder " + n, "cannot write " + n + " now"));
         return files::Shown(devnotes::RunText());
       },
       "cannot write", "now"},
      {"component dialog title",
       [](const std::string& n) {
         TDefault_Dlg dlg;
         dlg.SetCaption("Recorder\r" + n + " options");
         return dlg.windowTitle().toStdString();
       },
       "Recorder", "options"},
      {"terminal line of a file that cannot be written",
       [](const std::string& n) { return Terminal([&] { ReportWriteFailure("/nowhere/" + n, EACCES); }); },
       "cannot write /nowhere/", "\n"},
      {"status line", [](const std::string& n) { return ShownQ(files::Readable("Writing " + n + " done")).toStdString(); },
       "Writing", "done"},
  };
  for (const Place& p : places)
    for (const Name& n : names) {
      SCOPED_TRACE(std::string(p.where) + ", " + n.what);
      const std::string shown = p.show(n.name);
      std::printf("%-48s %-24s %s\n", p.where, n.what, shown.substr(0, 110).c_str());
      for (const std::string& raw : n.never) EXPECT_EQ(shown.find(raw), std::string::npos) << shown;
      std::size_t at = shown.find(p.before);
      ASSERT_NE(at, std::string::npos) << shown;
      for (const std::string& word : n.inOrder) {
        const std::size_t next = shown.find(word, at);
        ASSERT_NE(next, std::string::npos) << "\"" << word << "\" not in its place in: " << shown;
        at = next + word.size();
      }
      EXPECT_NE(shown.find(p.after, at), std::string::npos) << shown;
    }
  LanguageIndex = 0;
}

// A refusal names the letters at fault on a line of its own; the rule applied twice reads as once,
// so a text built with it may pass the boxes, which apply it again; right-to-left letters are
// isolated, so that a neighbouring word keeps its place.
TEST(ShownNames, TheRuleNamesTheLettersAtFaultAndHoldsWhenAppliedAgain) {
  UsePrivateHome();
  InitTranslator();
  LanguageIndex = 1;
  const std::string rlo = files::FromOsPath("\xE2\x80\xAE");
  const std::string box = NextBox([&] { EXPECT_FALSE(StorableChoice("tool" + rlo + "txt.sh", "Parameter")); }).text;
  EXPECT_NE(box.find("\nCannot be stored: <U+202E>"), std::string::npos) << box;
  LanguageIndex = 0;

  const std::string hebrew = files::FromOsPath("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D");  // four letters
  const std::string rli = files::FromOsPath("\xE2\x81\xA7"), pdi = files::FromOsPath("\xE2\x81\xA9");
  const std::vector<std::string> texts = {
      "file " + hebrew + ".txt is gone",
      "a" + rlo + hebrew + files::FromOsPath("\xE2\x80\x8B") + hebrew + "1 " + rli + "b" + pdi + " " + rli + hebrew + pdi,
      std::string("bare \x81 and <U+202E> and <u+202e> and <U+0041>\r\nnext line\t") + hebrew,
  };
  for (const std::string& t : texts) {
    SCOPED_TRACE(files::Shown(t));
    const std::string once = files::Readable(t);
    EXPECT_EQ(files::Readable(once), once) << files::Shown(once);
  }
  EXPECT_EQ(files::Readable(texts[0]), "file " + rli + hebrew + pdi + ".txt is gone");
  // A typed isolate around left-to-right letters is no isolate the rule writes: drawn as marks.
  EXPECT_EQ(files::Readable(rli + "b" + pdi), "<U+2067>b<U+2069>");
}
