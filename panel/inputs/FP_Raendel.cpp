/*
 * Turns user input on a thumbwheel into single up or down steps. Mouse drags arrive at the knurled
 * child widget, which forwards them in the element's coordinates; wheel turns, keys, hotkeys and
 * web actions reach the element itself. Recognised input ends in StepUp or StepDown, which queue a
 * direction byte and shift the knurl's offset so that the picture turns along. Waagerecht sets the
 * axis for dragging, drawing and the web map alike, and is saved with the size and the knurl
 * colour.
 */
#include "panel/inputs/FP_Raendel.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <utility>

#include "core/Gradient.h"
#include "core/Props.h"
#include "platform/Ansi.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/FP_Paint.h"
#include "panel/FP_Registry.h"
#include "panel/InputCommon.h"
#include "panel/VirtualKeys.h"

static TFPElementRegistrar<TFPRaendel> g_regRaendel("TFPRaendel");

// ---- knurl ------------------------------------------------------------------------------------

TRaendelKnopf::TRaendelKnopf(TFPRaendel& owner) : QWidget(&owner), owner_(owner) {
  setCursor(Qt::PointingHandCursor);
}

void TRaendelKnopf::paintEvent(QPaintEvent*) {
  PaintWidget(*this, [this](Canvas& c) {
    c.Pen.SetStyle(psSolid);
    c.Pen.SetWidth(1);
    c.Pen.SetColor(KnurlColor);
    // The lines run across the turning direction, so moving just the starting point shifts the
    // whole pattern: with Offset 3 and a width of 14 they stand at 3, 7 and 11.
    for (int p = Offset; owner_.Waagerecht ? p < width() : p < height(); p += kPitch) {
      if (owner_.Waagerecht) {
        c.MoveTo(p, 0);
        c.LineTo(p, height());
      } else {
        c.MoveTo(0, p);
        c.LineTo(width(), p);
      }
    }
  });
}

void TRaendelKnopf::mousePressEvent(QMouseEvent* e) {
  if (owner_.SkipNextPress) {
    // The press that follows the double-click which opened the settings.
    owner_.SkipNextPress = false;
    return;
  }
  owner_.FocusOnClick();
  if (e->button() == Qt::LeftButton) owner_.DragStart(mapToParent(e->position().toPoint()));
}

// No button check is needed here, because DragMove returns at once unless a left press has started
// a drag.
void TRaendelKnopf::mouseMoveEvent(QMouseEvent* e) { owner_.DragMove(mapToParent(e->position().toPoint())); }

void TRaendelKnopf::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) owner_.DragEnd();
}

void TRaendelKnopf::mouseDoubleClickEvent(QMouseEvent*) { owner_.OpenSettingsOnDblClick(); }

// ---- wheel ------------------------------------------------------------------------------------

TFPRaendel::TFPRaendel(QWidget* owner) : TFP_Element(owner) {
  SetBevelOuter(bvLowered);
  SetBevelInner(bvNone);
  SetBevelWidth(1);
  SetBorderWidth(1);
  RahmenWieFrontplatte = false;
  SetColor(0);
  HintergrundWieFrontplatte = false;
  SetHintergrundFarbe(8421504);
  static const std::string hints[3] = {"Einstellrad", "Thumbwheel", "Molette"};
  Hint = ByLanguage(hints);
  setFocusPolicy(Qt::TabFocus);
  // The knurl is a Qt child of the element and is deleted with it, so the destructor has nothing
  // to free.
  knopf_ = new TRaendelKnopf(*this);
  AlignToClient(knopf_);
  for (int i = 0; i < 10; ++i) AddHotkey().OnKeyDown = [this](THotkey& k) { HotkeyAction(k); };
  // The positions match the numbers HotkeyAction tests: 1 steps up, 2 steps down, 0 does nothing.
  // Reordering the list would break that.
  ActionNames = std::make_unique<std::vector<std::string>>(std::vector<std::string>{" ---", "= INC", "= DEC"});
  resize(16, 32);
}

TFPRaendel::~TFPRaendel() = default;

// A full queue refuses the new step and keeps the older ones; the callers turn the knurl all the
// same.
void TFPRaendel::Push(std::uint8_t dir) {
  if (Queue.size() < kMaxQueue) Queue.push_back(dir);
}

// A larger offset moves the lines right or, since y counts downward, down. That is why the two
// orientations change it in opposite directions; upright, repeated steps run through 4, 3, 2, 1
// and back to 4.
void TFPRaendel::StepUp() {
  Push(1);
  int& o = knopf_->Offset;
  if (Waagerecht) {
    if (++o >= TRaendelKnopf::kPitch) o = 0;
  } else {
    if (--o < 1) o = TRaendelKnopf::kPitch;
  }
  knopf_->update();
}

void TFPRaendel::StepDown() {
  Push(0);
  int& o = knopf_->Offset;
  if (Waagerecht) {
    if (--o < 1) o = TRaendelKnopf::kPitch;
  } else {
    if (++o >= TRaendelKnopf::kPitch) o = 0;
  }
  knopf_->update();
}

void TFPRaendel::DragStart(QPoint p) {
  dragging_ = true;
  press_ = last_ = p;
  // The hidden pointer lets the wheel turn on without the pointer running off the element.
  knopf_->setCursor(Qt::BlankCursor);
}

// One move event gives at most one step, however far the pointer went: from y = 20 to y = 12 is a
// single step up on an upright wheel.
void TFPRaendel::DragMove(QPoint p) {
  if (!dragging_) return;
  if (Waagerecht) {
    if (p.x() < last_.x()) StepDown();
    else if (p.x() > last_.x()) StepUp();
  } else {
    if (p.y() < last_.y()) StepUp();
    else if (p.y() > last_.y()) StepDown();
  }
  // Comparing with the previous event instead of the press lets a reversal take effect at once.
  last_ = p;
}

void TFPRaendel::DragEnd() {
  // A release can come without a drag, as when SkipNextPress swallowed the press; going on would
  // move the pointer to an outdated press_.
  if (!dragging_) return;
  dragging_ = false;
  knopf_->setCursor(Qt::PointingHandCursor);
  if (isVisible()) QCursor::setPos(mapToGlobal(press_ + QPoint(FrameWidth(), FrameWidth())));
}

void TFPRaendel::keyPressEvent(QKeyEvent* e) {
  switch (VirtualKeyOf(e)) {
    case 33: case 36: StepUp(); break;
    case 34: case 35: StepDown(); break;
    // Other keys go to the base class, and the return leaves their acceptance to it.
    default: TFP_Element::keyPressEvent(e); return;
  }
  e->accept();
}

// The size of the delta is ignored, so each event makes one step at most. A purely sideways turn
// makes none but is still accepted and does not travel on to the parent.
void TFPRaendel::wheelEvent(QWheelEvent* e) {
  const int dy = e->angleDelta().y();
  if (dy > 0) StepUp();
  else if (dy < 0) StepDown();
  e->accept();
}

void TFPRaendel::HotkeyAction(THotkey& h) {
  if (h.Action == 1) StepUp();
  else if (h.Action == 2) StepDown();
}

void TFPRaendel::WebAction(int code) {
  if (code == 4) StepUp();
  else if (code == 5) StepDown();
}

void TFPRaendel::WriteHtmlMap(std::vector<std::string>& lines) {
  SaveWebSnapshot();
  WriteHtmlMapImage(lines);
  // Both halves share the rounded middle, so no gap arises: a height of 33 gives 0 to 16 and 16 to
  // 33.
  const int w = width(), h = height();
  if (Waagerecht) {
    lines.push_back(HtmlAreaRect(4, TRect{w / 2, 0, w, h}, "UP"));
    lines.push_back(HtmlAreaRect(5, TRect{0, 0, w / 2, h}, "DOWN"));
  } else {
    lines.push_back(HtmlAreaRect(4, TRect{0, 0, w, h / 2}, "UP"));
    lines.push_back(HtmlAreaRect(5, TRect{0, h / 2, w, h}, "DOWN"));
  }
  lines.push_back("</map>");
}

void TFPRaendel::WriteHtmlPage(std::vector<std::string>& lines) { WriteHtmlMapPage(*this, lines); }

void TFPRaendel::Paint(Canvas& c) {
  TFP_Element::Paint(c);
  // Two gradients meeting in the middle, dark to light and back, make the wheel look round.
  if (!GetBisteTransparent()) {
    const int f = FrameWidth();
    const TColor dark = HintergrundFarbe();
    const TColor light = ScaleColor(dark, 1.8);
    if (Waagerecht) {
      const int m = width() / 2;
      GradientRect(c, Rect(f, f, m, height() - f), dark, true, true, light);
      GradientRect(c, Rect(m, f, width() - f, height() - f), light, true, true, dark);
    } else {
      const int m = height() / 2;
      GradientRect(c, Rect(f, f, width() - f, m), dark, true, false, light);
      GradientRect(c, Rect(f, m, width() - f, height() - f), light, true, false, dark);
    }
  }
  if (hasFocus()) DrawFocusMark(c);
}

void TFPRaendel::writeToStream(TWriter& w) {
  TFP_Element::writeToStream(w);
  w.RawI16(static_cast<std::int16_t>(height()));
  w.RawI16(static_cast<std::int16_t>(width()));
  w.Integer(knopf_->KnurlColor);
  w.Boolean(Waagerecht);
}

void TFPRaendel::readFromStream(TReader& r, int version) {
  TFP_Element::readFromStream(r, version);
  // Height comes before width, as writeToStream puts them; the two reads run from left to right.
  const int h = r.RawI16(), w = r.RawI16();
  const TColor knurl = r.Integer();
  Waagerecht = r.Boolean();
  knopf_->KnurlColor = knurl;
  setGeometry(x(), y(), ClampRecordSize(w), ClampRecordSize(h));
  SetzeVorgabe();
  update();
}

int TFPRaendel::Eigenschaften() {
  SkipNextPress = true;
  TOptionsDialog& dlg = OptionsDialog();
  TPropRows& rows = dlg.Rows();
  dlg.SetCaption(Hint);
  dlg.SetHelpContext(18135);
  // The rows edit these copies, which are written back whatever the dialog returns. Without a row
  // for it, the background keeps its present colour.
  std::int32_t knurl = knopf_->KnurlColor, back = HintergrundFarbe();
  rows.AddColorProp(Translate("Rändelung"_a), knurl);
  if (!HintergrundWieFrontplatte && !GetBisteTransparent()) rows.AddColorProp(Translate("Rad"), back);
  bool horizontal = Waagerecht;
  rows.AddCheckProp(Translate("Waagerecht"), horizontal);
  AddHotkeyRows(*this, rows);
  AddOptionRows(*this, rows);
  const int result = dlg.ShowModal();
  knopf_->KnurlColor = knurl;
  SetHintergrundFarbe(back);
  if (horizontal != Waagerecht) {
    Waagerecht = horizontal;
    // Swapping the sides keeps the wheel's shape, 16 by 32 becoming 32 by 16. Loading needs no
    // swap, since the stored size already fits the stored orientation.
    resize(height(), width());
  }
  update();
  knopf_->update();
  return result;
}
