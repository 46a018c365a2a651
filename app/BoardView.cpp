/*
 * Shows one board in a scroll area and passes messages both ways: mouse, wheel and clipboard
 * events become calls on the board, and the board answers through callbacks that SetBoard hangs on
 * it. The scroll offset exists twice, in the board and in the scroll bars, and a flag keeps the
 * two from overwriting each other. Commands from menus and buttons are mostly forwarded to the
 * board after a null check. During a run, components report their status here and are repainted
 * only where their drawing would differ. Pasting weighs the program's own copy buffer against the
 * system clipboard, whose content is tracked in the background.
 */
#include "app/BoardView.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCursor>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

#include "app/ObjektListe.h"
#include "core/Bibo.h"
#include "core/BT_Makro.h"
#include "core/GrundBT.h"
#include "core/HelpSection.h"
#include "core/Iobt.h"
#include "core/Project.h"
#include "core/Publics.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "panel/FP_Designer.h"
#include "panel/FP_Element.h"
#include "panel/PanelDocument.h"
#include "panel/dialogs/PanelDlg.h"
#include <algorithm>
#include "platform/Ansi.h"
#include "platform/UiServices.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtStrings.h"

namespace {

// Paste and PlaceComponent both hand this to PasteFromStream, so the stream that PlaceComponent
// writes by hand has to match what the reader expects under this number.
constexpr int kCopyVersion = 44;


// Passes width and height instead of the corner: QRect counts its corners inclusively, with
// right() equal to left() + width() - 1.
QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

// The repaint handler is a plain function that receives only the object, so it finds the view
// through this pointer. The view constructed last holds it.
TBoardView* gShown = nullptr;  // the view that repaints objects on the shown board

// Objects on a board that is not shown are passed over; nothing of them is on the screen.
void RepaintOnShownBoard(TBauteil& obj) {
  if (gShown && gShown->Board() && obj.Board == gShown->Board()) gShown->Board()->InvalidateObject(obj);
}

std::string WrongFormatText() {
  static const std::string t[3] = {"Falsches Dateiformat!", "File format mismatch!", "Format de fichier différent !"_a};
  return ByLanguage(t);
}

// Draws nothing and remembers what it was asked to draw, as one number: two passes over a
// component that come to the same number draw the same pixels.
class SignatureCanvas : public Canvas {
 public:
  std::uint64_t Signature() const { return h_; }
  // A line depends on where the pen stands, so the start goes into the number too. The pen then
  // moves on, so that the next LineTo of a chain starts at this end.
  void LineTo(int x, int y) override {
    Op(1, PenPos().X, PenPos().Y, x, y);
    MoveTo(x, y);
  }
  void Polyline(std::span<const TPoint> pts) override { Points(2, pts); }
  void Polygon(std::span<const TPoint> pts) override { Points(3, pts); }
  void Rectangle(int l, int t, int r, int b) override { Op(4, l, t, r, b); }
  void RoundRect(int l, int t, int r, int b, int cw, int ch) override { Op(5, l, t, r, b, cw, ch); }
  void Ellipse(int l, int t, int r, int b) override { Op(6, l, t, r, b); }
  void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override { Op(7, x1, y1, x2, y2, x3, y3, x4, y4); }
  void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override { Op(8, x1, y1, x2, y2, x3, y3, x4, y4); }
  void Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override { Op(9, x1, y1, x2, y2, x3, y3, x4, y4); }
  void FillRect(const TRect& r) override { Op(10, r.Left, r.Top, r.Right, r.Bottom); }
  void FrameRect(const TRect& r) override { Op(11, r.Left, r.Top, r.Right, r.Bottom); }
  void DrawFocusRect(const TRect& r) override { Op(12, r.Left, r.Top, r.Right, r.Bottom); }
  void GradientFill(const TRect& r, TColor from, TColor to, TGradientDirection dir) override {
    Op(13, r.Left, r.Top, r.Right, r.Bottom, static_cast<long long>(from), static_cast<long long>(to), static_cast<int>(dir));
  }
  void TextOut(int x, int y, const std::string& text) override { Text(14, x, y, text); }
  void TextRect(const TRect& r, int x, int y, const std::string& text) override {
    Op(15, r.Left, r.Top, r.Right, r.Bottom);
    Text(15, x, y, text);
  }
  // Leaves r as it came and reports a fixed height. Layout that builds on the result is the same
  // on both passes, and the comparison needs no more than that.
  int DrawText(const std::string& text, TRect& r, unsigned format) override {
    Op(16, r.Left, r.Top, r.Right, r.Bottom, format);
    Text(16, 0, 0, text);
    return 16;
  }
  // An invented measure, 12 per byte and 26 high: "123" comes to 36 by 26. Text centred with it
  // lands elsewhere than on the screen, but at the same place on each pass, so equal drawings
  // still give equal numbers.
  TSize TextExtent(const std::string& text) override { return {static_cast<int>(text.size()) * 12, 26}; }
  void StretchDraw(const TRect& d, const TBitmap&) override { Op(17, d.Left, d.Top, d.Right, d.Bottom); }
  void CopyRect(const TRect& d, const TBitmap&, const TRect& src) override {
    Op(18, d.Left, d.Top, d.Right, d.Bottom, src.Left, src.Top, src.Right, src.Bottom);
  }
  TColor GetPixel(int, int) override { return 0; }
  void SetPixel(int x, int y, TColor c) override { Op(19, x, y, static_cast<long long>(c)); }
  // Over a million units each way, so that drawing code which compares itself with the bounds is
  // not led to leave parts out.
  TRect DeviceBounds() const override { return {0, 0, 1 << 20, 1 << 20}; }

 private:
  // Xor, then multiply, with unsigned overflow wrapping around. Each step builds on the one
  // before, so the order of the values counts as well as the values themselves.
  void Mix(long long v) {
    h_ ^= static_cast<std::uint64_t>(v);
    h_ *= 1099511628211ull;
  }
  // Pen and brush go in with each operation, because a status often changes colour only: a lamp
  // drawn as the same ellipse with another brush colour must give another number.
  template <class... A>
  void Op(int code, A... args) {
    Mix(code);
    Mix(static_cast<long long>(Pen.Color()));
    Mix(Pen.Width());
    Mix(static_cast<long long>(Pen.Style()));
    Mix(static_cast<long long>(Brush.Color()));
    Mix(static_cast<long long>(Brush.Style()));
    (Mix(static_cast<long long>(args)), ...);
  }
  // The count goes in first, which keeps one line through four points apart from two lines through
  // two points each.
  void Points(int code, std::span<const TPoint> pts) {
    Op(code, static_cast<long long>(pts.size()));
    for (const TPoint& p : pts) Op(code, p.X, p.Y);
  }
  // Op covers pen and brush but not the font, so its colour, height and style are added here,
  // followed by the text byte by byte.
  void Text(int code, int x, int y, const std::string& text) {
    Op(code, x, y, static_cast<long long>(Font.Color()), Font.Height(), static_cast<long long>(Font.Style()));
    for (unsigned char ch : text) Mix(ch);
  }
  std::uint64_t h_ = 1469598103934665603ull;
};

}  // namespace

// The order matters at the end: the probe must exist before ClipboardChanged runs, since that may
// ask it, and SetBoard comes last because it moves the scroll bars and installs callbacks on the
// board.
TBoardView::TBoardView(TProject& project, QScrollArea* scrollBox)
    : QWidget(nullptr), project_(project), scroll_(scrollBox) {
  setObjectName("Platine");
  // Without tracking, Qt reports moves only while a button is held; the board also needs them for
  // a component that follows the free mouse and for hints.
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  // Qt no longer clears the background before a paint event, so paintEvent has to cover the
  // exposed area itself, also when there is no board.
  setAttribute(Qt::WA_OpaquePaintEvent);
  autoscroll_ = new QTimer(this);
  // 20 milliseconds, up to 50 scroll steps a second while the timer runs.
  autoscroll_->setInterval(20);
  connect(autoscroll_, &QTimer::timeout, this, [this] { Autoscroll(); });
  // The scroll area takes ownership of the view here and deletes it with itself.
  scroll_->setWidget(this);
  connect(scroll_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { ScrollBarsMoved(); });
  connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { ScrollBarsMoved(); });
  gShown = this;
  SetRepaintObjectHandler(&RepaintOnShownBoard);
  offerProbe_ = std::make_unique<ClipboardOfferProbe>(this, kMimeType, [this](bool offered) {
    clipboardCircuit_ = offered;
    clipboardAsked_ = false;
    if (OnClipboardKnown) OnClipboardKnown();
  });
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { ClipboardChanged(); });
  // The signal tells of later changes only; this call learns what the clipboard holds at the
  // start.
  ClipboardChanged();
  SetBoard(project_.AktPlatine());
}

TBoardView::~TBoardView() {
  if (board_) Disconnect(*board_);
  // A view created later may have taken the handler over; in that case it stays with that view.
  if (gShown == this) {
    gShown = nullptr;
    SetRepaintObjectHandler(nullptr);
  }
}

// ---- the board shown ----------------------------------------------------------------------

void TBoardView::SetBoard(TPlatine* board) {
  if (board == board_) return;
  // The remembered status numbers are keyed by component address and mean nothing for another
  // board.
  liveView_.Forget();
  if (board_) {
    board_->Visible = false;
    Disconnect(*board_);
  }
  board_ = board;
  if (!board_) {
    update();
    return;
  }
  board_->Visible = true;
  Connect(*board_);
  // The size comes before the offset. The bars take their range from the widget's size, so setting
  // the offset first would clamp it to the range of the previous board.
  SizeChanged();
  AdoptScroll();
  SetCursor(board_->RunLocked() ? TPlatine::kCursorZoom : board_->Cursor);
  update();
}

void TBoardView::Connect(TPlatine& b) {
  b.View = this;
  b.RunView = &liveView_;
  b.OnChange = [this] { AdoptScroll(); };
  b.OnPopupRequest = [this] { ShowPopup(QCursor::pos()); };
  // The board changed its mode by itself. Going through SpeedBtnClick brings the other boards and
  // the listeners of ModeChanged along; modes without a case here, such as paste and text, are not
  // passed on.
  b.OnModeChange = [this] {
    switch (board_->Mode) {
      case TPlatine::kModeZoom: SpeedBtnClick(2); break;
      case TPlatine::kModeSelect: SpeedBtnClick(1); break;
      case TPlatine::kModeWire: SpeedBtnClick(3); break;
      default: break;
    }
  };
  // The board reports the area in its own units; after conversion it grows by 2 pixels on each
  // side to allow for rounding and line width at the edge.
  b.OnInvalidate = [this](const TRect& r) { update(ToQRect(board_->ToDevice(r).Inflated(2))); };
  b.OnRepaint = [this] { update(); };
  b.OnShowHint = [this](const std::string& t) { ShowHint(t); };
  b.OnCopyPicture = [this](const TSize& s, const std::function<void(Canvas&)>& draw) { CopyPictureToClipboard(s, draw); };
  b.OnAktTools = [this](TPlatine&) { emit ToolsChanged(); };
  // Carries a selection on the board over to the panel. A macro without an element of its own is
  // represented by the element of its panel design. The panel is called only if its state differs
  // from the wanted one, and the position is looked up because SelectElement takes an index while
  // DeselectElement takes the element.
  b.OnSyncPanelSelection = [](TIOBauteil& c, bool on) {
    TFP_Element* e = c.FPElement;
    if (auto* m = dynamic_cast<TMakro*>(&c); m && !e)
      if (auto* pd = dynamic_cast<TPanelMakroDesign*>(m->Design())) e = pd->Design();
    TDesign* d = e ? e->OwnerDesign : nullptr;
    if (!d) return;
    const auto& all = d->Elements();
    auto it = std::find(all.begin(), all.end(), e);
    if (it == all.end()) return;
    if (on && !d->IsSelected(e))
      d->SelectElement(static_cast<int>(it - all.begin()));
    else if (!on && d->IsSelected(e))
      d->DeselectElement(e);
  };
  // A handler that is already set is kept. This one captures nothing of the view, so it can stay
  // on the board after the view has let go of it.
  if (!b.OnQuestion)
    b.OnQuestion = [](const std::string& caption, const std::string& text) {
      return ui::Ui().MessageBox(caption, text, ui::Buttons::YesNo, ui::Icon::Question) == ui::idYes;
    };
}

void TBoardView::Disconnect(TPlatine& b) {
  b.View = nullptr;
  // Cleared only while it still points to this view's display; one set by somebody else is left
  // alone.
  if (b.RunView == &liveView_) b.RunView = nullptr;
  b.OnChange = nullptr;
  b.OnPopupRequest = nullptr;
  b.OnModeChange = nullptr;
  b.OnInvalidate = nullptr;
  b.OnRepaint = nullptr;
  b.OnShowHint = nullptr;
  b.OnCopyPicture = nullptr;
  b.OnSyncPanelSelection = nullptr;
  ShowHint({});
}

// ---- scrolling ----------------------------------------------------------------------------

void TBoardView::AdoptScroll() {
  // Writes the board's offset into the bars and reads it back, because the bars clamp: with a
  // maximum of 600, a ScrollX of 900 becomes 600 in both places.
  if (!board_) return;
  // setValue fires valueChanged at once. Without the flag, setting the horizontal bar would run
  // ScrollBarsMoved, which would overwrite ScrollY with the vertical bar's old value before it was
  // used.
  adopting_ = true;
  scroll_->horizontalScrollBar()->setValue(board_->ScrollX);
  scroll_->verticalScrollBar()->setValue(board_->ScrollY);
  board_->ScrollX = scroll_->horizontalScrollBar()->value();
  board_->ScrollY = scroll_->verticalScrollBar()->value();
  adopting_ = false;
}

// The opposite direction to AdoptScroll: the user moved a bar and the board takes over the offset.
void TBoardView::ScrollBarsMoved() {
  if (adopting_ || !board_) return;
  board_->ScrollX = scroll_->horizontalScrollBar()->value();
  board_->ScrollY = scroll_->verticalScrollBar()->value();
}

void TBoardView::SizeChanged() {
  if (!board_) return;
  // The earlier value is restored rather than false, so that a call from inside an adoption does
  // not end it early.
  bool was = adopting_;
  adopting_ = true;  // the bars clamp while the size changes; the board's offset wins
  setFixedSize(board_->PixelWidth(), board_->PixelHeight());
  adopting_ = was;
  update();
}

TSize TBoardView::ParentClientSize() const {
  QSize s = scroll_->viewport()->size();
  return {s.width(), s.height()};
}

// lastMouse_ counts from the corner of the whole board, including what is scrolled away. With the
// board scrolled by 300, an x of 350 is 50 in the view.
TPoint TBoardView::MouseInParent() const {
  QPoint p = mapTo(scroll_->viewport(), lastMouse_);
  return {p.x(), p.y()};
}

// The middle of the visible part in the coordinates of the whole view widget: scrolled by 300 with
// a view 800 wide gives x = 700. The board must not be null; the zoom commands check that first.
TPoint TBoardView::ViewCentre() const {
  TSize c = ParentClientSize();
  return {board_->ScrollX + c.cx / 2, board_->ScrollY + c.cy / 2};
}

void TBoardView::MoveMouseTo(TPoint p) {
  // During a press in the library strip the pointer stays under the user's hand. lastMouse_ is
  // left alone too, so it keeps agreeing with the real pointer.
  if (holdPointer_) return;
  lastMouse_ = QPoint(p.X, p.Y);
  QCursor::setPos(mapToGlobal(lastMouse_));
}

// ---- dragging from the library strip --------------------------------------------------------

void TBoardView::LibraryPressBegin() {
  // First of the four library calls, made before the strip handles the press. Holding the pointer
  // keeps MoveMouseTo from pulling it out of the strip while the button is down.
  holdPointer_ = true;
  libraryDrag_ = libraryMoved_ = false;
  // Paste mode before the press: the press places nothing new.
  if (board_ && board_->Mode == TPlatine::kModePaste) holdPointer_ = false;
}

// Called once the press has been handled. Only a press that itself brought the board into paste
// mode starts a drag: LibraryPressBegin has already dropped holdPointer_ if that mode was on
// before.
void TBoardView::LibraryPressed() {
  libraryDrag_ = holdPointer_ && board_ && board_->Mode == TPlatine::kModePaste;
  if (!libraryDrag_) holdPointer_ = false;
}

void TBoardView::LibraryDragMove(const QPoint& globalPos) {
  if (!libraryDrag_ || !board_ || board_->Mode != TPlatine::kModePaste) return;
  QWidget* vp = scroll_->viewport();
  // Over the strip or outside the window the board hears nothing, so libraryMoved_ comes to mean
  // that the entry was over the board at least once. LibraryReleased uses that to tell a drag that
  // was given up from a plain click.
  if (!vp->rect().contains(vp->mapFromGlobal(globalPos))) return;
  const QPoint p = mapFromGlobal(globalPos);
  lastMouse_ = p;
  libraryMoved_ = true;
  board_->MouseMove(false, false, {p.x(), p.y()});
}

void TBoardView::LibraryReleased(const QPoint& globalPos) {
  const bool drag = libraryDrag_, moved = libraryMoved_;
  // holdPointer_ must be off before the end of this method, since MoveMouseTo does nothing while
  // it is set and a plain click relies on it.
  holdPointer_ = libraryDrag_ = libraryMoved_ = false;
  if (!drag || !board_ || board_->Mode != TPlatine::kModePaste) return;
  QWidget* vp = scroll_->viewport();
  if (vp->rect().contains(vp->mapFromGlobal(globalPos))) {
    // Dropped where the hand let go.
    LibraryDragMove(globalPos);
    holdPointer_ = false;
    const QPoint p = mapFromGlobal(globalPos);
    board_->MouseUp(TPlatine::kButtonLeft, {p.x(), p.y()});
    setFocus();
    return;
  }
  if (moved) {
    // Carried over the board and back out: nothing is placed.
    board_->EndDrag(TPlatine::kButtonRight);
    return;
  }
  // A click: the component comes to the middle of the view and follows the mouse.
  const TSize c = ParentClientSize();
  MoveMouseTo({board_->ScrollX + c.cx / 2, board_->ScrollY + c.cy / 2});
}

void TBoardView::SetAutoscroll(bool on) {
  if (on)
    autoscroll_->start();
  else
    autoscroll_->stop();
}

void TBoardView::Autoscroll() {
  if (!board_) return;
  // Taken before the tick, which changes the offset. With the mouse at 10 in the view and the
  // board scrolled from 300 to 320, the position on the board goes from 310 to 330.
  QPoint inView = mapTo(scroll_->viewport(), lastMouse_);
  board_->AutoscrollTick();
  // The mouse stays where it is over the view while the board scrolls under it.
  QPoint now = inView + QPoint(board_->ScrollX, board_->ScrollY);
  if (now != lastMouse_) {
    lastMouse_ = now;
    // A timer brings no mouse event to read the keys from, so their state is asked of the
    // application.
    Qt::KeyboardModifiers m = QApplication::keyboardModifiers();
    board_->MouseMove(m & Qt::ShiftModifier, m & Qt::ControlModifier, {now.x(), now.y()});
  }
}

// ---- painting -----------------------------------------------------------------------------

void TBoardView::InvalidateDevice(const TRect& r) { update(ToQRect(r.Normalized().Inflated(1))); }

void TBoardView::LiveDisplay::PaintObject(TBauteil& obj) {
  if (TPlatine* b = view_.board_) b->InvalidateObject(obj);
}

void TBoardView::LiveDisplay::DrawPinLevels(TIOBauteil& comp) {
  TPlatine* b = view_.board_;
  if (!b) return;
  // Only the pin lines change colour: a strip across each pin's end, as long as the level line
  // on either side (which side it is drawn on depends on the class and the mirroring).
  constexpr int kReach = 44, kHalfWidth = 8;
  // A pin at (100, 50) gives the strip from 56 to 144 across and 42 to 58 down, in board units.
  // Normalizing comes before the growth, so that swapped edges cannot make it shrink the area.
  auto strip = [&](const TBauteilPin& p) {
    const TRect r{p.X - kReach, p.Y - kHalfWidth, p.X + kReach, p.Y + kHalfWidth};
    view_.update(ToQRect(b->ToDevice(r).Normalized().Inflated(2)));
  };
  for (const TBauteilPin& p : comp.Inputs()) strip(p);
  for (const TBauteilPin& p : comp.Outputs()) strip(p);
}

void TBoardView::LiveDisplay::DrawStatus(TIOBauteil& comp) {
  // Every stepped component is asked for, about 57 times a second; repainted, they would cost
  // a fast run most of its steps. The status is drawn on a canvas that only takes note, and
  // the component is repainted where that note changed. A class's status may be drawn
  // anywhere on its body (a lamp, a counter's figures): the whole component is repainted.
  TPlatine* b = view_.board_;
  if (!b) return;
  SignatureCanvas probe;
  DrawLiveStatus(probe, comp);
  // A component seen for the first time is added and repainted; a known one is repainted only if
  // its number differs. The address serves purely as a key here.
  auto [it, added] = drawn_.try_emplace(&comp, probe.Signature());
  if (!added && it->second == probe.Signature()) return;
  it->second = probe.Signature();
  b->InvalidateObject(comp);
}

// After this, the next DrawStatus of a component counts as its first and repaints it once.
void TBoardView::LiveDisplay::Forget() { drawn_.clear(); }

void TBoardView::UpdateNow() {
  // Painting happens in the paint event; the pending areas are painted on the next pass.
}

void TBoardView::paintEvent(QPaintEvent* e) {
  if (!board_) {
    QPainter p(this);
    p.fillRect(e->rect(), palette().window());
    return;
  }
  QtCanvas c(this);
  board_->Paint(c);
  // Drawn after the board so that the overlays lie on top of it.
  board_->PaintOverlays(c);
}

// ---- mouse --------------------------------------------------------------------------------

namespace {
// Other buttons give -1, on which the press, release and double click handlers return without
// telling the board.
int ButtonOf(Qt::MouseButton b) {
  if (b == Qt::LeftButton) return TPlatine::kButtonLeft;
  if (b == Qt::RightButton) return TPlatine::kButtonRight;
  return -1;
}
TPoint At(const QMouseEvent* e) {
  QPoint p = e->position().toPoint();
  return {p.x(), p.y()};
}
}  // namespace

void TBoardView::mousePressEvent(QMouseEvent* e) {
  // Noted before the checks, because hints and scrolling work from the last position even if the
  // press does not reach the board.
  lastMouse_ = e->position().toPoint();
  int b = ButtonOf(e->button());
  if (!board_ || b < 0) return;
  board_->MouseDown(b, e->modifiers() & Qt::ShiftModifier, At(e));
}

void TBoardView::mouseMoveEvent(QMouseEvent* e) {
  QPoint p = e->position().toPoint();
  // The limit is the visible part, not the widget, which can be much larger, so the clamping is
  // done in view coordinates. In a view 800 wide an x of 830 becomes 799. The pointer is put back
  // and this same event goes on with the clamped point, so the board does not see the position
  // outside.
  if (confined_) {
    QWidget* vp = scroll_->viewport();
    QPoint inView = mapTo(vp, p);
    QRect r = vp->rect();
    QPoint clamped(std::clamp(inView.x(), r.left(), r.right()), std::clamp(inView.y(), r.top(), r.bottom()));
    if (clamped != inView) {
      QCursor::setPos(vp->mapToGlobal(clamped));
      p = mapFrom(vp, clamped);
    }
  }
  lastMouse_ = p;
  if (!board_) return;
  board_->MouseMove(e->modifiers() & Qt::ShiftModifier, e->modifiers() & Qt::ControlModifier, {p.x(), p.y()});
  HideHintOutsideSelect();
}

// Component hints belong to select mode; one shown when the mode changed would stay.
void TBoardView::HideHintOutsideSelect() {
  if (board_ && board_->Mode != TPlatine::kModeSelect) ShowHint({});
}

void TBoardView::mouseReleaseEvent(QMouseEvent* e) {
  lastMouse_ = e->position().toPoint();
  int b = ButtonOf(e->button());
  if (!board_ || b < 0) return;
  board_->MouseUp(b, At(e));
}

// Qt delivers the second press of a double click as this event in place of a press event. The
// MouseDown is therefore sent from here, as the partner of the release that follows.
void TBoardView::mouseDoubleClickEvent(QMouseEvent* e) {
  lastMouse_ = e->position().toPoint();
  int b = ButtonOf(e->button());
  if (!board_ || b < 0) return;
  // The board expects the second press after its double click (and skips it once).
  if (b == TPlatine::kButtonLeft) board_->DblClick();
  board_->MouseDown(b, e->modifiers() & Qt::ShiftModifier, At(e));
}

void TBoardView::wheelEvent(QWheelEvent* e) {
  if (!board_ || (board_->Mode != TPlatine::kModeZoom && board_->Mode != TPlatine::kModeSelect) ||
      e->angleDelta().y() == 0) {
    // An ignored wheel event goes on to the scroll area, which scrolls with it. That covers the
    // other modes and purely sideways turns.
    e->ignore();
    return;
  }
  QPoint p = e->position().toPoint();
  lastMouse_ = p;
  board_->WheelZoom(e->angleDelta().y() > 0, {p.x(), p.y()});
  e->accept();
}

void TBoardView::leaveEvent(QEvent*) {
  ShowHint({});
  if (board_) board_->HideDrawingAids();
}

void TBoardView::SetCursor(int id) {
  // Ids without a case keep the arrow.
  Qt::CursorShape shape = Qt::ArrowCursor;
  switch (id) {
    case TPlatine::kCursorZoom: shape = Qt::CrossCursor; break;
    case TPlatine::kCursorPaste: shape = Qt::OpenHandCursor; break;
    case TPlatine::kCursorPinEnd: shape = Qt::PointingHandCursor; break;
    case TPlatine::kCursorText: shape = Qt::IBeamCursor; break;
    case TPlatine::kCursorInvert: shape = Qt::UpArrowCursor; break;
    case TPlatine::kCursorNone: shape = Qt::BlankCursor; break;
    default: break;
  }
  if (cursor().shape() != shape) setCursor(QCursor(shape));
}

// ---- hints --------------------------------------------------------------------------------

void TBoardView::ShowHint(const std::string& text) {
  if (text.empty()) {
    if (hint_) hint_->hide();
    return;
  }
  // The box is a child of the window rather than of this view, so it may reach beyond the view's
  // edge and does not scroll with the board.
  QWidget* win = window();
  if (!hint_) {
    hint_ = new THintBox(win);
    hint_->setObjectName("HintBox");
  }
  if (hint_->HintText() != text) {
    // Hidden while the text changes, and shown again below once it has been moved to fit its new
    // size.
    hint_->hide();
    hint_->SetHintText(text);
  }
  QPoint m = mapTo(win, lastMouse_);
  // Keeps 10 pixels free at the right: in a window 1000 wide, a box of 200 starts at 790 at most.
  // If the box is wider than the window, the left edge wins and it starts at 0.
  int left = std::min(m.x(), win->width() - 10 - hint_->width());
  hint_->move(std::max(0, left), m.y() - 5 - hint_->height());
  hint_->show();
  hint_->raise();
}

void TBoardView::SetComponentHints(bool on) {
  project_.MainPlatine().ComponentHints = on;
  if (!on) ShowHint({});
}

// The setting belongs to the main board, whichever board is shown, so it survives a change of
// board. SetComponentHints works the same way.
void TBoardView::SetGrid(bool on) {
  project_.MainPlatine().GridVisible = on;
  update();
}

bool TBoardView::Grid() const { return project_.MainPlatine().GridVisible; }

// ---- popup menu ---------------------------------------------------------------------------

void TBoardView::ShowPopup(const QPoint& globalPos) {
  // A running board is a view: nothing of the popup applies to it.
  if (!board_ || board_->RunLocked()) return;
  // Deleted later rather than at once, since this may be reached while the old menu is still
  // handling an event.
  if (popup_) popup_->deleteLater();
  auto* m = new QMenu(this);
  popup_ = m;
  m->setObjectName("BauteilMenu");
  auto add = [&](const char* name, const std::string (&t)[3], auto handler) {
    QAction* a = m->addAction(ToQ(ByLanguage(t)));
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, handler);
    return a;
  };
  static const std::string tProps[3] = {"Eigenschaften", "Properties...", "Propriétés..."_a};
  static const std::string tHelp[3] = {"Hilfe zu \"", "Help for \"", "Aide pour \""};
  static const std::string tMore[3] = {"Weitere Informationen...", "More information...", "Plus d'information..."};
  static const std::string tCut[3] = {"Ausschneiden", "Cut", "Couper"};
  static const std::string tCopy[3] = {"Kopieren", "Copy", "Copier"};
  static const std::string tPaste[3] = {"Einfügen"_a, "Paste", "Coller"};
  static const std::string tDup[3] = {"Duplizieren", "Duplicate", "Dupliquer"};
  static const std::string tDel[3] = {"Löschen"_a, "Delete", "Effacer"};
  static const std::string tFront[3] = {"Nach vorne setzen", "To front", "Vers l'avant"};
  static const std::string tBack[3] = {"Nach hinten setzen", "To back", "Vers l'arrière"_a};
  static const std::string tFlip[3] = {"Drehen", "Flip", "Rotation"};
  static const std::string tMakro[3] = {"Makro bearbeiten", "Edit macro", "Editer macro"};

  bool any = board_->AnySelected();
  add("Eigenschaften", tProps, [this] { Properties(); })->setEnabled(board_->CanShowOptions());
  auto* single = dynamic_cast<TIOBauteil*>(board_->SelectedBauteil());
  // The handler asks for the selection again when it runs instead of keeping the pointer found
  // now, as the component could be gone by then.
  QAction* help = add("Hilfe2", tHelp, [this] {
    if (auto* c = dynamic_cast<TIOBauteil*>(board_->SelectedBauteil())) ShowComponentHelp(*c);
  });
  QAction* more = add("HerstellerDatenblattVertrieb1", tMore, [this] {
    const auto show = BiboHardwareHooks().ShowHerstellerInfo;
    if (TBauteil* b = board_->SelectedBauteil(); b && show) show(*b);
  });
  help->setVisible(single != nullptr);
  more->setVisible(single && std::string(single->ClassName()) == "TBTHardware");
  if (single) {
    // Library names may contain carriage returns as line breaks; as spaces they leave the menu
    // entry on one line.
    std::string name = single->BiboName();
    for (char& ch : name)
      if (ch == '\r') ch = ' ';
    help->setText(ToQ(ByLanguage(tHelp) + name + "\""));
  }
  m->addSeparator();
  add("Ausschneiden2", tCut, [this] { Cut(); })->setEnabled(any);
  add("Kopieren", tCopy, [this] { Copy(); })->setEnabled(any);
  add("Einfgen", tPaste, [this] { Paste(); })->setEnabled(CanPaste());
  add("Duplizieren", tDup, [this] { Duplicate(); })->setEnabled(any);
  add("Lschen2", tDel, [this] { Delete(); })->setEnabled(any);
  m->addSeparator();
  add("NachVorn", tFront, [this] { BringToFront(); })->setEnabled(any);
  add("NachHinten", tBack, [this] { SendToBack(); })->setEnabled(any);
  add("Tauschen", tFlip, [this] { Mirror(); })->setEnabled(board_->OneComponentSelected());
  m->addSeparator();
  add("Bearbeiten2", tMakro, [this] { EditMakro(); })->setEnabled(board_->OneMakroSelected());
  // Returns at once while the menu stays open, so the menu has to outlive this call; popup_ keeps
  // it until the next one replaces it.
  m->popup(globalPos);
}

// ---- clipboard ----------------------------------------------------------------------------

void TBoardView::CopyPictureToClipboard(const TSize& size, const std::function<void(Canvas&)>& draw) {
  // The picture's physical size (units of 0.01 mm) at 96 pixels per inch; a very large
  // selection is drawn smaller with a lower resolution, so that it keeps its size on paper.
  double w = size.cx * 96.0 / 2540.0, h = size.cy * 96.0 / 2540.0;
  // A width of 25400 units gives 960 pixels and stays at scale 1. A width of 254000 would give
  // 9600, so scale becomes 4000 / 9600: the image is 4000 pixels wide at 40 per inch and still
  // measures 2.54 m.
  double scale = 1.0;
  constexpr double kMaxSide = 4000.0;
  if (std::max(w, h) > kMaxSide) scale = kMaxSide / std::max(w, h);
  // At least one pixel each way, because QImage is null for an empty size.
  int pw = std::max(1, static_cast<int>(std::lround(w * scale)));
  int ph = std::max(1, static_cast<int>(std::lround(h * scale)));
  QImage img(pw, ph, QImage::Format_RGB32);
  img.fill(Qt::white);
  img.setDotsPerMeterX(static_cast<int>(std::lround(96.0 * scale / 0.0254)));
  img.setDotsPerMeterY(static_cast<int>(std::lround(96.0 * scale / 0.0254)));
  {
    // The block destroys the canvas before the finished image is read.
    QtCanvas c(&img);
    // One board unit is 0.2 mm on paper.
    TMapping m;
    // 2540 units of 0.2 mm are 508 mm, or 20 inches, which at 96 pixels per inch are 1920 pixels
    // at scale 1.
    m.WindowExt = {2540, 2540};
    m.ViewportExt = {static_cast<int>(std::lround(20 * 96 * scale)), static_cast<int>(std::lround(20 * 96 * scale))};
    c.SetMapping(m);
    draw(c);
  }
  auto* data = new QMimeData;
  data->setImageData(img);
  QByteArray png;
  QBuffer buf(&png);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  data->setData("image/png", png);
  // The circuit travels in the same clipboard entry as the picture: other programs take the image,
  // and Paste finds its own format.
  if (board_ && board_->CopyBuffer)
    data->setData(kMimeType, QByteArray(reinterpret_cast<const char*>(board_->CopyBuffer->data()),
                                        static_cast<qsizetype>(board_->CopyBuffer->size())));
  // Read now, because setMimeData takes ownership of data. The flag around that call lets
  // ClipboardChanged recognise a change announced during it as our own.
  const bool circuit = data->hasFormat(kMimeType);
  settingClipboard_ = true;
  QApplication::clipboard()->setMimeData(data);
  settingClipboard_ = false;
  clipboardCircuit_ = circuit;
}

void TBoardView::ClipboardChanged() {
  // Our own copy: what it holds is known, and an answer about the clipboard before it is old.
  if (settingClipboard_) {
    offerProbe_->Forget();
    clipboardAsked_ = false;
    return;
  }
  QClipboard* cb = QApplication::clipboard();
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    // On X11 every question about another program's clipboard is a round trip to that program,
    // which the toolkit waits for up to seconds: a program that took the clipboard and hangs
    // would hold the window (and a run) at every command update. The probe asks from a thread
    // of its own; until it answers, another program's data is not taken for a circuit.
    if (!cb->ownsClipboard()) {
      clipboardCircuit_ = false;
      clipboardAsked_ = true;
      offerProbe_->Ask();
    }
    return;
  }
  // Elsewhere the offered formats are known to the process when the change is announced.
  const QMimeData* md = cb->mimeData();
  clipboardCircuit_ = md && md->hasFormat(kMimeType);
}

// Works from the remembered flag and puts no question to the clipboard, so menus and buttons can
// call it often. Without a board, the clipboard alone decides.
bool TBoardView::CanPaste() const {
  if (board_ && board_->RunLocked()) return false;
  if (board_ && board_->CanPaste()) return true;
  return clipboardCircuit_;
}

void TBoardView::Copy() {
  if (board_) board_->CopySelection();
}

void TBoardView::Cut() {
  if (!board_ || board_->RunLocked()) return;
  board_->CopySelection();
  // The snapshot has to be taken before the deletion, while the components are still there for
  // Undo to bring back.
  board_->TakeSnapshot();
  board_->DeleteSelected();
}

void TBoardView::Paste() {
  // Refused before the clipboard is asked: a run does not wait on another program.
  if (!board_ || !board_->CopyBuffer || board_->RunLocked()) return;
  // A circuit on the clipboard (this program's or another's) is what the user copied last.
  ByteBuffer data = *board_->CopyBuffer;
  bool fromClipboard = false;
  // Paste right after another program took the clipboard, before the probe answered, is the
  // user's own act outside a run: the clipboard is asked then, rather than pasting our older copy.
  const QMimeData* md = clipboardCircuit_ || clipboardAsked_ ? QApplication::clipboard()->mimeData() : nullptr;
  if (md && md->hasFormat(kMimeType)) {
    QByteArray a = md->data(kMimeType);
    ByteBuffer clip(a.begin(), a.end());
    // Noted before data is replaced: the buffer needs updating only if the clipboard held
    // something other than our own copy.
    fromClipboard = clip != data;
    data = std::move(clip);
  }
  try {
    board_->PasteFromStream(data, kCopyVersion);
  } catch (const std::exception&) {
    ui::Ui().MessageBox("Kelvanto", WrongFormatText(), ui::Buttons::OK, ui::Icon::Error);
    return;
  }
  // Reached only after the stream was read without an exception, so a damaged clipboard does not
  // replace the good copy. From then on the foreign circuit can be pasted again even if the
  // clipboard changes.
  if (fromClipboard) *board_->CopyBuffer = data;
  emit ToolsChanged();
}

void TBoardView::Duplicate() {
  if (!board_ || board_->RunLocked()) return;
  Copy();
  Paste();
}

// Gives false without a board, for a class name that CreateBauteil rejects, and for an object that
// is not a TIOBauteil. The created component only serves to write the stream; it is destroyed on
// return, and the board builds its own from the stream.
bool TBoardView::PlaceComponent(const std::string& className) {
  if (!board_) return false;
  std::unique_ptr<TBauteil> b;
  try {
    b = CreateBauteil(className);
  } catch (const std::exception&) {
    return false;
  }
  auto* c = dynamic_cast<TIOBauteil*>(b.get());
  if (!c) return false;
  // The library's click stream: one component at (0, 0), without panel data.
  c->MoveBy({-c->X, -c->Y});
  ByteBuffer stream;
  TWriter w(stream);
  // The order is the stream's layout: the number of components, then the class name, the
  // component's data and whether panel data follows. The copy buffer is not involved.
  w.Integer(1);
  w.String(className);
  c->writeToStream(w);
  w.Boolean(false);
  // Must be set before the call, which then treats the stream as a library click. It is taken back
  // here if the paste is refused or throws, so that it cannot colour a later ordinary paste.
  board_->PasteFromLibrary = true;
  try {
    if (!board_->PasteFromStream(stream, kCopyVersion)) board_->PasteFromLibrary = false;
  } catch (const std::exception&) {
    board_->PasteFromLibrary = false;
    return false;
  }
  return true;
}

// ---- commands -----------------------------------------------------------------------------

void TBoardView::Delete() {
  if (!board_) return;
  board_->TakeSnapshot();
  board_->DeleteSelected();
}

void TBoardView::SelectAll() {
  if (board_) board_->SelectAll(true);
}
void TBoardView::BringToFront() {
  if (board_) board_->BringToFront();
}
void TBoardView::SendToBack() {
  if (board_) board_->SendToBack();
}
void TBoardView::Mirror() {
  if (board_) board_->Tauschen();
}
void TBoardView::Properties() {
  if (board_ && board_->CanShowOptions()) {
    board_->Eigenschaften();
    board_->Repaint();
  }
}
void TBoardView::TidyUp() {
  if (board_) board_->TidyUp();
}
void TBoardView::Undo() {
  if (board_) board_->Undo();
}
void TBoardView::Redo() {
  if (board_) board_->Redo();
}

void TBoardView::EditMakro() {
  if (!board_) return;
  // Opens the first selected macro in the board's object order and stops there.
  for (const auto& o : board_->Objects())
    if (auto* m = dynamic_cast<TMakro*>(o.get()); m && m->GetSelected()) {
      project_.MakroOpen(*m);
      return;
    }
}

void TBoardView::ZoomIn() {
  if (board_) board_->ZoomInAt(ViewCentre());
}
void TBoardView::ZoomOut() {
  if (board_) board_->ZoomOutAt(ViewCentre());
}
void TBoardView::ZoomAll() {
  if (board_) board_->ZoomAll();
}
void TBoardView::ZoomObjects() {
  if (board_) board_->ZoomToObjects(false);
}
void TBoardView::ZoomMarked() {
  if (board_) board_->ZoomToObjects(true);
}

void TBoardView::ShowObjectTree() {
  if (!board_) return;
  TObjektliste dlg(this);
  dlg.Fill(*board_, board_->RunLocked());
  dlg.exec();
}

// 2 is zoom and 3 is wire; any other tag falls back to select. Wire mode hides the system cursor.
void TBoardView::SpeedBtnClick(int tag) {
  int mode = TPlatine::kModeSelect, cursor = TPlatine::kCursorDefault;
  if (tag == 2) {
    mode = TPlatine::kModeZoom;
    cursor = TPlatine::kCursorZoom;
  } else if (tag == 3) {
    mode = TPlatine::kModeWire;
    cursor = TPlatine::kCursorNone;
  }
  // Applied to the whole list of boards, so the chosen tool stays the same when another board is
  // shown.
  for (TPlatine* b : project_.PlatineList()) b->SetMode(mode, cursor);
  HideHintOutsideSelect();
  emit ModeChanged(mode);
}

void TBoardView::SB_TextClick() {
  if (!board_) return;
  // Unlike SpeedBtnClick, text mode is set on the shown board only; the other boards keep theirs.
  board_->SetMode(TPlatine::kModeText, TPlatine::kCursorText);
  HideHintOutsideSelect();
  emit ModeChanged(TPlatine::kModeText);
}
