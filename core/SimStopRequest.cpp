/*
 * One pending flag carries the request from asker to owner; the poster only announces it.
 */
#include "core/SimStopRequest.h"
#include "core/BoundSeams.h"

namespace {
bool gPending = false;
std::function<void()>& Poster() {
  static std::function<void()> p;
  return p;
}
}  // namespace

void RequestSimStop() {
  if (gPending) return;
  // Set before the poster runs, so a poster that takes the request at once leaves the flag
  // cleared.
  gPending = true;
  if (Poster()) Poster()();
}

bool SimStopPending() { return gPending; }

bool TakeSimStopRequest() {
  bool was = gPending;
  gPending = false;
  return was;
}

// A request left from before belongs to nobody now.
void SetSimStopPoster(std::function<void()> poster) {
  gPending = false;
  Poster() = std::move(poster);
}
bool SimStopPosterBound() { return static_cast<bool>(Poster()); }
