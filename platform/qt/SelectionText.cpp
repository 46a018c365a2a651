/*
 * Asks the owner of an X11 selection for its content over a private display connection and turns
 * the answer into text. FetchSelectionText gives AskOwner the targets and a callback; AskOwner
 * sends the requests, waits for the replies and runs the callback while its window and connection
 * still exist. The outcome comes back as the Asked value and as what the callback stored, and
 * FetchSelectionText merges the two last.
 */
#include "platform/qt/SelectionText.h"

#include <QByteArray>

#include "platform/qt/TextPaste.h"

#ifdef KEL_HAVE_X11
#include <X11/Xatom.h>
#include <poll.h>

#include "platform/qt/SelectionAsk.h"
#endif

namespace textpaste {

#ifdef KEL_HAVE_X11
}  // namespace textpaste

namespace selectionask {

Asked AskOwner(const char* selectionName, std::initializer_list<const char*> targets, std::chrono::milliseconds limit,
               const std::function<bool()>& stop,
               const std::function<void(Display* d, Window window, Atom property, Atom target)>& read) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return Asked::NoAnswer;
  const Atom selection = XInternAtom(d, selectionName, False);
  const Atom into = XInternAtom(d, "KEL_SELECTION_ANSWER", False);
  Asked asked = Asked::NoOwner;
  if (XGetSelectionOwner(d, selection) != None) {
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    // One deadline for all targets: with a limit of 1000 ms, a refusal after 300 ms leaves 700 ms
    // for the next target.
    const auto until = std::chrono::steady_clock::now() + limit;
    asked = Asked::NoAnswer;
    bool refusedOne = false;
    for (const char* name : targets) {
      const Atom target = XInternAtom(d, name, False);
      XConvertSelection(d, selection, target, into, w, CurrentTime);
      XFlush(d);
      bool done = false, refused = false;
      while (!done && !stop() && std::chrono::steady_clock::now() < until) {
        // XNextEvent would block on an empty queue, past the deadline and deaf to `stop`, so an
        // idle wait is cut into slices of 20 ms.
        if (XPending(d) == 0) {
          pollfd p{ConnectionNumber(d), POLLIN, 0};
          (void)poll(&p, 1, 20);
          continue;
        }
        XEvent e;
        XNextEvent(d, &e);
        if (e.type != SelectionNotify || e.xselection.requestor != w || e.xselection.target != target) continue;
        done = true;
        // A reply that names no property is the owner's refusal of this target.
        refused = e.xselection.property == None;
        if (!refused) {
          read(d, w, into, target);
          asked = Asked::Read;
        }
      }
      // No answer: the next target would not come either.
      if (!done) {
        if (refusedOne) asked = Asked::Refused;
        break;
      }
      if (!refused) break;
      refusedOne = true;
      asked = Asked::Refused;
    }
    XDestroyWindow(d, w);
  }
  XCloseDisplay(d);
  return asked;
}

}  // namespace selectionask

namespace textpaste {

// A text sent in pieces (INCR, for texts of hundreds of kilobytes) is not taken: no field holds
// that much.
Fetched FetchSelectionText(const char* selectionName, std::chrono::milliseconds limit, const std::function<bool()>& stop) {
  Fetched result;
  const auto asked = selectionask::AskOwner(
      selectionName, {"UTF8_STRING", "STRING"}, limit, stop, [&result](Display* d, Window w, Atom into, Atom target) {
        Atom type = None;
        int bits = 0;
        unsigned long count = 0, rest = 0;
        unsigned char* data = nullptr;
        // The length is asked in 32-bit units: one more byte than a field takes tells a text
        // that is too long from one that fits.
        const long units = kMaxTextBytes / 4 + 1;
        // The owner has answered, so a text that fails a check below counts as Nothing, not as the
        // default NoAnswer.
        result.kind = Fetched::Nothing;
        if (XGetWindowProperty(d, w, into, 0, units, True, AnyPropertyType, &type, &bits, &count, &rest, &data) ==
                Success &&
            data && type != XInternAtom(d, "INCR", False) && bits == 8 && rest == 0 &&
            count <= static_cast<unsigned long>(kMaxTextBytes)) {
          // STRING is Latin-1 by convention; the other target asked for is UTF-8.
          if (auto t = TextFromOwner(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(count)),
                                     target != XA_STRING)) {
            result.kind = Fetched::Text;
            result.text = *t;
          }
        }
        if (data) XFree(data);
      });
  // After Read the callback's kind stands; NoOwner and Refused both become Nothing.
  if (asked == selectionask::Asked::NoAnswer) result.kind = Fetched::NoAnswer;
  else if (asked != selectionask::Asked::Read) result.kind = Fetched::Nothing;
  return result;
}
#else
Fetched FetchSelectionText(const char*, std::chrono::milliseconds, const std::function<bool()>&) { return {}; }
#endif

}  // namespace textpaste
