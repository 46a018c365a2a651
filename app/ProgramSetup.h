#pragma once
// What the program binds for the model layers, the way main() does it: the services before the
// main window (dialogs and messages, the key store, help, the serial lines' queue, the drawing of
// pictures), then the window with the forms, dialogs and notes that hang on it. Each object
// binds in its constructor and unbinds in its destructor, in reverse order. The seam table test
// builds the program through these and checks what each seam holds.
#include <memory>
#include <string>

#include "app/HelpViewer.h"
#include "app/MainWindow.h"
#include "app/ProgressWindow.h"
#include "app/SelfCheck.h"
#include "app/DeviceNotesWindow.h"
#include "platform/qt/KeychainStore.h"
#include "platform/qt/QtUiServices.h"

class TProgramServices {
 public:
  // selfCheck: the self check answers the dialogs (its own ui) instead of a user.
  TProgramServices(bool selfCheck, const std::string& helpFolder);
  ~TProgramServices();
  TProgramServices(const TProgramServices&) = delete;
  TProgramServices& operator=(const TProgramServices&) = delete;

  QtUiServices& Ui() { return ui_; }
  TSelfCheckUi& CheckUi() { return checkUi_; }
  KeychainStore& Secrets() { return secrets_; }
  THelpViewer& Help() { return help_; }

 private:
  QtUiServices ui_;
  TSelfCheckUi checkUi_;
  KeychainStore secrets_;
  THelpViewer help_;
};

class TProgramWindow {
 public:
  TProgramWindow(TProgramServices& services, bool compiled);
  ~TProgramWindow();
  TProgramWindow(const TProgramWindow&) = delete;
  TProgramWindow& operator=(const TProgramWindow&) = delete;

  TForm1& Window() { return window_; }
  TDeviceNotesWindow& Notes() { return notes_; }

 private:
  TProgramServices& services_;
  TForm1 window_;
  // Long board operations (reading a circuit, preparing a run) show their progress here.
  TProgressWindowForm progress_;
  // The run's device notes: one window of its own, reused by every run and every note, that
  // does not hold the run while it is read.
  TDeviceNotesWindow notes_;
};
