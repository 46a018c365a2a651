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

void BelongToTheProgram(QWidget& w) {
#ifdef KEL_HAVE_X11
  // The toolkit names the owner while it shows the window; the name is changed once that is done.
  QTimer::singleShot(0, &w, [&w] {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display() || !w.isVisible() || !w.testAttribute(Qt::WA_WState_Created)) return;
    Display* d = x11->display();
    // Transient for the root window: transient for the program's whole group (all its windows
    // share one), which a window manager keeps it in front of; and it minimises only itself.
    XSetTransientForHint(d, static_cast<::Window>(w.winId()), DefaultRootWindow(d));
    XFlush(d);
  });
#else
  (void)w;
#endif
}
