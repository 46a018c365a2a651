// A program that takes the X11 clipboard, as another program that copied something does.
// Without arguments it never answers a request for it, as a frozen editor or a clipboard bridge
// that hangs does: whoever asks what the clipboard holds waits in vain. With "offer FORMAT" it
// answers a request for the offered formats (TARGETS) with FORMAT, as another copy of the
// program that copied a circuit does. Prints "owner" once it holds the clipboard; then runs
// until it is killed.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv) {
  const bool offer = argc == 3 && std::strcmp(argv[1], "offer") == 0;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 2;
  Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
  XSetSelectionOwner(d, clipboard, w, CurrentTime);
  XSync(d, False);
  if (XGetSelectionOwner(d, clipboard) != w) return 3;
  printf("owner\n");
  fflush(stdout);
  if (!offer)
    for (;;) pause();
  const Atom targets = XInternAtom(d, "TARGETS", False);
  const Atom format = XInternAtom(d, argv[2], False);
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
      const Atom list[] = {targets, format};
      XChangeProperty(d, r.requestor, r.property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(list), 2);
      reply.xselection.property = r.property;
    }
    XSendEvent(d, r.requestor, False, 0, &reply);
    XFlush(d);
  }
}
