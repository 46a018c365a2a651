#pragma once
// The step plan: a board's step list compiled at run start into one compact entry per
// component, in step order. The common digital classes run from it as small kernels on the
// run's level bytes; every other component keeps its virtual Calculate, called in its place.
//
// A class opts in by answering StepKernel (Iobt.h) with a kind:
// - Gate: the output is bit `count` of a truth table, where `count` is the number of inputs
//   that read high (AND, NAND, OR, NOR, EXOR and the inverter are all of this form);
// - EdgeD: the edge-triggered D flip-flop, run in the loop itself on its own state fields;
// - Call: a function that runs the class's own evaluation on TPlanPins instead of the pins.
// The plan gives a component a kernel only when every input reads a numeric source's slot or
// is open, and every output is alone on its net; otherwise, and for every class without a
// kernel, it calls Calculate. Between two components that calculate, the plan orders the
// kernels by kind, as far as what they read and write allows, so that gates and flip-flops
// each run in loops of their own; the state after every step is that of step order. A class writes its evaluation once as a template over the pin
// access (TCalcPins for Calculate, TPlanPins for the kernel), so the two cannot drift apart.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/Iobt.h"

// Set false to run every component through Calculate (the differential tests compare both).
extern bool UseStepPlan;

// A component's pins as the plan sees them: per pin a code, the slot times two plus the
// pin's inverted flag, into the run's level bytes (bit 0 while high). Open inputs read a slot
// that is always high, so an open input reads high unless it is inverted.
struct TPlanPins {
  const std::uint32_t* in;
  const std::uint32_t* out;
  std::uint8_t* levels;

  static std::uint32_t Read(const std::uint8_t* levels, std::uint32_t c) { return (levels[c >> 1] ^ c) & 1u; }
  // Writes the level byte alone, marked so: whoever reads the exact value takes 0.0 or 5.0 by
  // the level (RunValue), so the step moves one byte per output, not 17.
  static void Write(std::uint8_t* levels, std::uint32_t c, std::uint32_t b) {
    levels[c >> 1] = static_cast<std::uint8_t>(((b ^ c) & 1u) | kLevelOnly);
  }
  bool GetInputBool(int i) const { return Read(levels, in[i]) != 0; }
  void SetOutputBool(int i, bool b) const { Write(levels, out[i], b ? 1u : 0u); }
};

// The same two operations on the component's own pins, for Calculate.
struct TCalcPins {
  TIOBauteil& b;
  bool GetInputBool(int i) const { return b.GetInputBool(i); }
  void SetOutputBool(int i, bool v) const { b.SetOutputBool(i, v); }
};

using TKernelFn = void (*)(TIOBauteil& self, const TPlanPins& pins);

struct TStepKernel {
  enum Kind : std::uint8_t { None, Gate, Call, EdgeD };
  Kind kind = None;
  // EdgeD: the edge-triggered D flip-flop (inputs /S, D, C, /R; outputs /Q, Q), run in the
  // loop itself. Its state is the component's own (edgeOwn) outside a run; the run moves it
  // into the board's EdgeStore and points *edgeAt there, and the component reads it through
  // that pointer while it is set.
  TEdgeState* edgeOwn = nullptr;
  TEdgeState** edgeAt = nullptr;
  std::uint32_t truthTable = 0;  // Gate: bit n is the output when n inputs read high
  TKernelFn fn = nullptr;        // Call
  const void* hot = nullptr;     // Call: the state the kernel reads first, fetched ahead
};

// Truth tables of the gates over the count of high inputs (n inputs).
namespace gate_table {
// Beyond 31 inputs the plan calls Calculate; the tables are then never read.
constexpr std::uint32_t And(int n) { return n >= 0 && n < 32 ? 1u << n : 0u; }
constexpr std::uint32_t Nand(int n) { return ~And(n); }
constexpr std::uint32_t Or() { return ~1u; }
constexpr std::uint32_t Nor() { return 1u; }
constexpr std::uint32_t Exor() { return 0xAAAAAAAAu; }
}  // namespace gate_table

class TStepPlan {
 public:
  // values and levels: the top board's value store and level bytes; slot `open` of levels is
  // always 1 and slot `low` always 0. The values only number the slots: kernels write levels.
  TStepPlan(const std::vector<TIOBauteil*>& steps, const Value* values, std::uint8_t* levels,
            std::uint32_t open, std::uint32_t low);
  // Runs the entries from `from` on and returns the index after the last one run: the end,
  // or earlier, right after a Calculate that changed the run's links (RunLinkEdits), so that
  // the caller goes on with a plan compiled afresh, or without one when the run stopped.
  std::size_t Run(std::size_t from) const;
  std::size_t Size() const { return ops_.size(); }
  std::size_t KernelCount() const { return kernels_; }
  // Dispatches in one pass over the plan: a run of gates or of flip-flops counts once, as does
  // every other entry.
  std::size_t RunCount() const { return runs_; }
  std::uint64_t Edits() const { return edits_; }
  // Whether a run may begin at step index i: the plan orders the kernels between two
  // components that calculate as it likes, so it starts only at the list's ends or right
  // after such a component (see Run); elsewhere the caller calculates up to the next one.
  bool StartsAt(std::size_t i) const { return i == 0 || i >= ops_.size() || ops_[i - 1].op == Calc; }

  enum Op : std::uint8_t { Gate2, GateN, Call, Calc, EdgeD };

 private:
  // 16 bytes. Gate2: a, b the input slots, out the output slot, table the output by the two
  // input levels (bit a + 2b), the pins' inversions folded in; the first of a run of them
  // holds the run's length in count. EdgeD: a the first of its six codes in codes_, b the
  // index into flipFlops_, count as for Gate2. GateN: a the first input code in codes_, count inputs, b the truth table, out
  // the output code. Call: a the first input code, out the first output code in codes_, b
  // the index into calls_. Calc: b the index into calcs_.
  struct Entry {
    Op op;
    std::uint8_t table = 0;
    std::uint16_t count = 0;
    std::uint32_t a = 0, b = 0, out = 0;
  };
  struct CallEntry {
    TKernelFn fn;
    TIOBauteil* obj;
    const void* hot;
  };
  std::vector<Entry> ops_;
  std::vector<std::uint32_t> codes_;
  std::vector<CallEntry> calls_;
  std::vector<TEdgeState*> flipFlops_;
  std::vector<TIOBauteil*> calcs_;
  std::uint8_t* levels_;
  std::size_t kernels_ = 0;
  std::size_t runs_ = 0;
  std::uint64_t edits_ = 0;
};
