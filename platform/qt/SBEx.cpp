#include "platform/qt/SBEx.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

TScrollBoxEx::TScrollBoxEx(QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  Connect(verticalScrollBar(), false);
  Connect(horizontalScrollBar(), true);
  SetSmoothScrolling(true);
}

void TScrollBoxEx::SetSmoothScrolling(bool on) {
  smooth_ = on;
  verticalScrollBar()->setTracking(on);
  horizontalScrollBar()->setTracking(on);
}

void TScrollBoxEx::Connect(QScrollBar* bar, bool horz) {
  connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar, horz](int action) {
    // The slider announces an action before it moves; listeners expect the scroll done, so
    // take the new position now (a drag without tracking still waits for the release).
    if (action != QAbstractSlider::SliderMove || bar->hasTracking()) bar->setValue(bar->sliderPosition());
    int code = EndScroll;
    switch (action) {
      case QAbstractSlider::SliderSingleStepSub: code = LineUp; break;
      case QAbstractSlider::SliderSingleStepAdd: code = LineDown; break;
      case QAbstractSlider::SliderPageStepSub: code = PageUp; break;
      case QAbstractSlider::SliderPageStepAdd: code = PageDown; break;
      case QAbstractSlider::SliderToMinimum: code = Top; break;
      case QAbstractSlider::SliderToMaximum: code = Bottom; break;
      case QAbstractSlider::SliderMove: code = ThumbTrack; break;
      default: break;
    }
    if (OnScroll) OnScroll(*this, code, horz);
  });
  connect(bar, &QAbstractSlider::sliderReleased, this, [this, horz] {
    if (OnScroll) OnScroll(*this, ThumbPosition, horz);
  });
}

void TScrollBoxEx::wheelEvent(QWheelEvent* e) {
  if (WillsteZoom && !(e->buttons() & Qt::LeftButton)) {
    int dy = e->angleDelta().y();
    if (dy > 0 && OnZoomUp) OnZoomUp(*this);
    if (dy < 0 && OnZoomDown) OnZoomDown(*this);
    e->accept();
    return;
  }
  QScrollArea::wheelEvent(e);  // the scroll bar reports the scroll through its action
}

bool TScrollBoxEx::event(QEvent* e) {
  // Tab and the arrows normally move the focus or scroll; the owner may claim them.
  if (e->type() == QEvent::KeyPress && OnWantSpecialKey) {
    auto* k = static_cast<QKeyEvent*>(e);
    switch (k->key()) {
      case Qt::Key_Tab: case Qt::Key_Backtab: case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up:
      case Qt::Key_Down: {
        bool wanted = false;
        OnWantSpecialKey(*this, k->key(), wanted);
        if (wanted) {
          keyPressEvent(k);  // the box takes the key instead of moving the focus
          return true;
        }
        break;
      }
      default: break;
    }
  }
  return QScrollArea::event(e);
}
