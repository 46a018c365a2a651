#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstring>

#include "core/Publics.h"
#include "platform/Files.h"
#include "platform/qt/QtStrings.h"

namespace {

// Qt 6 asks for some texts under a context Qt 5 filed them under another: the kinds the file
// dialog shows in its type column ("Folder", "Drive") now belong to its icon provider. A
// catalogue still made for the older names (Debian's French one) holds them only under the
// file dialog's own context; there they are looked up when their new one has none.
class TQtCatalogue : public QTranslator {
 public:
  using QTranslator::QTranslator;
  QString translate(const char* context, const char* source, const char* disambiguation, int n) const override {
    QString t = QTranslator::translate(context, source, disambiguation, n);
    if (!t.isNull() || !context) return t;
    static const struct {
      const char* now;
      const char* before;
    } moved[] = {{"QAbstractFileIconProvider", "QFileDialog"}};
    for (const auto& m : moved)
      if (std::strcmp(context, m.now) == 0) return QTranslator::translate(m.before, source, disambiguation, n);
    return t;
  }
};

QTranslator* g_installed = nullptr;

}  // namespace

bool InstallQtTranslations(int languageIndex) {
  if (g_installed) {
    QCoreApplication::removeTranslator(g_installed);
    delete g_installed;
    g_installed = nullptr;
  }
  const char* lang = languageIndex == 0 ? "de" : languageIndex == 2 ? "fr" : nullptr;
  if (!lang) return false;
  auto* t = new TQtCatalogue(QCoreApplication::instance());
  // An installed program carries its own copy ("translations/" beside it); a build uses Qt's.
  const QString own = ToQ(files::NativeSeparators(ProgramFolder) + "translations");
  if (!t->load(QString("qtbase_") + lang, own) &&
      !t->load(QString("qtbase_") + lang, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete t;
    return false;
  }
  QCoreApplication::installTranslator(t);
  g_installed = t;
  return true;
}
