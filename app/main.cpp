#include <QApplication>
#include <cstdio>

#include "app/MainWindow.h"
#include "app/dialogs/Dialogs.h"
#include "platform/Files.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Kelvanto 4.0");
  bool compiled = IsCompiledModeName(files::ExecutableName());
  if (compiled) std::fprintf(stderr, "kelvanto: running in compiled mode\n");
  TForm1 w(compiled);
  CreateDialogForms();
  w.show();
  int rc = app.exec();
  FreeDialogForms();
  return rc;
}
