#pragma once
// One question to the owner of an X11 selection, for the readers of this folder that ask from a
// thread of their own (the text a paste takes, the formats another program's clipboard offers).
// Only for X11 builds: it speaks Xlib.
#ifdef KEL_HAVE_X11
#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <initializer_list>

namespace selectionask {

enum class Asked {
  NoOwner,   // nobody holds the selection
  NoAnswer,  // the owner did not answer the first target within the bound, or `stop` said so
  Refused,   // the owner refused each target (or, having refused one, left the next unanswered)
  Read,      // `read` was handed the answer to a target
};

// Opens a display connection of its own and asks the owner of `selectionName` for each of
// `targets` in turn until one is not refused; `read` takes that answer from `property` on
// `window` (deleting it as it reads). Gives up after `limit` for all targets together or as soon
// as `stop` says so. The owner's reply counts only when it names the window and target asked.
Asked AskOwner(const char* selectionName, std::initializer_list<const char*> targets, std::chrono::milliseconds limit,
               const std::function<bool()>& stop,
               const std::function<void(Display* d, Window window, Atom property, Atom target)>& read);

}  // namespace selectionask
#endif
