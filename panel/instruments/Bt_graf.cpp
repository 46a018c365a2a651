/*
 * Records up to four inputs over time into a graph element and can play the graph back to outputs.
 * Commands arrive as falling edges in Calculate or as element events, and both lead to Record,
 * Play and Stop. These start or stop the element's timer, whose ticks do the sampling or the
 * playback in TimerTick. Recording is true in both modes and PlaybackActive tells them apart. A
 * finished recording is saved by Stop if an export prefix is set.
 */
#include "panel/instruments/Bt_graf.h"

#include <algorithm>

#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <cmath>

#include "core/Props.h"
#include "core/Publics.h"
#include "core/Registry.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "core/Trust.h"
#include "panel/instruments/FP_Graf.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Locale.h"

KEL_REGISTER_CLASS(TBTGraf);

namespace {

void Status(TFPGraf* g, const char* text, const char* colour) {
  if (!g) return;
  g->Control()->StatusLabel->setText(text);
  g->Control()->StatusLabel->setStyleSheet(QString("color: ") + colour + ";");
}

std::tm ToTm(const WallTime& w) {
  std::tm t{};
  t.tm_year = w.Year - 1900;
  t.tm_mon = w.Month - 1;
  t.tm_mday = w.Day;
  t.tm_wday = w.DayOfWeek;
  t.tm_hour = w.Hour;
  t.tm_min = w.Minute;
  t.tm_sec = w.Second;
  return t;
}

}  // namespace

TBTGraf::TBTGraf() {
  FPElementClass = "TFPGraf";
  Prefix = "YT";
  HelpContext = 18065;
  HasOptions = true;
  SetInputCount(6);
  SetOutputCount(0);
  NameInputs();
}

// Detaching stops the element's timer and clears its handlers, which capture this component and
// would otherwise be called after it is gone.
TBTGraf::~TBTGraf() { SetFPElement(nullptr); }

std::string TBTGraf::BiboName() const {
  static const std::string names[3] = {"Y(t)-Schreiber", "Y(t)-plotter", "Plotteur Y(t)"};
  return ByLanguage(names);
}

void TBTGraf::SetFPElement(TFP_Element* e) {
  TBTFront::SetFPElement(e);
  if (graf_ && graf_ != e) {
    // The old element no longer reaches this component.
    graf_->Timer()->stop();
    graf_->OnTimer = nullptr;
    graf_->OnTimeBaseChanged = graf_->OnRecord = graf_->OnPlay = graf_->OnStop = nullptr;
  }
  graf_ = qobject_cast<TFPGraf*>(e);
  if (!graf_) return;
  // The element's commands come to this component, as the main window binds them.
  graf_->OnTimeBaseChanged = [this](QObject*) { TimeBaseChanged(); };
  graf_->OnRecord = [this](QObject*) { Record(); };
  graf_->OnPlay = [this](QObject*) { Play(); };
  graf_->OnStop = [this](QObject*) { Stop(); };
  graf_->Control()->SB_Play->setVisible(allowPlayback_);
}

void TBTGraf::NameInputs() {
  static const char* const names[7] = {"|REC", "|STP", "E1", "E2", "E3", "E4", "|PLY"};
  for (int i = 0; i < InputCount() && i < 7; ++i) Input(i).SetName(names[i]);
}

void TBTGraf::NameOutputs() {
  if (!allowPlayback_) return;
  static const char* const names[6] = {"REC", "PLY", "O4", "O3", "O2", "O1"};
  for (int i = 0; i < OutputCount() && i < 6; ++i) Output(i).SetName(names[i]);
}

void TBTGraf::SetAllowPlayback(bool on) {
  // The flag comes first because NameOutputs tests it, and the pin counts come before the names
  // because the naming loops run over the existing pins.
  allowPlayback_ = on;
  SetOutputCount(on ? 6 : 0);
  SetInputCount(on ? 7 : 6);
  NameInputs();
  NameOutputs();
  if (graf_) graf_->Control()->SB_Play->setVisible(on);
}

// ---- element events -------------------------------------------------------------------------

void TBTGraf::TimeBaseChanged() {
  if (!graf_) return;
  Interval = graf_->SampleInterval;
  // The number of samples in a tenth of a second, kept within 1..255: an interval of 0.02 s gives
  // 5, one of 1 s rounds to 0 and becomes 1. Setting the counter one short of it lets the very
  // next sample advance the display.
  const double t = std::nearbyint(0.1 / static_cast<double>(Interval));
  TicksPerAdvance = static_cast<std::uint8_t>(t < 1 ? 1 : (t > 255 ? 255 : t));
  TickCounter = static_cast<std::uint16_t>(TicksPerAdvance - 1);
}

void TBTGraf::SimPrepare() {
  if (!graf_) return;
  // Set again only when the import file has really been loaded; SimStart then keeps that graph
  // instead of clearing it.
  graf_->SkipNextSettingsLoad = false;
  if (!graf_->ImportFile.empty()) {
    graf_->ImportFile = FindDataFile(graf_->ImportFile);
    if (files::FileExists(graf_->ImportFile) && graf_->LoadGraphFile(graf_->ImportFile))
      graf_->SkipNextSettingsLoad = true;
  }
  graf_->Control()->SB_Play->setVisible(allowPlayback_);
}

void TBTGraf::SimStart() {
  // Ends a recording still in progress, with its file, before the graph is cleared below.
  Stop();
  if (graf_ && !graf_->SkipNextSettingsLoad) {
    graf_->SampleInterval = static_cast<double>(Interval);
    graf_->Clear();
  }
  SampleCount = 0;
  LongIntervalCounter = 0;
  TickCounter = 0;
  // Inputs 2 to 5 are E1 to E4. What is connected is noted once here, and TimerTick goes by this
  // note.
  for (int i = 0; i < 4; ++i) ChannelConnected[static_cast<std::size_t>(i)] = Input(2 + i).Connected || Input(2 + i).Source;
  lastRec_ = lastStp_ = lastPly_ = false;
}

void TBTGraf::Calculate() {
  if (InputCount() < 6) return;
  if (allowPlayback_ && OutputCount() >= 2) {
    SetOutputBool(1, PlaybackActive);
    // Recording is also true during playback, so the REC output needs the second test.
    SetOutputBool(0, Recording && !PlaybackActive);
  }
  const bool rec = GetInputBool(0), stp = GetInputBool(1);
  // Stop is looked at before record, so when both inputs fall in the same step during a recording,
  // it is finished and a new one begins.
  if (Recording && !stp && lastStp_) Stop();
  if (!Recording && !rec && lastRec_) Record();
  bool ply = false;
  if (allowPlayback_ && InputCount() >= 7) {
    ply = GetInputBool(6);
    if (!Recording && !ply && lastPly_) Play();
  }
  // Stored after the commands have run, because Record passes through SimStart, which sets all
  // three levels back to low.
  lastStp_ = stp;
  lastRec_ = rec;
  if (allowPlayback_) lastPly_ = ply;
}

namespace {

void StartTimer(TFPGraf* g, TBTGraf* self) {
  const double iv = g->SampleInterval;
  // The interval is in seconds and the timer takes milliseconds: 0.05 s gives 50. Anything over a
  // minute runs on a one-minute timer, and TimerTick skips the ticks in between.
  g->Timer()->setInterval(iv > 60 ? 60000 : static_cast<int>(std::nearbyint(iv * 1000)));
  g->OnTimer = [self] { self->TimerTick(); };
  g->Timer()->start();
}

}  // namespace

void TBTGraf::Record() {
  if (Recording) Stop();
  // Has to come before Recording is set: SimStart calls Stop, which would end the new recording at
  // once.
  SimStart();
  if (!graf_) return;
  Status(graf_, "REC", "#FF0000");
  graf_->ApplyTimeBase();
  StartTimer(graf_, this);
  LongIntervalCounter = 0;
  Recording = true;
  PlaybackActive = false;
  PlaybackIndex = graf_->FirstVisibleIndex();
  graf_->SetRunning(true);
  graf_->Graf()->SetStartZeit(WallNowDateTime());
}

void TBTGraf::Play() {
  if (!allowPlayback_ || PlaybackActive || !graf_) return;
  if (Recording) Stop();
  PlaybackActive = true;
  graf_->Playing = true;
  Status(graf_, "PLAY", "#008000");
  graf_->ApplyTimeBase();
  StartTimer(graf_, this);
  LongIntervalCounter = 0;
  // Without this flag TimerTick would ignore the ticks and Stop would not stop the timer. Play
  // does not go through SimStart, which could clear the very points it is to play.
  Recording = true;
  PlaybackIndex = graf_->FirstVisibleIndex();
  graf_->SetRunning(true);
}

std::string TBTGraf::ExportPrefixPart() const {
  // The prefix comes from the project file: it names a file in the data folder and nothing
  // else. Its colons become dots, as they always did.
  std::string prefix = graf_->ExportPrefix;
  std::replace(prefix.begin(), prefix.end(), ':', '.');
  return SafeNamePart(prefix);
}

// Describes the dated names that ExportFileName builds, so the prefix, the space and the extension
// have to stay the same in both places.
trust::ChosenFiles TBTGraf::Dated(const std::string& folder) const { return {folder, ExportPrefixPart() + " ", ".GRF", false}; }

void TBTGraf::OutsideActions(std::vector<TOutsideAction>& out) {
  if (!graf_ || graf_->ExportPrefix.empty()) return;
  const std::string folder = DataFolder();
  // A dated name is not known until the recording ends, so the whole pattern is declared; a fixed
  // name is declared as one path, and only if OwnToWrite does not cover it.
  if (!graf_->OverwriteFile) {
    if (auto a = trust::ChosenWriteAction(Dated(folder))) out.push_back(*a);
  } else if (const std::string path = folder + ExportFileName(); !trust::OwnToWrite(path)) {
    out.push_back(trust::WriteAction(path));
  }
}

std::vector<std::string> TBTGraf::WrittenFiles() const {
  // Only the overwritten file has a name that can be told in advance; dated names depend on the
  // clock.
  if (!graf_ || graf_->ExportPrefix.empty() || !graf_->OverwriteFile) return {};
  return {DataFolder() + ExportFileName()};
}

std::string TBTGraf::ExportFileName() const {
  if (!graf_) return {};
  const std::string prefix = ExportPrefixPart();
  std::string name;
  if (graf_->OverwriteFile) {
    name = prefix + ".GRF";
  } else {
    const std::tm t = ToTm(WallNow());
    // Date and time formats usually contain slashes or colons, which cannot stand in a file name
    // everywhere, so each part is converted before it is joined.
    const std::string date = SafeFileName(Locale().FormatTime(Locale().ShortDateFormat(), t));
    const std::string time = SafeFileName(Locale().FormatTime(Locale().LongTimeFormat(), t));
    name = prefix + " " + date + " " + time + ".GRF";
  }
  return name;
}

void TBTGraf::Stop() {
  // Makes a call without a recording harmless, which SimStart relies on, as it calls Stop every
  // time.
  if (!Recording) return;
  if (graf_) {
    PlaybackIndex = graf_->FirstVisibleIndex();
    Status(graf_, "STOP", "#000000");
    graf_->SetRunning(false);
    graf_->Timer()->stop();
    graf_->OnTimer = nullptr;
    // Playback only repeats existing points, so it is not saved. The test needs PlaybackActive as
    // it was, which is why both flags are cleared only at the end.
    if (!graf_->ExportPrefix.empty() && !PlaybackActive) {
      const std::string folder = DataFolder();
      files::MakeDirs(folder);
      // Built once and kept: a dated name made a second time could differ by a second from the one
      // that was checked.
      const std::string path = folder + ExportFileName();
      // The data folder may lie in a tree a program of this or another project starts from:
      // a finished recording lands there only as every other write of the project does.
      if (!(graf_->OverwriteFile ? trust::MayWriteSaid(this, path) : trust::MayWriteSaid(this, path, Dated(folder)))) {
        // said in the run's notes
      } else if (graf_->SaveGraphFile(path, files::Links::Refuse)) {
        LastSavedFile = path;
      } else {
        ReportWriteFailure(path);
      }
    }
  }
  Recording = false;
  PlaybackActive = false;
}

void TBTGraf::TimerTick() {
  if (!Recording || !graf_) return;
  // Counts one-minute ticks for long intervals: at 120 s the first tick is skipped, as 120 > 60,
  // and the second is used, as 120 > 120 fails.
  if (Interval > 60 && Interval > (LongIntervalCounter + 1) * 60.0L) {
    ++LongIntervalCounter;
    return;
  }
  if (PlaybackActive) {
    const int idx = PlaybackIndex < 0 ? 0 : PlaybackIndex;
    bool played = false;
    for (int i = 0; i < 4; ++i) {
      const auto& ch = graf_->Channels[static_cast<std::size_t>(i)];
      if (idx < static_cast<int>(ch.size())) {
        const TGrafPoint& p = ch[static_cast<std::size_t>(idx)];
        // The outputs run in reverse: channel 0 goes to pin 5, named O1, and channel 3 to pin 2,
        // named O4.
        if (allowPlayback_ && OutputCount() >= 6) SetOutputValue(5 - i, p.y);
        played = true;
        if (i == 0) {
          TRaster* r = graf_->Graf()->Raster;
          // The cursor line takes its position from the first channel alone.
          graf_->Graf()->CursorLine->setGeometry(r->ValueToX(p.x) + r->x(), 0, 1, r->height());
        }
      }
    }
    LongIntervalCounter = 0;
    // Playback ends when no channel has a point at this index or the index has passed the last
    // visible one. It ends through the element's stop command, which leads back to Stop.
    if (!played || graf_->LastVisibleIndex() < PlaybackIndex) {
      if (graf_->OnStop) graf_->OnStop(nullptr);
    }
    ++PlaybackIndex;
    ++SampleCount;
    return;
  }
  bool sampled = false;
  for (int i = 0; i < 4; ++i) {
    if (!ChannelConnected[static_cast<std::size_t>(i)]) continue;
    const double v = static_cast<double>(GetInputValue(2 + i));
    if (allowPlayback_ && OutputCount() >= 6) SetOutputValue(5 - i, v);
    sampled = true;
    // The time is worked out from the sample number, so timer jitter does not shift it: sample 40
    // at 0.05 s lies at 2 s.
    graf_->AddSample(i, graf_->SampleInterval * SampleCount, v);
    LongIntervalCounter = 0;
  }
  ++SampleCount;
  ++TickCounter;
  // Moves the display on in batches: at 0.02 s per sample, five ticks make one advance.
  if (TickCounter >= TicksPerAdvance) {
    if (sampled) graf_->Advance(TicksPerAdvance);
    TickCounter = 0;
  }
}

// ---- symbol, dialog, record ------------------------------------------------------------------

void TBTGraf::Paint(Canvas& c) {
  TBTFront::Paint(c);
  const int cx = (Body.Left + Body.Right) / 2, cy = (Body.Top + Body.Bottom) / 2;
  c.Pen.SetStyle(psSolid);
  c.Pen.SetMode(pmCopy);
  c.Pen.SetColor(Selected ? clRed : clBlack);
  c.Brush.SetStyle(bsClear);
  c.Font.SetName("Arial");
  c.Font.SetColor(clGray);
  c.Font.SetHeight(50);
  c.Font.SetStyle(fsBold | fsItalic);
  c.TextOut(cx - 46, cy - 100, "Y( t )");
  c.Brush.SetStyle(bsSolid);
  c.Pen.SetWidth(3);
  c.Polyline({{cx - 26, cy + 34}, {cx - 26, cy - 36}});
  c.Polyline({{cx - 20, cy - 30}, {cx - 26, cy - 36}, {cx - 32, cy - 30}});
  c.Polyline({{cx - 30, cy + 30}, {cx + 39, cy + 30}});
  c.Polyline({{cx + 33, cy + 36}, {cx + 39, cy + 30}, {cx + 33, cy + 24}});
  // The axes above follow the selection colour, while the two curves keep their own.
  c.Pen.SetColor(clRed);
  c.Polyline({{cx - 26, cy + 30}, {cx - 6, cy - 10}, {cx + 29, cy - 10}});
  c.Pen.SetColor(clBlue);
  c.Polyline({{cx - 26, cy + 18}, {cx + 29, cy + 18}});
  c.Pen.SetWidth(1);
  c.Font.SetStyle(0);
}

int TBTGraf::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(GetLabel());
  dlg.SetHelpContext(18065);
  TPropRows& rows = dlg.Rows();
  std::string label = GetLabel();
  // The dialog works on copies, so anything but OK leaves the component unchanged.
  bool playback = allowPlayback_;
  rows.AddCaptionProp(Translate("Optionen"));
  rows.AddEditProp(Translate("Name"), label, 120, 0);
  rows.AddCheckProp(Translate("Wiedergabe"), playback);
  const int result = dlg.ShowModal();
  if (result == mrOK) {
    if (label != GetLabel()) SetLabel(label);
    // Only on a real change, since SetAllowPlayback sets the pin counts again.
    if (playback != allowPlayback_) SetAllowPlayback(playback);
  }
  return result;
}

void TBTGraf::writeToStream(TWriter& w) {
  TBTFront::writeToStream(w);
  // Follows the base record, and readFromStream expects it there.
  w.Boolean(allowPlayback_);
}

void TBTGraf::readFromStream(TReader& r, int fileVersion) {
  TBTFront::readFromStream(r, fileVersion);
  if (fileVersion >= 40) {
    allowPlayback_ = r.Boolean();
  } else {
    allowPlayback_ = false;
  }
  // The step and the timer address exactly these pins, whatever a record says.
  const int in = allowPlayback_ ? 7 : 6, out = allowPlayback_ ? 6 : 0;
  if (InputCount() != in || OutputCount() != out) throw StreamError(StreamError::InvalidValue);
  // The base part was read before the flag was known, so the pins are named again to fit it.
  NameInputs();
  NameOutputs();
}
