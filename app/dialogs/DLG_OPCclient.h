#pragma once
// The OPC client dialog: host, server, update rate, the server's items and the items chosen for
// the component. It shows a TOpcClientForm (hardware/opc/OpcClientForm.h), which holds the
// rules; made once in CreateDialogForms.
#include <QDialog>

#include "hardware/opc/OpcClientForm.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QGroupBox;

class TOPCclientDlg : public QDialog, public TOpcClientDialog {
  Q_OBJECT
 public:
  explicit TOPCclientDlg(QWidget* parent = nullptr);
  int Edit(TOpcClientForm& form, const std::string& caption, int helpContext) override;
  // The form the controls show (Edit binds it for its modal run; tests bind it themselves).
  void Bind(TOpcClientForm* form) { form_ = form; }
  // Captions of the current language.
  void Localize();
  // From the form into the controls, and the buttons' states.
  void Fill();
  void UpdateButtons();

  QGroupBox *GroupBox1, *GroupBox2, *GroupBox3, *GroupBox4, *GroupBox5;
  QLineEdit* HostEdit;
  QPushButton *BrowseBtn, *AddBtn, *DelBtn, *ClearBtn, *UpBtn, *DownBtn, *OkBtn, *CancelBtn;
  QComboBox* cbServers;
  QSpinBox* RateSpin;
  QListWidget *AvailableList, *SelectedList;

 protected:
  bool event(QEvent* e) override;

 private:
  void TakeControls();
  // A button's operation on the form, with the controls taken first and shown again after.
  void Do(void (TOpcClientForm::*op)());
  TOpcClientForm* form_ = nullptr;
  int help_ = 36006;
  bool filling_ = false;
};

void InstallOpcClientDialog(TOPCclientDlg* dlg);
