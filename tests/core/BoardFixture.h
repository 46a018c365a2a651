#pragma once
// Builders for boards in tests: components placed at a position, wires drawn and tidied,
// macros with their inner boards, and a stand-in for a macro's panel design.
#include <memory>
#include <set>
#include <string>

#include "TestParts.h"
#include "core/BT_Makro.h"
#include "core/Schaltung.h"
#include "core/Segment.h"

// Stands in for the panel layer's nested design: its section is two Integers.
class FakeDesign : public TMakroDesign {
 public:
  static inline int Live = 0;
  FakeDesign() { ++Live; }
  ~FakeDesign() override { --Live; }
  bool InParentDesign() const override { return InParent; }
  void PrepareWrite() override { ++Prepared; }
  int ZIndex() const override { return Z; }
  void SetZIndex(int z) override { Z = z; }
  int ParentElementCount() const override { return 5; }
  void RestoreParentStacking() override {}
  bool Transparent() const override { return IsTransparent; }
  void SetTransparent(bool on) override { IsTransparent = on; }
  TRect Placement() const override { return Place; }
  void SetPlacement(const TRect& r) override { Place = r; }
  int PanelNumber() const override { return Panel; }
  void SetPanelNumber(int n) override { Panel = n; }
  void WriteSection(TWriter& w) override {
    w.Integer(0);
    w.Integer(Setting);
  }
  void ReadSection(TReader& r, int) override {
    if (r.Integer() != 0) throw StreamError(StreamError::InvalidValue);
    Setting = r.Integer();
  }
  void FitToElements() override {}
  void RefreshTransparent() override {}
  void SetCaption(const std::string& c) override { Caption = c; }

  bool InParent = true;
  int Prepared = 0;
  int Z = 0;
  bool IsTransparent = false;
  TRect Place;
  int Panel = 0;
  int Setting = 0;
  std::string Caption;
};

template <class T>
T& Place(TPlatine& b, int x, int y) {
  auto o = std::make_unique<T>();
  o->MoveBy({x - o->X, y - o->Y});
  T& ref = static_cast<T&>(b.AddBauteil(std::move(o)));
  b.SelectAll(false);
  return ref;
}

// A wire drawn by the user: made, selected, tidied, then everything deselected.
inline TSegment& Wire(TPlatine& b, TPoint p, TPoint q) {
  auto seg = std::make_unique<TSegment>(p, q);
  seg->Normalize();
  TSegment& s = static_cast<TSegment&>(b.AddBauteil(std::move(seg)));
  b.SelectAll(false);
  b.Select(&s, true);
  b.TidyWires();
  b.SelectAll(false);
  return s;
}

inline TPoint End(const TBauteilPin& p) { return {p.X, p.Y}; }

// A macro named `name` whose inner board holds macro pins named after `pins`, wired to an
// AND gate: pin 1 feeds the gate, pin 2 (when there) is fed by it.
inline std::unique_ptr<TMakro> MakeMakro(const std::string& name, std::initializer_list<const char*> pins) {
  auto m = std::make_unique<TMakro>();
  m->SetMakroName(name);
  m->SetInnerBoard(std::make_unique<TPlatine>());
  TPlatine& in = *m->InnerBoard();
  TTestAnd& g = Place<TTestAnd>(in, 600, 400);
  const TPoint at[] = {{200, 400}, {1200, 420}, {1200, 800}, {1200, 1000}};
  int k = 0;
  for (const char* pn : pins) {
    TBTPin& p = Place<TBTPin>(in, at[k].X, at[k].Y);
    p.SetPinName(pn);
    ++k;
  }
  // Pin 1's end lines up with the gate's input 0, pin 2's with its output.
  if (TBTPin* p1 = in.FindMakroPin(1)) Wire(in, End(p1->Input(0)), End(g.Input(0)));
  if (TBTPin* p2 = in.FindMakroPin(2)) Wire(in, End(g.Output(0)), End(p2->Input(0)));
  auto d = std::make_unique<FakeDesign>();
  d->Place = {10, 20, 110, 70};
  d->Z = 2;
  d->Panel = 1;
  d->Setting = 9;
  m->SetDesign(std::move(d));
  m->SetPinCount(in.CountMakroPins());
  for (int a = 1; a <= m->PinTotal(); ++a) m->SetPinName(a, in.MakroPinName(a));
  return m;
}

// The main window's side of the events, as far as the tests need it: which components got a
// panel element and still have it.
struct FakeMainWindow {
  std::set<TIOBauteil*> elements;
  int read = 0, removed = 0;
  void Connect(TPlatine& b) {
    b.OnNeuesBauteil = [this](TPlatine&, TIOBauteil& c, int, TReader& r) {
      ++read;
      elements.insert(&c);
      if (r.Boolean()) throw StreamError(StreamError::InvalidValue);
    };
    b.OnEntferneBauteil = [this](TPlatine&, TIOBauteil& c) {
      ++removed;
      elements.erase(&c);
    };
    b.MakroDesignFactory = [](TMakro&, TPlatine&) { return std::make_unique<FakeDesign>(); };
  }
};
