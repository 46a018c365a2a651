#pragma once
// The one options dialog of the program: every component and panel element fills its property
// box with rows bound to its own variables, shows it modally and applies the variables after OK.
#include <QDialog>
#include <functional>
#include <string>

#include "core/Props.h"

class QPushButton;
class QToolButton;
class TPropScrollbox;

class TDefault_Dlg : public QDialog, public TOptionsDialog {
  Q_OBJECT
 public:
  explicit TDefault_Dlg(QWidget* parent = nullptr);
  ~TDefault_Dlg() override;

  static constexpr int kPanelHeight = 47;
  static constexpr int kMinWidth = 198;
  static constexpr int kScrollBarWidth = 18;

  TPropScrollbox* Box;
  QWidget* Panel1;
  QToolButton* PinBtn;
  QPushButton *OKBtn, *CancelBtn;

  // The pin-assignment dialog of the hardware framework, shown by the pin button with this
  // dialog's caption. Registered by the application; nothing happens without it.
  static std::function<void(const std::string& caption)> PinDialog;
  // Whether the program runs as a compiled standalone program (no help buttons then).
  static std::function<bool()> CompiledMode;

  void Localize();
  // Sizes the dialog to its rows (height bounded by the maximum height).
  void FitToRows();
  void RowsChanged();
  void FocusFirstEditor();
  // What showing does before the dialog appears: height bound, caption, size, late lists, focus.
  void FormShow();
  // The title bar's help button: shown only with a help context, outside compiled programs.
  bool HelpButtonShown() const;

  // TOptionsDialog
  void SetCaption(const std::string& caption) override;
  std::string Caption() const override { return caption_; }
  void SetHelpContext(int context) override { help_ = context; }
  int HelpContext() const override { return help_; }
  void ShowPinButton(bool show) override;
  TPropRows& Rows() override;
  int ShowModal() override;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  bool event(QEvent* e) override;
  // The one frame serves every component for the whole session: a change of language reaches
  // its buttons here, not only when it is made.
  void changeEvent(QEvent* e) override;

 private:
  void OKBtnClick();
  void FormClose();
  std::string caption_;
  int help_ = 0;
};

// The options dialog and its picture lists become the program's: OptionsDialog() is `dialog`,
// NewOptionsDialog() makes fresh ones.
void InstallOptionsDialog(TDefault_Dlg* dialog);
void RegisterOptionsDialogPictures();
