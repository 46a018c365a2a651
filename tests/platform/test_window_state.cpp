// The window state asked of a started program's first window: the show commands map to the
// states, and on an X11 display the window manager receives the request for the window that
// carries the process id. The test stands in for the window manager; without a display (the
// offscreen runs) it has nothing to talk to, and the run under xvfb-run checks it.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/WindowState.h"

namespace {

TEST(WindowState, ShowCommands) {
  struct Case { int show; sys::WindowState state; } cases[] = {
      {5, sys::WindowState::Unchanged}, {1, sys::WindowState::Unchanged}, {0, sys::WindowState::Unchanged},
      {6, sys::WindowState::Minimised}, {2, sys::WindowState::Minimised}, {7, sys::WindowState::Minimised},
      {3, sys::WindowState::Maximised}, {-1, sys::WindowState::Unchanged},
  };
  for (const auto& c : cases) EXPECT_EQ(sys::StateOfShowCommand(c.show), c.state) << c.show;
  EXPECT_FALSE(sys::SetFirstWindowState(::getpid(), sys::WindowState::Unchanged, 0));
}

TEST(WindowState, TheWindowManagerIsAskedForTheProcessWindow) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "needs an X11 display: run under xvfb-run";
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  const Window root = DefaultRootWindow(d);
  // The process's window, mapped before any window manager is there.
  const Window w = XCreateSimpleWindow(d, root, 0, 0, 100, 80, 0, 0, 0);
  const unsigned long pid = static_cast<unsigned long>(::getpid()) + 100000;  // no real process
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  XMapWindow(d, w);
  // Now this connection is the window manager: requests to the root come to it.
  XSelectInput(d, root, SubstructureRedirectMask | SubstructureNotifyMask);
  XSync(d, False);

  auto next = [&](Atom type) -> XEvent {
    XEvent e{};
    XSync(d, False);
    while (XPending(d)) {
      XNextEvent(d, &e);
      if (e.type == ClientMessage && e.xclient.message_type == type) return e;
    }
    return XEvent{};
  };
  ASSERT_TRUE(sys::SetFirstWindowState(static_cast<int>(pid), sys::WindowState::Maximised, 2000));
  XEvent e = next(XInternAtom(d, "_NET_WM_STATE", False));
  ASSERT_EQ(e.type, ClientMessage);
  EXPECT_EQ(e.xclient.window, w);
  EXPECT_EQ(e.xclient.data.l[0], 1);
  EXPECT_EQ(static_cast<Atom>(e.xclient.data.l[1]), XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False));
  EXPECT_EQ(static_cast<Atom>(e.xclient.data.l[2]), XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False));

  ASSERT_TRUE(sys::SetFirstWindowState(static_cast<int>(pid), sys::WindowState::Minimised, 2000));
  e = next(XInternAtom(d, "WM_CHANGE_STATE", False));
  ASSERT_EQ(e.type, ClientMessage);
  EXPECT_EQ(e.xclient.window, w);
  EXPECT_EQ(e.xclient.data.l[0], IconicState);

  // A process without a window: nothing to ask, within the time given.
  EXPECT_FALSE(sys::SetFirstWindowState(static_cast<int>(pid + 1), sys::WindowState::Minimised, 0));
  XDestroyWindow(d, w);
  XCloseDisplay(d);
}

}  // namespace
