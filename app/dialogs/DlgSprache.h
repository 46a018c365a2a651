#pragma once
#include <QDialog>

class QComboBox;
class QPushButton;

// The language choice form. Nothing in the program shows it: the language is chosen by writing
// its number into "SPRACHE.INI" before the start.
class TDlgSprache : public QDialog {
  Q_OBJECT
 public:
  explicit TDlgSprache(QWidget* parent = nullptr);

  QComboBox* SpracheCombo;
  QPushButton* OK;
  QPushButton* CancelBtn;

 protected:
  void changeEvent(QEvent* e) override;

 private:
  void Localize();
};
