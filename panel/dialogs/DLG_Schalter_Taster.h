#pragma once
// The settings dialog of the switch and push-button element: one of four groups of controls by
// the chosen look (built-in picture, gradient button, the user's own pictures, plastic lamp),
// each with a preview, plus the preset state, the hint text and the element's hotkeys.
#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "panel/inputs/FP_Schalter.h"
#include "panel/displays/IAgaloLED.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimer;
class QToolButton;
class TColorSwatch;
class TGradBtn;
class THotkey;

// The lamp's angle (tenths of a degree) as an index of the angle list: 0 "0°", 900 "90°",
// 1800 "180°", 2700 or -900 "270°"; -1 for any other angle (the list stays as it is).
int LampAngleIndex(int angle);
// The lamp's shape as an index of the shape list and back.
int LampShapeIndex(TIALedClass shape);
TIALedClass LampShapeOfIndex(int index);

class TSchalterDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TSchalterDlg(QWidget* parent = nullptr);
  ~TSchalterDlg() override;

  static constexpr int kHelpContext = 17900;

  // Fills the dialog from the element; Apply writes it into the element (after OK).
  void Fill(TSchalter& element);
  void Apply(TSchalter& element);

  // Handlers, public so that tests can drive them as a user would.
  void TypComboChange();
  void DrawBuiltInPreview();
  void VorschauTimerTimer();
  void BitBtn1Click();  // turn left
  void BitBtn2Click();  // turn right
  bool LoadUserPicture(int tag, const std::string& fileName);  // tag 0 off, 1 on
  void BitBtn3Click(int tag);
  void BitBtn5Click(int tag);
  void cb_TransparentClick();
  void DrawUserPreview();
  void HotBtnClick();
  void UpdateButtonPreview();

  // The representation list and the four groups that share one place.
  QGroupBox* GroupBox1;
  QComboBox* TypCombo;
  QGroupBox* DefaultBox;
  QRadioButton *RB_DefOn, *RB_DefOff;
  QGroupBox *GB_Bitmap, *GB_Button, *GB_Btmap3, *GB_Plastik;
  // Built-in picture.
  QComboBox *Typ, *Farbe;
  QWidget* VorschauPanel;
  QLabel* Image1;
  QPushButton *BitBtn1, *BitBtn2;
  // Gradient button.
  QGroupBox *GroupBox3, *GroupBox2, *GroupBox5;
  QLineEdit* Text;
  QComboBox *cbFontName, *cbFontSize, *cbFontFX, *cbVerlauf;
  QToolButton *BoldBtn, *ItalicBtn, *UnderlineBtn, *StrikeoutBtn;
  TColorSwatch *FontColShape, *VonColShape, *bisColShape;
  TGradBtn* GradBtn1;
  // User pictures.
  QPushButton *BitBtn3, *BitBtn4, *BitBtn5, *BitBtn6;
  QWidget* Panel1;
  QLabel* Image2;
  QCheckBox* cb_Transparent;
  // Plastic lamp.
  QGroupBox *GroupBox7, *GroupBox8;
  TColorSwatch* PlastikColShape;
  QComboBox *CB_Form, *cbWinkel;
  QSpinBox* SE_Rand;
  QLabel *FarbeLabel, *FormLabel, *WinkelLabel, *RandLabel;
  TIAgaloLED* Lampe;
  // Hint, run-time flag, hotkeys, buttons.
  QGroupBox* GB_Hint;
  QLineEdit* HintEdit;
  QCheckBox* cb_Editierbar;
  QPushButton *HotBtn, *Button1, *Button2;
  QTimer* VorschauTimer;

  // The preview phase (true: the on look), the angle being edited (quarter turns) and the
  // user's two pictures (copies of the element's).
  bool Phase = false;
  int Angle = 0;
  TSwitchPicture OnPicture, OffPicture;
  std::vector<std::unique_ptr<THotkey>>* Hotkeys = nullptr;
  const std::vector<std::string>* ActionNames = nullptr;

  // Where BitBtn3/BitBtn4 get their file name (tests set one; empty = the file dialog).
  static std::function<std::string()> PictureFileChooser;
  // How a picture that cannot be read is reported (empty = a message box).
  static std::function<void(const std::string&)> PictureError;

 protected:
  void showEvent(QShowEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void FormShow();
  void SetBuiltInPixmap(QLabel* image, QWidget* panel, const TBitmap& bmp, bool half);
};

// The element's settings dialog (its Eigenschaften): fill, show, apply on OK; returns the
// modal result (1 OK, 2 Cancel).
int SchalterEigenschaften(TSchalter& element);
// Makes switch elements open this dialog.
void InstallSchalterDlg();
// Tests replace the modal run: the dialog is filled; the function answers 1 (OK) or 2.
void SetSchalterDlgRunner(std::function<int(TSchalterDlg&)> runner);
