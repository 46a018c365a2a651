// Wording and placing a newcomer meets: a library name broken at its hyphen reads as one word in
// every one-line text, the configuration window says during a run why it is empty and where
// that is set, it opens in the middle of the screen also where its owner lies off the screen, and
// each menu's letters reach one item each.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>

#include "app/BiboView.h"
#include "app/BoardView.h"
#include "app/MainWindow.h"
#include "app/ObjektListe.h"
#include "app/dialogs/Dlg_Default.h"
#include "common/PrivateHome.h"
#include "common/TestFolders.h"
#include "core/Bibo.h"
#include "core/BiboKategorien.h"
#include "core/Iobt.h"
#include "core/Project.h"
#include "core/RunControl.h"
#include "core/Schaltung.h"
#include "core/Translator.h"
#include "platform/ScriptedUi.h"

namespace {

struct Window {
  ui::ScopedScriptedUi ui;
  TDefault_Dlg options;
  TForm1 w{false};
  explicit Window(int language) {
    UsePrivateHome();
    InitTranslator();
    LanguageIndex = static_cast<std::uint8_t>(language);
    InstallOptionsDialog(&options);
    w.Bibo().BiboFolder = testfolders::LibraryFolder("EXP_BIBO");
    w.Bibo().LoadKategorie(kStartKategorie);
    w.setGeometry(0, 0, 1100, 760);
    w.show();
    w.SetFastMode(false);
    ui.Boxes.clear();
  }
  ~Window() {
    w.SetFastMode(true);
    InstallOptionsDialog(nullptr);
    LanguageIndex = 0;
  }
  TPlatine& board() { return w.Project().MainPlatine(); }
};

}  // namespace

// "Messwert-" over "Rekorder" in the library read "Messwert- Rekorder" in the quick find, the
// options dialog's title and its Name field. Every component whose library name breaks a line
// after a hyphen, in every language: the quick find lists it as one word; the recorder's dialog
// shows it so in its title.
TEST(NewcomerWording, ALibraryNameBrokenAtItsHyphenIsOneWordInEveryOneLineText) {
  for (int lang : {0, 1, 2}) {
    SCOPED_TRACE(lang);
    Window m(lang);
    std::vector<std::string> errors;
    const TSearchIndex index = BuildSearchIndex(m.w.Bibo().Bibo(), m.w.Bibo().BiboFolder,
                                                [&](const std::string& e) { errors.push_back(e); });
    EXPECT_TRUE(errors.empty());
    int broken = 0;
    for (const auto& [file, classes] : BiboFileContents())
      for (const std::string& cls : classes) {
        auto made = CreateLibraryClass(cls);
        auto* io = dynamic_cast<TIOBauteil*>(made.get());
        if (!io) continue;
        const std::string bibo = io->BiboName();
        const std::size_t cr = bibo.find('\r');
        if (cr == std::string::npos || cr == 0 || bibo[cr - 1] != '-') continue;
        ++broken;
        const std::string joined = bibo.substr(0, cr) + bibo.substr(cr + 1);
        EXPECT_NE(std::find(index.Names.begin(), index.Names.end(), joined), index.Names.end()) << cls << ": " << joined;
      }
    for (const std::string& n : index.Names) EXPECT_EQ(n.find('\r'), std::string::npos) << n;
    std::printf("language %d: %d library names broken at a hyphen, %zu names in the quick find\n", lang, broken,
                index.Names.size());
    if (lang == 0) {
      EXPECT_GE(broken, 3);  // the recorder, the comparator, the decoder, the display
    }

    // The recorder's options: its title and its Name field.
    if (lang != 0) continue;
    ASSERT_TRUE(m.w.BoardView().PlaceComponent("TBTMesswertRecorder"));
    m.board().EndDrag(TPlatine::kButtonLeft);
    TIOBauteil* rec = nullptr;
    for (const auto& o : m.board().Objects())
      if (auto* c = dynamic_cast<TIOBauteil*>(o.get()); c && std::string(c->ClassName()) == "TBTMesswertRecorder") rec = c;
    ASSERT_NE(rec, nullptr);
    QString title;
    QTimer::singleShot(0, [&] {
      if (auto* d = qobject_cast<TDefault_Dlg*>(QApplication::activeModalWidget())) {
        title = d->windowTitle();
        d->reject();
      }
    });
    m.board().ShowOptions(*rec);
    EXPECT_EQ(title.toStdString(), "Messwert-Rekorder");
  }
}

// During a run on a circuit whose components and elements are none of them run-time adjustable,
// the configuration window told the user to place components from the library, which a run does
// not allow. It now says that nothing is marked so and where that is set, in each language. In a
// compiled program its owner lies off the screen; the window opens in the middle of the screen.
TEST(NewcomerWording, TheConfigurationWindowDuringARunSaysWhereAdjustableIsSetAndOpensCentred) {
  const char* says[3][2] = {{"Zur Laufzeit einstellbar", "Lauf"},
                            {"Editable at run-time", "during a run"},
                            {"Modifiable en mode-RUN", "pendant l'ex\xC3\xA9" "cution"}};
  for (int lang : {0, 1, 2}) {
    SCOPED_TRACE(lang);
    Window m(lang);
    ASSERT_TRUE(m.w.BoardView().PlaceComponent("TBTAnd"));
    m.board().EndDrag(TPlatine::kButtonLeft);
    // The owner as a compiled program keeps it: off the screen.
    m.w.move(-4000, 0);
    m.w.Action("KeyStart")->trigger();  // F9
    ASSERT_TRUE(Running);
    QString note;
    bool noteShown = false, treeShown = true;
    QPoint centre, screenCentre;
    QTimer::singleShot(0, [&] {
      auto* dlg = qobject_cast<TObjektliste*>(QApplication::activeModalWidget());
      if (!dlg) return;
      note = dlg->EmptyNote()->text();
      noteShown = dlg->EmptyNote()->isVisible();
      treeShown = dlg->Tree()->isVisible();
      centre = dlg->frameGeometry().center();
      screenCentre = (dlg->screen() ? dlg->screen() : QGuiApplication::primaryScreen())->availableGeometry().center();
      dlg->accept();
    });
    m.w.Hooks.ConfigTree();
    m.w.Action("KeyStop")->trigger();  // Esc
    ASSERT_FALSE(Running);
    std::printf("language %d: window centre (%d,%d), screen centre (%d,%d)\n%s\n", lang, centre.x(), centre.y(),
                screenCentre.x(), screenCentre.y(), note.toStdString().c_str());
    EXPECT_TRUE(noteShown);
    EXPECT_FALSE(treeShown);
    EXPECT_TRUE(note.contains(QString::fromUtf8(says[lang][0]))) << note.toStdString();
    EXPECT_TRUE(note.contains(QString::fromUtf8(says[lang][1]))) << note.toStdString();
    EXPECT_FALSE(note.contains(QString::fromUtf8(lang == 0 ? "Bibliothek" : lang == 1 ? "library" : "biblioth")))
        << note.toStdString();
    EXPECT_LE(std::abs(centre.x() - screenCentre.x()), 2);
    EXPECT_LE(std::abs(centre.y() - screenCentre.y()), 2);
  }
}

// Alt and a letter: two items of one menu with the same letter take turns instead of acting. Each
// menu of the menu bar, and the bar itself, in each language: every underlined letter reaches one
// item, except where the captions as given share it (the bar's F; Cut, Copy and Clean up; Duplicate
// and Delete; Couper, Copier and Coller).
TEST(NewcomerWording, EachMenusLettersReachOneItemEach) {
  const std::set<std::tuple<int, std::string, QChar>> given = {
      {0, "bar", 'f'}, {1, "bar", 'f'}, {2, "bar", 'f'}, {1, "Bearbeiten1", 'c'}, {1, "Bearbeiten1", 'd'},
      {2, "Bearbeiten1", 'c'}};
  auto letter = [](const QString& text) -> QChar {
    for (int i = 0; i + 1 < text.size(); ++i) {
      if (text[i] != '&') continue;
      if (text[i + 1] == '&') {
        ++i;
        continue;
      }
      return text[i + 1].toLower();
    }
    return QChar();
  };
  int menus = 0;
  for (int lang : {0, 1, 2}) {
    Window m(lang);
    m.w.SetLanguage(lang);  // as the language menu switches it
    auto check = [&](const std::string& name, const QList<QAction*>& actions) {
      ++menus;
      std::map<QChar, QStringList> by;
      for (QAction* a : actions)
        if (!a->isSeparator() && !letter(a->text()).isNull()) by[letter(a->text())] << a->text();
      for (const auto& [c, items] : by)
        if (items.size() > 1 && !given.count({lang, name, c}))
          ADD_FAILURE() << "language " << lang << ", menu " << name << ": '" << QString(c).toStdString()
                        << "' in " << items.join(" | ").toStdString();
    };
    check("bar", m.w.menuBar()->actions());
    for (QAction* top : m.w.menuBar()->actions())
      if (QMenu* menu = top->menu()) {
        check(menu->objectName().toStdString(), menu->actions());
        for (QAction* sub : menu->actions())
          if (sub->menu()) check(sub->menu()->objectName().toStdString(), sub->menu()->actions());
      }
  }
  std::printf("%d menus checked in three languages\n", menus);
}
