#include "app/ProgramSetup.h"

#include <QApplication>
#include <QMetaObject>
#include <functional>
#include <utility>

#include "app/dialogs/DLG_Hardware.h"
#include "app/dialogs/Dialogs.h"
#include "app/dialogs/Dlg_SupportedHardware.h"
#include "platform/DeviceNotes.h"
#include "platform/Help.h"
#include "platform/SecretStore.h"
#include "platform/UiServices.h"
#include "platform/devices/SerialPort.h"
#include "platform/qt/QtCanvas.h"

TProgramServices::TProgramServices(bool selfCheck, const std::string& helpFolder) : help_(helpFolder) {
  InstallQtCanvas();
  if (selfCheck)
    ui::SetUi(&checkUi_);
  else
    ui::SetUi(&ui_);
  secrets::SetStore(&secrets_);
  SetHelpService(&help_);
  // Serial ports watch their lines on threads of their own; what they see runs queued here.
  serial::SetEventPoster([](std::function<void()> f) {
    if (QCoreApplication* app = QCoreApplication::instance())
      QMetaObject::invokeMethod(app, std::move(f), Qt::QueuedConnection);
  });
}

TProgramServices::~TProgramServices() {
  serial::SetEventPoster(nullptr);
  SetHelpService(nullptr);
  secrets::SetStore(nullptr);
  ui::SetUi(nullptr);
}

TProgramWindow::TProgramWindow(TProgramServices& services, bool compiled)
    : services_(services), window_(compiled), notes_(&window_) {
  services_.Ui().SetParent(&window_);
  SetProgressWindow(&progress_);
  CreateDialogForms();
  InstallHardwareDialog(window_);
  InstallVendorFolderCommand(window_);
  devnotes::SetShower([this](const std::string& text) { notes_.ShowText(text); });
}

TProgramWindow::~TProgramWindow() {
  devnotes::SetShower(nullptr);
  if (GetProgressWindow() == &progress_) SetProgressWindow(nullptr);
  FreeDialogForms();
  services_.Ui().SetParent(nullptr);
}
