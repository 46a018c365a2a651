// The file dialogs as the user reads them: each filter's patterns once in the type box, in Qt's
// form, whatever way the filter's caption was written; every file's size and date whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QSettings>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <filesystem>

#include "platform/HangBound.h"
#include "platform/Files.h"
#include "platform/qt/QtUiServices.h"

namespace {

TEST(FileFilters, EachFilterShowsItsPatternsOnce) {
  struct Row {
    const char* filter;
    QStringList shown;
  };
  const Row rows[] = {
      // The panel's settings files, as its Open and Save buttons ask for them.
      {"Settings (*.EST)|*.EST", {"Settings (*.EST)"}},
      {"R\xE9glages (*.EST)|*.EST", {QString::fromUtf8("Réglages (*.EST)")}},
      // The caption's own spelling where it names the same patterns in another case.
      {"Text (*.txt) |*.TXT", {"Text (*.txt)"}},
      // Several patterns, written with ";" in the caption too.
      {"Help files (*.HLP;*.CHM)|*.HLP;*.CHM|All files (*.*)|*.*", {"Help files (*.HLP *.CHM)", "All files (*.*)"}},
      // Patterns in square brackets are no filter to Qt.
      {"THERMACONFIG [*.THERMA]|*.THERMA", {"THERMACONFIG (*.THERMA)"}},
      // A caption naming other patterns than the filter's gets the filter's.
      {"Bitmap (*.bmp)|*.bmp;*.dib", {"Bitmap (*.bmp *.dib)"}},
      // Captions without patterns get them; brackets without a pattern are words of the caption.
      {"Projektdatei|*.prj|Makro|*.mak", {"Projektdatei (*.prj)", "Makro (*.mak)"}},
      {"Bilder|*.bmp;*.jpg|*.*|*.*", {"Bilder (*.bmp *.jpg)", "*.*"}},
      {"Libraries (shared)|*.so", {"Libraries (shared) (*.so)"}},
  };
  for (const Row& r : rows) EXPECT_EQ(QtUiServices::FilterList(r.filter), r.shown) << r.filter;
}

// The open dialog in its detail view, as it comes up, on a folder of a small, a middling and a
// large file: no size, type or date is cut short ("630...tes", "16 Dec...:28:47").
TEST(FileDialog, TheDetailColumnsShowEverySizeTypeAndDateWhole) {
  const std::string dir = files::TempDir() + "dialog_columns/";
  std::filesystem::remove_all(dir);
  files::MakeDirs(dir);
  for (auto [name, size] : {std::pair<const char*, std::uintmax_t>{"Small.prj", 630}, {"Middle.prj", 48213},
                            {"Large.txt", std::uintmax_t{3} << 30}}) {
    ASSERT_TRUE(files::WriteAllAtomic(dir + name, std::string("x")));
    std::filesystem::resize_file(dir + name, size);  // sparse: takes no room on the disk
  }
  ui::FileDialogSetup setup;
  setup.Filter = "All files (*.*)|*.*";
  setup.InitialDir = dir;
  QtUiServices real;
  // The dialog keeps its columns among Qt's settings of the account: first as a user meets it the
  // first time, then as the first one left them.
  QSettings(QSettings::UserScope, "QtProject").remove("FileDialog/treeViewHeader");
  for (const char* time : {"first", "second"}) {
    SCOPED_TRACE(time);
    QStringList cut;
    int checked = 0;
    QTimer::singleShot(0, [&] {
      auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dlg, nullptr);
      auto* view = dlg->findChild<QTreeView*>("treeView");
      ASSERT_TRUE(view && view->isVisible()) << "the dialog comes up in its detail view";
      // The folder is read on a thread of its own: its rows, then each file's details.
      auto filled = [view] {
        const QModelIndex root = view->rootIndex();
        if (view->model()->rowCount(root) != 3) return false;
        for (int r = 0; r < 3; ++r)
          for (int c = 1; c < 4; ++c)
            if (view->model()->index(r, c, root).data().toString().isEmpty()) return false;
        return true;
      };
      EXPECT_TRUE(QTest::qWaitFor(filled, kHangBoundMs));
      QApplication::processEvents();
      const QModelIndex root = view->rootIndex();
      for (int r = 0; r < view->model()->rowCount(root); ++r)
        for (int c = 1; c < 4; ++c) {
          const QModelIndex i = view->model()->index(r, c, root);
          // The delegate elides a text whose width and margins exceed its cell.
          if (view->visualRect(i).width() < view->sizeHintForIndex(i).width()) cut << i.data().toString();
          ++checked;
        }
      dlg->reject();
    });
    EXPECT_FALSE(real.OpenFileDialog(setup));
    EXPECT_EQ(checked, 9);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(" | ").toStdString();
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
