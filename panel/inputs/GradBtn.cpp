/*
 * Paints a push button by hand and turns mouse, Return and accelerator input into OnClick calls.
 * Setters store a value and request a repaint; PaintTo then draws gradient, frame, caption and
 * focus marks in that order, each over the one before. The press state lives in sunken_, which for
 * a plain button is true at rest and false while the left mouse button is held, and in the order
 * of beginColor_ and endColor_, which are swapped in place. With BisteKnopf set the button's own
 * press and click handling is off, and the hooks still report the mouse.
 */
#include "panel/inputs/GradBtn.h"

#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcutEvent>

#include "panel/FP_Paint.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtStrings.h"

TGradBtn::TGradBtn(QWidget* owner)
    : QWidget(owner),
      disabledColor_(clGrayText),
      btnHilite_(clBtnHighlight),
      btnShadow_(clBtnShadow),
      txtHilite_(clBtnHighlight),
      txtShadow_(clBtnShadow) {
  resize(75, 25);
  Font.SetColor(clBlack);
  // Qt does not erase the background first, so PaintGradient has to cover the whole widget.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
}

TGradBtn::~TGradBtn() = default;

#define KEL_SETTER(Name, field, Type) \
  void TGradBtn::Name(Type v) {       \
    if (field == v) return;           \
    field = v;                        \
    update();                         \
  }
KEL_SETTER(SetDisabledColor, disabledColor_, TColor)
KEL_SETTER(SetBtnHiliteClr, btnHilite_, TColor)
KEL_SETTER(SetBtnShadowClr, btnShadow_, TColor)
KEL_SETTER(SetTxtHiliteClr, txtHilite_, TColor)
KEL_SETTER(SetTxtShadowClr, txtShadow_, TColor)
KEL_SETTER(SetBeginColor, beginColor_, TColor)
KEL_SETTER(SetEndColor, endColor_, TColor)
KEL_SETTER(SetGradientStyle, gradientStyle_, TGradientStyle)
KEL_SETTER(SetTextStyle, textStyle_, TTextStyle)
KEL_SETTER(SetTextShadeType, shadeType_, TShadeType)
KEL_SETTER(SetJustification, justification_, TJustification)
#undef KEL_SETTER

void TGradBtn::SetBtnFrameSize(int v) {
  // At 75 by 25 the limits are 37 - 5 = 32 and 12 - 5 = 7, so the height decides and 7 is the
  // largest size accepted.
  if (v == frameSize_ || v > width() / 2 - 5 || v > height() / 2 - 5) return;
  frameSize_ = v;
  update();
}

void TGradBtn::SetCaption(const std::string& caption) {
  caption_ = caption;
  UpdateAccelerator();
  update();
}

void TGradBtn::SetFont(const TFont& f) {
  Font = f;
  update();
}

std::string TGradBtn::StripAccelerators(const std::string& caption) {
  std::string out;
  for (size_t i = 0; i < caption.size(); ++i) {
    // "&File" becomes "File" and "A && B" becomes "A & B": the first mark of the pair is kept, the
    // second dropped. A mark at the very end stays.
    if (caption[i] == '&' && i + 1 < caption.size() && caption[i + 1] != '&') continue;
    out += caption[i];
  }
  return out;
}

// The letter after a single "&", or 0.
static char AcceleratorOf(const std::string& caption) {
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    // A pair is skipped whole, so "A && &B" gives B.
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return caption[i + 1];
  }
  return 0;
}

void TGradBtn::UpdateAccelerator() {
  // The old grab goes first, or the previous caption's letter would stay reserved.
  if (shortcutId_) releaseShortcut(shortcutId_);
  shortcutId_ = 0;
  char a = AcceleratorOf(caption_);
  if (!a) return;
  QString letter = ToQ(std::string(1, a));
  shortcutId_ = grabShortcut(QKeySequence(QStringLiteral("Alt+") + letter), Qt::WindowShortcut);
}

// ---- states ---------------------------------------------------------------------------

void TGradBtn::SwapBeginEnd() { std::swap(beginColor_, endColor_); }

void TGradBtn::PressedStep() {
  if (SwapColors) SwapBeginEnd();
  update();
}

void TGradBtn::ReleasedStep() {
  // Already released: another swap would exchange the colours once too often.
  if (sunken_) return;
  if (SwapColors) SwapBeginEnd();
  sunken_ = true;
  update();
}

void TGradBtn::SetSwitchState(bool on) {
  if (on != switchState_) SwapBeginEnd();
  switchState_ = on;
  if (on) PressedStep();
  else ReleasedStep();
  // ReleasedStep can have set sunken_ to true, so the final value has to be assigned after it.
  sunken_ = on;
  update();
}

void TGradBtn::Click() {
  if (BisteKnopf) return;
  clicked_ = true;
  if (SwapColors) SwapBeginEnd();
  sunken_ = true;
  // repaint draws at once, where update would wait for the event loop, so the new look is painted
  // before OnClick runs, however long that takes.
  repaint();
  QApplication::processEvents();
  if (OnClick) OnClick();
}

// ---- events -------------------------------------------------------------------------------

void TGradBtn::mousePressEvent(QMouseEvent* e) {
  if (OnMouseDown) OnMouseDown(e);
  if (!BisteKnopf && sunken_ && e->button() == Qt::LeftButton) {
    sunken_ = false;
    PressedStep();
  }
  e->accept();
}

void TGradBtn::mouseReleaseEvent(QMouseEvent* e) {
  if (!BisteKnopf && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) Click();
  if (OnMouseUp) OnMouseUp(e);
  if (!BisteKnopf) {
    // After a press, Click has already swapped the colours back and set sunken_, so only a release
    // without a click needs ReleasedStep.
    if (clicked_) clicked_ = false;
    else ReleasedStep();
  }
  e->accept();
}

void TGradBtn::mouseDoubleClickEvent(QMouseEvent* e) {
  if (OnDblClick) OnDblClick();
  e->accept();
}

void TGradBtn::keyPressEvent(QKeyEvent* e) {
  if (!BisteKnopf && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
    Click();
    return;
  }
  QWidget::keyPressEvent(e);
}

void TGradBtn::focusInEvent(QFocusEvent* e) {
  update();
  QWidget::focusInEvent(e);
}

void TGradBtn::focusOutEvent(QFocusEvent* e) {
  update();
  QWidget::focusOutEvent(e);
}

void TGradBtn::enterEvent(QEnterEvent*) {
  if (OnMouseEnter) OnMouseEnter();
}

void TGradBtn::leaveEvent(QEvent*) {
  if (OnMouseLeave) OnMouseLeave();
}

void TGradBtn::changeEvent(QEvent* e) {
  if (e->type() == QEvent::EnabledChange) update();
  QWidget::changeEvent(e);
}

bool TGradBtn::event(QEvent* e) {
  if (e->type() == QEvent::Shortcut) {
    auto* se = static_cast<QShortcutEvent*>(e);
    if (se->shortcutId() == shortcutId_ && isEnabled()) {
      Click();
      return true;
    }
  }
  return QWidget::event(e);
}

// ---- painting -----------------------------------------------------------------------------

void TGradBtn::paintEvent(QPaintEvent*) {
  QtCanvas c(this);
  PaintTo(c);
}

namespace {
struct Rgb {
  long long r, g, b;
};
Rgb Split(TColor c) {
  c = ColorToRGB(c);
  return {GetRValue(c), GetGValue(c), GetBValue(c)};
}
TColor Step(const Rgb& b, const Rgb& e, long long i, long long n) {
  // n is 0 when a centre gradient has less than 2 pixels to run over; returning the begin colour
  // avoids the division.
  if (n == 0) return RGB(static_cast<int>(b.r), static_cast<int>(b.g), static_cast<int>(b.b));
  // Multiplying before dividing keeps small steps from being lost: from 200 to 100, step 1 of 4
  // gives 200 - 100 / 4 = 175.
  return RGB(static_cast<int>(b.r + (e.r - b.r) * i / n), static_cast<int>(b.g + (e.g - b.g) * i / n),
             static_cast<int>(b.b + (e.b - b.b) * i / n));
}
}  // namespace

void TGradBtn::PaintGradient(Canvas& c, int W, int H) {
  const Rgb b = Split(beginColor_), e = Split(endColor_);
  c.Brush.SetStyle(bsSolid);
  switch (gradientStyle_) {
    case gsHorizontal:
      for (int i = 0; i < 256; ++i) {
        c.Brush.SetColor(Step(b, e, i, 255));
        // Neighbouring bands share their edge, so no gap is left. When W is below 256 some bands
        // are empty: at 75, bands 0 to 2 cover nothing and band 3 fills column 0.
        c.FillRect(Rect(i * W / 256, 0, (i + 1) * W / 256, H));
      }
      break;
    case gsVertical:
      for (int i = 0; i < 256; ++i) {
        c.Brush.SetColor(Step(b, e, i, 255));
        c.FillRect(Rect(0, i * H / 256, W, (i + 1) * H / 256));
      }
      break;
    case gsElliptic: {
      c.Pen.SetStyle(psClear);
      const int w3 = W / 3, h3 = H / 3;
      // The first ellipse overhangs by about a third on each side so that it covers the corners:
      // with half axes of 5/6 W and 5/6 H a corner gives 0.36 + 0.36 = 0.72, which is inside. At i
      // = 50 the ellipse has shrunk to the centre.
      for (int i = 0; i <= 50; ++i) {
        c.Brush.SetColor(Step(b, e, i, 50));
        int t = (W + 2 * w3) * i / 100, u = (H + 2 * h3) * i / 100;
        c.Ellipse(-w3 + t, -h3 + u, W + w3 - t, H + h3 - u);
      }
      c.Pen.SetStyle(psSolid);
      break;
    }
    case gsRectangle: {
      c.Pen.SetStyle(psClear);
      // Kept as double because a step can be under a pixel: at 75 wide dx is about 0.15, which
      // integers would lose.
      double l = 0, t = 0, r = W + 2, bt = H + 2;
      const double dx = W / 2.0 / 255.0, dy = H / 2.0 / 255.0;
      for (int i = 0; i < 256; ++i) {
        l += dx;
        r -= dx;
        t += dy;
        bt -= dy;
        c.Brush.SetColor(Step(b, e, i, 255));
        c.Rectangle(static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(bt));
      }
      c.Pen.SetStyle(psSolid);
      break;
    }
    case gsVertCenter: {
      const int h = H / 2;
      // Both halves run from the edge to the middle; for H = 25 the last pass, i = 12, paints row
      // 12 twice in the end colour.
      for (int i = 0; i <= h; ++i) {
        c.Brush.SetColor(Step(b, e, i, h));
        c.FillRect(Rect(0, i, W, i + 1));
        c.FillRect(Rect(0, H - 1 - i, W, H - i));
      }
      break;
    }
    case gsHorizCenter: {
      const int w = W / 2;
      for (int i = 0; i <= w; ++i) {
        c.Brush.SetColor(Step(b, e, i, w));
        c.FillRect(Rect(i, 0, i + 1, H));
        c.FillRect(Rect(W - 1 - i, 0, W - i, H));
      }
      break;
    }
  }
}

void TGradBtn::PaintCaption(Canvas& c, int W, int H, int o) {
  const int th = c.TextHeight(caption_.empty() ? std::string(" ") : caption_);
  // plainCaption_ has to be current, so PaintTo fills it before calling. The width leaves the
  // marks out, while DrawText gets the caption with them.
  const int tw = c.TextWidth(plainCaption_);
  int x, y = o + (H - th) / 2;
  unsigned align = DT_LEFT;
  switch (justification_) {
    case jLeft: x = o + 2; break;
    case jRight:
      x = W + o - tw - 2;
      align = DT_RIGHT;
      break;
    default:
      x = o + (W - tw) / 2;
      align = DT_CENTER;
      break;
  }
  c.Brush.SetStyle(bsClear);
  auto copy = [&](int dx, int dy, TColor colour) {
    TRect r = Rect(x + dx, y + dy, x + dx + tw, y + dy + th);
    c.Font.SetColor(colour);
    c.DrawText(caption_, r, align | DT_SINGLELINE | DT_NOCLIP);
  };
  const TColor fontColour = Font.Color();
  const TTextStyle style = isEnabled() ? textStyle_ : tsInset;
  switch (style) {
    case tsNormal: copy(0, 0, fontColour); break;
    case tsRaised:
      // The shade copies come first and the text last, so that only their shifted rims stay
      // visible.
      copy(-1, -1, txtHilite_);
      if (shadeType_ == stHeavy) copy(1, 1, txtShadow_);
      copy(0, 0, fontColour);
      break;
    case tsInset:
      if (shadeType_ == stHeavy) copy(-1, -1, txtShadow_);
      copy(1, 1, txtHilite_);
      copy(0, 0, isEnabled() ? fontColour : disabledColor_);
      break;
  }
  c.Font.SetColor(fontColour);
}

void TGradBtn::PaintTo(Canvas& c) {
  const int W = width(), H = height();
  c.Font = Font;
  c.Pen.SetStyle(psSolid);
  c.Pen.SetMode(pmCopy);
  PaintGradient(c, W, H);
  c.Brush.SetStyle(bsClear);
  TRect r = Rect(0, 0, W, H);
  int o;
  if (sunken_) {
    Frame3D(c, r, btnShadow_, btnHilite_, frameSize_);
    o = 0;
  } else {
    Frame3D(c, r, btnHilite_, btnShadow_, frameSize_);
    o = -1;
  }
  plainCaption_ = StripAccelerators(caption_);
  PaintCaption(c, W, H, o);
  if (ShowFocus && hasFocus()) {
    c.Brush.SetColor(clWhite);
    c.DrawFocusRect(Rect(2, 2, W - 2, H - 2));
  }
  // This mark follows the focus of the parent, not of the button.
  if (parentWidget() && parentWidget()->hasFocus()) PaintFocusMark(c);
}
