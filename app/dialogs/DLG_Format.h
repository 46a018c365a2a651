#pragma once
// The number format dialog: notation, digits, leading zeros, plus sign, prefix and suffix of a
// TFormat, with the smallest and largest example text of the chosen format.
#include <QDialog>
#include <string>

#include "core/formats.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The example texts ("Min.", "Max.") for a chosen setting; the comma is fixed, whatever the
// locale. ANSI.
struct TFormatExamples {
  std::string Min, Max;
};
TFormatExamples FormatExamples(TFormatOptions options, int vk, int nk, int stellen, bool zero, bool plus,
                               const std::string& prefix, const std::string& suffix);

class TFormatDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TFormatDlg(QWidget* parent = nullptr);

  // The format row's load and store: which digit fields take part depends on the notation.
  void Load(const TFormat& format);
  void Store(TFormat& format) const;
  TFormatOptions Options() const { return options_; }
  // Refreshes the enabled controls and the examples.
  void Refresh();

  QGroupBox *FormatGroup, *FrameGroup, *ExampleGroup;
  QRadioButton *FixedBtn, *FloatBtn, *ExpBtn, *HexBtn, *BinBtn, *UnformBtn;
  QSpinBox *VK, *NK, *fStellen;
  QLabel *VKLabel, *NKLabel, *StellenLabel, *PrefixLabel, *SuffixLabel;
  QCheckBox *Zero, *cbPlus;
  QLineEdit *PrefixEdit, *SuffixEdit;
  QLabel *von, *bis;
  QPushButton *Button1, *Button2;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void Choose(TFormatOption notation);
  TFormatOptions options_{TFormatOption::Float};
};

// The second instance of the number format dialog that the program creates at start.
class TFormat_Dlg : public TFormatDlg {
  Q_OBJECT
 public:
  using TFormatDlg::TFormatDlg;
};

// The format row's "...": opens the dialog on `format` with `caption` (ANSI); on OK copies the
// result into `format`. Returns the modal result (mrOK or mrCancel).
int EditFormat(TFormat& format, const std::string& caption, QWidget* parent);
// Tests replace the modal run: the function gets the loaded dialog and returns the result.
void SetFormatDialogRunner(std::function<int(TFormatDlg&)> runner);
