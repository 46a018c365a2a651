#pragma once
// The oscilloscope window: two sample buffers of 101 points, the display with its grid of
// 10 x 10 divisions, and the controls for trigger mode, edge, threshold, time base and volts per
// division of each channel. The scope component feeds it one sample per sampling interval;
// the panel element hosts it (docked, filling the element). The display keeps its picture in
// an image of its own, so that samples can be drawn as they arrive, outside a repaint.
#include <QImage>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/Graphics.h"

class Canvas;
class QComboBox;
class QGroupBox;
class QToolButton;
class TPreviewDlg;
class TOscillograph;

// The display: shows the window's picture; a double click goes to the hosting element.
class TScopeDisplay : public QWidget {
  Q_OBJECT
 public:
  explicit TScopeDisplay(TOscillograph& owner, QWidget* parent);
  std::function<void()> OnDblClick;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  TOscillograph& owner_;
};

class TOscillograph : public QWidget {
  Q_OBJECT

 public:
  enum TFarbStil { fsBlue = 0, fsGreen = 1, fsYellow = 2 };

  explicit TOscillograph(QWidget* parent = nullptr);
  ~TOscillograph() override;

  // ---- controls ----------------------------------------------------------------------------
  QWidget* P_Display;
  TScopeDisplay* PB_Display;
  QWidget* Panel2;
  QToolButton* ToolBtn;
  QToolButton* PrintBtn;
  QToolButton* SB_Start;
  QGroupBox* TriggerGroup;
  QWidget* P_Color;
  QToolButton* SchwelleBtn;
  QToolButton* TriggerBtn;
  QComboBox* TriggerCombo;
  QGroupBox* TimebaseGroup;
  QComboBox* CB_TimeBase;
  QGroupBox* RangeGroup;
  QComboBox* RangeACombo;
  QComboBox* RangeBCombo;

  // ---- published properties ------------------------------------------------------------------
  bool Aufnahme() const { return aufnahme_; }
  void SetAufnahme(bool on);
  bool TriggerPositiv() const { return triggerPositiv_; }
  void SetTriggerPositiv(bool on);
  bool ToolsVisible() const { return toolsVisible_; }
  void SetToolsVisible(bool on);
  int TriggerIndex() const;
  void SetTriggerIndex(int index);
  double RangeA() const { return rangeA_; }
  void SetRangeA(double v);
  double RangeB() const { return rangeB_; }
  void SetRangeB(double v);
  TFarbStil FarbStil() const { return farbStil_; }
  void SetFarbStil(TFarbStil s);

  // ---- further state ---------------------------------------------------------------------------
  float Buffer[2][101] = {};
  int WritePos = 0;
  bool ManualTrigger = false;
  bool ChannelActive[2] = {false, false};
  double Threshold = 0;
  double ZoomFactor = 1.0;
  int ZoomPosition = 0;
  int OriginX = 0, OriginY = 0;
  int PrintOffsetX = 0, PrintOffsetY = 0;
  int PreviewOffsetX = 0, PreviewOffsetY = 0;
  std::string Headline;
  std::vector<std::string> Comments;
  bool BlackWhite = false, Centre = false, Background = false;
  int PrinterIndex = -1, Orientation = 0;

  // ---- handlers ------------------------------------------------------------------------------
  void SB_StartClick() { ManualTrigger = true; }
  void ToolBtnClick() { SetToolsVisible(!toolsVisible_); }
  void TriggerBtnClick() { SetTriggerPositiv(!triggerPositiv_); }
  void TriggerComboChange();
  void CB_TimeBaseChange();
  void RangeAComboChange();
  void RangeBComboChange();
  void SchwelleBtnClick();
  void PrintBtnClick();

  // ---- operations ------------------------------------------------------------------------------
  void AddSample(int i, int channel, bool draw, double value);
  void DrawTraces(Canvas& c, const TRect& r, bool withGrid);
  void DrawGrid(Canvas& c, int x0, int x1);
  int TimeBaseMs() const;
  static double RangeValue(int index);
  int ClipY(double y) const;
  void DrawPrintout(Canvas& c, bool bw, bool background);
  void DrawPrintTraces(Canvas& c, bool bw, bool background);
  void DrawPrintGrid(Canvas& c, int x0, int x1, bool bw);
  void PrintDirect();
  void PreviewPaint(TPreviewDlg& d);
  void PreviewTextChanged(TPreviewDlg& d);
  void PreviewZoomChanged(TPreviewDlg& d);

  // Redraws the whole display picture (PB_DisplayPaint) and shows it.
  void RepaintDisplay();
  // The display's picture (display size).
  const QImage& DisplayImage() const { return image_; }
  int DisplayWidth() const;
  int DisplayHeight() const;

  static TColor BackgroundColour(TFarbStil s);
  // Both channels in the style's one trace colour: its three styles are the classic tube
  // phosphors, and the two traces are told apart by their position and their range.
  static TColor TraceColour(TFarbStil s);
  // The printed trace colour without background.
  static TColor PrintTraceColour(TFarbStil s);
  static const std::vector<std::string>& TimeBaseItems();
  static const std::vector<std::string>& RangeItems();

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  friend class TScopeDisplay;
  void Relayout();
  void DisplayResized();
  void PaintDisplay(Canvas& c);
  double K(int channel, int height) const;
  void UpdateGlyphs();

  bool aufnahme_ = false;
  bool triggerPositiv_ = true;
  bool toolsVisible_ = true;
  double rangeA_ = 10.0, rangeB_ = 10.0;
  TFarbStil farbStil_ = fsBlue;
  QImage image_;
  // The printer canvas is in use (the scale then comes from the page).
  bool printing_ = false;
  int pageWidth_ = 0, pageHeight_ = 0;
  TPreviewDlg* preview_ = nullptr;
};
