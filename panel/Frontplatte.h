#pragma once
// The front panel window: the project's panels as tabs of the top design, edit mode (the user
// arranges the elements; a status bar offers grid, nudge and align buttons) and run mode (the
// operator panel: only the tool buttons the panel options allow, the border the options ask
// for, keys to the elements' hotkeys). It shows a macro's own design in place of the top
// design, prints and copies an image of itself, and takes the requests of components (select
// or print a panel, stop, hints, keys) through the panel service.
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <string>

#include "core/PanelService.h"
#include "panel/Hotkeys.h"

class QMenu;
class QAction;
class QPrinter;
class QTabBar;
class QTimer;
class QToolButton;
class Canvas;
class TDesign;
class THintBox;
class TPanelDocument;
class TScrollBoxEx;

// The border a window mode asks for.
enum class TPanelBorder { Single, Sizeable, SizeToolWin, ToolWindow, None };

// Scale and place of the panel image on a page (printer or preview), in image pixels.
struct TPanelPageLayout {
  double Scale = 1;  // q
  int S = 0, R = 0;  // image position
};

class TFrontplatte : public QWidget, public TPanelService {
  Q_OBJECT

 public:
  TFrontplatte();
  ~TFrontplatte() override;

  // The widget the document's designs are made on; create the document after the window,
  // attach it, and free it before the window.
  QWidget* Host() const { return host_; }
  void Attach(TPanelDocument& doc);
  TPanelDocument* Document() const { return doc_; }
  TDesign* MainDesign() const;
  TDesign* ActiveDesign() const;

  // ---- modes ------------------------------------------------------------------------------
  bool RunMode() const { return runMode_; }
  void SetRunMode(bool run);
  void ApplyWindowMode();
  TPanelBorder ComputeBorderStyle() const;
  TPanelBorder BorderStyle() const { return border_; }
  // Run start: the present bounds are kept for the return to edit mode.
  void StoreEditBounds();
  // A placement by the program (a file's, the screen's, a mode's). Every other move or size
  // change of the shown window is the user's (see TPanelDocument::PlacedByUser).
  void Place(const QRect& r);
  void ShowDesign(TDesign* d);
  void SetDesignEditing(bool editing, TDesign* d);
  // Tool bar: whether the run mode shows any of it.
  bool ToolbarInUse() const;

  // ---- panels (tabs) ------------------------------------------------------------------------
  QTabBar* TabControl1() const;
  void TabControl1Change();
  void CheckeFrontplattenNummern();
  // A new project: every element of the main design goes.
  void ClearElements();
  void NeueFrontplatte1Click();
  void Lschen1Click();
  void Nachlinks1Click();
  void Nachrechts1Click();
  void FPopupPopup();
  void UmbenennenClick() { SetupBtnClick(); }
  QMenu* FPopup() const { return fpopup_; }
  QAction *Umbenennen, *Nachlinks1, *Nachrechts1, *NeueFrontplatte1, *Lschen1;

  // ---- commands -----------------------------------------------------------------------------
  void SetupBtnClick();
  void OpenBtnClick();
  void SaveBtnClick();
  void CopyBtnClick();
  void PrintBtnClick();
  void HelpBtnClick();
  void HWBtnClick();
  void InternalBtnClick();
  void DlgBtnClick();
  void HintBtnClick();
  void SetIconFile(const std::string& path);
  // Keys as the window takes them (also the hotkey sender component's way in).
  void FormKeyDown(std::uint16_t key, TShiftState shift);
  void FormKeyUp(std::uint16_t key, TShiftState shift);
  // The designer's status bar: grid step (4, 8, 16, 32), snapping, grid shown, nudges, align.
  void SetGridStepButton(int step);
  void SetGridSnapping(bool on);
  void SetGridShown(bool on);
  void PickGridColor();
  void Nudge(int tag);
  void Align(int tag);

  // ---- image, clipboard, printing -------------------------------------------------------------
  // The window's client area as the user sees it, with the tool bar collapsed.
  QImage Grab();
  void PrintPreview();
  // Prints the grabbed image at once; false when there was nothing to print on.
  bool PrintPanel();
  // Draws image, headline and comments on a page of the given size (device pixels). preview:
  // the preview's paint box, which also centres the image when asked and keeps the offsets.
  void RenderPanelImage(Canvas& c, int pageWidth, int pageHeight, bool preview);
  TPanelPageLayout PageLayout(int pageWidth, int pageHeight, bool preview);
  // PrintZoom from the zoom bar position: 10 at 0, 1 at 100, 0.1 at 200.
  static double ZoomOfPosition(int position);
  void PreviewZoom();
  QImage GrabbedImage;
  // The preview dialog, when the program has one. It is filled from the document's options
  // (headline, comments, "Seitenmitte", black-and-white, background, zoom bar, preview offset),
  // paints its page with RenderPanelImage(..., true), puts changed texts into PrintHeadline and
  // PrintComments, and on a zoom bar change sets PrintZoomPosition and calls PreviewZoom. Unless
  // cancelled it writes the settings back; it returns 6 (print), 1 (OK) or 2 (cancel). Without
  // it, printing goes straight to the printer with the stored settings.
  static std::function<int(TFrontplatte&)> PreviewRunner;
  // Where the print goes instead of a printer (a PDF file); empty: the chosen printer.
  static std::string PrintToFile;

  // ---- what the main window binds ----------------------------------------------------------
  std::function<void()> OnFPStop, OnFPStart, OnFPClose, OnFPHardware, OnFPKonfiguration;
  // The project file, for the settings files.
  std::function<std::string()> ProjectFileName;

  // ---- panel service ------------------------------------------------------------------------
  void Activate(std::int32_t request) override;
  void RequestClose() override;
  void ShowHint(const std::string& text) override;
  void ShowHintAt(const std::string& text, int screenX, int screenY) override;
  void KeyDown(std::uint16_t key, std::uint8_t shift) override;
  void KeyUp(std::uint16_t key, std::uint8_t shift) override;
  std::string Caption() const override;
  int ActivePanel() const override;
  bool WebServerRunning() const override;

  // ---- controls -----------------------------------------------------------------------------
  QWidget *NewToolPanel{}, *ToolBar1{}, *Splitter1{}, *Statusbar{}, *HiddenPanelWidget{};
  TScrollBoxEx* ScrollBox{};
  QToolButton *OpenBtn{}, *SaveBtn{}, *PrintBtn{}, *CopyBtn{}, *InternalBtn{}, *HWBtn{}, *DlgBtn{}, *HintBtn{}, *HelpBtn{};
  QToolButton *SB_Raster{}, *SB_R4{}, *SB_R8{}, *SB_R16{}, *SB_R32{}, *SB_ZeichneRaster{}, *GridColorBtn{};
  QToolButton *SB_Left{}, *SB_Up{}, *SB_Down{}, *SB_Right{};
  QToolButton *ar_Links_Btn{}, *ar_Rechts_Btn{}, *ar_Oben_Btn{}, *ar_Unten_Btn{}, *SpeedButton3{}, *SpeedButton4{};
  THintBox* HintBox{};
  QTimer* Timer1{};
  bool WindowHints = true;
  // The auto-hide of the tool bar and the status bar (the timer's event).
  void Timer1Timer();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void changeEvent(QEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void BuildControls();
  void LocalizeTexts();
  void ShowToolBtn(QToolButton* b, bool visible);
  void OnDocShowDesign(TDesign* d);
  void OnDocOptionsRead();
  void OnDocRunMode(bool run);
  void FitHost();
  void UpdateGridColorButton();
  void RepaintForGrid();
  void SwapPanels(int a, int b);

  TPanelDocument* doc_ = nullptr;
  QWidget* host_{};
  QMenu* fpopup_{};
  bool runMode_ = false;
  TPanelBorder border_ = TPanelBorder::Sizeable;
  QPointer<TDesign> parked_;
  QPointer<QWidget> parkedParent_;
  QRect parkedBounds_;
  bool shownOnce_ = false;
  QRect placed_;
  bool placing_ = false;
  void NotePlacement();
  const QEvent* lastKey_ = nullptr;
  QPointer<QWidget> lastKeyReceiver_;
};

// Opens a help document named by a project or a settings file: only an existing document
// (HTML, PDF, text, picture) that nobody may execute, through the desktop's viewer; never a
// program. Returns whether it was handed to the viewer.
bool OpenPanelDocument(const std::string& path);
// Tests see what would be opened instead of a viewer starting.
void SetPanelDocumentOpener(std::function<bool(const std::string& localPath)> opener);
