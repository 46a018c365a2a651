/*
 * Moves a scope's settings between the live window, the Stored copy and the project record, and
 * runs the trigger and sweep logic in each step. Calculate waits for a trigger, fills a sweep of
 * 100 samples per channel and then goes back to waiting; SimStart resets the sample counter and
 * clock it works with. SetFPElement creates the window, and before deleting it copies its settings
 * to Stored, which writeToStream falls back on when there is no window. Since the window can be
 * absent, the methods that use it check window_ first.
 */
#include "panel/instruments/BT_Oszillograph.h"

#include <QComboBox>
#include <cmath>

#include "core/Limits.h"
#include "core/Registry.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/instruments/FP_Oszillograph.h"
#include "panel/instruments/InstrumentPrintSettings.h"
#include "panel/instruments/Oszillograph.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "platform/qt/QtStrings.h"

KEL_REGISTER_CLASS(TBT_Scope);

TBT_Scope::TBT_Scope() {
  FPElementClass = "TFP_Scope";
  Prefix = "SCP";
  HelpContext = 18075;
  SetInputCount(3);
  SetOutputCount(0);
}

// The QPointer is null if the window has already been destroyed elsewhere, and deleting null does
// nothing, so there is no double delete.
TBT_Scope::~TBT_Scope() { delete window_.data(); }

std::string TBT_Scope::BiboName() const {
  static const std::string names[3] = {"2-Kanal-Scope", "2-Channel-Scope", "Oscilloscope\r2 canaux"};
  return ByLanguage(names);
}

void TBT_Scope::NameInputs() {
  static const char* const names[3] = {"A", "B", "Trg"};
  for (int i = 0; i < InputCount() && i < 3; ++i) Input(i).SetName(names[i]);
}

// ---- the window ------------------------------------------------------------------------------------

void TBT_Scope::SetFPElement(TFP_Element* e) {
  if (e == FPElement) return;
  if (!e && window_) {
    // The element goes (the component is deleted, or its design with it): the window goes
    // along, its settings stay with the component.
    StoreWindowSettings();
    // The element is told first, so it is not left holding a pointer to a deleted window.
    if (element_) element_->SetWindow(nullptr);
    delete window_.data();
  }
  TBTFront::SetFPElement(e);
  element_ = qobject_cast<TFP_Scope*>(e);
  if (!element_) return;
  // A window that already exists is kept when one element replaces another; its settings are then
  // applied again from Stored.
  if (!window_) window_ = new TOscillograph(nullptr);
  UpdateCaption();
  ApplyWindowSettings();
  element_->SetWindow(window_);
  // The window can outlive the element, so the handler captures a guarded pointer: a double-click
  // after the element is gone does nothing.
  QPointer<TFP_Scope> el = element_;
  window_->PB_Display->OnDblClick = [el] {
    if (el) el->OpenSettingsOnDblClick();
  };
}

void TBT_Scope::SetNumber(int n) {
  TBTFront::SetNumber(n);
  UpdateCaption();
}

void TBT_Scope::UpdateCaption() {
  if (!window_) return;
  static const std::string captions[3] = {"2-Kanal-Scope [", "2-Channel-Scope [", "Oscilloscope 2 canaux ["};
  window_->setWindowTitle(ToQ(ByLanguage(captions) + std::to_string(Number) + "]"));
}

void TBT_Scope::ApplyWindowSettings() {
  TOscillograph* o = window_.data();
  if (!o) return;
  const Settings& s = Stored;
  // Bounds from a file are what a panel can hold; docked, the element sets them anyway.
  o->setGeometry(limits::PanelCoord(s.Left), limits::PanelCoord(s.Top), std::max(limits::Extent(s.Width), 1),
                 std::max(limits::Extent(s.Height), 1));
  SetComboIndex(o->CB_TimeBase, s.TimeBaseIndex);
  o->SetTriggerIndex(s.TriggerIndex);
  o->SetTriggerPositiv(s.TriggerPositiv);
  o->Threshold = static_cast<double>(s.Threshold);
  SetComboIndex(o->RangeACombo, s.RangeAIndex);
  SetComboIndex(o->RangeBCombo, s.RangeBIndex);
  o->SetFarbStil(static_cast<TOscillograph::TFarbStil>(s.FarbStil));
  // The ranges come from the combos' current entries, not from the stored indexes, so the combos
  // have to be set before these two lines.
  o->SetRangeA(TOscillograph::RangeValue(o->RangeACombo->currentIndex()));
  o->SetRangeB(TOscillograph::RangeValue(o->RangeBCombo->currentIndex()));
  instrument_print::CopySettings(s, s.Background, *o, o->Background);
}

void TBT_Scope::StoreWindowSettings() {
  TOscillograph* o = window_.data();
  if (!o) return;
  Settings& s = Stored;
  s.Left = o->x();
  s.Top = o->y();
  s.Width = o->width();
  s.Height = o->height();
  s.TimeBaseIndex = o->CB_TimeBase->currentIndex();
  s.TriggerIndex = o->TriggerIndex();
  s.TriggerPositiv = o->TriggerPositiv();
  s.Threshold = o->Threshold;
  s.RangeAIndex = o->RangeACombo->currentIndex();
  s.RangeBIndex = o->RangeBCombo->currentIndex();
  s.FarbStil = o->FarbStil();
  instrument_print::CopySettings(*o, o->Background, s, s.Background);
  // Marks Stored as filled, so that a later save without a window writes these values and not the
  // library defaults.
  settingsRead_ = true;
}

// ---- record ------------------------------------------------------------------------------------------

void TBT_Scope::writeToStream(TWriter& w) {
  TBTFront::writeToStream(w);
  Settings s;  // the fixed settings of a scope taken from the library
  if (window_) {
    // The live window takes precedence: its state goes to Stored first, so the record and Stored
    // agree.
    StoreWindowSettings();
    s = Stored;
  } else if (settingsRead_) {
    s = Stored;
  } else {
    s.Left = 10;
    s.Top = 10;
    s.Width = 100;
    s.Height = 100;
    s.TimeBaseIndex = 5;
    s.TriggerIndex = 5;
    s.TriggerPositiv = true;
    s.Threshold = 0.0001L;
    s.RangeAIndex = 21;
    s.RangeBIndex = 21;
    s.FarbStil = 0;
    s.ZoomPosition = 120;
    s.ZoomFactor = 0.5;
    s.Centre = true;
    s.PrinterIndex = -1;
  }
  // This order is the record format and must match ReadSettings field by field; the print settings
  // come last because older records end before them.
  w.Integer(s.Left);
  w.Integer(s.Top);
  w.Integer(s.Width);
  w.Integer(s.Height);
  w.Integer(s.TimeBaseIndex);
  w.Integer(s.TriggerIndex);
  w.Boolean(s.TriggerPositiv);
  w.Float(s.Threshold);
  w.Integer(s.RangeAIndex);
  w.Integer(s.RangeBIndex);
  w.Integer(s.FarbStil);
  instrument_print::WriteSettings(w, s, s.Background);
}

void TBT_Scope::readFromStream(TReader& r, int fileVersion) {
  TBTFront::readFromStream(r, fileVersion);
  // The step reads exactly these inputs.
  if (InputCount() != 3 || OutputCount() != 0) throw StreamError(StreamError::InvalidValue);
  ReadSettings(r, fileVersion);
}

void TBT_Scope::ReadSettings(TReader& r, int fileVersion) {
  // Reads into a copy and moves it over at the end, so a read that throws halfway leaves Stored
  // unchanged. Print settings absent from an older record keep their present values.
  Settings s = Stored;
  s.Left = r.Integer();
  s.Top = r.Integer();
  s.Width = r.Integer();
  s.Height = r.Integer();
  s.TimeBaseIndex = r.Integer();
  s.TriggerIndex = r.Integer();
  s.TriggerPositiv = r.Boolean();
  s.Threshold = r.Float();
  s.RangeAIndex = r.Integer();
  s.RangeBIndex = r.Integer();
  s.FarbStil = r.Integer();
  // Only the low byte of the version counts here: 0x0128 has the low byte 40 and passes, 0x0127
  // has 39 and does not.
  if ((fileVersion & 0xFF) >= 40) {
    instrument_print::ReadSettings(r, s, s.Background);
  }
  Stored = std::move(s);
  settingsRead_ = true;
}

// ---- run ----------------------------------------------------------------------------------------------

void TBT_Scope::SimStart() {
  TOscillograph* o = window_.data();
  counter_ = 0;
  last_ = PerformanceCounter();
  // The counter and the clock are reset even without a window; only the traces need one.
  if (!o) return;
  o->SetAufnahme(false);
  // Sets points 0 to 100 of both channels to zero without drawing them one by one, so a run does
  // not start with the traces of the last one.
  for (int i = 0; i <= 100; ++i) {
    o->AddSample(i, 0, false, 0);
    o->AddSample(i, 1, false, 0);
  }
}

void TBT_Scope::Calculate() {
  const Value a = GetInputValue(0), b = GetInputValue(1);
  TOscillograph* o = window_.data();
  if (!o) return;
  bool start = false;
  // A sweep in progress runs to its end; the trigger is looked at only between sweeps.
  if (o->Aufnahme()) {
    start = true;
  } else {
    const int mode = o->TriggerIndex();
    if (mode == 1) {
      start = o->ManualTrigger;
    } else if (mode >= 2 && mode <= 4) {
      const Value v = mode == 2 ? a : mode == 3 ? b : GetInputValue(2);
      const Value t = o->Threshold;
      // A rising trigger needs a crossing between two looks at the signal: with a threshold of 1,
      // going from 0.5 to 1 starts a sweep, while going from 1 to 2 does not.
      start = o->TriggerPositiv() ? (v >= t && previous_ < t) : (v <= t && previous_ >= t);
      previous_ = v;
    } else {
      start = true;  // "OFF", and any index outside the list: free-running
    }
  }
  if (start && !o->Aufnahme()) {
    // The time base and the connected channels are fixed at the start of the sweep, so a change at
    // the controls takes effect with the next sweep and cannot distort this one. Clearing
    // ManualTrigger makes one request good for one sweep.
    sweepTimeBase_ = o->TimeBaseMs();
    o->SetAufnahme(true);
    o->ManualTrigger = false;
    counter_ = 0;
    o->ChannelActive[0] = Input(0).Connected;
    o->ChannelActive[1] = Input(1).Connected;
  }
  const std::int64_t now = PerformanceCounter();
  if (o->Aufnahme()) {
    const double f = static_cast<double>(PerformanceFrequency());
    // The sampling interval in seconds, from a time base in milliseconds: 20 ms gives 20 / 10000 =
    // 0.002 s, a tenth of a division, so 100 samples cover ten divisions or 200 ms.
    const double t = sweepTimeBase_ / 10000.0;
    if (static_cast<double>(now - last_) / f >= t) {
      // Moves on by the nominal interval instead of jumping to now, so the lateness of one step
      // does not add up over the sweep.
      last_ += static_cast<std::int64_t>(std::nearbyint(t * f));
      // Above 20 ms each sample is drawn as it arrives; at 20 ms or less the display is repainted
      // once, when the sweep is complete.
      const bool draw = sweepTimeBase_ > 20;
      if (o->ChannelActive[0]) o->AddSample(counter_, 0, draw, static_cast<double>(a));
      if (o->ChannelActive[1]) o->AddSample(counter_, 1, draw, static_cast<double>(b));
      if (++counter_ >= 100) {
        o->SetAufnahme(false);
        counter_ = 0;
        if (sweepTimeBase_ <= 20) o->RepaintDisplay();
      }
    }
  } else {
    // While waiting, the clock reference follows the present time, so the wait is not counted as
    // sampling time once a sweep starts.
    last_ = now;
  }
}

// ---- symbol ---------------------------------------------------------------------------------------------

void TBT_Scope::Paint(Canvas& c) {
  TBTFront::Paint(c);
  const int cx = CentreX(), cy = CentreY();
  c.Pen.SetStyle(psSolid);
  c.Pen.SetMode(pmCopy);
  c.Pen.SetWidth(1);
  c.Pen.SetColor(clBlack);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(0x808080);
  c.Rectangle(cx - 38, cy - 38, cx + 38, cy + 38);
  c.Pen.SetColor(clWhite);
  c.MoveTo(cx - 36, cy);
  c.LineTo(cx + 36, cy);
}

void TBT_Scope::DrawStatus(Canvas& c) {
  if (TOscillograph* o = window_.data()) {
    const int cx = CentreX(), cy = CentreY();
    // The traces stay two units inside the square that Paint draws, so its border remains visible.
    o->DrawTraces(c, TRect{cx - 36, cy - 36, cx + 36, cy + 36}, false);
  }
  TBTFront::DrawStatus(c);
}
