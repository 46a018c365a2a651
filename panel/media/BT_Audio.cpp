/*
 * Feeds the sound card's stereo input into a circuit as two percentages, and plays a WAV file when
 * a circuit input falls. For recording, SimPrepare opens the device and queues the buffers,
 * Calculate reads finished ones at the pace of the performance counter and gives used ones back to
 * the queue, and SimStop closes the device. For playback, SimStart fixes the file and clears the
 * remembered level, and Calculate compares the input with that of the step before. Both components
 * store their settings after the base class's data and read them back in the same order.
 */
#include <cmath>
#include <cstring>

#include "components/strings/Strings.h"
#include "core/Props.h"
#include "core/Publics.h"
#include "core/Registry.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/media/AudioInput.h"
#include "panel/media/BT_Media.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "platform/Files.h"

KEL_REGISTER_CLASS(TBTAudioTrigger);
KEL_REGISTER_CLASS(TBTSound);

// The figure is placed around the centre of the body: with a body from x 0 to 60, cx is 30, the
// box spans 20 to 30 and the horn widens to 40. The brush is cleared so that the box gets no fill,
// and is set back to solid at the end for whatever is drawn next.
void DrawLoudspeaker(Canvas& c, const TIOBauteil& b) {
  const int cx = b.Body.Left + (b.Body.Right - b.Body.Left) / 2, cy = b.Body.Top + (b.Body.Bottom - b.Body.Top) / 2;
  c.Pen.SetStyle(psSolid);
  c.Pen.SetWidth(2);
  c.Pen.SetColor(b.Selected ? clRed : clBlack);
  c.Brush.SetStyle(bsClear);
  c.Rectangle(cx - 10, cy - 24, cx, cy - 4);
  c.MoveTo(cx, cy - 24);
  c.LineTo(cx + 10, cy - 34);
  c.LineTo(cx + 10, cy + 6);
  c.LineTo(cx, cy - 4);
  c.Brush.SetStyle(bsSolid);
}

// ---- audio input ------------------------------------------------------------------------------

TBTAudioTrigger::TBTAudioTrigger() : audio_(std::make_unique<TAudioInput>()) {
  Prefix = "AUD";
  HelpContext = 18566;
  HasOptions = true;
  SetInputCount(0);
  SetOutputCount(2);
  // Each buffer has its own allocation, so its address stays the same while the driver fills it in
  // the background.
  for (int i = 0; i < 4; ++i) buffers_.push_back(std::make_unique<TWaveHdr>());
}

// Members are destroyed in reverse order of declaration, buffers_ before audio_, so the device is
// closed here while the buffers queued to it still exist.
TBTAudioTrigger::~TBTAudioTrigger() { audio_->Close(); }

std::string TBTAudioTrigger::BiboName() const {
  // The French literal is split after \xE9 because the following "e" is a hex digit and would be
  // read as part of the escape.
  static const std::string names[3] = {"Audioeingang", "Audio input", "Entr\xE9" "e Audio"};
  return ByLanguage(names);
}

void TBTAudioTrigger::NameOutputs() { strings::NamePins(Outputs(), {"R", "L"}); }

void TBTAudioTrigger::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  DrawLoudspeaker(c, *this);
}

void TBTAudioTrigger::writeToStream(TWriter& w) {
  TGrundBT::writeToStream(w);
  w.Integer(Device);
}

void TBTAudioTrigger::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  // The pin counts of this component are fixed, so a record with other counts is rejected before
  // Device is read.
  if (InputCount() != 0 || OutputCount() != 2) throw StreamError(StreamError::InvalidValue);
  Device = r.Integer();
}

int TBTAudioTrigger::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(BiboName());
  dlg.SetHelpContext(18566);
  TPropRows& rows = dlg.Rows();
  // A device chosen during a run is used from the next SimPrepare on, which is where Device is
  // handed to audio_.
  rows.AddComboProp(Translate("Eingang"), Device, 180, audio_->DeviceList);
  const bool design = strings::DesignTime();
  std::string label = GetLabel();
  if (design) {
    rows.AddCaptionProp(Translate("Optionen"));
    rows.AddEditProp(Translate("Name"), label, 120, 0);
    rows.AddCheckProp(Translate("Zur Laufzeit einstellbar"), RuntimeAdjustable);
  }
  const int result = dlg.ShowModal();
  if (design && label != GetLabel()) SetLabel(label);
  return result;
}

void TBTAudioTrigger::Queue(TWaveHdr& h) {
  // Overwriting the flags drops an old WHDR_DONE, so the buffer cannot pass for a finished one
  // until the driver marks it again. It counts as prepared even with no device open, which keeps
  // Calculate from queueing it again in every step.
  h.Flags = WHDR_PREPARED;
  if (audio_->IsOpen()) audio_->Driver().AddBuffer(h);
}

void TBTAudioTrigger::SimPrepare() {
  readStart_ = PerformanceCounter();
  // Device is an index into the list whose entry 0 means none: 0 becomes -1, and 1 becomes the
  // first device, 0.
  audio_->SetDeviceID(Device - 1);
  audio_->Open();
  if (audio_->IsOpen()) audio_->Start();
  for (auto& b : buffers_) {
    b->Flags = 0;
    Queue(*b);
  }
  left_ = 0;
}

void TBTAudioTrigger::SimStop() {
  if (audio_->IsOpen()) audio_->Stop();
  audio_->Close();
}

void TBTAudioTrigger::Calculate() {
  if (OutputCount() < 2) return;
  // A buffer with neither mark was released by an earlier step below and can be filled again. The
  // one being read still carries a mark and so stays out of the queue.
  for (auto& b : buffers_)
    if (!(b->Flags & (WHDR_DONE | WHDR_PREPARED))) Queue(*b);
  const std::int64_t freq = PerformanceFrequency();
  auto frame = [&] {
    // Seconds since the current buffer was begun, times the sample rate: 0.1 s gives frame 4410,
    // and 0.25 s gives 11025, one past the last frame.
    return static_cast<std::int64_t>(static_cast<double>(PerformanceCounter() - readStart_) / freq * kWaveRate);
  };
  std::int64_t e = frame();
  if (e > kWaveFrames - 1) {
    TWaveHdr& cur = *buffers_[reading_];
    // The buffer has been read to its end: it leaves the driver's queue before its marks are
    // cleared, and the loop at the top of the next step queues it afresh.
    if (audio_->IsOpen()) audio_->Driver().RemoveBuffer(cur);
    cur.Flags &= ~(WHDR_DONE | WHDR_PREPARED);
    // Takes the first finished buffer by index and restarts the clock, which brings e back to
    // about 0. If none is finished, e stays past the end, the read below is skipped and the
    // outputs hold their last samples until a later step finds one.
    for (int i = 0; i < 4; ++i)
      if (buffers_[i]->Flags & WHDR_DONE) {
        reading_ = i;
        readStart_ = PerformanceCounter();
        e = frame();
        break;
      }
  }
  if (e >= 0 && e <= kWaveFrames - 1) {
    const TWaveHdr& h = *buffers_[reading_];
    // A frame takes two places: frame 4410 has its left sample at index 8820 and its right one at
    // 8821. The bound on e keeps the last index at 22049, the final element of Data.
    left_ = h.Data[2 * e];
    right_ = h.Data[2 * e + 1];
  }
  // Right goes to output 0 and left to output 1, matching NameOutputs, although left comes first
  // in the buffer. A sample of 16384 gives about 50, and -32768 lands slightly below -100.
  SetOutputValue(0, right_ / 32767 * 100);
  SetOutputValue(1, left_ / 32767 * 100);
}

// ---- sound module -----------------------------------------------------------------------------

TBTSound::TBTSound() {
  Prefix = "SND";
  HelpContext = 18550;
  HasOptions = true;
  SetInputCount(1);
  SetOutputCount(0);
}

std::string TBTSound::BiboName() const {
  static const std::string names[3] = {"Soundmodul", "Sound module", "Module sonore"};
  return ByLanguage(names);
}

void TBTSound::NameInputs() { strings::NamePins(Inputs(), {"|E"}); }

void TBTSound::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  DrawLoudspeaker(c, *this);
}

std::string TBTSound::GetHinweistext() const {
  std::string h = TGrundBT::GetHinweistext();
  // The hint shows the bare file name after a carriage return, without its folder.
  if (!Path.empty()) h += "\r" + files::FileNamePart(Path);
  return h;
}

void TBTSound::writeToStream(TWriter& w) {
  TGrundBT::writeToStream(w);
  unsigned char field[256];
  // The path is stored as a fixed field of 256 bytes, a length byte followed by the characters:
  // "a.wav" puts 5 in byte 0 and the text in bytes 1 to 5. Starting from raw_ keeps the bytes
  // behind the path as they were read, so loading and saving does not alter them.
  std::memcpy(field, raw_, sizeof field);
  const std::size_t n = std::min<std::size_t>(Path.size(), 255);
  field[0] = static_cast<unsigned char>(n);
  std::memcpy(field + 1, Path.data(), n);
  w.Raw(field, sizeof field);
}

void TBTSound::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  if (InputCount() != 1 || OutputCount() != 0) throw StreamError(StreamError::InvalidValue);
  unsigned char field[256];
  r.Raw(field, sizeof field);
  std::memcpy(raw_, field, sizeof raw_);
  // The length byte is at most 255, so the text ends within the field whatever was stored. The
  // located path is cut to 255 again, the longest that writeToStream can hold.
  std::string path(reinterpret_cast<const char*>(field + 1), field[0]);
  Path = path.empty() ? path : FindDataFile(path).substr(0, 255);
}

int TBTSound::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(GetLabel());
  dlg.SetHelpContext(18550);
  TPropRows& rows = dlg.Rows();
  // The dialog edits a copy, which is cut to the 255 characters of the stored field before it
  // becomes Path.
  std::string path = Path;
  rows.AddFileProp(Translate("Datei") + " [*.wav]", path, "WAV", "Wave (*.wav)|*.wav", 300, 0);
  const bool design = strings::DesignTime();
  std::string label = GetLabel();
  if (design) {
    rows.AddCaptionProp(Translate("Optionen"));
    rows.AddEditProp(Translate("Name"), label, 120, 0);
    rows.AddCheckProp(Translate("Zur Laufzeit einstellbar"), RuntimeAdjustable);
  }
  const int result = dlg.ShowModal();
  Path = path.substr(0, 255);
  if (design && label != GetLabel()) SetLabel(label);
  return result;
}

void TBTSound::SimStart() {
  // With the remembered level low, an input that is already low when the run starts is no falling
  // edge; it has to be high in one step first.
  previous_ = false;
  // The run plays this copy, so a file chosen in the dialog during a run is heard from the next
  // run on.
  playing_ = Path;
}

void TBTSound::Calculate() {
  if (InputCount() < 1) return;
  // Levels of high, high, low, low play once, in the third step. The level is stored after the
  // test, or the edge would be lost.
  if (previous_ && !GetInputBool(0)) PlaySoundFile(playing_);
  previous_ = GetInputBool(0);
}

// Without a path the list is empty, rather than holding one empty name.
std::vector<std::string> TBTSound::CompileFiles() const {
  return Path.empty() ? std::vector<std::string>{} : std::vector<std::string>{Path};
}
