#pragma once
// The editor of the day and week timers: a time of day, a weekday (week timer only) and an
// action make an entry; the list beside shows the entries in switching order, and a click on one
// loads it into the editor, where every change overwrites it. Colours with a preview of the
// face, the hint and the run-time flag complete it.
#include <QDialog>
#include <functional>
#include <vector>

#include "panel/timers/SchaltZeit.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TColorSwatch;
class TSchaltuhrElement;

class TWochenUhr_Dlg : public QDialog {
  Q_OBJECT
 public:
  explicit TWochenUhr_Dlg(QWidget* parent = nullptr);
  ~TWochenUhr_Dlg() override;

  // Fills the dialog from the element; Apply writes it into the element (after OK).
  void Fill(TSchaltuhrElement& element);
  void Apply(TSchaltuhrElement& element);

  // Handlers, public so that tests drive them as a user would.
  void FormShow();
  void FillList();
  void UpdateButtons();
  TSchaltZeit ReadEditor() const;
  void NeuBtnClick();
  void DeleteBtnClick();
  void DeleteAllBtnClick();
  void ZeitenListboxClick(int row);
  void EditSelected();
  void S_ZeichenMouseDown();
  void S_BKMouseDown();

  int HelpContextNo = 18215;
  // The working list: the element's entries are replaced by it on OK.
  std::vector<TSchaltZeit> Zeiten;

  QGroupBox *GroupBox3, *GroupBox4, *GroupBox1, *GroupBox2, *GB_Hint;
  QLabel *Label4, *Label3, *Label1, *Label2, *L_Vorschau, *L_Vorschau2;
  QSpinBox *STD, *MIN, *SEK;
  QComboBox* TagCombo;
  QRadioButton *RB_Ein, *RB_Aus;
  QPushButton *NeuBtn, *DeleteBtn, *DeleteAllBtn, *Button1, *Button2;
  QListWidget* ZeitenListbox;
  TColorSwatch *S_Zeichen, *S_BK, *S_Vorschau;
  QLineEdit* HintEdit;
  QCheckBox* cb_Editierbar;

 protected:
  void showEvent(QShowEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void PaintPreviewLabels();
  bool inListClick_ = false;
};

// The element's settings: fill, show, apply on OK; returns the modal result (1 OK, 2 Cancel).
int WochenUhrEigenschaften(TSchaltuhrElement& element);
// Tests replace the modal run: the dialog is filled and shown; the function answers 1 or 2.
void SetWochenUhrDlgRunner(std::function<int(TWochenUhr_Dlg&)> runner);
