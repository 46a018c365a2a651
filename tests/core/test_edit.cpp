// The board's editing surface driven through its mouse handlers, as the view forwards them.
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "MapOnlyCanvas.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Translator.h"

namespace {

template <class T>
std::vector<T*> All(const TPlatine& b) {
  std::vector<T*> v;
  for (auto& o : b.Objects())
    if (auto* t = dynamic_cast<T*>(o.get())) v.push_back(t);
  return v;
}

std::vector<TSegment*> Wires(const TPlatine& b) {
  std::vector<TSegment*> v;
  for (TSegment* s : All<TSegment>(b))
    if (!s->IsPinStub()) v.push_back(s);
  return v;
}

// A board point as the mouse gives it (zoom 5: 254 units are 80 pixels).
TPoint D(const TPlatine& b, int x, int y) { return b.ToDevice(TPoint{x, y}); }

constexpr int L = TPlatine::kButtonLeft;
constexpr int R = TPlatine::kButtonRight;

void Click(TPlatine& b, int button, TPoint p, bool shift = false) {
  b.MouseDown(button, shift, p);
  b.MouseUp(button, p);
}

void Drag(TPlatine& b, TPoint from, TPoint to) {
  b.MouseDown(L, false, from);
  b.MouseMove(false, false, to);
  b.MouseUp(L, to);
}

class CountingAnd : public TTestAnd {
 public:
  void Paint(Canvas& c) override {
    ++Painted;
    TTestAnd::Paint(c);
  }
  static inline int Painted = 0;
};

}  // namespace

TEST(Edit, ZoomIsClampedAndSizesTheBoard) {
  struct Case { double set, zoom; int pixels; } cases[] = {
      {5.0, 5.0, 6299}, {30.0, 20.0, 25196}, {20.0, 20.0, 25196}, {0.1, 0.5, 629}, {1.0, 1.0, 1259},
  };
  TPlatine b;
  EXPECT_EQ(b.Zoom(), 5.0);
  EXPECT_EQ(b.PixelWidth(), 6299);
  for (const Case& c : cases) {
    b.SetZoom(c.set);
    EXPECT_EQ(b.Zoom(), c.zoom) << c.set;
    EXPECT_EQ(b.PixelWidth(), c.pixels) << c.set;
    EXPECT_EQ(b.PixelHeight(), c.pixels) << c.set;
  }
  // Snapping rounds halves to even multiples of the grid.
  EXPECT_EQ(b.Snap({10, 30}), (TPoint{0, 40}));
  EXPECT_EQ(b.Snap({-11, 29}), (TPoint{-20, 20}));
}

TEST(Edit, TwoWireClicksDrawASnappedSegment) {
  TPlatine b;
  int modeChanges = 0;
  b.OnModeChange = [&] { ++modeChanges; };
  b.SetMode(TPlatine::kModeWire, TPlatine::kCursorNone);
  Click(b, L, D(b, 1003, 1007));
  ASSERT_TRUE(b.Dragging());
  b.MouseMove(false, false, D(b, 1418, 1031));
  EXPECT_TRUE(b.TemplineShown());
  EXPECT_EQ(b.TemplineStart(), (TPoint{1000, 1000}));
  EXPECT_EQ(b.TemplineEnd(), (TPoint{1420, 1000}));  // the orthogonal end, snapped
  EXPECT_EQ(b.CrosshairPoint(), (TPoint{1420, 1040}));
  Click(b, L, D(b, 1418, 1031));
  ASSERT_EQ(Wires(b).size(), 1u);
  EXPECT_EQ(Wires(b)[0]->P1, (TPoint{1000, 1000}));
  EXPECT_EQ(Wires(b)[0]->P2, (TPoint{1420, 1000}));
  // Drawing goes on from the end; a right click stops it, a second one leaves wire mode.
  Click(b, R, D(b, 1420, 1500));
  EXPECT_FALSE(b.Dragging());
  EXPECT_EQ(b.Mode, TPlatine::kModeWire);
  EXPECT_EQ(Wires(b).size(), 1u);
  Click(b, R, D(b, 1420, 1500));
  EXPECT_EQ(b.Mode, TPlatine::kModeSelect);
  EXPECT_EQ(modeChanges, 1);
}

TEST(Edit, EndingOnAWireGivesAJunctionDot) {
  TPlatine b;
  Wire(b, {1000, 1400}, {1000, 2000});
  b.SetMode(TPlatine::kModeWire, TPlatine::kCursorNone);
  Click(b, L, D(b, 600, 1600));
  Click(b, L, D(b, 1000, 1600));
  // The vertical wire is split where the new one ends, and the three ends there get a dot.
  int dots = 0;
  for (TSegment* s : Wires(b)) dots += (s->DotP1 && s->P1 == TPoint{1000, 1600}) + (s->DotP2 && s->P2 == TPoint{1000, 1600});
  EXPECT_EQ(Wires(b).size(), 3u);
  EXPECT_GE(dots, 1);
  // A first click twice at the same point makes a zero-length wire, which tidy-up deletes.
  Click(b, R, D(b, 0, 0));
  Click(b, L, D(b, 3000, 3000));
  Click(b, L, D(b, 3000, 3000));
  EXPECT_EQ(Wires(b).size(), 4u);
  b.TidyUp();
  EXPECT_EQ(Wires(b).size(), 3u);
}

TEST(Edit, PinEndsStartWiresAndInversionZonesToggle) {
  TPlatine b;
  TTestAnd& g = Place<TTestAnd>(b, 400, 400);  // inputs end at (360, 440) and (360, 480)
  int modeChanges = 0;
  b.OnModeChange = [&] { ++modeChanges; };
  b.MouseMove(false, false, D(b, 400, 440));
  // Over the inversion zone at the body's edge the pin's inverted flag toggles.
  Click(b, L, D(b, 400, 440));
  EXPECT_TRUE(g.Input(0).Inverted);
  EXPECT_FALSE(g.Input(1).Inverted);
  EXPECT_EQ(b.Mode, TPlatine::kModeSelect);
  // On a pin's end the board switches to wire mode and starts drawing there.
  b.MouseDown(L, false, D(b, 360, 480));
  EXPECT_EQ(b.Mode, TPlatine::kModeWire);
  EXPECT_EQ(modeChanges, 1);
  EXPECT_TRUE(b.Dragging());
  b.MouseUp(L, D(b, 360, 480));
  Click(b, L, D(b, 200, 480));
  ASSERT_EQ(Wires(b).size(), 1u);
  EXPECT_TRUE(g.Input(1).Connected);
}

TEST(Edit, SelectionRules) {
  TPlatine b;
  TTestAnd& a = Place<TTestAnd>(b, 400, 400);
  TTestAnd& over = Place<TTestAnd>(b, 420, 420);  // overlaps a
  TTestAnd& far = Place<TTestAnd>(b, 2000, 2000);
  // Two unselected objects under the click: the later one ends up selected alone.
  Click(b, L, D(b, 450, 450));
  EXPECT_FALSE(a.Selected);
  EXPECT_TRUE(over.Selected);
  // Shift toggles.
  Click(b, L, D(b, 2050, 2050), true);
  EXPECT_TRUE(far.Selected);
  EXPECT_TRUE(over.Selected);
  Click(b, L, D(b, 2050, 2050), true);
  EXPECT_FALSE(far.Selected);
  // A click on nothing deselects and starts a frame; objects its rectangle meets get selected.
  b.MouseDown(L, false, D(b, 1900, 1900));
  EXPECT_FALSE(over.Selected);
  EXPECT_TRUE(b.SelectorActive());
  b.MouseMove(false, false, D(b, 2100, 2100));
  b.MouseUp(L, D(b, 2100, 2100));
  EXPECT_FALSE(b.SelectorActive());
  EXPECT_TRUE(far.Selected);
  EXPECT_FALSE(a.Selected);
  // A right click selects what it hits and asks for the popup menu.
  int popups = 0;
  b.OnPopupRequest = [&] { ++popups; };
  Click(b, R, D(b, 345, 410));
  EXPECT_EQ(popups, 1);
  EXPECT_TRUE(a.Selected);
  EXPECT_FALSE(far.Selected);
}

TEST(Edit, ADragThatWouldLeaveTheBoardMovesNothing) {
  TPlatine b;
  TTestAnd& a = Place<TTestAnd>(b, 100, 400);   // bounds start at x = 32
  TTestAnd& c = Place<TTestAnd>(b, 1000, 400);
  b.Select(&a, true);
  b.Select(&c, true);
  Drag(b, D(b, 1050, 450), D(b, 750, 450));
  EXPECT_EQ(a.X, 100);
  EXPECT_EQ(c.X, 1000);
  Drag(b, D(b, 1050, 450), D(b, 1250, 490));
  EXPECT_EQ(a.X, 300);
  EXPECT_EQ(c.X, 1200);
  EXPECT_EQ(c.Y, 440);
  EXPECT_EQ(c.Input(0).Stub->P1, (TPoint{1160, 480}));  // the stubs went along
}

TEST(Edit, AHorizontalDragKeepsWiresWithTheRubberBand) {
  TPlatine b;
  TTestAnd& g = Place<TTestAnd>(b, 400, 400);  // output ends at (540, 460)
  Wire(b, {540, 460}, {900, 460});
  ASSERT_TRUE(g.Output(0).Connected);
  b.MouseDown(L, false, D(b, 450, 460));
  EXPECT_TRUE(b.RubberBandActive());
  ASSERT_EQ(b.RubberBand().size(), 1u);
  b.MouseMove(false, false, D(b, 350, 460));
  EXPECT_TRUE(b.RubberBandActive());
  b.MouseUp(L, D(b, 350, 460));
  // The band became a wire that merged with the old one.
  ASSERT_EQ(Wires(b).size(), 1u);
  EXPECT_EQ(Wires(b)[0]->P1, (TPoint{440, 460}));
  EXPECT_EQ(Wires(b)[0]->P2, (TPoint{900, 460}));
  EXPECT_TRUE(g.Output(0).Connected);
  EXPECT_FALSE(b.RubberBandActive());

  // A diagonal drag switches the band off: no connecting wire, the pin comes loose. (The
  // band's wire is still selected and would go along: deselect first.)
  Click(b, L, D(b, 5000, 5000));
  Drag(b, D(b, 350, 460), D(b, 250, 560));
  EXPECT_EQ(g.X, 200);
  EXPECT_EQ(Wires(b).size(), 1u);
  EXPECT_EQ(Wires(b)[0]->P1, (TPoint{440, 460}));
  EXPECT_FALSE(g.Output(0).Connected);
}

TEST(Edit, RightClickDuringAPasteDeletesThePastedObjects) {
  TPlatine b;
  TTestAnd& g = Place<TTestAnd>(b, 400, 400);
  b.Select(&g, true);
  b.CopySelection();
  int before = b.Count();
  ASSERT_TRUE(b.PasteFromStream(*b.CopyBuffer, 44));
  EXPECT_EQ(b.Mode, TPlatine::kModePaste);
  EXPECT_EQ(b.Count(), before + 4);
  EXPECT_FALSE(g.Selected);
  b.MouseMove(false, false, D(b, 1000, 1000));
  EXPECT_NEAR(All<TTestAnd>(b)[1]->X + 50, 1000, 60);  // its centre follows the mouse, snapped
  b.MouseDown(R, false, D(b, 1000, 1000));
  EXPECT_EQ(b.Count(), before);
  EXPECT_EQ(b.Mode, TPlatine::kModeSelect);
  EXPECT_FALSE(b.Dragging());
}

TEST(Edit, PasteOnAnotherBoardKeepsWires) {
  TPlatine a, other;
  other.CopyBuffer = a.CopyBuffer;  // shared by the boards of one window
  TTestAnd& g1 = Place<TTestAnd>(a, 400, 400);
  TTestAnd& g2 = Place<TTestAnd>(a, 1000, 400);
  Wire(a, End(g1.Output(0)), {800, 460});
  Wire(a, {800, 460}, {800, 440});
  Wire(a, {800, 440}, End(g2.Input(0)));
  a.SelectAll(true);
  a.CopySelection();
  Place<TTestAnd>(other, 3000, 3000);
  ASSERT_TRUE(other.PasteFromStream(*other.CopyBuffer, 44));
  other.MouseMove(false, false, D(other, 5000, 5000));
  other.MouseUp(L, D(other, 5000, 5000));
  EXPECT_EQ(other.Mode, TPlatine::kModeSelect);
  auto gates = All<TTestAnd>(other);
  ASSERT_EQ(gates.size(), 3u);
  EXPECT_EQ(Wires(other).size(), 3u);
  EXPECT_TRUE(gates[1]->Output(0).Connected);
  EXPECT_TRUE(gates[2]->Input(0).Connected);
  EXPECT_EQ(gates[2]->Number, 3);
  EXPECT_NE(gates[1]->X, 400);  // it moved with the mouse
}

TEST(Edit, ADamagedStreamIsRefusedAndTheBoardStaysAsItWas) {
  TPlatine a;
  TTestAnd& g = Place<TTestAnd>(a, 400, 400);
  Wire(a, End(g.Output(0)), {900, 460});
  a.SelectAll(true);
  a.CopySelection();
  ByteBuffer good = *a.CopyBuffer;
  ByteBuffer truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
  ByteBuffer hugeCount = {4, 0xFF, 0xFF, 0xFF, 0x7F, 6, 3, 'T', 'x', 'y'};
  ByteBuffer unknownClass = good;
  unknownClass[3] ^= 0x20;  // a letter of the first class name
  TPlatine b;
  TTestAnd& mine = Place<TTestAnd>(b, 2000, 2000);
  b.Select(&mine, true);
  for (const ByteBuffer* bad : {&truncated, &hugeCount, &unknownClass}) {
    EXPECT_ANY_THROW(b.PasteFromStream(*bad, 44));
    EXPECT_EQ(b.Count(), 4);
    EXPECT_EQ(b.Mode, TPlatine::kModeSelect);
    EXPECT_FALSE(b.Dragging());
    EXPECT_TRUE(mine.Selected);
    EXPECT_EQ(mine.Number, 1);
  }
  EXPECT_TRUE(b.PasteFromStream(good, 44));
}

TEST(Edit, TextModePlacesALabel) {
  InitTranslator();
  ScopedScriptedOptionsDialog dlg;
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    d.RowAt(0).SetText("Pumpe");
    return int{mrOK};
  };
  TPlatine b;
  int modeChanges = 0;
  b.OnModeChange = [&] { ++modeChanges; };
  b.SetMode(TPlatine::kModeText, TPlatine::kCursorText);
  Click(b, L, D(b, 1005, 993));
  auto texts = All<TText>(b);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->X, 1000);
  EXPECT_EQ(texts[0]->Y, 1000);
  EXPECT_EQ(texts[0]->Text(), "Pumpe");
  EXPECT_TRUE(texts[0]->Selected);
  EXPECT_EQ(b.Mode, TPlatine::kModeSelect);
  EXPECT_EQ(modeChanges, 1);
}

TEST(Edit, DoubleClickOpensTheOptionsOnce) {
  TPlatine b;
  TTestOptions& o = Place<TTestOptions>(b, 400, 400);
  Click(b, L, D(b, 450, 450));
  // The platform's sequence: down, up, double click, down, up; the second down is skipped.
  b.DblClick();
  EXPECT_EQ(o.Extra, 42);
  o.Extra = 0;
  b.MouseDown(L, false, D(b, 450, 450));
  EXPECT_FALSE(b.Dragging());
  b.MouseUp(L, D(b, 450, 450));
  EXPECT_TRUE(o.Selected);
}

TEST(Edit, TidyUpSelectsWhatTheOneByOneSearchSelects) {
  auto build = [](TPlatine& b) {
    TTestAnd& g1 = Place<TTestAnd>(b, 400, 400);
    TTestAnd& g2 = Place<TTestAnd>(b, 1400, 400);
    Wire(b, End(g1.Output(0)), {900, 460});
    Wire(b, {900, 460}, {900, 440});
    Wire(b, {900, 440}, End(g2.Input(0)));
    // A dead-end branch of two wires off the net, and a lone wire.
    Wire(b, {900, 460}, {900, 800});
    Wire(b, {900, 800}, {700, 800});
    Wire(b, {3000, 3000}, {3400, 3000});
  };
  TPlatine one, all;
  build(one);
  build(all);
  one.SelectAll(false);
  while (one.SelectDanglingWire()) {
  }
  all.TidyUp();
  ASSERT_EQ(one.Count(), all.Count());
  int selected = 0;
  for (int i = 0; i < one.Count(); ++i) {
    EXPECT_EQ(one.Object(i)->Selected, all.Object(i)->Selected) << i;
    selected += all.Object(i)->Selected;
  }
  EXPECT_EQ(selected, 3);
}

TEST(Edit, OnlyObjectsInThePaintedAreaArePainted) {
  TPlatine b;
  for (int i = 0; i < 10; ++i) Place<CountingAnd>(b, 400 + 1000 * i, 400);
  MapOnlyCanvas c;
  b.SetMapping(c);
  c.IntersectClipRect({0, 0, 1600, 1000});  // board units: the first two gates
  CountingAnd::Painted = 0;
  b.Paint(c);
  EXPECT_EQ(CountingAnd::Painted, 2);
}

TEST(Edit, ZoomKeepsThePointUnderTheMouse) {
  TPlatine b;
  struct View : TPlatine::Host {
    TSize ParentClientSize() const override { return {800, 600}; }
  } view;
  b.View = &view;
  int changes = 0;
  b.OnChange = [&] { ++changes; };
  TPoint at = D(b, 5000, 4000);
  b.ZoomInAt(at);
  EXPECT_DOUBLE_EQ(b.Zoom(), 7.0);
  // The board point under the click is now in the middle of the view.
  TPoint mid = b.ToBoard({b.ScrollX + 400, b.ScrollY + 300});
  EXPECT_NEAR(mid.X, 5000, 4);
  EXPECT_NEAR(mid.Y, 4000, 4);
  b.ZoomAll();
  EXPECT_DOUBLE_EQ(b.Zoom(), 0.5);  // 600 x 15 / 20000 = 0.45, clamped
  EXPECT_EQ(b.ScrollX, 0);
  EXPECT_EQ(changes, 2);
  b.View = nullptr;
}

TEST(Edit, ZoomModeAndAutoscroll) {
  TPlatine b;
  struct View : TPlatine::Host {
    TSize ParentClientSize() const override { return {800, 600}; }
    TPoint MouseInParent() const override { return mouse; }
    void SetAutoscroll(bool on) override { timer = on; }
    TPoint mouse{400, 300};
    bool timer = false;
  } view;
  b.View = &view;
  b.SetMode(TPlatine::kModeZoom, TPlatine::kCursorZoom);
  // A click without a frame zooms in by 1.4, the right button out again.
  Click(b, L, D(b, 3000, 3000));
  EXPECT_DOUBLE_EQ(b.Zoom(), 7.0);
  Click(b, R, D(b, 3000, 3000));
  EXPECT_DOUBLE_EQ(b.Zoom(), 5.0);
  // A frame 200 x 100 pixels fills the 800 x 600 view: zoom x 4.
  TPoint a{b.ScrollX + 100, b.ScrollY + 100};
  b.MouseDown(L, false, a);
  b.MouseMove(false, false, a + TPoint{200, 100});
  b.MouseUp(L, a + TPoint{200, 100});
  EXPECT_DOUBLE_EQ(b.Zoom(), 20.0);  // 5 x 4
  EXPECT_FALSE(b.SelectorActive());

  // Autoscroll while dragging: within 20 pixels of an edge, round(zoom x 2) pixels per tick;
  // top wins over the left.
  b.SetZoom(5.0);
  b.SetMode(TPlatine::kModeSelect, TPlatine::kCursorDefault);
  b.ScrollX = 1000;
  b.ScrollY = 1000;
  TTestAnd& g = Place<TTestAnd>(b, 4000, 4000);
  b.MouseDown(L, false, D(b, 4050, 4050));
  EXPECT_TRUE(view.timer);
  view.mouse = {10, 10};
  b.MouseMove(false, false, D(b, 4050, 4050));
  EXPECT_EQ(b.AutoscrollDirection(), 1);
  b.AutoscrollTick();
  EXPECT_EQ(b.ScrollY, 990);
  EXPECT_EQ(b.ScrollX, 1000);
  view.mouse = {795, 300};
  b.MouseMove(false, false, D(b, 4050, 4050));
  EXPECT_EQ(b.AutoscrollDirection(), 4);
  b.AutoscrollTick();
  EXPECT_EQ(b.ScrollX, 1010);
  b.MouseUp(L, D(b, 4050, 4050));
  EXPECT_FALSE(view.timer);
  b.AutoscrollTick();
  EXPECT_EQ(b.ScrollX, 1010);
  EXPECT_EQ(g.X, 4000);
  b.View = nullptr;
}
