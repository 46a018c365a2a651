#include "panel/Sizer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRubberBand>
#include <cmath>
#include <cstdlib>

#include "core/RunControl.h"
#include "panel/FP_Designer.h"
#include "panel/FP_Element.h"
#include "platform/qt/QtCanvas.h"

namespace {
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

TSizer::TSizer(QWidget* owner) : QWidget(owner), Color(PanelColor) {
  setMouseTracking(true);
  setGeometry(0, 0, 0, 0);
}

TSizer::~TSizer() { ReleaseGrab(); }

TDesign* TSizer::Design() const { return qobject_cast<TDesign*>(parentWidget()); }

void TSizer::SetSizeable(bool v) {
  if (v == sizeable_) return;
  sizeable_ = v;
  update();
}

// ---- handles ------------------------------------------------------------------------------

QRect TSizer::HandleRect(int handle, int W, int H) {
  const int h2 = H / 2, w2 = W / 2;
  auto r = [](int l, int t, int rr, int b) { return QRect(QPoint(l, t), QPoint(rr, b)); };
  switch (handle) {
    case 1: return r(0, 0, 5, 5);
    case 2: return r(0, h2 - 3, 5, h2 + 2);
    case 3: return r(0, H - 6, 5, H - 1);
    case 4: return r(w2 - 3, 0, w2 + 2, 5);
    case 5: return r(w2 - 3, H - 6, w2 + 2, H - 1);
    case 6: return r(W - 6, h2 - 3, W - 1, h2 + 2);
    case 7: return r(W - 6, 0, W - 1, 5);
    case 8: return r(W - 6, H - 6, W - 1, H - 1);
    default: return {};
  }
}

bool TSizer::HandleUsable(int handle) const {
  const bool hs = !Element || Element->GetBisteHSkalierbar();
  const bool vs = !Element || Element->GetBisteVSkalierbar();
  switch (handle) {
    case 2: case 6: return hs;
    case 4: case 5: return vs;
    case 1: case 3: case 7: case 8: return hs && vs;
    default: return false;
  }
}

int TSizer::HandleAt(QPoint p) const {
  int hit = 0;
  for (int i = 1; i <= 8; ++i)
    if (HandleRect(i, width(), height()).contains(p)) hit = i;
  return HandleUsable(hit) ? hit : 0;
}

// ---- painting -----------------------------------------------------------------------------

void TSizer::paintEvent(QPaintEvent*) {
  QtCanvas c(this);
  const int W = width(), H = height();
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(Color);
  c.FillRect(Rect(0, 0, W, H));
  if (GridVisible && GridStep > 1 && !Running && !CompiledMode) {
    const int g = GridStep;
    c.Pen.SetStyle(psSolid);
    c.Pen.SetWidth(0);
    c.Pen.SetColor(GridColor);
    const int ox = -(x() % g), oy = -(y() % g);
    for (int k = 0; k < W / g + 2; ++k) {
      c.MoveTo(k * g + ox, 0);
      c.LineTo(k * g + ox, H);
    }
    for (int k = 0; k < H / g + 2; ++k) {
      c.MoveTo(0, k * g + oy);
      c.LineTo(W, k * g + oy);
    }
  }
  if (Moving) return;
  for (int i = 1; i <= 8; ++i) {
    const TColor col = (sizeable_ && HandleUsable(i)) ? clBlack : TColor(8421504);
    const QRect r = HandleRect(i, W, H);
    c.Pen.SetStyle(psSolid);
    c.Pen.SetWidth(1);
    c.Pen.SetColor(col);
    c.Brush.SetStyle(bsSolid);
    c.Brush.SetColor(col);
    c.Rectangle(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
  }
}

// ---- outline ------------------------------------------------------------------------------

QRect TSizer::ComputeOutline(int handle, int dx, int dy, bool snap) const {
  const int W = width(), H = height();
  const int F2 = Element ? 2 * Element->FrameWidth() : 0;
  const double r = Element ? Element->GetAspectRatio() : 0;
  int l = 5, t = 5, rr = W - 5, b = H - 5;
  const bool left = handle == 1 || handle == 2 || handle == 3;
  const bool top = handle == 1 || handle == 4 || handle == 7;
  const bool right = handle == 6 || handle == 7 || handle == 8;
  const bool bottom = handle == 3 || handle == 5 || handle == 8;
  if (left) l = 5 + dx;
  if (top) t = 5 + dy;
  if (right) rr = W - 5 + dx;
  if (bottom) b = H - 5 + dy;
  // The element is the outline less 2; its inner area less twice the frame width.
  auto innerW = [&] { return (rr - l) - 2 - F2; };
  auto innerH = [&] { return (b - t) - 2 - F2; };
  // Keeps width = r x height; widthLeads: the height follows the width, else the other way.
  auto applyRatio = [&](bool widthLeads) {
    if (r <= 0) return;
    if (widthLeads) {
      const int h = RoundEven(innerW() / r);
      if (top && !bottom) t = b - (h + 2 + F2);
      else b = t + h + 2 + F2;
    } else {
      const int w = RoundEven(innerH() * r);
      if (left && !right) l = rr - (w + 2 + F2);
      else rr = l + w + 2 + F2;
    }
  };
  const bool corner = (left || right) && (top || bottom);
  auto ratio = [&] {
    if (handle == 2 || handle == 6) applyRatio(true);
    else if (handle == 4 || handle == 5) applyRatio(false);
    else if (corner) applyRatio(std::abs(dy) < std::abs(dx));
  };
  ratio();
  if (snap && GridStep > 1) {
    const int g = GridStep;
    const int ox = x(), oy = y();
    if (right) rr = ((rr + ox) / g) * g + 1 - ox;
    if (bottom) b = ((b + oy) / g) * g + 1 - oy;
    ratio();
  }
  return QRect(QPoint(l, t), QPoint(rr, b));
}

void TSizer::ShowOutline(const QRect& r) {
  outline_ = r;
  outlineShown_ = true;
  QWidget* host = parentWidget();
  if (!host) return;
  if (!band_) band_ = new QRubberBand(QRubberBand::Rectangle, host);
  const QRect n = r.normalized();
  band_->setGeometry(QRect(mapTo(host, n.topLeft() + QPoint(1, 1)), mapTo(host, n.bottomRight() - QPoint(1, 1))));
  band_->show();
  band_->raise();
}

void TSizer::HideOutline() {
  outlineShown_ = false;
  if (band_) band_->hide();
}

// ---- mouse --------------------------------------------------------------------------------

QPoint TSizer::Snapped(QPoint p, Qt::KeyboardModifiers mods) const {
  if ((mods & Qt::ControlModifier) || GridStep < 1) return p;
  return QPoint(p.x() / GridStep * GridStep, p.y() / GridStep * GridStep);
}

void TSizer::ReleaseGrab() {
  if (QWidget::mouseGrabber() == this) releaseMouse();
  if (watching_) {
    qApp->removeEventFilter(this);
    watching_ = false;
  }
}

void TSizer::WatchKeys() {
  if (watching_) return;
  qApp->installEventFilter(this);
  watching_ = true;
}

void TSizer::AbandonDrag() {
  const bool dragging = Moving || dragged_ != 0;
  ReleaseGrab();
  if (!dragging) return;
  // The button is still down: its next moves must not take the selection up again.
  abandoned_ = true;
  HideOutline();
  dragged_ = 0;
  Moving = false;
  if (OnResetMoving) OnResetMoving(*this);
  unsetCursor();
  update();
}

bool TSizer::eventFilter(QObject* watched, QEvent* e) {
  // Esc anywhere in the program ends the drag where it is, and the hold of the mouse with it.
  // The key is claimed before any shortcut can take it, so that it comes as a key.
  const bool esc = (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) &&
                   static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape;
  if (esc && (Moving || dragged_ != 0)) {
    e->accept();
    if (e->type() == QEvent::KeyPress) AbandonDrag();
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

bool TSizer::event(QEvent* e) {
  // Another window took the keys (a dialog, another program): the release goes there.
  if (e->type() == QEvent::WindowDeactivate) AbandonDrag();
  return QWidget::event(e);
}

void TSizer::EnterMoving() {
  Moving = true;
  // Qt keeps the moves of a held button with the widget that took the press only while that
  // widget stays shown where it was: the press that selects an element moves the element into
  // this frame, and a move that is not one grid step hides a transparent element while its
  // background is taken. Either would end the drag at once, so the frame holds the mouse
  // itself until the release, and gives it up on every other way the drag can end (Esc, the
  // window deactivated, the frame hidden).
  if (isVisible()) {
    grabMouse();
    WatchKeys();
  }
  if (OnSetMoving) OnSetMoving(*this);
  update();
}

void TSizer::HandleMousePress(Qt::MouseButton b, QPoint p, Qt::KeyboardModifiers mods) {
  if (b == Qt::RightButton) return;
  abandoned_ = false;
  if (dblGuard_) {
    dblGuard_ = false;
    return;
  }
  if (SnapshotDue && UndoSnapshotHook) UndoSnapshotHook();
  if (TDesign* d = Design(); d && d->SizerPressed(*this, mapTo(d, p))) return;
  const int h = HandleAt(p);
  if (h != 0 && sizeable_) {
    dragged_ = h;
    WatchKeys();
    update();
    resizeStart_ = Snapped(p, mods);
    ShowOutline(ComputeOutline(dragged_, 0, 0, false));
    return;
  }
  grab_ = p;
  if (mods & Qt::ShiftModifier) return;
  EnterMoving();
}

void TSizer::HandleMouseMove(QPoint p, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
  const int h = HandleAt(p);
  overHandle_ = h != 0;
  if (TDesign* d = Design()) d->HintAt(mapTo(d, p));
  switch (h) {
    case 1: case 8: setCursor(Qt::SizeFDiagCursor); break;
    case 2: case 6: setCursor(Qt::SizeHorCursor); break;
    case 3: case 7: setCursor(Qt::SizeBDiagCursor); break;
    case 4: case 5: setCursor(Qt::SizeVerCursor); break;
    default: unsetCursor(); break;
  }
  if (!overHandle_ && dragged_ == 0) {
    if (!Moving) {
      grab_ = p;
      if ((buttons & Qt::LeftButton) && !abandoned_) EnterMoving();
      return;
    }
    int dx = p.x() - grab_.x(), dy = p.y() - grab_.y();
    if (!(mods & Qt::ControlModifier) && GridStep > 0) {
      dx = dx / GridStep * GridStep;  // truncated toward zero
      dy = dy / GridStep * GridStep;
    }
    StepX = dx;
    StepY = dy;
    if (OnChange) OnChange(*this);
    if (mods & (Qt::ControlModifier | Qt::ShiftModifier)) update();
    return;
  }
  if (sizeable_ && dragged_ != 0) {
    const QPoint q = Snapped(p, mods);
    snap_ = (mods & Qt::ShiftModifier) != 0;
    const QRect o = ComputeOutline(dragged_, q.x() - resizeStart_.x(), q.y() - resizeStart_.y(), snap_);
    if (!outlineShown_ || o != outline_) ShowOutline(o);
  } else if (!sizeable_) {
    unsetCursor();
  }
}

void TSizer::HandleMouseRelease(Qt::MouseButton b, QPoint, Qt::KeyboardModifiers) {
  if (b == Qt::RightButton) return;
  ReleaseGrab();
  if (abandoned_) {
    abandoned_ = false;
    return;
  }
  QRect o = outline_;
  if (sizeable_) HideOutline();
  Moving = false;
  if (OnResetMoving) OnResetMoving(*this);
  unsetCursor();
  update();
  if (OnChange) OnChange(*this);
  if (dragged_ != 0) {
    dragged_ = 0;
    o = o.normalized();
    const int ow = o.right() - o.left(), oh = o.bottom() - o.top();
    setGeometry(x() + o.left() - 5, y() + o.top() - 5, ow + 8, oh + 8);
    if (Element) {
      Element->resize(std::max(width() - 10, 0), std::max(height() - 10, 0));
      if (Element->width() != width() - 12 || Element->height() != height() - 12)
        resize(Element->width() + 12, Element->height() + 12);
    }
    if (MachTransparent) MachTransparent(*this);
    SnapshotDue = true;
  }
}

void TSizer::HandleDoubleClick() {
  // The settings dialog needs the mouse.
  ReleaseGrab();
  dblGuard_ = true;
  if (!Element) return;
  Element->Eigenschaften();
  const double r = Element->GetAspectRatio();
  if (r > 0) {
    const int f = Element->FrameWidth();
    Element->resize(RoundEven((Element->height() - 2 * f) * r) + 2 * f, Element->height());
  }
  resize(Element->width() + 12, Element->height() + 12);
  Element->update();
}

void TSizer::mousePressEvent(QMouseEvent* e) {
  HandleMousePress(e->button(), e->position().toPoint(), e->modifiers());
  e->accept();
}

void TSizer::mouseMoveEvent(QMouseEvent* e) {
  HandleMouseMove(e->position().toPoint(), e->buttons(), e->modifiers());
  e->accept();
}

void TSizer::mouseReleaseEvent(QMouseEvent* e) {
  HandleMouseRelease(e->button(), e->position().toPoint(), e->modifiers());
  e->accept();
}

void TSizer::hideEvent(QHideEvent* e) {
  // A frame deselected in the middle of a drag leaves the mouse to the others.
  ReleaseGrab();
  QWidget::hideEvent(e);
}

void TSizer::mouseDoubleClickEvent(QMouseEvent* e) {
  // The press of the second click is the double-click; the guard swallows the next press.
  if (e->button() == Qt::LeftButton) {
    HandleDoubleClick();
    dblGuard_ = false;
  }
  e->accept();
}
