// Alone in its file: the X11 headers' macros (None, Bool, Status) clash with names elsewhere.
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include "platform/qt/QtUiServices.h"

#ifdef KEL_HAVE_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <xcb/xcb.h>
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

#ifdef KEL_HAVE_X11
namespace {

// While the modal window is minimised, the user's next click or key in a window it blocks (the
// only ones the user can reach then) brings it back; the toolkit drops those presses unseen.
class BackAtTheNextPress : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit BackAtTheNextPress(QWidget& w) : QObject(&w), w_(w) {
    setObjectName(kName);
    w.installEventFilter(this);
  }
  static constexpr const char* kName = "BackAtTheNextPress";
  ~BackAtTheNextPress() override { qApp->removeNativeEventFilter(this); }

  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::WindowStateChange) {
      if (w_.isMinimized()) qApp->installNativeEventFilter(this);
      else qApp->removeNativeEventFilter(this);
    }
    return false;
  }
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<xcb_generic_event_t*>(message);
    const int kind = event->response_type & ~0x80;
    // The toolkit takes the mouse through the input extension; the keyboard comes as it always did.
    const bool click = kind == XCB_GE_GENERIC &&
                       reinterpret_cast<const xcb_ge_generic_event_t*>(event)->extension == InputOpcode() &&
                       reinterpret_cast<const xcb_ge_generic_event_t*>(event)->event_type == kXIButtonPress;
    if (click || kind == XCB_BUTTON_PRESS || kind == XCB_KEY_PRESS)
      QTimer::singleShot(0, &w_, [w = &w_] {
        if (w->isMinimized() && w->isVisible()) ShowWindowAgain(*w);
      });
    return false;
  }

 private:
  static constexpr int kXIButtonPress = 4;
  static int InputOpcode() {
    static const int opcode = [] {
      auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
      int op = -1, event = 0, error = 0;
      if (!x11 || !x11->display() || !XQueryExtension(x11->display(), "XInputExtension", &op, &event, &error)) return -1;
      return op;
    }();
    return opcode;
  }
  QWidget& w_;
};

}  // namespace
#endif

void SendWindowRequestsNow() {
#ifdef KEL_HAVE_X11
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  // The toolkit's requests share the display's connection: its flush sends them too.
  if (x11 && x11->display()) XFlush(x11->display());
#endif
}

void KeepModalInFrontOfOwner(QWidget& w) {
  KeepInFrontOfOwner(w);
#ifdef KEL_HAVE_X11
  if (!w.findChild<QObject*>(BackAtTheNextPress::kName, Qt::FindDirectChildrenOnly)) new BackAtTheNextPress(w);
  QTimer::singleShot(0, &w, [&w] {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display() || !w.isVisible() || !w.testAttribute(Qt::WA_WState_Created)) return;
    Display* d = x11->display();
    // The toolkit keeps the window modal itself (it hands it the focus the blocked window gets);
    // the window manager's modal state only made it bring the window back whenever the blocked
    // one was given the focus, the moment after the user had minimised it.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = static_cast<::Window>(w.winId());
    e.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 0;  // remove
    e.xclient.data.l[1] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_MODAL", False));
    e.xclient.data.l[3] = 1;  // asked by an application
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(d);
  });
#endif
}
