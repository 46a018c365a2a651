#include "platform/qt/SelectionText.h"

#include <QByteArray>

#include "platform/qt/TextPaste.h"

#ifdef KEL_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#endif

namespace textpaste {

#ifdef KEL_HAVE_X11
// A text sent in pieces (INCR, for texts of hundreds of kilobytes) is not taken: no field holds
// that much.
Fetched FetchSelectionText(const char* selectionName, std::chrono::milliseconds limit, const std::function<bool()>& stop) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return {};
  const Atom selection = XInternAtom(d, selectionName, False);
  const Atom into = XInternAtom(d, "KEL_PASTED_TEXT", False);
  const Atom incr = XInternAtom(d, "INCR", False);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Fetched result;
  if (XGetSelectionOwner(d, selection) == None) {
    result.kind = Fetched::Nothing;
  } else {
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    const auto until = std::chrono::steady_clock::now() + limit;
    for (const Atom target : {utf8, static_cast<Atom>(XA_STRING)}) {
      XConvertSelection(d, selection, target, into, w, CurrentTime);
      XFlush(d);
      bool done = false, refused = false;
      while (!done && !stop() && std::chrono::steady_clock::now() < until) {
        if (XPending(d) == 0) {
          pollfd p{ConnectionNumber(d), POLLIN, 0};
          (void)poll(&p, 1, 20);
          continue;
        }
        XEvent e;
        XNextEvent(d, &e);
        if (e.type != SelectionNotify || e.xselection.requestor != w || e.xselection.target != target) continue;
        done = true;
        if (e.xselection.property == None) {
          refused = true;
          break;
        }
        Atom type = None;
        int bits = 0;
        unsigned long count = 0, rest = 0;
        unsigned char* data = nullptr;
        // The length is asked in 32-bit units: one more byte than a field takes tells a text
        // that is too long from one that fits.
        const long units = kMaxTextBytes / 4 + 1;
        result.kind = Fetched::Nothing;
        if (XGetWindowProperty(d, w, into, 0, units, True, AnyPropertyType, &type, &bits, &count, &rest, &data) ==
                Success &&
            data && type != incr && bits == 8 && rest == 0 && count <= static_cast<unsigned long>(kMaxTextBytes)) {
          if (auto t = TextFromOwner(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(count)),
                                     target == utf8)) {
            result.kind = Fetched::Text;
            result.text = *t;
          }
        }
        if (data) XFree(data);
      }
      if (!done) break;  // no answer: the plain STRING would not come either
      if (!refused) break;
      result.kind = Fetched::Nothing;
    }
    XDestroyWindow(d, w);
  }
  XCloseDisplay(d);
  return result;
}
#else
Fetched FetchSelectionText(const char*, std::chrono::milliseconds, const std::function<bool()>&) { return {}; }
#endif

}  // namespace textpaste
