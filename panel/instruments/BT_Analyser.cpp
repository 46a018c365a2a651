/*
 * Samples the circuit from Calculate, which looks for a start condition, latches the clock choice,
 * stores up to 100 samples in the analyser window and redraws the traces when the last one is in.
 * The window exists only while a panel element is attached, so Calculate does nothing without it.
 * Settings live in Stored: SetFPElement copies them into a new window and takes them back before
 * deleting it, and the record is written from and read into the same structure. SimStart has to
 * reset the edge memory and counters before the steps of a run.
 */
#include "panel/instruments/BT_Analyser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <cstring>

#include "core/Limits.h"
#include "core/Registry.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/instruments/FP_Analyser.h"
#include "panel/instruments/FP_Oszillograph.h"
#include "panel/instruments/InstrumentPrintSettings.h"
#include "panel/instruments/Logikanalyser.h"
#include "platform/Canvas.h"
#include "platform/qt/QtStrings.h"

KEL_REGISTER_CLASS(TBT_Analyser);

// Defaults for a record that was never read and has no window: the names run from "Data 0" to
// "Data 7". The colour value has only its middle byte set, so it is green whether red or blue
// comes first.
TBT_Analyser::Settings::Settings() {
  for (int i = 0; i < 8; ++i) Names[static_cast<std::size_t>(i)] = "Data " + std::to_string(i);
  Colours.fill(0x00FF00);
}

// The ten inputs are D0 to D7 at index 0 to 7, the trigger at 8 and the external clock at 9.
// Calculate uses these indices directly and readFromStream refuses any other count, so a change
// here has to be made in all three places.
TBT_Analyser::TBT_Analyser() {
  FPElementClass = "TFP_Analyser";
  Prefix = "AN";
  HelpContext = 18080;
  Ticked = true;
  SetInputCount(10);
  SetOutputCount(0);
}

// The QPointer turns null if Qt has already destroyed the window, and deleting null does nothing,
// so the window is not deleted twice.
TBT_Analyser::~TBT_Analyser() { delete window_.data(); }

std::string TBT_Analyser::BiboName() const {
  static const std::string names[3] = {"8-Kanal-Analyser", "Logic analyser", "Analyseur\rlogique"};
  return ByLanguage(names);
}

// Each index is checked against InputCount, so a call made while there are fewer than ten inputs
// names just those that exist.
void TBT_Analyser::NameInputs() {
  for (int i = 0; i < InputCount() && i < 8; ++i) Input(i).SetName("D" + std::to_string(i));
  if (InputCount() > 8) Input(8).SetName("|Trg");
  if (InputCount() > 9) Input(9).SetName("|Ext");
}

void TBT_Analyser::Paint(Canvas& c) {
  TBTFront::Paint(c);
  static const std::string texts[3] = {"Logik-Analyser", "Logic analyser", "Analyseur logique"};
  DrawSymbolText(c, ByLanguage(texts), clBlack);
}

// ---- the window --------------------------------------------------------------------------------------

void TBT_Analyser::SetFPElement(TFP_Element* e) {
  if (e == FPElement) return;
  if (!e && window_) {
    StoreWindowSettings();
    if (element_) element_->SetWindow(nullptr);
    delete window_.data();
  }
  TBTFront::SetFPElement(e);
  // The cast gives null for a null element and for one of another class; then no window is made.
  element_ = qobject_cast<TFP_Analyser*>(e);
  if (!element_) return;
  // The QPointer became null when the old window was deleted, so a later attachment builds a new
  // one, while swapping one element for another keeps the present window.
  if (!window_) window_ = new TMyAnalyser(nullptr);
  UpdateCaption();
  // Needs element_ to be set already, because the double-click handlers are bound to it there.
  ApplyWindowSettings();
  window_->raise();
  element_->SetWindow(window_);
}

void TBT_Analyser::SetNumber(int n) {
  TBTFront::SetNumber(n);
  UpdateCaption();
}

// Does nothing without a window, so a number set earlier is not lost: SetFPElement calls this
// again after making the window. Number 3 gives "Logic analyser [3]" in English.
void TBT_Analyser::UpdateCaption() {
  if (!window_) return;
  static const std::string captions[3] = {"8-Kanal-Analyser [", "Logic analyser [", "Analyseur logique ["};
  window_->setWindowTitle(ToQ(ByLanguage(captions) + std::to_string(Number) + "]"));
}

void TBT_Analyser::ApplyWindowSettings() {
  TMyAnalyser* a = window_.data();
  if (!a) return;
  const Settings& s = Stored;
  // The handler holds its own QPointer, so a double-click that comes after the element is
  // destroyed finds null and does nothing.
  QPointer<TFP_Analyser> el = element_;
  auto open = [el] {
    if (el) el->OpenSettingsOnDblClick();
  };
  if (el) a->OnDisplayDblClick = open;
  for (int i = 0; i < 8; ++i) {
    TLabel_D* l = a->Labels[i];
    l->SetText(s.Names[static_cast<std::size_t>(i)]);
    if (el) l->OnDblClick = open;
    a->Traces[i]->Colour = s.Colours[static_cast<std::size_t>(i)];
    l->SetFontColour(s.Colours[static_cast<std::size_t>(i)]);
  }
  a->SetRadio(a->RB_System, s.Sys);
  a->SetRadio(a->RB_Time, s.Time);
  a->SetRadio(a->RB_Ext, s.Ext);
  SetComboIndex(a->CB_Systemtakt, s.SysIndex);
  SetComboIndex(a->CB_TimeBase, s.TimeIndex);
  a->move(s.Left, s.Top);
  a->FillTriggerList();
  a->SetTriggerIndex(s.TriggerIndex);
  // Sizes from a file are what a panel can hold; docked, the element sets them anyway.
  a->resize(std::max(limits::Extent(s.Width), 1), std::max(limits::Extent(s.Height), 1));
  a->cb_Fill->setChecked(s.Fill);
  a->SetTriggerPositiv(s.TriggerPositiv);
  a->Layout();
  instrument_print::CopySettings(s, s.PrintBackground, *a, a->PrintBackground);
}

// Copies the window's present state into Stored, the reverse of ApplyWindowSettings. Setting
// settingsRead_ makes writeToStream keep using these values after the window is gone.
void TBT_Analyser::StoreWindowSettings() {
  TMyAnalyser* a = window_.data();
  if (!a) return;
  Settings& s = Stored;
  for (int i = 0; i < 8; ++i) {
    s.Names[static_cast<std::size_t>(i)] = a->Labels[i]->Text();
    s.Colours[static_cast<std::size_t>(i)] = a->Traces[i]->Colour;
  }
  s.Sys = a->RB_System->isChecked();
  s.Time = a->RB_Time->isChecked();
  s.Ext = a->RB_Ext->isChecked();
  s.SysIndex = static_cast<std::int16_t>(a->CB_Systemtakt->currentIndex());
  s.TimeIndex = static_cast<std::int16_t>(a->CB_TimeBase->currentIndex());
  s.Left = static_cast<std::int16_t>(a->x());
  s.Top = static_cast<std::int16_t>(a->y());
  s.TriggerIndex = a->TriggerIndex();
  s.Width = a->width();
  s.Height = a->height();
  s.Fill = a->cb_Fill->isChecked();
  instrument_print::CopySettings(*a, a->PrintBackground, s, s.PrintBackground);
  settingsRead_ = true;
}

// ---- record ----------------------------------------------------------------------------------------------

void TBT_Analyser::writeToStream(TWriter& w) {
  TBTFront::writeToStream(w);
  if (window_) StoreWindowSettings();
  const Settings s = window_ || settingsRead_ ? Stored : Settings();
  // Eight name slots of 31 bytes fill 0 to 247, each a length byte and up to 30 characters. Three
  // flags, two 16-bit indices, one zero byte and two 16-bit coordinates take the other 12 bytes,
  // which makes 260. Starting from zeros keeps the unused ends of the slots defined.
  std::uint8_t block[kWindowBlockSize] = {};
  for (int i = 0; i < 8; ++i) {
    const std::string& n = s.Names[static_cast<std::size_t>(i)];
    const std::size_t len = std::min<std::size_t>(n.size(), 30);
    block[i * 31] = static_cast<std::uint8_t>(len);
    std::memcpy(block + i * 31 + 1, n.data(), len);
  }
  std::uint8_t* p = block + 248;
  *p++ = s.Sys;
  *p++ = s.Time;
  *p++ = s.Ext;
  // Writes the low byte first, whatever the byte order of the machine: 300 becomes 0x2C, 0x01.
  auto i16 = [&p](std::int16_t v) {
    *p++ = static_cast<std::uint8_t>(v & 0xFF);
    *p++ = static_cast<std::uint8_t>((v >> 8) & 0xFF);
  };
  i16(s.SysIndex);
  i16(s.TimeIndex);
  *p++ = 0;
  i16(s.Left);
  i16(s.Top);
  w.Raw(block, sizeof block);
  w.Integer(s.TriggerIndex);
  w.Integer(s.Width);
  w.Integer(s.Height);
  w.Boolean(s.Fill);
  for (std::int32_t c : s.Colours) w.RawI32(c);
  instrument_print::WriteSettings(w, s, s.PrintBackground);
}

void TBT_Analyser::readFromStream(TReader& r, int fileVersion) {
  TBTFront::readFromStream(r, fileVersion);
  // The step reads exactly these inputs.
  if (InputCount() != 10 || OutputCount() != 0) throw StreamError(StreamError::InvalidValue);
  ReadSettings(r, fileVersion);
}

// Works on a copy and assigns it to Stored at the end, so an exception part-way leaves the earlier
// settings whole. Only the low byte of the file version counts.
void TBT_Analyser::ReadSettings(TReader& r, int fileVersion) {
  const int v = fileVersion & 0xFF;
  Settings s = Stored;
  std::uint8_t block[kWindowBlockSize];
  r.Raw(block, sizeof block);
  for (int i = 0; i < 8; ++i) {
    // A length beyond the slot is damage; the slot holds at most 30 characters.
    const std::size_t len = std::min<std::size_t>(block[i * 31], 30);
    s.Names[static_cast<std::size_t>(i)].assign(reinterpret_cast<const char*>(block + i * 31 + 1), len);
  }
  const std::uint8_t* p = block + 248;
  s.Sys = p[0] != 0;
  s.Time = p[1] != 0;
  s.Ext = p[2] != 0;
  auto i16 = [](const std::uint8_t* q) { return static_cast<std::int16_t>(q[0] | (q[1] << 8)); };
  s.SysIndex = i16(p + 3);
  s.TimeIndex = i16(p + 5);
  // Byte 7 after the names is the zero that writeToStream puts between the indices and the
  // position; it is skipped.
  s.Left = i16(p + 8);
  s.Top = i16(p + 10);
  // Records below version 3 end after the raw block, so nothing more may be read from the stream
  // and fixed values are filled in. From version 40 on, the print settings follow the colours.
  if (v < 3) {
    s.TriggerIndex = 0;
    s.Fill = false;
    s.Width = 300;
    s.Height = 165;
    s.Colours.fill(0x00FF00);
  } else {
    s.TriggerIndex = r.Integer();
    s.Width = r.Integer();
    s.Height = r.Integer();
    s.Fill = r.Boolean();
    for (std::int32_t& c : s.Colours) c = r.RawI32();
    if (v >= 40) {
      instrument_print::ReadSettings(r, s, s.PrintBackground);
    }
  }
  Stored = std::move(s);
  settingsRead_ = true;
}

// ---- run -----------------------------------------------------------------------------------------------------

void TBT_Analyser::SimStart() {
  prevClock_ = false;
  prevTrigger_ = false;
  sampleIndex_ = 0;
  stepCounter_ = 0;
  tickCounter_ = 0;
  if (window_) window_->SetAufnahme(false);
}

void TBT_Analyser::TimerTick() {
  // Ticks count only during a capture, so idle time before the trigger does not add to the first
  // sample interval.
  if (window_ && window_->Aufnahme()) ++tickCounter_;
}

// Packs the data inputs into one number, input i at bit i: with D0 and D3 high the result is 9.
int TBT_Analyser::ReadBits() const {
  int bits = 0;
  for (int i = 0; i < 8; ++i)
    if (GetInputBool(i)) bits |= 1 << i;
  return bits;
}

// One simulation step: decide on a start, take a sample if the clock asks for one, then remember
// the input levels. A capture that starts here can already take its first sample in the same step.
void TBT_Analyser::Calculate() {
  TMyAnalyser* a = window_.data();
  if (!a) return;
  const bool trg = GetInputBool(8), ext = GetInputBool(9);
  const int bits = ReadBits();
  const std::uint8_t sel = static_cast<std::uint8_t>(a->TriggerIndex());
  // Compares the present level with that of the previous step. The window's polarity setting
  // chooses the rising or the falling edge.
  auto edge = [&](bool level) { return a->TriggerPositiv() ? level && !prevTrigger_ : !level && prevTrigger_; };
  bool start = false;
  // Source 0 waits for a request from the window, 1 starts again whenever no capture runs, 2
  // watches the trigger input and 3 to 10 watch D0 to D7, so 5 looks at bit 2. An index of -1
  // becomes 255 in the cast and starts nothing.
  if (sel == 0) start = a->StartRequest;
  else if (sel == 1) start = true;
  else if (sel == 2) start = edge(trg);
  else if (sel >= 3 && sel <= 10) start = edge((bits >> (sel - 3)) & 1);
  // A start condition during a capture is ignored. Clock source, divider and time base are copied
  // here once, so changing the controls while a capture runs takes effect with the next one.
  if (start && !a->Aufnahme()) {
    if (a->RB_System->isChecked()) clockMode_ = 0;
    else if (a->RB_Time->isChecked()) clockMode_ = 1;
    else if (a->RB_Ext->isChecked()) clockMode_ = 2;
    stepDivider_ = a->SysClockDivider();
    ticksPerSample_ = a->TimeBaseTicks();
    a->SetAufnahme(true);
    a->StartRequest = false;
    sampleIndex_ = 0;
  }
  if (a->Aufnahme()) {
    bool take = false;
    if (clockMode_ == 0) {
      // A counter left above a smaller divider by an interrupted capture samples at once
      // instead of counting round the whole int range.
      if (stepCounter_ >= stepDivider_) {
        // With a divider of 3, and the counter at 0, three steps count up and the fourth samples.
        // A divider of 0 samples on every step.
        take = true;
        stepCounter_ = 0;
      } else {
        ++stepCounter_;
      }
    } else if (clockMode_ == 1) {
      if (tickCounter_ >= ticksPerSample_) {
        take = true;
        tickCounter_ = 0;
      }
    } else {
      // Falling edge of the external clock: high in the previous step and low now.
      take = !ext && prevClock_;
    }
    if (take) {
      a->StoreSample(sampleIndex_, ReadBits());
      // Samples go to positions 0 to 99. After the hundredth the capture closes, and only then are
      // the traces redrawn from here.
      if (++sampleIndex_ >= 100) {
        a->SetAufnahme(false);
        sampleIndex_ = 0;
        a->RefreshTraces();
      }
    }
  }
  // Updated on every step, also outside a capture, so that the first external edge after a start
  // is judged against the step just before it.
  prevClock_ = ext;
  // Must come after the start decision, which needs the old level. The chosen source's level is
  // remembered during a capture too, so an edge that fell within it does not start another one
  // afterwards.
  if (sel == 2) prevTrigger_ = trg;
  else if (sel >= 3 && sel <= 10) prevTrigger_ = (bits >> (sel - 3)) & 1;
}
