#pragma once
// The logic analyser window: eight channel traces of 100 samples (0 or 1) with their names,
// trigger and clock controls, a capture indicator with progress bar, a vertical measuring
// cursor and printing through the print preview. The analyser component writes the samples;
// the panel element hosts the window (docked, filling it).
#include <QLabel>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/Graphics.h"

class Canvas;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QRadioButton;
class QToolButton;
class TPreviewDlg;
class TMyAnalyser;

// One channel trace. Samples are numbered 1..100; high is drawn at the top.
class TKanalDisplay : public QWidget {
  Q_OBJECT
 public:
  TKanalDisplay(TMyAnalyser& owner, QWidget* parent);
  bool Fill = false;
  std::uint8_t Samples[101] = {};  // [1..100]
  TColor Colour = 0x00FF00;
  void DrawTrace(Canvas& c);
  void PrintTrace(Canvas& c, bool bw);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  TMyAnalyser& owner_;
};

class TLabel_D : public QLabel {
  Q_OBJECT
 public:
  explicit TLabel_D(QWidget* parent);
  bool FontChange = true;
  std::string Text() const;
  void SetText(const std::string& ansi);
  TColor FontColour() const { return colour_; }
  void SetFontColour(TColor c);
  std::function<void()> OnDblClick;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  TColor colour_ = 0;
};

class TMyAnalyser : public QWidget {
  Q_OBJECT

 public:
  explicit TMyAnalyser(QWidget* parent = nullptr);
  ~TMyAnalyser() override;

  // ---- controls ------------------------------------------------------------------------------
  QWidget* P_Display;
  QWidget* PB_Display;
  QWidget* Panel2;
  QGroupBox* TriggerGroup;
  QToolButton* TriggerBtn;
  QWidget* P_Color;
  QWidget* P_Fortschritt;
  QWidget* PaintBox1;
  QComboBox* TriggerCombo;
  QGroupBox* TimebaseGroup;
  QComboBox* CB_Systemtakt;
  QRadioButton* RB_System;
  QComboBox* CB_TimeBase;
  QRadioButton* RB_Time;
  QRadioButton* RB_Ext;
  QToolButton* ToolBtn;
  QToolButton* PrintBtn;
  QToolButton* SB_Start;
  QCheckBox* cb_Fill;
  TLabel_D* Labels[8];
  TKanalDisplay* Traces[8];

  // ---- published properties ---------------------------------------------------------------------
  bool Aufnahme() const { return aufnahme_; }
  void SetAufnahme(bool on);
  bool TriggerPositiv() const { return triggerPositiv_; }
  void SetTriggerPositiv(bool on);
  bool ToolsVisible() const { return toolsVisible_; }
  void SetToolsVisible(bool on);
  int TriggerIndex() const;
  void SetTriggerIndex(int index);

  // ---- state ---------------------------------------------------------------------------------------
  bool StartRequest = false;
  int TraceHeight = 20, TraceWidth = 200;
  double ZoomFactor = 0.5;
  int ZoomPosition = 120;
  int PrintOffsetX = 0, PrintOffsetY = 0;
  int PreviewOffsetX = 0, PreviewOffsetY = 0;
  std::string Headline;
  std::vector<std::string> Comments;
  bool BlackWhite = false, Centre = true, PrintBackground = false;
  int PrinterIndex = -1, Orientation = 0;
  // The trace area's colour (the element's background colour).
  TColor DisplayColour() const { return displayColour_; }
  void SetDisplayColour(TColor c);

  // ---- operations ------------------------------------------------------------------------------------
  void Layout();
  void StoreSample(int index, int bits);
  void RefreshTraces();
  int SysClockDivider() const;
  int TimeBaseTicks() const;
  void FillTriggerList();
  void SetFill(bool on);
  void PrintNow();
  void Localize();
  // Checks or unchecks a radio button as program code does: a button that becomes checked
  // unchecks the others and runs its click handler.
  void SetRadio(QRadioButton* rb, bool on);

  // ---- handlers ----------------------------------------------------------------------------------------
  void RB_SystemClick();
  void RB_TimeClick();
  void RB_ExtClick();
  void SB_StartClick() { StartRequest = true; }
  void TriggerBtnClick() { SetTriggerPositiv(!triggerPositiv_); }
  void ToolBtnClick() { SetToolsVisible(!toolsVisible_); }
  void TriggerComboChange();
  void PrintBtnClick();
  // The cursor; x in trace-area pixels.
  void CursorDown(Qt::MouseButton b, int x);
  void CursorMove(int x);
  void CursorUp(Qt::MouseButton b);
  bool CursorShown() const { return cursorShown_; }
  int CursorX() const { return cursorX_; }
  int Progress() const { return progress_; }

  // ---- printing ---------------------------------------------------------------------------------------
  void DrawPrintout(Canvas& c, bool bw, bool background);
  void PaintPreview(TPreviewDlg& d);
  void TakePreviewTexts(TPreviewDlg& d);
  void UpdateZoom(TPreviewDlg& d);

  static const std::vector<std::string>& SysClockItems();
  static const std::vector<std::string>& TimeBaseItems();
  std::function<void()> OnDisplayDblClick;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  friend class TKanalDisplay;
  void Relayout();
  void DrawCursor(int x);
  void UpdateGlyphs();
  void RadioClicked(QRadioButton* rb, bool nowChecked);

  bool aufnahme_ = false;
  bool triggerPositiv_ = true;
  bool toolsVisible_ = true;
  bool cursorShown_ = false;
  int cursorX_ = 0;
  int progress_ = 0;
  TColor displayColour_ = 0;
  QWidget* cursorOverlay_ = nullptr;
  bool printing_ = false;
  int pageWidth_ = 0, pageHeight_ = 0;
  TPreviewDlg* preview_ = nullptr;
};
