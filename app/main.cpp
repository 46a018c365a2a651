#include <QApplication>
#include <cstdio>

#include "app/MainWindow.h"
#include "panel/Frontplatte.h"
#include "core/Project.h"
#include "app/dialogs/Dialogs.h"
#include "core/Publics.h"
#include "core/Translator.h"
#include "platform/Files.h"
#include "platform/Ansi.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtUiServices.h"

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
  QtUiServices uiServices;
  ui::SetUi(&uiServices);
  TForm1 w(compiled);
  uiServices.SetParent(&w);
  CreateDialogForms();
  w.show();
  if (!compiled) w.PanelView().show();
  // All parameters but "/RUN", joined with blanks, name the project to open.
  std::string project;
  for (int i = 1; i < argc; ++i) {
    std::string a = Utf8ToAnsi(argv[i]);
    if (a == "/RUN" || a == "/run") continue;
    project += (project.empty() ? "" : " ") + a;
  }
  if (!project.empty()) w.Project().OpenProject(project);
  int rc = app.exec();
  FreeDialogForms();
  ui::SetUi(nullptr);
  FreeTranslator();
  return rc;
}
