// The X server's own view of a test's windows: the application's display connection, and whether
// a window is mapped now. Include it last: Xlib's macros (None, Bool, Status) clash with names in
// the toolkit's and the program's headers.
#pragma once

#include <QApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>

namespace x11windows {

inline Display* XDisplay() {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->display() : nullptr;
}

// What the X server says of the window now, after every request sent so far.
inline bool Mapped(Display* d, QWidget& w) {
  XSync(d, False);
  XWindowAttributes a{};
  return XGetWindowAttributes(d, static_cast<Window>(w.winId()), &a) && a.map_state == IsViewable;
}

}  // namespace x11windows
