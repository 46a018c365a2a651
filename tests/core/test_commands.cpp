/*
 * Exercises the board's editing commands by calling them directly and then reading back its object
 * list, selection and event handlers. A test places parts on a fresh board, selects some of them,
 * runs one or more commands and compares the result with hand-worked values. Position in the
 * object list matters throughout: it decides stacking, numbering and which stub sits at which
 * index. Handlers such as the question or picture callback are lambdas that record what the board
 * reports or supply the answer it waits for.
 */
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "MapOnlyCanvas.h"

namespace {

// Keeps list order and also matches classes derived from T. For TSegment the result includes the
// pin stubs as well as the drawn wires. The pointers are borrowed from the board and dangle once
// it deletes the objects.
template <class T>
std::vector<T*> All(const TPlatine& b) {
  std::vector<T*> v;
  for (auto& o : b.Objects())
    if (auto* t = dynamic_cast<T*>(o.get())) v.push_back(t);
  return v;
}

// The order of the non-stub objects, as their X positions.
std::vector<int> Order(const TPlatine& b) {
  // Stubs are left out because they travel with their component and would blur the order; drawn
  // wires do count.
  std::vector<int> xs;
  for (auto& o : b.Objects()) {
    auto* s = dynamic_cast<TSegment*>(o.get());
    if (!s || !s->IsPinStub()) xs.push_back(o->X);
  }
  return xs;
}

// Only the address of this int serves as an element handle. It is no real TFP_Element, so the
// pointer may be stored and compared but not dereferenced. Repeated calls return the same address,
// which lets a test compare against it later.
int gElementTag = 0;
TFP_Element* FakeElement() { return reinterpret_cast<TFP_Element*>(&gElementTag); }

}  // namespace

TEST(Commands, DeletingRenumbersTheClass) {
  TPlatine b;
  std::vector<int> renamed;
  b.OnNumberChanged = [&](TIOBauteil& c) { renamed.push_back(c.Number); };
  TTestAnd& a1 = Place<TTestAnd>(b, 100, 100);
  TTestAnd& a2 = Place<TTestAnd>(b, 500, 100);
  TTestAnd& a3 = Place<TTestAnd>(b, 900, 100);
  TTestOptions& other = Place<TTestOptions>(b, 900, 900);
  // Only this gate gets an element. Deleting a1 turns a2 from 2 to 1 and a3 from 3 to 2, yet just
  // the 2 is reported, since a2 has no element to rename.
  a3.FPElement = FakeElement();
  // Drops anything reported while placing, so the list holds only what the deletion causes.
  renamed.clear();
  b.Select(&a1, true);
  b.DeleteSelected();
  EXPECT_EQ(a2.Number, 1);
  EXPECT_EQ(a3.Number, 2);
  EXPECT_EQ(other.Number, 1);
  EXPECT_EQ(renamed, (std::vector<int>{2}));  // the element of the renumbered gate is renamed
  EXPECT_EQ(b.Count(), 2 * 4 + 3);  // two gates and the other, each with its stubs
}

TEST(Commands, AStubSelectedAloneStaysWithItsComponent) {
  TPlatine b;
  TTestAnd& g = Place<TTestAnd>(b, 100, 100);
  TSegment* stub = g.Input(0).Stub;
  // Sets the field directly instead of calling Select, so the gate itself stays unselected.
  stub->Selected = true;  // as a selection rectangle over the pin's end alone leaves it
  b.DeleteSelected();
  // The gate is at index 0 and its first input's stub comes right behind it.
  EXPECT_EQ(b.IndexOf(stub), 1);
  EXPECT_EQ(g.Input(0).Stub, stub);
  // With its component it goes.
  b.Select(&g, true);
  b.DeleteSelected();
  EXPECT_EQ(b.Count(), 0);
}

TEST(Commands, MacroPinDeletionIsFlagged) {
  TPlatine b;
  std::vector<bool> flags;
  // The flag is read inside the handler because it is false again once the deletion is over. The
  // pin was placed first, so its true precedes the gate's false.
  b.OnEntferneBauteil = [&](TPlatine& board, TIOBauteil&) { flags.push_back(board.DeletingMakroPin); };
  TBTPin& pin = Place<TBTPin>(b, 100, 100);
  TTestAnd& g = Place<TTestAnd>(b, 500, 100);
  b.Select(&pin, true);
  b.Select(&g, true);
  b.DeleteSelected();
  EXPECT_EQ(flags, (std::vector<bool>{true, false}));
  EXPECT_FALSE(b.DeletingMakroPin);
}

TEST(Commands, FrontKeepsOrderBackReversesIt) {
  TPlatine b;
  TTestAnd& a = Place<TTestAnd>(b, 100, 0);
  Place<TTestAnd>(b, 200, 0);
  TTestAnd& c = Place<TTestAnd>(b, 300, 0);
  Place<TTestAnd>(b, 400, 0);
  b.Select(&a, true);
  b.Select(&c, true);
  b.BringToFront();
  // The end of the list is the front. The selected 100 and 300 move behind 200 and 400 and keep
  // their relative order.
  EXPECT_EQ(Order(b), (std::vector<int>{200, 400, 100, 300}));
  b.SendToBack();
  // Selected objects go to index 0 one after another, so the last one moved ends up first: 100
  // goes there, then 300 lands before it.
  EXPECT_EQ(Order(b), (std::vector<int>{300, 100, 200, 400}));
  // A component's stubs move with it (they follow its selection), here just before it.
  EXPECT_EQ(b.IndexOf(c.Output(0).Stub), 0);
  EXPECT_EQ(b.IndexOf(&c), 3);
}

TEST(Commands, MirroringMovesPinsAndReconnects) {
  TPlatine b;
  TTestAnd& g = Place<TTestAnd>(b, 1000, 1000);
  TPoint in0 = End(g.Input(0));
  // The wire stops exactly on the pin's end; that shared point is what connects them.
  Wire(b, {in0.X - 200, in0.Y}, in0);
  ASSERT_TRUE(g.Input(0).Connected);
  b.Select(&g, true);
  b.Tauschen();
  EXPECT_TRUE(g.Mirrored());
  EXPECT_EQ(g.Input(0).X, g.Body.Right + 40);
  EXPECT_EQ(g.Input(0).Stub->P1, End(g.Input(0)));
  // The wire stays where it was while the input moves to the other side of the body. Mirroring
  // back brings the pin's end onto the wire again, so the connection returns without redrawing.
  EXPECT_FALSE(g.Input(0).Connected);
  b.Tauschen();
  EXPECT_FALSE(g.Mirrored());
  EXPECT_TRUE(g.Input(0).Connected);
}

TEST(Commands, WhenOptionsCanBeShown) {
  struct Case { const char* what; std::vector<int> pick; bool can; } cases[] = {
      {"nothing", {}, false},
      {"one without options", {0}, false},
      {"one with options", {1}, true},
      {"two of one class", {1, 2}, true},
      {"two classes", {1, 3}, false},
      {"one with options and a wire", {1, 4}, true},
      {"gate and option block", {0, 1}, false},
  };
  for (const Case& c : cases) {
    TPlatine b;
    // The numbers in pick index this array. A braced list is evaluated left to right, so the
    // objects are also placed in this order.
    TBauteil* objs[] = {&Place<TTestAnd>(b, 0, 0), &Place<TTestOptions>(b, 400, 0),
                        &Place<TTestOptions>(b, 800, 0), &Place<TText>(b, 0, 800),
                        &Wire(b, {0, 2000}, {200, 2000})};
    for (int i : c.pick) b.Select(objs[i], true);
    EXPECT_EQ(b.CanShowOptions(), c.can) << c.what;
  }
}

TEST(Commands, OptionsCopiedIntoTheOtherSelectedOnRequest) {
  for (bool yes : {true, false}) {
    TPlatine b;
    std::string asked;
    b.OnQuestion = [&](const std::string&, const std::string& q) {
      asked = q;
      return yes;
    };
    TTestOptions& first = Place<TTestOptions>(b, 400, 0);
    // Placed at another height than the first, so a copy that carried the position along would
    // show in Y as well as X.
    TTestOptions& second = Place<TTestOptions>(b, 800, 400);
    TTestOptions& unselected = Place<TTestOptions>(b, 1200, 400);
    first.SetLabel("Vorbild");
    first.Input(0).Inverted = true;
    b.Select(&first, true);
    b.Select(&second, true);
    b.Eigenschaften();
    EXPECT_FALSE(asked.empty());
    // The first component takes its new value whatever the answer; the question only decides about
    // the others selected.
    EXPECT_EQ(first.Extra, 42);
    EXPECT_EQ(second.Extra, yes ? 42 : 0) << yes;
    EXPECT_EQ(second.GetLabel(), yes ? "Vorbild" : "Optionen");
    EXPECT_EQ(second.Input(0).Inverted, yes);
    EXPECT_EQ(unselected.Extra, 0);
    // The copy keeps its own place, and its stubs are where its pins are.
    EXPECT_EQ(second.X, 800);
    EXPECT_EQ(second.Y, 400);
    EXPECT_EQ(second.Input(0).Stub->P1, End(second.Input(0)));
  }
}

TEST(Commands, TidyUpFindsDeadEnds) {
  TPlatine b;
  TTestAnd& g = Place<TTestAnd>(b, 1000, 1000);
  TPoint out = End(g.Output(0));
  TSegment& live = Wire(b, out, {out.X + 200, out.Y});
  TSegment& branch = Wire(b, {out.X + 200, out.Y}, {out.X + 200, out.Y + 200});
  TSegment& tip = Wire(b, {out.X + 200, out.Y + 200}, {out.X + 400, out.Y + 200});
  Wire(b, {5000, 5000}, {5000, 5000});  // zero-length
  b.DeleteEmptySegments();
  // Three stubs of the gate plus three drawn wires; the zero-length one is gone.
  EXPECT_EQ(All<TSegment>(b).size(), 3u + 3u);
  // The main window deselects all, then selects dead ends until none is left.
  b.SelectAll(false);
  int rounds = 0;
  while (b.SelectDanglingWire()) ++rounds;
  // Wires already selected no longer count as connections: tip has a free end, then branch loses
  // its neighbour, then live does.
  EXPECT_EQ(rounds, 3);
  EXPECT_TRUE(tip.Selected);
  EXPECT_TRUE(branch.Selected);
  EXPECT_TRUE(live.Selected);  // it only led to the dead end
  // The gate was placed first, so the first three segments are its stubs, which the search leaves
  // alone.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(All<TSegment>(b)[static_cast<std::size_t>(i)]->Selected);
}

TEST(Commands, ObjectTree) {
  TPlatine b;
  b.OnElementInfo = [](TFP_Element*) { return TElementInfo{true, "Frontplatte 1", "Schalter"}; };
  TTestOptions& regler = Place<TTestOptions>(b, 0, 0);
  regler.SetLabel("Regler");
  regler.RuntimeAdjustable = true;
  TTestOptions& zweiter = Place<TTestOptions>(b, 400, 0);
  zweiter.SetLabel("Anzeige");
  zweiter.FPElement = FakeElement();
  Place<TTestAnd>(b, 800, 0);  // no options, no element: no node
  auto m = MakeMakro("ADD", {"IN"});
  Place<TTestOptions>(*m->InnerBoard(), 2000, 2000).SetLabel("innen");
  b.AddBauteil(std::move(m));
  b.AddBauteil(MakeMakro("LEER", {}));  // a macro without any node inside gets none

  auto isComponent = [](const TBauteil& o) { return dynamic_cast<const TIOBauteil*>(&o) != nullptr; };
  std::vector<std::unique_ptr<TObjectTreeNode>> tree;
  b.FillObjectTree(tree, false, isComponent);
  std::vector<std::string> captions;
  for (auto& n : tree) captions.push_back(n->Caption);
  // Nodes are sorted by caption, not by placement: Regler was placed first and comes last. A
  // component with an element gets a second node whose caption adds the element's names.
  EXPECT_EQ(captions, (std::vector<std::string>{
                          "ADD (MCR1)", "Anzeige (OPT2)", "Anzeige (OPT2) (Frontplatte 1->Schalter)",
                          "Regler (OPT1)"}));
  ASSERT_EQ(tree[0]->Children.size(), 2u);
  // A plain byte comparison would put the capital P of "Pin IN" before "innen". Numbers start
  // again on the inner board, hence OPT1 here too.
  EXPECT_EQ(tree[0]->Children[0]->Caption, "innen (OPT1)");
  EXPECT_EQ(tree[0]->Children[1]->Caption, "Pin IN (Pin1)");
  EXPECT_EQ(tree[2]->Element, FakeElement());
  EXPECT_EQ(zweiter.TreeNode, tree[2].get());  // the last node made for it
  EXPECT_TRUE(tree[3]->RuntimeAdjustable);
  EXPECT_FALSE(tree[1]->RuntimeAdjustable);

  // During a run only run-time adjustable components and elements are listed.
  std::vector<std::unique_ptr<TObjectTreeNode>> running;
  // The macro drops out because nothing inside it is adjustable. Anzeige loses its own node but
  // keeps the one for its element.
  b.FillObjectTree(running, true, isComponent);
  captions.clear();
  for (auto& n : running) captions.push_back(n->Caption);
  EXPECT_EQ(captions, (std::vector<std::string>{"Anzeige (OPT2) (Frontplatte 1->Schalter)", "Regler (OPT1)"}));
}

TEST(Commands, ComponentHintFollowsTheMouse) {
  TPlatine b;
  std::vector<std::string> shown;
  b.OnShowHint = [&](const std::string& h) { shown.push_back(h); };
  Place<TTestAnd>(b, 100, 100);
  Place<TTestAnd>(b, 100, 100);  // underneath in list order: the first one hit wins
  MapOnlyCanvas c;
  b.ShowBauteilHint({150, 150}, c, true);
  b.ShowBauteilHint({5000, 5000}, c, true);  // nothing there: hidden
  b.ShowBauteilHint({150, 150}, c, false);   // hints off: hidden
  EXPECT_EQ(shown, (std::vector<std::string>{"AND 1\rTest-UND", "", ""}));
}

namespace {
// Remembers how it was painted.
class TPaintProbe : public TIOBauteil {
  KEL_CLASS(TPaintProbe)

 public:
  void Paint(Canvas& c) override {
    ++Paints;
    // Selection and mapping are captured during the call, since afterwards the object is selected
    // again.
    PaintedSelected = Selected;
    Map = c.Mapping();
  }
  int Paints = 0;
  // Starts as true so that the test's false can only come from a Paint call made with the
  // selection off.
  bool PaintedSelected = true;
  TMapping Map;
};
}  // namespace

TEST(Commands, CopyPutsAPictureOfTheSelectionOnTheClipboard) {
  TPlatine b;
  TPaintProbe& p = Place<TPaintProbe>(b, 300, 400);
  TPaintProbe& q = Place<TPaintProbe>(b, 2000, 2000);
  b.SelectAll(false);
  b.Select(&p, true);
  TSize size{};
  MapOnlyCanvas c;
  // Draws at once, while the reference to the draw function is valid. Without this call size would
  // stay zero and Paints at 0.
  b.OnCopyPicture = [&](const TSize& s, const std::function<void(Canvas&)>& draw) {
    size = s;
    draw(c);
  };
  b.CopySelection();
  TRect r = p.Bounds();
  // The reported size is 20 times the bounds, while the drawing maps one board unit to one device
  // unit. Bounds of 100 by 80 would give a size of 2000 by 1600, with corners at (0, 0) and (100,
  // 80).
  EXPECT_EQ(size.cx, 20 * r.Width());
  EXPECT_EQ(size.cy, 20 * r.Height());
  EXPECT_EQ(p.Paints, 1);
  EXPECT_FALSE(p.PaintedSelected);
  EXPECT_TRUE(p.Selected);
  EXPECT_EQ(q.Paints, 0);
  EXPECT_EQ(p.Map.LPtoDP(TPoint{r.Left, r.Top}), (TPoint{0, 0}));
  EXPECT_EQ(p.Map.LPtoDP(TPoint{r.Right, r.Bottom}), (TPoint{r.Width(), r.Height()}));
}
