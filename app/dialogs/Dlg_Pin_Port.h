#pragma once
// The pin dialog of the hardware devices: the port list, the grid of the selected port's pins
// (short name, editable description) and the info box of the selected pin with its range and
// direction and the change button. It shows the pin editor model (hardware/Pin_edit) and hands
// every click to it.
#include <QDialog>
#include <QWidget>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class TPinEdit;

class TPinEditView : public QWidget {
  Q_OBJECT
 public:
  explicit TPinEditView(QWidget* parent = nullptr);
  ~TPinEditView() override;

  // Shows the model and follows it until Unbind.
  void Bind(TPinEdit& model);
  void Unbind();
  void Refresh();
  void Localize();

  QListWidget* PortList;
  QTableWidget* Grid;
  QGroupBox* InfoBox;
  QPushButton* ChangeBtn;
  QLabel* RangeLabel;

 private:
  TPinEdit* model_ = nullptr;
  bool filling_ = false;
};

class TPinPortDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TPinPortDlg(QWidget* parent = nullptr);

  // Shows the model modally under the caption; 1 OK, 2 Cancel.
  int ShowFor(TPinEdit& model, const QString& caption);

  TPinEditView* PinEdit;
  QPushButton *OKBtn, *CancelBtn;
};

// Makes the dialog the pin dialog of every device dialog's pin button.
void InstallPinPortDlg(TPinPortDlg* dialog);
