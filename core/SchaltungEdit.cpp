// The board's editing surface: mapping and zoom, painting of the visible part, the editing
// modes with their mouse handling, moving with the rubber band, wire drawing, text placing
// and the drawing aids. The view that hosts the board only forwards events and paints.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "core/BT_Makro.h"
#include "core/Bibo.h"
#include "core/Iobt.h"
#include "core/Schaltung.h"
#include "core/Segment.h"

namespace {

// A canvas that only maps: the hit tests of the objects ask it for the board's mapping.
class MappingCanvas final : public Canvas {
 public:
  void LineTo(int, int) override {}
  void Polyline(std::span<const TPoint>) override {}
  void Polygon(std::span<const TPoint>) override {}
  void Rectangle(int, int, int, int) override {}
  void RoundRect(int, int, int, int, int, int) override {}
  void Ellipse(int, int, int, int) override {}
  void Arc(int, int, int, int, int, int, int, int) override {}
  void Pie(int, int, int, int, int, int, int, int) override {}
  void Chord(int, int, int, int, int, int, int, int) override {}
  void FillRect(const TRect&) override {}
  void FrameRect(const TRect&) override {}
  void DrawFocusRect(const TRect&) override {}
  void GradientFill(const TRect&, TColor, TColor, TGradientDirection) override {}
  void TextOut(int, int, const std::string&) override {}
  void TextRect(const TRect&, int, int, const std::string&) override {}
  int DrawText(const std::string&, TRect&, unsigned) override { return 0; }
  TSize TextExtent(const std::string&) override { return {}; }
  void StretchDraw(const TRect&, const TBitmap&) override {}
  void CopyRect(const TRect&, const TBitmap&, const TRect&) override {}
  TColor GetPixel(int, int) override { return -1; }
  void SetPixel(int, int, TColor) override {}
  TRect DeviceBounds() const override { return {0, 0, 1 << 26, 1 << 26}; }
};

// The main window's palette of four light colours; boards select it before they paint.
const TPalette kBoardPalette = {RGB(230, 240, 248), RGB(255, 255, 246), RGB(230, 230, 230), RGB(220, 220, 250)};
constexpr TColor kRunBackground = 0xEFECEA;

int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

bool OneAxis(const TPoint& a, const TPoint& b) { return (a.X != b.X) != (a.Y != b.Y); }

std::uint64_t Key(const TPoint& p) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.X)) << 32) | static_cast<std::uint32_t>(p.Y);
}

TRect Span(TPoint a, TPoint b) { return TRect{a.X, a.Y, b.X, b.Y}.Normalized(); }

}  // namespace

// ---- mapping and zoom ---------------------------------------------------------------------

void TPlatine::SetZoom(double z) {
  if (!(z <= kMaxZoom)) z = kMaxZoom;  // also a NaN
  if (z < kMinZoom) z = kMinZoom;
  zoom_ = z;
  std::int64_t vp = RoundEven(zoom_ * 16);
  pixelSize_ = static_cast<int>(std::int64_t{kBoardSize} * vp / 254);
  if (View) View->SizeChanged();
}

TMapping TPlatine::Mapping(TPoint viewportOrg) const {
  TMapping m;
  int vp = RoundEven(zoom_ * 16);
  m.WindowExt = {254, 254};
  m.ViewportExt = {vp, vp};
  m.ViewportOrg = viewportOrg;
  return m;
}

void TPlatine::SetMapping(Canvas& c, TPoint viewportOrg) const { c.SetMapping(Mapping(viewportOrg)); }

TPoint TPlatine::ToBoard(TPoint device) const { return Mapping().DPtoLP(device); }
TPoint TPlatine::ToDevice(TPoint board) const { return Mapping().LPtoDP(board); }
TRect TPlatine::ToDevice(const TRect& board) const { return Mapping().LPtoDP(board); }

TPoint TPlatine::Snap(TPoint p) const {
  auto s = [](int v) { return RoundEven(static_cast<double>(v) / kGrid) * kGrid; };
  return {s(p.X), s(p.Y)};
}

TPoint TPlatine::OrthogonalEnd(TPoint a, TPoint q) {
  if (std::abs(q.Y - a.Y) >= std::abs(q.X - a.X)) return {a.X, q.Y};
  return {q.X, a.Y};
}

void TPlatine::Changed() {
  if (OnChange) OnChange();
}

namespace {
TSize ClientOf(const TPlatine::Host* v) { return v ? v->ParentClientSize() : TSize{800, 600}; }
}  // namespace

void TPlatine::ZoomAll() {
  TSize c = ClientOf(View);
  SetZoom(std::min(c.cx * 15.0 / kBoardSize, c.cy * 15.0 / kBoardSize));
  ScrollX = ScrollY = 0;
  Repaint();
  Changed();
}

void TPlatine::ZoomToObjects(bool selectedOnly) {
  bool any = false;
  for (auto& o : objects_)
    if (!selectedOnly || o->GetSelected()) {
      any = true;
      break;
    }
  if (!any) return;
  TRect u = SelectionBounds(selectedOnly);
  TRect d = ToDevice(u);
  TSize c = ClientOf(View);
  double fx = d.Width() > 0 ? (c.cx - 30.0) / d.Width() : kMaxZoom;
  double fy = d.Height() > 0 ? (c.cy - 30.0) / d.Height() : kMaxZoom;
  SetZoom(zoom_ * std::min(fx, fy));
  TPoint centre = ToDevice(TPoint{(u.Left + u.Right) / 2, (u.Top + u.Bottom) / 2});
  ScrollX = centre.X - c.cx / 2;
  ScrollY = centre.Y - c.cy / 2;
  Repaint();
  Changed();
}

namespace {
// Scrolls so that the board point lies in the middle of the view.
void CentreOn(TPlatine& b, TPoint boardPt) {
  TSize c = ClientOf(b.View);
  TPoint d = b.ToDevice(boardPt);
  b.ScrollX = d.X - c.cx / 2;
  b.ScrollY = d.Y - c.cy / 2;
}
}  // namespace

void TPlatine::ZoomInAt(TPoint pt) {
  TPoint bp = ToBoard(pt);
  SetZoom(zoom_ * 1.4);
  CentreOn(*this, bp);
  Changed();
  Repaint();
}

void TPlatine::ZoomOutAt(TPoint pt) {
  TPoint bp = ToBoard(pt);
  SetZoom(zoom_ / 1.4);
  CentreOn(*this, bp);
  Changed();
  Repaint();
}

void TPlatine::WheelZoom(bool up, TPoint pt) {
  TPoint bp = ToBoard(pt);
  SetZoom(up ? zoom_ * 1.1 : zoom_ / 1.1);
  CentreOn(*this, bp);
  Changed();
  Repaint();
  if (View) View->MoveMouseTo(ToDevice(bp));
}

// ---- painting -----------------------------------------------------------------------------

void TPlatine::Paint(Canvas& c, TPoint viewportOrg) {
  if (Destroying) return;
  SetMapping(c, viewportOrg);
  c.SelectPalette(&kBoardPalette);
  const TPlatine& top = TopBoard ? *TopBoard : *this;
  TRect board{0, 0, kBoardSize, kBoardSize};
  TRect clip;
  if (!IntersectRect(clip, board, c.ClipRect().Inflated(1))) return;
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(top.RunMode ? kRunBackground : PaletteIndex(1));
  c.FillRect(clip);
  if (top.GridVisible && !RunMode) {
    c.Pen.SetStyle(psSolid);
    c.Pen.SetMode(pmCopy);
    c.Pen.SetWidth(1);
    c.Pen.SetColor(PaletteIndex(2));
    int s = kGrid;
    while (c.LPtoDPX(s) < 10 && s < kBoardSize) s *= 2;
    // Only the lines that cross the part being painted.
    int k0 = std::max(0, clip.Top / s), k1 = std::min(kBoardSize / s, clip.Bottom / s + 1);
    for (int k = k0; k <= k1; ++k) {
      c.MoveTo(clip.Left, k * s);
      c.LineTo(clip.Right, k * s);
    }
    k0 = std::max(0, clip.Left / s);
    k1 = std::min(kBoardSize / s, clip.Right / s + 1);
    for (int k = k0; k <= k1; ++k) {
      c.MoveTo(k * s, clip.Top);
      c.LineTo(k * s, clip.Bottom);
    }
  }
  DrawObjects(c);
}

void TPlatine::DrawObjects(Canvas& c) {
  TRect clip = c.ClipRect().Inflated(1);
  for (auto& o : objects_) {
    o->PrintMode = PrintMode;
    if (o->Bounds().Intersects(clip)) {
      c.Save();
      o->Paint(c);
      c.Restore();
    }
    o->PrintMode = false;
  }
}

void TPlatine::PaintOverlays(Canvas& c, TPoint viewportOrg) {
  SetMapping(c, viewportOrg);
  c.SelectPalette(&kBoardPalette);
  c.Pen.SetMode(pmCopy);
  c.Pen.SetStyle(psSolid);
  if (bandActive_) {
    c.Pen.SetColor(clRed);
    c.Pen.SetWidth(3);
    for (const TBandPoint& p : band_) {
      c.MoveTo(p.Fixed.X, p.Fixed.Y);
      c.LineTo(p.Moving.X, p.Moving.Y);
    }
  }
  if (lineShown_) {
    c.Pen.SetColor(clNavy);
    c.Pen.SetWidth(5);
    c.MoveTo(lineStart_.X, lineStart_.Y);
    c.LineTo(lineEnd_.X, lineEnd_.Y);
  }
  // Frame and crosshair are drawn in pixels.
  c.SetMapping(TMapping{{0, 0}, {1, 1}, viewportOrg, {1, 1}});
  c.Pen.SetWidth(1);
  if (crossShown_) {
    TPoint d = ToDevice(crossPt_);
    TRect clip = c.ClipRect();
    c.Pen.SetColor(clGray);
    c.MoveTo(0, d.Y);
    c.LineTo(std::max(clip.Right, pixelSize_), d.Y);
    c.MoveTo(d.X, 0);
    c.LineTo(d.X, std::max(clip.Bottom, pixelSize_));
  }
  if (selectorOn_ && selRect_.Left != -1) {
    c.Pen.SetColor(clBlack);
    c.Pen.SetStyle(psDot);
    c.Brush.SetStyle(bsClear);
    TRect r = selRect_.Normalized();
    c.Rectangle(r.Left - 1, r.Top - 1, r.Right + 2, r.Bottom + 2);
  }
}

// ---- drawing aids -------------------------------------------------------------------------

void TPlatine::StartSelector(TPoint pt) {
  selectorOn_ = true;
  selAnchor_ = pt;
  selRect_ = {pt.X, pt.Y, pt.X, pt.Y};
  selSquare_ = selCentred_ = false;
  if (View) View->InvalidateDevice(selRect_.Inflated(3));
}

void TPlatine::MoveSelector(TPoint pt, bool square, bool centred) {
  if (!selectorOn_) return;
  TRect old = selRect_.Normalized();
  TPoint a = selAnchor_;
  int dx = pt.X - a.X, dy = pt.Y - a.Y;
  if (square) {
    if (std::abs(dy) < std::abs(dx))
      dy = dy < 0 ? -std::abs(dx) : std::abs(dx);
    else
      dx = dx < 0 ? -std::abs(dy) : std::abs(dy);
  }
  if (centred)
    selRect_ = {a.X - dx, a.Y - dy, a.X + dx, a.Y + dy};
  else
    selRect_ = {a.X, a.Y, a.X + dx, a.Y + dy};
  if (View) {
    View->InvalidateDevice(old.Inflated(3));
    View->InvalidateDevice(selRect_.Normalized().Inflated(3));
  }
}

void TPlatine::StopSelector() {
  if (!selectorOn_) return;
  selectorOn_ = false;
  if (View) View->InvalidateDevice(selRect_.Normalized().Inflated(3));
}

void TPlatine::InvalidateLine() {
  if (View) View->InvalidateDevice(ToDevice(Span(lineStart_, lineEnd_)).Inflated(RoundEven(zoom_ * 16 * 5 / 254.0) + 3));
}

void TPlatine::ShowLine(bool on) {
  on = on && lineExists_;
  if (on == lineShown_) return;
  lineShown_ = on;
  InvalidateLine();
}

void TPlatine::SetLine(TPoint a, TPoint b) {
  if (a == lineStart_ && b == lineEnd_) return;  // redrawn only when its ends changed
  if (lineShown_) InvalidateLine();
  lineStart_ = a;
  lineEnd_ = b;
  if (lineShown_) InvalidateLine();
}

void TPlatine::InvalidateCrosshair() {
  if (!View) return;
  TPoint d = ToDevice(crossPt_);
  View->InvalidateDevice({0, d.Y - 1, pixelSize_, d.Y + 2});
  View->InvalidateDevice({d.X - 1, 0, d.X + 2, pixelSize_});
}

void TPlatine::ShowCrosshair(bool on) {
  on = on && crossExists_;
  if (on == crossShown_) return;
  crossShown_ = on;
  InvalidateCrosshair();
}

void TPlatine::InvalidateBand() {
  if (!View) return;
  for (const TBandPoint& p : band_) View->InvalidateDevice(ToDevice(Span(p.Fixed, p.Moving)).Inflated(4));
}

void TPlatine::SetViewCursor(int id) {
  if (View) View->SetCursor(id);
}

void TPlatine::Confine(bool on) {
  if (View) View->ConfineCursor(on);
}

void TPlatine::Autoscroll(bool on) {
  autoscrollOn_ = on;
  if (!on) scrollDir_ = 0;
  if (View) View->SetAutoscroll(on);
}

void TPlatine::HideDrawingAids() {
  ShowCrosshair(false);
  ShowLine(false);
}

void TPlatine::SetMode(int mode, int cursor) {
  AbandonGesture();
  Mode = mode;
  SavedMode = mode;
  Cursor = cursor;
  SetViewCursor(cursor);
  if (mode != kModeWire) ShowCrosshair(false);
}

// ---- queries ------------------------------------------------------------------------------

TPoint TPlatine::WireSnap(TPoint boardPt) const {
  // At low zoom one grid step is only a few pixels: a click that misses a pin end by a pixel
  // or two would end the wire one step beside it, unconnected. A pin end within a few pixels
  // (at least the pin's own catch square) takes the wire instead of the nearest grid point.
  const int px = std::max(1, static_cast<int>(std::lround(zoom_ * 16)));
  const int reach = std::max(10, 6 * 254 / px);
  TPoint best = Snap(boardPt);
  long long bestDist = -1;
  for (auto& o : objects_) {
    auto* s = dynamic_cast<TSegment*>(o.get());
    if (!s || !s->IsPinStub()) continue;
    const int dx = std::abs(s->P1.X - boardPt.X), dy = std::abs(s->P1.Y - boardPt.Y);
    if (dx > reach || dy > reach) continue;
    const long long d = 1LL * dx * dx + 1LL * dy * dy;
    if (bestDist < 0 || d < bestDist) {
      bestDist = d;
      best = s->P1;
    }
  }
  return best;
}

bool TPlatine::IsOnPinEnd(TPoint boardPt) const {
  for (auto& o : objects_)
    if (o->HitAnschluss(boardPt)) return true;
  return false;
}

TSegment* TPlatine::FindInvertStub(TPoint boardPt) const {
  for (auto& o : objects_)
    if (o->HitInvert(boardPt)) return dynamic_cast<TSegment*>(o.get());
  return nullptr;
}

bool TPlatine::OneMakroSelected() const { return dynamic_cast<TMakro*>(SelectedBauteil()) != nullptr; }

// ---- mouse --------------------------------------------------------------------------------

void TPlatine::MouseDown(int button, bool shift, TPoint pt) {
  if (RunLocked()) {
    RunViewMouseDown(button, pt);
    return;
  }
  if (skipNextMouseDown_) {
    skipNextMouseDown_ = false;
    return;
  }
  if (button == kButtonRight) {
    StopSelector();
    if (Mode == kModeSelect) SelectAt(pt, button, shift);
    if (Mode == kModeText) {
      Mode = kModeSelect;
      SetViewCursor(kCursorDefault);
    }
  }
  if (button == kButtonLeft) {
    TPoint bp = ToBoard(pt);
    if (Mode == kModeSelect && IsOnPinEnd(bp)) {
      Mode = kModeWire;
      if (OnModeChange) OnModeChange();
    }
    if (Mode == kModeSelect) {
      if (TSegment* stub = FindInvertStub(bp)) {
        if (TBauteilPin* pin = stub->Pin()) {
          TakeSnapshot();
          pin->Inverted = !pin->Inverted;
          MarkModified();
          if (stub->PinOwner) InvalidateObject(*stub->PinOwner);
          Repaint();
        }
      }
    }
    switch (Mode) {
      case kModeZoom:
        StartSelector(pt);
        break;
      case kModeSelect:
        SelectAt(pt, button, shift);
        break;
      case kModeWire:
        TakeSnapshot();
        WireClick(button, pt);
        break;
      case kModeText: {
        TakeSnapshot();
        auto text = std::make_unique<TText>();
        TPoint at = Snap(bp);
        text->X = at.X;
        text->Y = at.Y;
        TBauteil& t = AddBauteil(std::move(text));
        SelectAll(false);
        Select(&t, true);
        InvalidateObject(t);
        t.Eigenschaften();
        InvalidateObject(t);
        Mode = kModeSelect;
        SavedMode = kModeSelect;
        SetViewCursor(kCursorDefault);
        MarkModified();
        if (OnModeChange) OnModeChange();
        break;
      }
      default:
        break;
    }
  } else if (button == kButtonRight) {
    switch (Mode) {
      case kModeZoom:
        ZoomOutAt(pt);
        break;
      case kModeSelect:
        if (OnPopupRequest) OnPopupRequest();
        break;
      case kModeWire:
        WireClick(button, pt);
        break;
      case kModePaste:
        EndDrag(button);
        break;
      default:
        break;
    }
  }
}

void TPlatine::SelectAt(TPoint pt, int button, bool shift) {
  MappingCanvas mc;
  SetMapping(mc);
  bool hit = false, drag = false;
  // Selecting changes no list order, so the list can be walked while selecting.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    TBauteil* o = objects_[i].get();
    if (!o->HitTest(pt, mc)) continue;
    hit = true;
    if (shift) {
      Select(o, !o->GetSelected());
    } else {
      if (!o->GetSelected()) {
        SelectAll(false);
        Select(o, true);
      }
      if (button == kButtonLeft) drag = true;
    }
  }
  if (drag) {
    anchor_ = pt;
    dragging_ = true;
    moved_ = false;
    CollectRubberBand();
    Confine(true);
    Autoscroll(true);
  }
  if (!hit && button == kButtonLeft) {
    if (!shift) SelectAll(false);
    StartSelector(pt);
  }
}

bool TPlatine::HitAnythingAt(TPoint pt) const {
  MappingCanvas mc;
  SetMapping(mc);
  for (auto& o : objects_)
    if (o->HitTest(pt, mc)) return true;
  return false;
}

void TPlatine::MouseMove(bool shift, bool ctrl, TPoint pt) {
  if (RunLocked()) {
    RunViewMouseMove(shift, ctrl, pt);
    return;
  }
  TPoint bp = ToBoard(pt);
  if (Mode == kModeSelect) {
    int cur = kCursorDefault;
    if (IsOnPinEnd(bp))
      cur = kCursorPinEnd;
    else if (FindInvertStub(bp))
      cur = kCursorInvert;
    SetViewCursor(cur);
  } else if (Mode == kModeWire) {
    SetViewCursor(kCursorNone);
  }
  if (selectorOn_) MoveSelector(pt, shift, ctrl);
  if (dragging_) {
    if (Mode == kModeSelect || Mode == kModePaste) {
      MoveSelection(pt);
    } else if (Mode == kModeWire && lineExists_) {
      SetLine(anchor_, OrthogonalEnd(anchor_, WireSnap(bp)));
      ShowLine(true);
    }
  }
  if (Mode == kModeSelect) {
    MappingCanvas mc;
    SetMapping(mc);
    const TPlatine& top = TopBoard ? *TopBoard : *this;
    ShowBauteilHint(pt, mc, top.ComponentHints);
  } else if (Mode == kModeWire) {
    TPoint s = WireSnap(bp);
    if (!crossExists_ || s != crossPt_) {
      ShowCrosshair(false);
      crossExists_ = true;
      crossPt_ = s;
      ShowCrosshair(true);
    }
  }
  UpdateAutoscrollDirection();
  if (scrollDir_ != 0) {
    ShowCrosshair(false);
    ShowLine(false);
  }
}

void TPlatine::UpdateAutoscrollDirection() {
  if (!View) {
    scrollDir_ = 0;
    return;
  }
  TPoint m = View->MouseInParent();
  TSize c = View->ParentClientSize();
  int dir = 0;
  if (m.X > c.cx - 20) dir = 4;
  if (m.X < 20) dir = 3;
  if (m.Y > c.cy - 20) dir = 2;
  if (m.Y < 20) dir = 1;
  scrollDir_ = dir;
}

void TPlatine::AutoscrollTick() {
  if (!autoscrollOn_ || scrollDir_ == 0) return;
  int d = RoundEven(zoom_ * 2);
  switch (scrollDir_) {
    case 1: ScrollY -= d; break;
    case 2: ScrollY += d; break;
    case 3: ScrollX -= d; break;
    case 4: ScrollX += d; break;
    default: break;
  }
  ShowLine(false);
  Changed();
  if (View) View->UpdateNow();
}

void TPlatine::ZoomToFrame(TPoint pt) {
  TRect r = selRect_.Normalized();
  StopSelector();
  if (r.Width() < 5 || r.Height() < 5) {
    ZoomInAt(pt);
    return;
  }
  TSize c = ClientOf(View);
  TPoint centre = ToBoard(TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  SetZoom(zoom_ * std::min(static_cast<double>(c.cx) / r.Width(), static_cast<double>(c.cy) / r.Height()));
  CentreOn(*this, centre);
  Changed();
  Repaint();
}

void TPlatine::MouseUp(int button, TPoint pt) {
  if (RunLocked()) {
    RunViewMouseUp(button, pt);
    return;
  }
  if (button == kButtonLeft) {
    if (Mode == kModeZoom && selectorOn_) {
      ZoomToFrame(pt);
    } else if (Mode == kModeSelect || Mode == kModePaste) {
      if (selectorOn_) {
        TRect r = selRect_.Normalized();
        StopSelector();
        for (auto& o : objects_)
          if (ToDevice(o->Bounds()).Intersects(r.Inflated(1))) Select(o.get(), true);
      }
      if (dragging_) EndDrag(button);
    }
  }
  if (OnAktTools) OnAktTools(*this);
}

void TPlatine::DblClick() {
  // During a run a double click is two clicks of the view: each zooms in.
  if (RunLocked() || Mode != kModeSelect || !CanShowOptions()) return;
  skipNextMouseDown_ = true;
  // A drag the first click started must not go on behind the dialog.
  if (dragging_) EndDrag(kButtonLeft);
  Eigenschaften();
  Repaint();
}

// ---- the board as a view during a run ---------------------------------------------------------

void TPlatine::RunViewMouseDown(int button, TPoint pt) {
  if (button == kButtonLeft) {
    StartSelector(pt);
  } else if (button == kButtonRight) {
    StopSelector();
    ZoomOutAt(pt);
  }
}

void TPlatine::RunViewMouseMove(bool shift, bool ctrl, TPoint pt) {
  SetViewCursor(kCursorZoom);
  if (selectorOn_) MoveSelector(pt, shift, ctrl);
}

void TPlatine::RunViewMouseUp(int button, TPoint pt) {
  if (button == kButtonLeft && selectorOn_) ZoomToFrame(pt);
}

void TPlatine::EndGesture() {
  skipNextMouseDown_ = false;
  StopSelector();
  if (dragging_) {
    if (Mode == kModeWire) {
      WireClick(kButtonRight, {});
    } else {
      // A component placed from the library lands where it is; its options wait for the user.
      PasteFromLibrary = false;
      EndDrag(kButtonLeft);
    }
  }
  if (Mode == kModeWire) {
    ShowCrosshair(false);
    crossExists_ = false;
  }
  Autoscroll(false);
  if (OnShowHint) OnShowHint({});
}

void TPlatine::AbandonGesture() {
  StopSelector();
  if (dragging_) {
    if (Mode == kModeWire) {
      WireClick(kButtonRight, {});
    } else {
      // A paste that follows the mouse lands where it is, as at a run's start: taking it back
      // would delete what the new road may already hold (a pasted macro whose tab opens). A
      // paste the caller is preparing keeps its library mark through the drop of a moved
      // selection.
      const bool pasting = Mode == kModePaste, fromLibrary = PasteFromLibrary;
      PasteFromLibrary = false;
      EndDrag(kButtonLeft);
      if (!pasting) PasteFromLibrary = fromLibrary;
    }
  }
  Autoscroll(false);
}

void TPlatine::SetRunLock(bool on) {
  TPlatine& top = TopBoard ? *TopBoard : *this;
  if (&top != this) {
    top.SetRunLock(on);
    return;
  }
  if (runLock_ == on) return;
  // Every board under the top one: a macro's tab may be the one a gesture is going on in.
  std::vector<TPlatine*> boards{this};
  for (std::size_t i = 0; i < boards.size() && boards.size() <= 100000; ++i)
    for (auto& o : boards[i]->objects_)
      if (auto* m = dynamic_cast<TMakro*>(o.get()))
        if (TPlatine* inner = m->InnerBoard(); inner && inner != boards[i]) boards.push_back(inner);
  if (on)
    for (TPlatine* b : boards) b->EndGesture();
  runLock_ = on;
  for (TPlatine* b : boards) {
    b->StopSelector();
    b->SetViewCursor(on ? kCursorZoom : b->Cursor);
  }
}

// ---- moving -------------------------------------------------------------------------------

void TPlatine::CollectRubberBand() {
  ClearRubberBand();
  std::vector<TSegment*> segs;
  for (auto& o : objects_)
    if (auto* s = dynamic_cast<TSegment*>(o.get())) segs.push_back(s);
  // The selected ends that unselected segments share: only the selection's ends are hashed, so
  // dragging a part of a large board does not pay for the rest of it.
  std::unordered_set<std::uint64_t> selected, loose;
  for (TSegment* s : segs)
    if (s->Selected) {
      selected.insert(Key(s->P1));
      selected.insert(Key(s->P2));
    }
  for (TSegment* s : segs)
    if (!s->Selected)
      for (const TPoint& p : {s->P1, s->P2})
        if (selected.count(Key(p))) loose.insert(Key(p));
  std::unordered_set<std::uint64_t> taken;
  for (TSegment* s : segs) {
    if (!s->Selected) continue;
    for (const TPoint& p : {s->P1, s->P2})
      if (loose.count(Key(p)) && taken.insert(Key(p)).second) band_.push_back({p, p});
  }
  bandActive_ = !band_.empty();
}

void TPlatine::ClearRubberBand() {
  if (bandActive_) InvalidateBand();
  band_.clear();
  bandActive_ = false;
}

void TPlatine::MoveSelection(TPoint pt) {
  if (Refuses()) return;
  TPoint a = ToBoard(anchor_), b = ToBoard(pt);
  TPoint delta = Snap(b - a);
  if (delta == TPoint{}) return;
  TRect sel = SelectionBounds(true);
  TRect moved = sel.Offset(delta);
  if (moved.Left < 0 || moved.Top < 0 || moved.Right > kBoardSize || moved.Bottom > kBoardSize) return;
  moved_ = true;
  if (firstMove_) {
    firstMove_ = false;
    TakeSnapshot();
    LoosenSelection();
  }
  for (auto& o : objects_)
    if (o->GetSelected()) o->MoveBy(delta);
  if (View) {
    View->InvalidateDevice(ToDevice(sel.Inflated(50)));
    View->InvalidateDevice(ToDevice(moved.Inflated(50)));
  }
  if (bandActive_) {
    InvalidateBand();
    for (TBandPoint& p : band_) p.Moving = p.Moving + delta;
    if (!OneAxis(band_.front().Fixed, band_.front().Moving)) {
      bandActive_ = false;
    }
    InvalidateBand();
    if (!bandActive_) band_.clear();
  }
  if (View) View->UpdateNow();
  TPoint d = ToDevice(delta);
  anchor_ = anchor_ + d;
}

void TPlatine::EndDrag(int button) {
  if (Refuses()) return;
  if (bandActive_ && moved_) {
    for (const TBandPoint& p : band_) {
      if (!OneAxis(p.Fixed, p.Moving)) continue;
      auto seg = std::make_unique<TSegment>(p.Fixed, p.Moving);
      seg->Normalize();
      TBauteil& s = AddBauteil(std::move(seg));
      Select(&s, true);
    }
    TidyWires();
  }
  ClearRubberBand();
  if (button == kButtonLeft)
    TidyWires();
  else
    DeleteSelected();
  if (moved_) MarkModified();
  bool pasting = Mode == kModePaste;
  bool fromLibrary = PasteFromLibrary;
  dragging_ = false;
  Autoscroll(false);
  firstMove_ = true;
  moved_ = false;
  Confine(false);
  if (pasting) {
    Mode = SavedMode;
    Cursor = SavedCursor;
    SetViewCursor(Cursor);
    if (View) View->UpdateNow();
    // A hardware component placed from the library opens its options.
    if (fromLibrary) LibraryDropEnded(*this, button == kButtonLeft);
  }
  PasteFromLibrary = false;
  Repaint();
}

// ---- wires --------------------------------------------------------------------------------

void TPlatine::WireClick(int button, TPoint pt) {
  if (Refuses()) return;
  TPoint q = WireSnap(ToBoard(pt));
  if (!dragging_) {
    if (button == kButtonLeft) {
      SelectAll(false);
      lineExists_ = true;
      lineShown_ = false;
      dragging_ = true;
      Confine(true);
      anchor_ = q;
      lineStart_ = lineEnd_ = q;
    } else {
      ShowCrosshair(false);
      crossExists_ = false;
      Mode = kModeSelect;
      SavedMode = kModeSelect;
      Cursor = kCursorDefault;
      SetViewCursor(Cursor);
      MarkModified();
      if (OnModeChange) OnModeChange();
    }
    return;
  }
  if (button == kButtonLeft) {
    ShowCrosshair(false);
    ShowLine(false);
    TPoint e = OrthogonalEnd(anchor_, q);
    auto seg = std::make_unique<TSegment>(anchor_, e);
    seg->Normalize();
    TBauteil& s = AddBauteil(std::move(seg));
    // The network around the new wire: it and the unselected segments touching it.
    SelectAll(false);
    Select(&s, true);
    TidyWires();
    SelectAll(false);
    anchor_ = e;
    lineStart_ = lineEnd_ = e;
    if (View) View->UpdateNow();
    ShowCrosshair(true);
  } else {
    ShowLine(false);
    lineExists_ = false;
    dragging_ = false;
    Confine(false);
    Autoscroll(false);
    ShowCrosshair(false);
    MarkModified();
  }
}

// ---- tidy-up ------------------------------------------------------------------------------

void TPlatine::TidyUp() {
  if (Refuses()) return;
  SelectAll(false);
  DeleteEmptySegments();
  // Per point, the unselected segments that end there; a wire is dangling while one of its
  // ends has no other. Selecting a wire can only make its neighbours dangle, so a work list
  // finds the same set as selecting dangling wires one at a time.
  std::unordered_map<std::uint64_t, std::vector<TSegment*>> at;
  std::vector<TSegment*> wires;
  for (auto& o : objects_) {
    auto* s = dynamic_cast<TSegment*>(o.get());
    if (!s) continue;
    at[Key(s->P1)].push_back(s);
    if (s->P2 != s->P1) at[Key(s->P2)].push_back(s);
    if (!s->IsPinStub()) wires.push_back(s);
  }
  auto others = [&](TSegment* s, const TPoint& p) {
    int n = 0;
    for (TSegment* t : at[Key(p)])
      if (t != s && !t->Selected) ++n;
    return n;
  };
  auto dangling = [&](TSegment* s) { return others(s, s->P1) == 0 || others(s, s->P2) == 0; };
  std::vector<TSegment*> work(wires.rbegin(), wires.rend());
  while (!work.empty()) {
    TSegment* s = work.back();
    work.pop_back();
    if (s->Selected || !dangling(s)) continue;
    Select(s, true);
    for (const TPoint& p : {s->P1, s->P2})
      for (TSegment* t : at[Key(p)])
        if (!t->Selected && !t->IsPinStub()) work.push_back(t);
  }
  Repaint();
}
