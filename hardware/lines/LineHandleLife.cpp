#include "hardware/lines/LineHandleLife.h"

#include <cstdio>

#include "hardware/DeviceAdvice.h"
#include "hardware/DeviceLoss.h"
#include "hardware/IO_srial.h"
#include "hardware/LineLookAgain.h"
#include "platform/Ansi.h"
#include "platform/Clock.h"
#include "platform/DeviceNotes.h"
#include "platform/devices/SerialPort.h"

// A new run may take any number again: the user started it, with the bridges as they are now.
// Within the run that gave a number up (a class's own stop and start) it stays given up.
void TLineHandleLife::Begin() {
  ForgetLineLoss(&h_);
  h_.ForgetShunned();
}

void TLineHandleLife::End() {
  ForgetLineLoss(&h_);
  h_.ForgetShunned();
}

bool TLineHandleLife::Gone() const {
  const TLineLoss* loss = LineLossOf(&h_);
  return loss && loss->Gone;
}

TLineHandleLife::TChange TLineHandleLife::Tick(int com) {
  if (com <= 0) return TChange::None;
  TLineLoss* loss = LineLossOf(&h_);
  // The number was changed in the component's options since the loss: what the new number
  // meets is its own, from now on, not the old number's loss of long ago.
  if (loss && loss->Gone && loss->Com != 0 && loss->Com != com) {
    loss->LostAt = LossTimeOfDay();
    loss->Com = com;
    loss->NextTry = TickCount();
  }
  const std::string path = serial::ComDevicePath(com);
  const auto back = [&] {
    loss->Gone = false;
    const serial::TNodeIdentity& reached = h_.Identity();
    std::fprintf(stderr, "kelvanto: COM %d is back on %s\n", com, reached.Name.c_str());
    SayLineNote(*loss, LineBackText(com, path, loss->LostAt, LossTimeOfDay(), reached));
    return TChange::Back;
  };
  // What a look that opened nothing met: nothing behind the name is waited for, anything else
  // (another device, busy, no access) is said.
  const auto waiting = [&] { return LineWaitedFor(h_.LastRefusal()); };
  // A bridge's number the handle gave up, which a link left behind still names, is refused
  // before any open: that is said, not a wait.
  const auto refusedText = [&] {
    if (h_.Shunned(path)) return LinkedNumberGoneText(com, path, serial::ResolvedNode(path), loss->LostAt);
    return RefusedLineNote(com, path, loss->LostAt, h_.LastRefusal());
  };
  const auto why = [&] {
    if (h_.Shunned(path)) return std::string("the bridge's number is gone and is not opened again while the link names it");
    return waiting() ? std::string("waiting for it to return") : AnsiToUtf8(SerialRefusalReason(h_.LastRefusal()));
  };
  if (!loss || !loss->Gone) {
    // The number's port chosen anew during the run (the Hardware dialog): the user's word, taken
    // at once as a changed number is. The class prepares the new line as after a return; a
    // refusal is looked for again as the shared port's is, said once.
    if (h_.IsOpen() && h_.ChosenAnew() && !h_.HungUp()) {
      std::fprintf(stderr, "kelvanto: COM %d: port chosen anew, taken now\n", com);
      h_.Close();
      if (h_.Open(com) && h_.ModemStatus() >= 0) return TChange::Back;
      h_.Close();
      if (!h_.Shunned(path)) {
        LookForLineAgain(&h_, com, h_.LastRefusal());
        return TChange::Lost;
      }
    }
    const bool hungUp = h_.IsOpen() && h_.HungUp();
    if (!hungUp && h_.IsOpen()) return TChange::None;
    loss = LineLossOf(&h_, true);
    loss->Gone = true;
    loss->LostAt = LossTimeOfDay();
    loss->Com = com;
    // A hang-up is looked for at once (a quick return is seen); a refused open in a second.
    loss->NextTry = hungUp ? TickCount() : TickCount() + kLineReopenEveryMs;
    // A bridge's bare pseudo-terminal number goes to the next terminal made: never again.
    loss->ForGood = hungUp && IsBarePseudoTerminal(path);
    // The dead descriptor goes now, its lock and hold with it (a bridge's number for good: the
    // handle shuns it); the run keeps its device.
    h_.Close();
    const std::string note = loss->ForGood                ? LineGoneForGoodText(com, path, loss->LostAt)
                             : hungUp && !h_.Shunned(path) ? LineLostText(com, path, loss->LostAt)
                                                           : refusedText();
    std::fprintf(stderr, "kelvanto: COM %d (%s): %s\n", com, path.c_str(),
                 hungUp && !h_.Shunned(path) ? "hung up" : why().c_str());
    JoinLineNote(*loss);
    devnotes::Replace(loss->Device, loss->Note, note);
    loss->Note = note;
    return TChange::Lost;
  }
  JoinLineNote(*loss);
  // A road of the class's own (a reset) opened it again through the same gate: back as it is.
  if (h_.IsOpen() && !h_.HungUp() && h_.ModemStatus() >= 0) return back();
  if (loss->ForGood || static_cast<std::int32_t>(TickCount() - loss->NextTry) < 0) return TChange::None;
  loss->NextTry = TickCount() + kLineReopenEveryMs;
  if (h_.Open(com) && h_.ModemStatus() >= 0) return back();
  h_.Close();
  if (SayLineNote(*loss, refusedText())) std::fprintf(stderr, "kelvanto: COM %d (%s): %s\n", com, path.c_str(), why().c_str());
  return TChange::None;
}
