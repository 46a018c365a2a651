#pragma once
// The Y(t) chart recorder of the front panel: four channels of (time, value) samples drawn as
// four curves on a graph control, with a control bar (record, stop, play, zoom, paging, time
// base, load, save, print, clipboard), a context menu with the same commands and ten hotkeys.
// The element stores and shows samples; its owning component samples, starts and stops.
//
// The curves show thinned display lists (about one sample per pixel) that point into the
// channels, so painting costs the same however long the recording is.
#include <QWidget>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "panel/FP_Element.h"
#include "platform/Files.h"
#include "panel/graph/Graf.h"

class QComboBox;
class QLabel;
class QMenu;
class QTimer;
class QToolButton;
class TFPGraf;
struct TGraphFileData;

// The control bar: buttons carry their command as tag (the element's ButtonClick).
class TYT_Control : public QWidget {
 public:
  explicit TYT_Control(TFPGraf& owner);
  QToolButton *SB_Start, *SB_Stop, *SB_Print, *SB_Load, *SB_Save, *SB_Clipboard;
  QToolButton *SB_ZoomPlus, *SB_ZoomMinus, *sb_ZoomXPlus, *sb_ZoomXMinus, *SB_ZoomAll, *sb_ZoomReset;
  QToolButton *sb_PageMinus, *sb_PagePlus, *SB_YRange, *SB_Play;
  QComboBox* TB_Combo;
  QWidget* RightPanel;
  QLabel* StatusLabel;
  QLabel* xPosLabel;
  QLabel* yPosLabel;
  std::vector<QToolButton*> Buttons() const;
  void TranslateHints();

 protected:
  void resizeEvent(QResizeEvent* e) override;
};

constexpr int kYtChannels = 4;
// A channel that holds this many samples after an append raises the buffer-full (stop) event.
constexpr int kYtMaxSamples = 72000;

class TFPGraf : public TFP_Element {
  Q_OBJECT

 public:
  explicit TFPGraf(QWidget* owner = nullptr);
  ~TFPGraf() override;
  std::string ClassName() const override { return "TFPGraf"; }
  // Its recorder file, when one is set, travels with a compiled program.
  std::vector<std::string> CompileFiles() const override;

  TGraf* Graf() const { return graf_; }
  TYT_Control* Control() const { return bar_; }
  QToolButton* ToggleButton() const { return toggle_; }
  QTimer* Timer() const { return timer_; }

  // ---- the recording -----------------------------------------------------------------------
  // Stable addresses: the curves' display lists point into these.
  std::array<std::deque<TGrafPoint>, kYtChannels> Channels;
  double SampleInterval = 0.1;
  int TimebaseIndex = 0;
  double YRangeLow = -10, YRangeHigh = 10;
  std::string YRangeUnit = "mV";
  long double TimeWindow = 0;
  bool Active = false;
  bool Playing = false;
  std::string ExportPrefix;
  bool OverwriteFile = false;
  std::string ImportFile;
  bool SkipNextSettingsLoad = false;

  std::function<void(QObject* sender)> OnTimeBaseChanged, OnRecord, OnPlay, OnStop;
  // The owner's handler of the timer.
  std::function<void()> OnTimer;

  static const char* const kTimeBaseTexts[20];
  static const double kTimeBaseSeconds[20];

  bool BedienteilSichtbar() const { return controlsVisible_; }
  void SetBedienteilSichtbar(bool on);

  // Appends a sample; a channel that then holds 72000 or more raises OnStop.
  void AddSample(int channel, double x, double y);
  void Clear();
  void Advance(int n);
  void ApplyTimeBase();
  void SetSampleInterval(double seconds);
  void SetRunning(bool on);
  int FirstVisibleIndex() const;
  int LastVisibleIndex() const;
  void RebuildDisplay();
  void ZoomAll();
  void ZoomReset();
  void PageForward();
  void PageBack();
  void CursorMove();
  // The command of a control, menu entry or hotkey (its tag).
  void ButtonClick(int tag, QObject* sender = nullptr);
  // The context menu as it opens (entries enabled for the state); the caller owns it.
  QMenu* BuildMenu(QWidget* parent);
  QMenu* Menu() const { return menu_; }
  // The time base list selects (index) as a user would; the index is stored, not applied.
  void SelectTimeBase(int index);

  // ---- recorder file ---------------------------------------------------------------------------
  TGraphFileData FileData() const;
  // false with a message when the file cannot be written.
  // A file the user chose follows a link; the run's own saves into the data folder refuse one.
  bool SaveGraphFile(const std::string& fileName, files::Links links = files::Links::Follow);
  // false with a message when the file cannot be read or is damaged; then nothing changes.
  bool LoadGraphFile(const std::string& fileName);
  void ApplyFileData(const TGraphFileData& d);

  // ---- element operations ------------------------------------------------------------------------
  int Eigenschaften() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int version) override;
  // The recorder's own part of the record, after the element base record.
  void ReadGrafRecord(TReader& r, int version);
  void EinstellungenSpeichern(TCustomIniFile& ini, const std::string& prefix) override;
  bool EinstellungenLaden(TCustomIniFile& ini, const std::string& prefix, bool checkOnly) override;
  void WriteHtmlPage(std::vector<std::string>& lines) override;
  void WriteHtmlBody(std::vector<std::string>& lines) override;
  void WriteHtmlMap(std::vector<std::string>& lines) override;
  void WebAction(int code) override;
  void WebSetValue(const std::string& text) override;
  void SetHintergrundFarbe(TColor value) override;
  void Paint(Canvas& c) override;

  void HotkeyActionDown(THotkey& h);
  void HotkeyActionUp(THotkey& h);
  // Repaints of the plot area and scales.
  void RepaintGraph();

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  void LayoutChildren();
  // A hidden element gets no resize events; whatever maps values to pixels lays out first.
  void EnsureLayout();
  void ApplyZoomOfSettings();
  TGraf* graf_;
  TYT_Control* bar_;
  QToolButton* toggle_;
  QTimer* timer_;
  QMenu* menu_ = nullptr;
  bool controlsVisible_ = true;
  std::int64_t lastRepaint_ = 0;
  QSize laidOut_;
};

// The time base list texts as the control bar and the settings dialog show them.
std::vector<std::string> YtTimeBaseTexts();
// The local date and time of the wall clock as days since 30 Dec 1899.
double WallNowDateTime();
