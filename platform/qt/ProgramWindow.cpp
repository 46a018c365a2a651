// Alone in its file: the X11 headers' macros (None, Bool, Status) clash with names elsewhere.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include "platform/qt/QtUiServices.h"

#ifdef KEL_HAVE_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

void KeepInFrontOfOwner(QWidget& w) {
#ifdef KEL_HAVE_X11
  // The toolkit names the owner while it shows the window; the names are changed once that is done.
  QTimer::singleShot(0, &w, [&w] {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    QWidget* owner = w.parentWidget() ? w.parentWidget()->window() : nullptr;
    if (!x11 || !x11->display() || !owner || !w.isVisible() || !w.testAttribute(Qt::WA_WState_Created) ||
        !owner->testAttribute(Qt::WA_WState_Created))
      return;
    Display* d = x11->display();
    const auto self = static_cast<::Window>(w.winId()), leader = static_cast<::Window>(owner->winId());
    // The two form a window group of their own: the program's other windows (the help window,
    // the parts list) are not held under this one.
    for (const ::Window x : {leader, self}) {
      XWMHints* had = XGetWMHints(d, x);
      XWMHints hints{};
      if (had) hints = *had;
      hints.flags |= WindowGroupHint;
      hints.window_group = leader;
      XSetWMHints(d, x, &hints);
      if (had) XFree(had);
    }
    // Transient for the root window: transient for its group, which a window manager keeps it in
    // front of without minimising the group with it.
    XSetTransientForHint(d, self, DefaultRootWindow(d));
    XFlush(d);
  });
#else
  (void)w;
#endif
}
