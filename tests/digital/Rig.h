#pragma once
// Drives a component's inputs directly: each driven input gets an output pin of its own as
// source, as the run's net building would link it.
#include <deque>
#include <memory>
#include <string>

#include "core/Iobt.h"
#include "core/Registry.h"

class Rig {
 public:
  // Level 1 drives 5 V, 0 drives 0 V; -1 leaves the input open (no source).
  void Set(TIOBauteil& b, int input, int level) {
    if (level < 0) {
      b.Input(input).Source = nullptr;
      return;
    }
    sources_.emplace_back();
    sources_.back().Val = level ? 5.0L : 0.0L;
    b.Input(input).Source = &sources_.back();
  }
  // Drives inputs first, first+1, ... with the bits of value (bit 0 first).
  void SetNumber(TIOBauteil& b, int first, int bits, unsigned value) {
    for (int i = 0; i < bits; ++i) Set(b, first + i, (value >> i) & 1u);
  }

 private:
  std::deque<TBauteilPin> sources_;
};

inline bool High(const TIOBauteil& b, int output) { return b.Output(output).Val >= 2.5L; }

template <class T = TIOBauteil>
std::unique_ptr<T> Make(const std::string& className) {
  std::unique_ptr<TBauteil> obj = CreateBauteil(className);
  auto* t = dynamic_cast<T*>(obj.get());
  if (!t) return nullptr;
  obj.release();
  return std::unique_ptr<T>(t);
}
