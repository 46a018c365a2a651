/*
 * Lets a circuit start, stop and position the media player on the front panel, and reports the
 * playing position in percent. Calculate compares the three control inputs and the target position
 * with the values kept from the step before, and turns falling edges and changes into calls on the
 * player's device. SimStart alters those kept values so that the first step of a run acts on the
 * inputs again. The reset hotkey reaches ResetToPos through a callback set in SimStart, and shares
 * the kept position with Calculate.
 */
#include <cmath>
#include "core/Publics.h"

#include "core/Registry.h"
#include "core/Translator.h"
#include "panel/media/BT_Media.h"
#include "panel/media/FP_MediaPlayer.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTMediaPlayer);

TBTMediaPlayer::TBTMediaPlayer() {
  FPElementClass = "TMediPlayer";
  Prefix = "MPL";
  HelpContext = 18087;
  SetInputCount(4);
  SetOutputCount(1);
}

std::string TBTMediaPlayer::BiboName() const {
  static const std::string names[3] = {"Medienwiedergabe", "Media player", "Lecteur Media"};
  return ByLanguage(names);
}

void TBTMediaPlayer::SetFPElement(TFP_Element* e) {
  TBTFront::SetFPElement(e);
  // qobject_cast gives null for an element of another type, and the methods that use player_ test
  // it first.
  player_ = qobject_cast<TMediPlayer*>(e);
}

void TBTMediaPlayer::NameInputs() {
  static const char* const names[4] = {"|RUN", "|STP", "|RST", "POS"};
  for (int i = 0; i < InputCount() && i < 4; ++i) Input(i).SetName(names[i]);
}

void TBTMediaPlayer::NameOutputs() {
  for (TBauteilPin& p : Outputs()) p.SetName("POS");
}

std::string TBTMediaPlayer::GetMediaFile() const { return player_ ? player_->FileName : std::string(); }

void TBTMediaPlayer::SimStart() {
  if (player_) player_->OnReset = [this] { ResetToPos(); };
  // Shifts the kept position so that an unchanged input is applied again: with 80 kept from
  // before, the first step compares 80 with 30 and seeks.
  lastPos_ -= 50;
  // The kept levels are inverted: an input that was low in the last step is now remembered as
  // high, so if it is still low, the first step takes it as a falling edge and acts on it.
  lastRun_ = !lastRun_;
  lastStp_ = !lastStp_;
  lastRst_ = !lastRst_;
}

void TBTMediaPlayer::ResetToPos() {
  if (!player_ || InputCount() < 4) return;
  Value pos = GetInputValue(3);
  // Written as a negated comparison so that a value that is not a number also becomes 0.
  if (!(pos >= 0)) pos = 0;
  if (pos > 100) pos = 100;
  TMediaDevice& d = player_->Player();
  d.Stop();
  d.SetPosition(std::llround(static_cast<double>(pos) * d.Length() / 100));
  // Recording the position keeps the next Calculate from seeking a second time to the same place.
  lastPos_ = pos;
}

void TBTMediaPlayer::Calculate() {
  if (InputCount() < 4 || OutputCount() < 1) return;
  const bool run = GetInputBool(0), stp = GetInputBool(1), rst = GetInputBool(2);
  Value pos = GetInputValue(3);
  if (!(pos >= 0)) pos = 0;  // also a value that is not a number
  if (pos > 100) pos = 100;
  if (!player_) return;
  TMediaDevice& d = player_->Player();
  const std::int64_t length = d.Length();
  // The order decides when several inputs fall in one step: stop comes after play, so RUN and STP
  // falling together leave the player stopped.
  if (lastRun_ && !run) d.Play();
  if (lastStp_ && !stp) d.Stop();
  if (lastRst_ && !rst) {
    d.Stop();
    // The target is a share of the length: 25 percent of a length of 8000 is 2000. Keeping pos
    // afterwards stops the change test below from repeating the seek.
    d.SetPosition(std::llround(static_cast<double>(length) / 100 * static_cast<double>(pos)));
    lastPos_ = pos;
  }
  lastRun_ = run;
  lastStp_ = stp;
  lastRst_ = rst;
  // Without a loaded medium there is no length: the position reads 0.
  SetOutputValue(0, length > 0 ? static_cast<Value>(d.Position()) / length * 100 : 0);
  // This seek follows the output above, so a changed POS input shows in the position output from
  // the next step on, while a reset already shows in its own step.
  if (pos != lastPos_) {
    d.SetPosition(std::llround(static_cast<double>(length) / 100 * static_cast<double>(pos)));
    lastPos_ = pos;
  }
}

void TBTMediaPlayer::Paint(Canvas& c) {
  TBTFront::Paint(c);
  const TColor col = Selected ? 0x0000FF : 0x000000;
  c.Pen.SetColor(col);
  c.Brush.SetColor(Selected ? 0x0000FF : 0x808080);
  DrawSymbolText(c, "Media", col);
  c.Font.SetStyle(0);
}

// Without an element or a file name the list is empty, rather than holding one empty name.
std::vector<std::string> TBTMediaPlayer::CompileFiles() const {
  const std::string f = GetMediaFile();
  return f.empty() ? std::vector<std::string>{} : std::vector<std::string>{f};
}
