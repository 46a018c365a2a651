#pragma once
// Drives a string component's inputs directly: each driven input gets a source pin of its own,
// as the run's net building would link it; a "$" source carries a text.
#include <deque>
#include <memory>
#include <string>

#include "components/strings/Strings.h"
#include "core/Registry.h"
#include "core/Schaltung.h"
#include "core/Segment.h"

class StrRig {
 public:
  void Text(TIOBauteil& b, int input, const std::string& text) {
    TBauteilPin& s = NewSource("$");
    s.Text = text;
    b.Input(input).Source = &s;
  }
  void Num(TIOBauteil& b, int input, Value v) {
    TBauteilPin& s = NewSource("V");
    s.Val = v;
    b.Input(input).Source = &s;
  }
  void Level(TIOBauteil& b, int input, bool high) { Num(b, input, high ? 5.0L : 0.0L); }
  void Open(TIOBauteil& b, int input) { b.Input(input).Source = nullptr; }

 private:
  TBauteilPin& NewSource(const char* name) {
    sources_.emplace_back();
    sources_.back().SetName(name);
    return sources_.back();
  }
  std::deque<TBauteilPin> sources_;
};

template <class T>
std::unique_ptr<T> Make() {
  std::unique_ptr<TBauteil> obj = CreateBauteil(T::StaticClassName());
  auto* t = dynamic_cast<T*>(obj.get());
  if (!t) return nullptr;
  obj.release();
  return std::unique_ptr<T>(t);
}

inline const std::string& Out(const TIOBauteil& b, int i = 0) { return b.Output(i).Text; }

// Placed on a board at (x, y), deselected.
template <class T>
T& Place(TPlatine& b, int x, int y) {
  auto o = std::make_unique<T>();
  o->MoveBy({x - o->X, y - o->Y});
  T& ref = static_cast<T&>(b.AddBauteil(std::move(o)));
  b.SelectAll(false);
  return ref;
}

// A plain segment between two pin ends.
inline void Link(TPlatine& b, const TBauteilPin& from, const TBauteilPin& to) {
  auto s = std::make_unique<TSegment>(TPoint{from.X, from.Y}, TPoint{to.X, to.Y});
  auto& seg = static_cast<TSegment&>(b.AddBauteil(std::move(s)));
  seg.Selected = false;
}
