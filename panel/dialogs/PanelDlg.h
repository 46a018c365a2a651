#pragma once
// Two small shared pieces of the front panel: the frame and background dialog that edits the
// frame of any element or design surface, and the hint bubble shown next to the mouse.
#include <QDialog>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/Graphics.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TFP_Element;

// A colour field: a filled rectangle that picks a new colour when the mouse is released on it.
class TColorSwatch : public QWidget {
  Q_OBJECT
 public:
  explicit TColorSwatch(QWidget* parent = nullptr);
  TColor Colour() const { return colour_; }
  void SetColour(TColor c);
  std::function<void()> OnMouseUp;
  // A dotted grey outline instead of a solid one (the preview's inner shape).
  bool Dotted = false;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  TColor colour_ = clWhite;
};

// The preview of a frame: bevels, border and frame colour as a panel draws them.
class TFramePreview : public QWidget {
  Q_OBJECT
 public:
  explicit TFramePreview(QWidget* parent = nullptr);
  int Outer = 0, Inner = 0, BevelWidth = 1, BorderWidth = 0;  // bevels: 0 none, 1 lowered, 2 raised
  TColor FrameColour = clBtnFace;
  // The area inside bevels and border.
  QRect InnerRect() const;

 protected:
  void paintEvent(QPaintEvent* e) override;
};

// What the dialog edits.
struct TFrameSettings {
  bool Transparent = false;
  int Outer = 0, Inner = 0;  // 0 none, 1 lowered, 2 raised
  int BorderWidth = 0, BevelWidth = 1;
  TColor FrameColour = clBtnFace, Background = clBtnFace;
  bool FrameLikePanel = true, BackgroundLikePanel = false;
};

class TPanelDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TPanelDlg(QWidget* parent = nullptr);

  void Load(const TFrameSettings& s);
  TFrameSettings Settings() const;
  // Preview after every change and on showing.
  void UpdatePreview();
  static constexpr int kHelpContext = 5200;

  QPushButton *OKBtn, *CancelBtn;
  QGroupBox *GroupBox1, *GroupBox2, *GroupBox3, *GroupBox4;
  QLabel *Label1, *Label2, *Label3, *Label4;
  QSpinBox *se_Border, *se_Bevel;
  QComboBox *cb_Outer, *cb_Inner;
  TColorSwatch *ColorShape, *BK_Shape, *VorschauShape;
  QRadioButton *rb_Individuell, *rb_Anpassen, *rb_BK_Individuell, *rb_BK_Anpassen;
  TFramePreview* VorschauPanel;
  QCheckBox* cb_Transparent;

 protected:
  void showEvent(QShowEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void TransparentClick();
};

// The frame dialog for an element (its EditFrame): fills the shared dialog from the element,
// shows it and, on OK, applies it; the caption is restored either way. Returns the result.
int EditElementFrame(TFP_Element& element);
// The dialog created at start-up (nullptr: none); EditElementFrame creates one on demand
// without it. Makes the elements' frame editing use it (or nothing, with nullptr).
void InstallPanelDlg(TPanelDlg* dialog);
TPanelDlg& PanelDlg();
// Tests replace the modal run (the dialog is filled and shown; the result is 1 for OK).
void SetPanelDlgRunner(std::function<int(TPanelDlg&)> runner);

// The small yellow hint bubble.
class THintBox : public QWidget {
  Q_OBJECT
 public:
  explicit THintBox(QWidget* parent = nullptr);
  const std::string& HintText() const { return text_; }
  // Sizes the box to the text's lines (carriage returns) and repaints; the same text again
  // changes nothing.
  void SetHintText(const std::string& text);
  const std::vector<std::string>& Lines() const { return lines_; }
  int LineHeight() const;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  std::string text_;
  std::vector<std::string> lines_;
};
