#include "core/StepPlan.h"

bool UseStepPlan = true;
std::uint64_t RunLinkEdits = 0;

TStepPlan::TStepPlan(const std::vector<TIOBauteil*>& steps, const Value* values, std::uint8_t* levels,
                     std::uint32_t open, std::uint32_t low)
    : levels_(levels), edits_(RunLinkEdits) {
  ops_.reserve(steps.size());
  std::vector<std::uint32_t> ins, outs;
  for (TIOBauteil* c : steps) {
    TStepKernel k;
    const int nIn = c->InputCount(), nOut = c->OutputCount();
    bool ok = UseStepPlan && c->StepKernel(k) && k.kind != TStepKernel::None &&
              (nIn == 0 || c->RunInputs()) && (nOut == 0 || c->RunOutputs());
    ins.clear();
    outs.clear();
    for (int i = 0; ok && i < nIn; ++i) {
      const RunInput& r = c->RunInputs()[i];
      if (r.slot) {
        ins.push_back(static_cast<std::uint32_t>(r.slot - values) << 1 | (r.inverted ? 1u : 0u));
      } else if (!c->Input(i).Source) {
        ins.push_back(open << 1 | (r.inverted ? 1u : 0u));
      } else {
        ok = false;  // a string source, or one set by hand: read through the pin
      }
    }
    for (int i = 0; ok && i < nOut; ++i) {
      const RunOutput& r = c->RunOutputs()[i];
      if (!r.single || !r.slot) {
        ok = false;  // several outputs on a net combine through their partner lists
      } else {
        outs.push_back(static_cast<std::uint32_t>(r.slot - values) << 1 | (r.inverted ? 1u : 0u));
      }
    }
    Entry e{};
    if (ok && k.kind == TStepKernel::Gate && nOut == 1 && nIn <= 2) {
      e.op = Gate2;
      e.a = nIn > 0 ? ins[0] : low << 1;
      e.b = nIn > 1 ? ins[1] : low << 1;
      e.table = static_cast<std::uint8_t>(k.truthTable & 7u);
      e.out = outs[0];
    } else if (ok && k.kind == TStepKernel::Gate && nOut == 1 && nIn <= 31) {
      e.op = GateN;
      e.count = static_cast<std::uint16_t>(nIn);
      e.a = static_cast<std::uint32_t>(codes_.size());
      codes_.insert(codes_.end(), ins.begin(), ins.end());
      e.b = k.truthTable;
      e.out = outs[0];
    } else if (ok && k.kind == TStepKernel::EdgeD && nIn == 4 && nOut == 2 && k.state[0] && k.state[1] && k.state[2]) {
      e.op = EdgeD;
      e.a = static_cast<std::uint32_t>(codes_.size());
      codes_.insert(codes_.end(), ins.begin(), ins.end());
      codes_.insert(codes_.end(), outs.begin(), outs.end());
      e.b = static_cast<std::uint32_t>(flipFlops_.size());
      flipFlops_.push_back({k.state[0], k.state[1], k.state[2]});
    } else if (ok && k.kind == TStepKernel::Call && k.fn) {
      e.op = Call;
      e.a = static_cast<std::uint32_t>(codes_.size());
      codes_.insert(codes_.end(), ins.begin(), ins.end());
      e.out = static_cast<std::uint32_t>(codes_.size());
      codes_.insert(codes_.end(), outs.begin(), outs.end());
      e.b = static_cast<std::uint32_t>(calls_.size());
      calls_.push_back({k.fn, c, k.hot});
    } else {
      ok = false;
      e.op = Calc;
      e.b = static_cast<std::uint32_t>(calcs_.size());
      calcs_.push_back(c);
    }
    if (ok) ++kernels_;
    ops_.push_back(e);
  }
}

std::size_t TStepPlan::Run(std::size_t i) const {
  const Entry* ops = ops_.data();
  const std::size_t n = ops_.size();
  const std::uint32_t* codes = codes_.data();
  const CallEntry* calls = calls_.data();
  const std::size_t nCalls = calls_.size();
  std::uint8_t* lv = levels_;
  // The state of the components behind call kernels lies scattered over the heap: a few calls
  // ahead it is fetched while the entries between compute.
  constexpr std::size_t kAhead = 4;
  for (; i < n; ++i) {
    const Entry& e = ops[i];
    switch (e.op) {
      case Gate2: {
        const std::uint32_t high = TPlanPins::Read(lv, e.a) + TPlanPins::Read(lv, e.b);
        TPlanPins::Write(lv, e.out, (e.table >> high) & 1u);
        break;
      }
      case GateN: {
        std::uint32_t high = 0;
        for (std::uint32_t k = 0; k < e.count; ++k) high += TPlanPins::Read(lv, codes[e.a + k]);
        TPlanPins::Write(lv, e.out, (e.b >> high) & 1u);
        break;
      }
      case Call: {
        if (e.b + kAhead < nCalls) __builtin_prefetch(calls[e.b + kAhead].hot);
        const CallEntry& c = calls[e.b];
        c.fn(*c.obj, TPlanPins{codes + e.a, codes + e.out, lv});
        break;
      }
      case EdgeD: {
        // As TBTDFFF::Calculate: reset wins over set; the master takes D on the rising edge,
        // Q takes the master on the falling one.
        if (e.b + kAhead < flipFlops_.size()) __builtin_prefetch(flipFlops_[e.b + kAhead].q);
        const FlipFlop& f = flipFlops_[e.b];
        const std::uint32_t* io = codes + e.a;
        const bool s = TPlanPins::Read(lv, io[0]), d = TPlanPins::Read(lv, io[1]), c = TPlanPins::Read(lv, io[2]),
                   r = TPlanPins::Read(lv, io[3]);
        const bool q = *f.q;
        bool next = !r ? false : !s ? true : q;
        if (s && r) {
          if (!c && *f.prevClock) next = *f.master;
          if (c && !*f.prevClock) *f.master = d;
        }
        if (next != q) {
          *f.q = next;
          TPlanPins::Write(lv, io[5], next);
          TPlanPins::Write(lv, io[4], !next);
        }
        *f.prevClock = c;
        break;
      }
      case Calc:
        calcs_[e.b]->Calculate();
        if (RunLinkEdits != edits_) return i + 1;
        break;
    }
  }
  return n;
}
