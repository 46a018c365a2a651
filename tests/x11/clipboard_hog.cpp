// A program that takes the X11 clipboard (and the selection a middle click pastes), as another
// program that copied something does.
// Without arguments it never answers a request for it, as a frozen editor or a clipboard bridge
// that hangs does: whoever asks what the clipboard holds waits in vain. With "offer FORMAT" it
// answers a request for the offered formats (TARGETS) with FORMAT, as another copy of the
// program that copied a circuit does. With "late TEXT" it hangs as the first does until a line
// comes on its standard input, then comes back to life: it says "answering" and answers every
// request since (those of askers long gone too) and after with TEXT, offered as UTF8_STRING and
// STRING. Prints "owner" once it holds the clipboard; then runs until it is killed.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {
// An asker that gave up may have destroyed the window the answer goes to: that is no reason to end.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }
}  // namespace

int main(int argc, char** argv) {
  const bool offer = argc == 3 && std::strcmp(argv[1], "offer") == 0;
  const bool late = argc == 3 && std::strcmp(argv[1], "late") == 0;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 2;
  XSetErrorHandler(IgnoreErrors);
  Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
  XSetSelectionOwner(d, clipboard, w, CurrentTime);
  // The selection a middle click pastes, held the same way.
  XSetSelectionOwner(d, XA_PRIMARY, w, CurrentTime);
  XSync(d, False);
  if (XGetSelectionOwner(d, clipboard) != w) return 3;
  printf("owner\n");
  fflush(stdout);
  if (!offer && !late)
    for (;;) pause();
  if (late) {
    // Hung: the requests stay unread until the line comes.
    char line[64];
    if (!fgets(line, sizeof line, stdin)) return 4;
    printf("answering\n");
    fflush(stdout);
  }
  const Atom targets = XInternAtom(d, "TARGETS", False);
  const Atom format = XInternAtom(d, argv[2], False);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type != SelectionRequest) continue;
    const XSelectionRequestEvent& r = e.xselectionrequest;
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = r.requestor;
    reply.xselection.selection = r.selection;
    reply.xselection.target = r.target;
    reply.xselection.time = r.time;
    reply.xselection.property = None;
    if (r.target == targets && r.property != None) {
      const Atom offered[] = {targets, late ? utf8 : format, XA_STRING};
      XChangeProperty(d, r.requestor, r.property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(offered), late ? 3 : 2);
      reply.xselection.property = r.property;
    } else if (late && (r.target == utf8 || r.target == XA_STRING) && r.property != None) {
      XChangeProperty(d, r.requestor, r.property, r.target, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(argv[2]), static_cast<int>(std::strlen(argv[2])));
      reply.xselection.property = r.property;
    }
    XSendEvent(d, r.requestor, False, 0, &reply);
    XFlush(d);
  }
}
