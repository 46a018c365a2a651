#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "core/Publics.h"
#include "platform/Files.h"
#include "platform/qt/QtStrings.h"

namespace {
QTranslator* g_installed = nullptr;
}

bool InstallQtTranslations(int languageIndex) {
  if (g_installed) {
    QCoreApplication::removeTranslator(g_installed);
    delete g_installed;
    g_installed = nullptr;
  }
  const char* lang = languageIndex == 0 ? "de" : languageIndex == 2 ? "fr" : nullptr;
  if (!lang) return false;
  auto* t = new QTranslator(QCoreApplication::instance());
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
