#include <QApplication>
#include <cstdio>

#include "app/MainWindow.h"
#include "app/dialogs/Dialogs.h"
#include "core/Publics.h"
#include "core/Translator.h"
#include "platform/Files.h"
#include "platform/qt/QtCanvas.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Kelvanto 4.0");
  InstallQtCanvas();
  InitProgramFolder();
  // Every later window may translate from its constructor, so the language comes first.
  InitTranslator();
  LanguageIndex = static_cast<std::uint8_t>(ReadSpracheIni());
  bool compiled = IsCompiledModeName(files::ExecutableName());
  if (compiled) std::fprintf(stderr, "kelvanto: running in compiled mode\n");
  TForm1 w(compiled);
  CreateDialogForms();
  w.show();
  int rc = app.exec();
  FreeDialogForms();
  FreeTranslator();
  return rc;
}
