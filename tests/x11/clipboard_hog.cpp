// A program that takes the X11 clipboard (and the selection a middle click pastes), as another
// program that copied something does.
// Without arguments it never answers a request for it, as a frozen editor or a clipboard bridge
// that hangs does: whoever asks what the clipboard holds waits in vain. With "offer FORMAT" it
// answers a request for the offered formats (TARGETS) with FORMAT, as another copy of the
// program that copied a circuit does. With "late TEXT" it hangs as the first does until a line
// comes on its standard input, then comes back to life: it says "answering" and answers every
// request since (those of askers long gone too) and after with TEXT, offered as UTF8_STRING and
// STRING. With "held TEXT" it says "asked SELECTION TARGET REQUESTOR" (the window in hex) for
// each request and holds it unanswered until the line "answer" comes, then answers the requests
// it holds as "late" does and holds the next ones again ("open": answers those it holds and every
// later one at once, saying "answering"); the line "own" has it take the clipboard and the
// selection anew (the asker's cache goes stale), hold requests again and say "owner" again. Prints
// "owner" once it holds the clipboard; then runs until it is killed.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace {
// An asker that gave up may have destroyed the window the answer goes to: that is no reason to end.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

void SayAsked(Display* d, const XSelectionRequestEvent& r) {
  char* selection = XGetAtomName(d, r.selection);
  char* name = XGetAtomName(d, r.target);
  printf("asked %s %s 0x%lx\n", selection ? selection : "?", name ? name : "?", static_cast<unsigned long>(r.requestor));
  fflush(stdout);
  if (selection) XFree(selection);
  if (name) XFree(name);
}

void Answer(Display* d, const XSelectionRequestEvent& r, const char* text, const char* format, bool late) {
  const Atom targets = XInternAtom(d, "TARGETS", False);
  const Atom offeredFormat = XInternAtom(d, format, False);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = r.requestor;
  reply.xselection.selection = r.selection;
  reply.xselection.target = r.target;
  reply.xselection.time = r.time;
  reply.xselection.property = None;
  if (r.target == targets && r.property != None) {
    const Atom offered[] = {targets, late ? utf8 : offeredFormat, XA_STRING};
    XChangeProperty(d, r.requestor, r.property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(offered), late ? 3 : 2);
    reply.xselection.property = r.property;
  } else if (late && (r.target == utf8 || r.target == XA_STRING) && r.property != None) {
    XChangeProperty(d, r.requestor, r.property, r.target, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text), static_cast<int>(std::strlen(text)));
    reply.xselection.property = r.property;
  }
  XSendEvent(d, r.requestor, False, 0, &reply);
  XFlush(d);
}

// Holds every request until told to answer (see the head of the file).
int Held(Display* d, Window w, const char* text) {
  const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
  std::vector<XSelectionRequestEvent> held;
  bool open = false;
  std::string input;
  for (;;) {
    while (XPending(d) > 0) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type != SelectionRequest) continue;
      SayAsked(d, e.xselectionrequest);
      if (open) Answer(d, e.xselectionrequest, text, "", true);
      else held.push_back(e.xselectionrequest);
    }
    pollfd p[2] = {{0, POLLIN, 0}, {ConnectionNumber(d), POLLIN, 0}};
    if (poll(p, 2, -1) < 0) continue;
    if (p[0].revents & (POLLIN | POLLHUP)) {
      char buf[256];
      const ssize_t n = read(0, buf, sizeof buf);
      if (n <= 0) return 0;
      input.append(buf, static_cast<size_t>(n));
      for (size_t nl; (nl = input.find('\n')) != std::string::npos; input.erase(0, nl + 1)) {
        const std::string line = input.substr(0, nl);
        if (line == "answer" || line == "open") {
          for (const XSelectionRequestEvent& r : held) Answer(d, r, text, "", true);
          if (line == "open") printf("answering\n");
          else printf("answered %zu\n", held.size());
          held.clear();
          open = line == "open";
        } else if (line == "own") {
          open = false;
          XSetSelectionOwner(d, clipboard, w, CurrentTime);
          XSetSelectionOwner(d, XA_PRIMARY, w, CurrentTime);
          XSync(d, False);
          printf("owner\n");
        }
        fflush(stdout);
      }
    }
    if (p[1].revents & POLLIN) (void)XEventsQueued(d, QueuedAfterReading);
  }
}
}  // namespace

int main(int argc, char** argv) {
  const bool offer = argc == 3 && std::strcmp(argv[1], "offer") == 0;
  const bool late = argc == 3 && std::strcmp(argv[1], "late") == 0;
  const bool held = argc == 3 && std::strcmp(argv[1], "held") == 0;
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
  if (held) return Held(d, w, argv[2]);
  if (!offer && !late)
    for (;;) pause();
  if (late) {
    // Hung: the requests stay unread until the line comes.
    char line[64];
    if (!fgets(line, sizeof line, stdin)) return 4;
    printf("answering\n");
    fflush(stdout);
  }
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type != SelectionRequest) continue;
    SayAsked(d, e.xselectionrequest);
    Answer(d, e.xselectionrequest, argv[2], argv[2], late);
  }
}
