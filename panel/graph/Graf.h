#pragma once
// The chart control of the recorders: a plot area with grid and zero lines (TRaster), curves
// drawn over it (TKurve), an X axis strip (TXScale), a Y axis strip (TYScale), two axis labels,
// a playback cursor line and the user's inscriptions (TKommentar). It maps values to pixels,
// chooses grid and tick steps, zooms by buttons, rubber band and scale dragging, shows the value
// under the mouse, scrolls while recording, and renders itself for printing and the clipboard.
// The owner fills the curves' point lists and decides when to zoom and repaint; the control
// never creates data of its own.
#include <QPoint>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "core/Publics.h"
#include "panel/FP_Element.h"
#include "platform/Canvas.h"
#include "platform/Graphics.h"

class QRubberBand;
class QTimer;
class TGraf;
class TKommentar;
class TPreviewDlg;

enum TTimeMode : int { tmNone = 0, tmZeit = 1, tmUhrzeit = 2 };

// One sample of a curve. Curves hold references; their owner keeps the pairs where they do not
// move (a deque or single allocations).
struct TGrafPoint {
  double x = 0, y = 0;
};

// Pixel mappings. The screen forms round half to even and give `overflow` when the unrounded
// value reaches +-2147482647; the print forms truncate and give 2147483647 beyond +-2147483647.
constexpr int kGrafOverflowX = 2147482646;
constexpr int kGrafOverflowY = 2147482647;
constexpr int kGrafPrintOverflow = 2147483647;
int GrafScreenPixel(double v, int overflow);
int GrafPrintPixel(double v);
// Nearest integer, halves to the even neighbour.
int GrafRound(double v);
// First grid or tick value at or above min for the step.
long double GrafFirst(long double min, long double step);

// A plain panel with a colour of its own or its parent's.
class TColorPanel : public QWidget {
 public:
  explicit TColorPanel(QWidget* parent);
  TColor Color = clBtnFace;
  bool ParentColor = false;
  TColor EffectiveColor() const;

 protected:
  void paintEvent(QPaintEvent* e) override;
};

// An axis label: a text in its own font on the parent's colour, sized to the text.
class TGrafLabel : public QWidget {
 public:
  explicit TGrafLabel(QWidget* parent, const std::string& text);
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& text);
  TFont Font;
  // Applies Font changes to the size.
  void AutoSize();
  TSize TextSize() const;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  std::string caption_;
};

class TKurve : public QWidget {
 public:
  explicit TKurve(QWidget* parent);
  double XMin = -1.2, XMax = 11.2, YMin = -1.5, YMax = 11.2;
  // Display list in drawing order; the curve does not own the pairs.
  std::vector<const TGrafPoint*> Points;
  std::string KurvenName = "Kurve";
  std::string Einheit;
  TColor PenColor = clRed;
  int PenWidth = 0;

  void SetRange(double xmin, double xmax, double ymin, double ymax);
  int ValueToX(double x) const;
  int ValueToY(double y) const;
  int PrintX(double x, double s) const;
  int PrintY(double y, double s) const;
  // The whole polyline; nothing with fewer than 2 points.
  void Paint(Canvas& c);
  // The polyline through the last n + 1 points; nothing with fewer than n + 1 points.
  void DrawLast(Canvas& c, int n);
  void PaintTo(Canvas& c, double x, double y, double s, bool blackWhite);

 protected:
  void paintEvent(QPaintEvent* e) override;
};

class TRaster : public QWidget {
 public:
  TRaster(QWidget* parent, TGraf* graf);
  long double XMin = -1.2L, XMax = 11.2L, YMin = -1.5L, YMax = 11.2L;
  long double XStep = 2, YStep = 5;
  int TimeMode = tmZeit;
  TDateTime StartZeit = 0;
  bool Locked = false;
  bool ZoomLocked = false;
  TColor GridColor = clSilver;
  TColor ZeroLineColor = clBlack;
  std::vector<TKommentar*> Inscriptions;  // children of the plot panel
  std::string XText, YText;
  std::function<void()> OnChange;
  std::function<void()> OnCursorMove;

  void SetRange(long double x1, long double x2, long double y1, long double y2);
  void ComputeGrid();
  int ValueToX(long double x) const;
  int ValueToY(long double y) const;
  long double XToValue(int px) const;
  long double YToValue(int py) const;
  int PrintX(long double x, double s) const;
  int PrintY(long double y, double s) const;
  // Adds an inscription for the plot pixel (px, py) and returns it.
  TKommentar* AddInscription(int px, int py);
  void ClearInscriptions();
  void InscriptionMoved(TKommentar* k);
  // From an inscription's delete (arms the timer) and from the timer (frees the marked one).
  void DeleteTimerTick(bool fromTimer);
  QTimer* DeleteTimer() const { return deleteTimer_; }
  // The X part of an inscription or readout text at value x.
  std::string XValueText(long double x, bool readout) const;
  // The readout for plot pixel (px, py): XText, YText and OnCursorMove.
  void Readout(int px, int py);

  void Paint(Canvas& c);
  // The strip of n columns at the right edge that a soft scroll uncovered.
  void DrawScrollStrip(Canvas& c, int n);
  void PaintTo(Canvas& c, double x, double y, double s, bool background, bool blackWhite);
  // The colour the plot area fills with (its parent's).
  TColor FillColor() const;
  int PendingStrip = 0;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  QTimer* deleteTimer_;
  QRubberBand* band_ = nullptr;
  QPoint bandStart_;
};

class TXScale : public QWidget {
 public:
  TXScale(QWidget* parent, TGraf* graf);
  double Min = -1.2, Max = 11.2, Step = 10;
  int TimeMode = tmZeit;
  TDateTime StartZeit = 0;
  TColor TextColor = clBlack;
  void SetRange(double min, double max);
  void ComputeTicks();
  int ValueToX(double x) const;
  int PrintX(double x, double s) const;
  // Label text of tick value t.
  std::string TickText(double t) const;
  void Paint(Canvas& c);
  void PaintTo(Canvas& c, double x, double y, double s, bool background, bool blackWhite);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  TGraf* graf_;
};

class TYScale : public QWidget {
 public:
  TYScale(QWidget* parent, TGraf* graf);
  double Min = -1.5, Max = 11.2, Step = 5;
  TColor TextColor = clBlack;
  TColor Color = clBtnFace;
  TColor PrintBackground = clWhite;
  void SetRange(double min, double max);
  void ComputeTicks();
  int ValueToY(double y) const;
  int PrintY(double y, double s) const;
  std::string LabelText(double v) const;
  void Paint(Canvas& c);
  void PaintTo(Canvas& c, double x, double y, double s, bool background, bool blackWhite);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  TGraf* graf_;
};

// A user inscription: a text label at a value position with a leader line to the point it
// comments. Children of the plot panel; the plot area keeps the list.
class TKommentar : public QWidget {
 public:
  TKommentar(QWidget* parent, TRaster* raster);
  long double LabelX = 0, LabelY = 0, PointX = 0, PointY = 0;
  bool Deleted = false;
  TFont Font;
  TColor Color = clWhite;
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& text);
  void AutoSize();
  std::function<void(TKommentar*)> OnPosChange;
  std::function<void(TKommentar*)> OnDelete;
  // The inscription dialog on this label (double-click).
  void EditDialog();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  std::string caption_;
  bool dragging_ = false;
  bool justDoubleClicked_ = false;
  QPoint grab_;
};

// Where TGraf::PaintTo draws: the magnification and origin follow the target.
enum class TGrafTarget { Printer, Clipboard, Preview };

class TGraf : public QWidget {
 public:
  explicit TGraf(QWidget* parent);
  ~TGraf() override;

  TYScale* YScale;
  TColorPanel* PlotPanel;
  TRaster* Raster;
  TColorPanel* XScalePanel;
  TXScale* XScale;
  TGrafLabel* XLabel;
  TGrafLabel* YLabel;
  QWidget* CursorLine;
  std::vector<TKurve*> Kurven;

  double XMinLimit = -1e33, XMaxLimit = 1e33;
  double YMinLimit = -1e20, YMaxLimit = 1e20;
  bool Running = false;
  bool AutoZoom = false;
  bool SoftScroll = true;
  // Print settings; the recorders store them in their records.
  double PrintScale = 1.0;
  int ZoomPosition = 100;
  bool PrintBlackWhite = false;
  bool PrintCentred = true;
  bool PrintBackground = false;
  int PrinterIndex = -1;
  int PrintOrientation = 0;  // 0 portrait, 1 landscape
  TPoint PrintOrigin{0, 0};
  TPoint PreviewOffset{0, 0};
  std::string Headline;
  std::vector<std::string> Comments;

  std::function<void()> OnZoomChanged;

  TTimeMode TimeMode() const { return timeMode_; }
  void SetTimeMode(TTimeMode m);
  TDateTime StartZeit() const { return startZeit_; }
  void SetStartZeit(TDateTime t);

  // The graph's own colour and frame (the recorders take the frame away).
  TColor Color = clBtnFace;
  void SetFrame(TBevelCut outer, TBevelCut inner, int borderWidth, int bevelWidth);
  int FrameWidth() const;

  // The one way to change the visible ranges; calls OnZoomChanged, does not repaint.
  void SetZoom(double xmin, double xmax, double ymin, double ymax);
  TKurve* AddKurve();
  void ZoomYIn();
  void ZoomYOut();
  void ZoomXIn();
  void ZoomXOut();
  // Soft scroll by n pixels (1..255) while recording.
  void ScrollBy(int n);
  // The plot area's rubber-band change: its ranges through SetZoom, then a repaint.
  void RasterChanged();
  // Lays the children out for the current size and re-applies the ranges.
  void Relayout();
  // A hidden graph gets no resize events; SetZoom, scrolling and printing lay out first.
  void EnsureLayout();
  void RepaintAll();

  // ---- printing and clipboard ----------------------------------------------------------
  // Preview, then print on request; the settings are stored back unless cancelled.
  void Print();
  // Prints with the stored settings; false when no printer could be opened.
  bool PrintDirect();
  void CopyToClipboard();
  // The rendering of every print form; targetW and targetH: the page or paint box in canvas
  // pixels (unused for the clipboard).
  void PaintTo(Canvas& c, bool blackWhite, bool background, TGrafTarget target, int targetW = 0, int targetH = 0,
               bool previewCentred = false);
  // The bitmap CopyToClipboard puts on the clipboard.
  QImage ClipboardImage();
  void PreviewPaint(TPreviewDlg& d);
  void PreviewTextChanged(TPreviewDlg& d);
  void PreviewZoomChanged(TPreviewDlg& d);
  static double PrintScaleOfPosition(int position);
  // The print settings as the Y-t and the X-Y recorder write them in their records.
  void WritePrintSettings(TWriter& w) const;

  // Tests and headless runs: the preview's modal run (returns the modal result) and a PDF file
  // that PrintDirect writes instead of going to the printer.
  static std::function<int(TPreviewDlg&)> PreviewExec;
  static std::string PrintToFile;

  // Scale dragging (the scales forward their mouse here).
  void YScaleMouseDown(QMouseEvent* e);
  void YScaleMouseUp(QMouseEvent* e);
  void YScaleMouseMove(QMouseEvent* e);
  void XScaleMouseDown(QMouseEvent* e);
  void XScaleMouseUp(QMouseEvent* e);
  void XScaleMouseMove(QMouseEvent* e);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  TTimeMode timeMode_ = tmZeit;
  TDateTime startZeit_ = 0;
  TBevelCut outer_ = bvRaised, inner_ = bvLowered;
  int border_ = 4, bevelWidth_ = 1;
  bool yDrag_ = false, xDrag_ = false;
  QSize laidOut_;
  QPoint last_;
};
