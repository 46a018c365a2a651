// "Therma_Config": the THERMA module's configuration form as a program of its own. OK uploads
// the configuration to the module and closes; Cancel closes.
#include <QApplication>
#include <QMetaObject>

#include "app/dialogs/Dlg_ThermaConfig.h"
#include "core/Translator.h"
#include "platform/UiServices.h"
#include "platform/devices/SerialPort.h"
#include "platform/qt/QtUiServices.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InitTranslator();
  QtUiServices uiServices;
  ui::SetUi(&uiServices);
  serial::SetEventPoster([&app](std::function<void()> f) { QMetaObject::invokeMethod(&app, std::move(f), Qt::QueuedConnection); });
  int rc;
  {
    TThermaConfigForm form(true);
    uiServices.SetParent(&form);
    form.show();
    rc = app.exec();
    uiServices.SetParent(nullptr);
  }
  serial::SetEventPoster(nullptr);
  ui::SetUi(nullptr);
  FreeTranslator();
  return rc;
}
