#include "platform/WindowState.h"

#include <chrono>
#include <thread>

#ifdef KEL_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace sys {

WindowState StateOfShowCommand(int showCommand) {
  switch (showCommand) {
    case 2: case 6: case 7: return WindowState::Minimised;
    case 3: return WindowState::Maximised;
    default: return WindowState::Unchanged;
  }
}

#ifdef KEL_HAVE_X11
namespace {

bool PidOf(Display* d, Window w, Atom pidAtom, unsigned long& pid) {
  Atom type = None;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after, &data) != Success)
    return false;
  const bool ok = data && type == XA_CARDINAL && format == 32 && n == 1;
  if (ok) pid = *reinterpret_cast<unsigned long*>(data);
  if (data) XFree(data);
  return ok;
}

// A window manager puts a frame around each top-level window, so the program's window is a
// child of the root or of a frame: two levels are searched.
Window FindWindowOf(Display* d, Window w, Atom pidAtom, unsigned long pid, int depth) {
  unsigned long p = 0;
  if (depth > 0 && PidOf(d, w, pidAtom, p) && p == pid) return w;
  if (depth >= 2) return 0;
  Window root = 0, parent = 0, *kids = nullptr;
  unsigned n = 0;
  if (!XQueryTree(d, w, &root, &parent, &kids, &n)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < n && !found; ++i) found = FindWindowOf(d, kids[i], pidAtom, pid, depth + 1);
  if (kids) XFree(kids);
  return found;
}

}  // namespace

bool SetFirstWindowState(int pid, WindowState state, int timeoutMs) {
  if (state == WindowState::Unchanged || pid <= 0) return false;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
  const Window root = DefaultRootWindow(d);
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  Window w = 0;
  while (!(w = FindWindowOf(d, root, pidAtom, static_cast<unsigned long>(pid), 0)) &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  if (w) {
    if (state == WindowState::Minimised) {
      XIconifyWindow(d, w, DefaultScreen(d));
    } else {
      XEvent e{};
      e.xclient.type = ClientMessage;
      e.xclient.window = w;
      e.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
      e.xclient.format = 32;
      e.xclient.data.l[0] = 1;  // add
      e.xclient.data.l[1] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False));
      e.xclient.data.l[2] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
      e.xclient.data.l[3] = 1;  // asked by an application
      XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    }
    XFlush(d);
  }
  XCloseDisplay(d);
  return w != 0;
}
#else
bool SetFirstWindowState(int, WindowState, int) { return false; }
#endif

}  // namespace sys
