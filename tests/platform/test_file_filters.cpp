// The file dialogs' filters as the user reads them in the dialog's type box: each filter's
// patterns once, in Qt's form, whatever way the filter's caption was written.
#include <gtest/gtest.h>

#include <QStringList>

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

}  // namespace
