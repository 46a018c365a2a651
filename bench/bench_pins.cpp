#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/Iobt.h"

namespace {

// A two-input AND: the shape of the cheapest calculate step.
class BenchAnd : public TIOBauteil {
 public:
  BenchAnd() {
    SetInputCount(2);
    SetOutputCount(1);
  }
  void Calculate() override { SetOutputBool(0, GetInputBool(0) && GetInputBool(1)); }
};

// A chain of gates, each reading the previous one's output, as the run links them.
struct Chain {
  std::vector<std::unique_ptr<BenchAnd>> gates;
  explicit Chain(int n, bool wiredOr) {
    for (int i = 0; i < n; ++i) gates.push_back(std::make_unique<BenchAnd>());
    for (int i = 1; i < n; ++i) {
      gates[i]->Input(0).Source = &gates[i - 1]->Output(0);
      gates[i]->Input(1).Source = &gates[i - 1]->Output(0);
    }
    if (wiredOr)  // pairs of outputs share a net
      for (int i = 0; i + 1 < n; i += 2) {
        TBauteilPin* a = &gates[i]->Output(0);
        TBauteilPin* b = &gates[i + 1]->Output(0);
        a->Partners = b->Partners = {a, b};
      }
  }
};

void BM_GateStep(benchmark::State& state) {
  Chain c(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state)
    for (auto& g : c.gates) g->Calculate();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GateStep)->Args({1000, 0})->Args({1000, 1})->Args({10000, 0});

}  // namespace
