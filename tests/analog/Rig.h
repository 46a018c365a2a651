#pragma once
// Drives a component's inputs with values: each driven input gets an output pin of its own as
// source, as the run's net building would link it.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/Iobt.h"
#include "core/Registry.h"
#include "core/Stream.h"

class Rig {
 public:
  void Set(TIOBauteil& b, int input, Value v) {
    sources_.emplace_back();
    sources_.back().Val = v;
    b.Input(input).Source = &sources_.back();
  }
  void Open(TIOBauteil& b, int input) { b.Input(input).Source = nullptr; }
  // Drives inputs 0.. with the values; NaN leaves an input open.
  void SetAll(TIOBauteil& b, const std::vector<Value>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (values[i] != values[i])
        Open(b, static_cast<int>(i));
      else
        Set(b, static_cast<int>(i), values[i]);
    }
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

inline ByteBuffer Record(TBauteil& b) {
  ByteBuffer buf;
  TWriter w(buf);
  b.writeToStream(w);
  return buf;
}
