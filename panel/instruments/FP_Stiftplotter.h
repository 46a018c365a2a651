#pragma once
// The pen plotter of the front panel: a pen moves over a sheet kept in an off-screen bitmap and
// draws a straight line for every move while it is down. The sheet shows a Cartesian or polar
// grid with range labels at its edges, can fade toward its background on every run tick (a
// persistence effect), and is copied, saved as JPEG or BMP, or printed through the print
// preview. Only the element's settings are stored; the drawing itself lives until it is
// cleared (run start and stop, reset, resize, new settings).
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Iobt.h"
#include "core/Trust.h"
#include "panel/FP_Element.h"
#include "platform/Bitmap.h"

class TStiftplotter;
class TPreviewDlg;
class QImage;

// The drawing area: shows the owner's bitmap; mouse input goes to the element.
class TPlotArea : public QWidget {
  Q_OBJECT
 public:
  explicit TPlotArea(TStiftplotter& owner);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  TStiftplotter& owner_;
};

// The pen's position mark: a small circle in the pen colour.
class TPlotCursor : public QWidget {
  Q_OBJECT
 public:
  explicit TPlotCursor(QWidget* parent);
  TColor Fill = 0x00FFFF;

 protected:
  void paintEvent(QPaintEvent* e) override;
};

class TStiftplotter : public TFP_Element {
  Q_OBJECT

 public:
  explicit TStiftplotter(QWidget* owner = nullptr);
  ~TStiftplotter() override;
  std::string ClassName() const override { return "TStiftplotter"; }

  // ---- pen state, set by the component in every step --------------------------------------
  Value PenX = 0, PenY = 0;
  bool PenDown = false;
  std::uint8_t R = 0, G = 0, B = 0;
  std::uint8_t PenWidth = 0;  // 0..50, 0 = one pixel
  int Fade = 0;               // 0..254
  Value XMin = -10, XMax = 10, YMin = -10, YMax = 10;
  TPoint CurPoint{0, 0}, PrevPoint{0, 0};
  bool HasPrevPoint = false;

  // ---- settings ----------------------------------------------------------------------------
  std::uint8_t GridStyle = 1;  // 0 none, 1 Cartesian, 2 polar
  bool CentreLineX = true, CentreLineY = true;
  bool GridInFront = false;
  TColor GridColor = 0xC0C0C0;
  TColor TextColor = 0x000000;
  std::string XUnit = "V", YUnit = "V";
  bool LabelTop = true, LabelBottom = true, LabelLeft = true, LabelRight = true;
  std::string XMinLabel, XMaxLabel, YMinLabel, YMaxLabel;
  std::uint8_t ExportFormat = 0;  // 0 JPEG, 1 BMP

  // ---- print settings --------------------------------------------------------------------
  double ZoomFactor = 0.5;
  int ZoomPosition = 120;
  TPoint DrawOrigin{0, 0}, PrintOffset{0, 0}, PreviewOffset{0, 0};
  std::string Headline;
  std::vector<std::string> Comments;
  bool PrintBlackWhite = false, PrintCentred = true, PrintBackground = false;
  int PrinterIndex = -1, PrintOrientation = 0;

  // ---- operations ---------------------------------------------------------------------------
  // Converts the pen position to pixels and draws the move.
  void PenMove();
  void Clear();
  void DrawBackground();
  void DrawGrid();
  void DrawLabels();
  // The range captions from the pen's range and the units.
  void UpdateLabels();
  // One fading step toward the background colour.
  void FadeStep();
  // Clears the drawing when the drawing area changed its size.
  void SizeChanged();
  // A copy of the drawing as a picture.
  QImage Snapshot() const;
  void CopyToClipboard();
  // JPEG or BMP by the export format; false (after a message) when the file cannot be written.
  bool SaveToFile(const std::string& name);
  // The file name AutoSave writes: "<hint> <date> <time>.JPG" in the program's data folder.
  std::string AutoSaveName() const;
  // Every picture AutoSave may write, as the question lists them; whether a hotkey saves one.
  trust::ChosenFiles AutoSaveFiles() const;
  bool SavesByHotkey() const;
  bool AutoSave();
  void SaveAs();
  void PrintPreview();
  void PrintDirect();
  // The printout on a canvas of `pageW` x `pageH` pixels: the printer's page (onPrinter) or
  // the preview's paint box.
  void DrawPrintout(Canvas& c, int pageW, int pageH, bool onPrinter);
  // The menu command of a tag (1 copy, 2 reset, 3 save as, 4 print).
  void MenuCommand(int tag);

  TPlotArea* Area() const { return area_; }
  TPlotCursor* CursorMark() const { return cursor_; }
  const TBitmap& Bitmap() const { return bitmap_; }
  void SetCursorVisible(bool on);
  TColor PenColor() const { return RGB(R, G, B); }

  void Paint(Canvas& c) override;
  void PaintArea(QWidget& area);
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int version) override;
  int Eigenschaften() override;

 protected:
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  void HotkeyAction(THotkey& h);
  void HotkeyRelease(THotkey& h);
  TPlotArea* area_ = nullptr;
  TPlotCursor* cursor_ = nullptr;
  TBitmap bitmap_;
  int knownW_ = -1, knownH_ = -1;
  std::string lastXMin_, lastXMax_, lastYMin_, lastYMax_;
};
