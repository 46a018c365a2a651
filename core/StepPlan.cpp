#include "core/StepPlan.h"

bool UseStepPlan = true;
std::uint64_t RunLinkEdits = 0;
const Value TPlanPins::kLevelImages[2] = {0.0L, 5.0L};

TStepPlan::TStepPlan(const std::vector<TIOBauteil*>& steps, Value* values, std::uint8_t* levels,
                     std::uint32_t open, std::uint32_t low)
    : values_(values), levels_(levels), edits_(RunLinkEdits) {
  ops_.reserve(steps.size());
  std::vector<std::uint32_t> ins, outs;
  for (TIOBauteil* c : steps) {
    Entry e{};
    e.op = Calc;
    e.obj = static_cast<std::uint32_t>(objs_.size());
    objs_.push_back(c);
    fns_.push_back(nullptr);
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
    if (ok && k.kind == TStepKernel::Gate) {
      if (nOut != 1 || nIn > 31) {
        ok = false;
      } else if (nIn <= 2) {
        e.op = Gate2;
        e.a = nIn > 0 ? ins[0] : low << 1;
        e.b = nIn > 1 ? ins[1] : low << 1;
        e.table = k.truthTable;
        e.out = outs[0];
      } else {
        e.op = GateN;
        e.count = static_cast<std::uint16_t>(nIn);
        e.a = static_cast<std::uint32_t>(codes_.size());
        codes_.insert(codes_.end(), ins.begin(), ins.end());
        e.table = k.truthTable;
        e.out = outs[0];
      }
    } else if (ok && k.kind == TStepKernel::Call && k.fn) {
      e.op = Call;
      e.a = static_cast<std::uint32_t>(codes_.size());
      codes_.insert(codes_.end(), ins.begin(), ins.end());
      e.out = static_cast<std::uint32_t>(codes_.size());
      codes_.insert(codes_.end(), outs.begin(), outs.end());
      fns_.back() = k.fn;
    } else {
      ok = false;
    }
    if (ok) ++kernels_;
    ops_.push_back(e);
  }
}

std::size_t TStepPlan::Run(std::size_t i) const {
  const Entry* ops = ops_.data();
  const std::size_t n = ops_.size();
  const std::uint32_t* codes = codes_.data();
  std::uint8_t* lv = levels_;
  Value* vals = values_;
  auto read = [lv](std::uint32_t c) { return static_cast<std::uint32_t>(lv[c >> 1]) ^ (c & 1u); };
  auto write = [lv, vals](std::uint32_t c, std::uint32_t b) {
    const std::uint32_t high = b ^ (c & 1u);
    lv[c >> 1] = static_cast<std::uint8_t>(high);
    std::memcpy(vals + (c >> 1), &TPlanPins::kLevelImages[high], sizeof(Value));
  };
  for (; i < n; ++i) {
    const Entry& e = ops[i];
    switch (e.op) {
      case Gate2:
        write(e.out, (e.table >> (read(e.a) + read(e.b))) & 1u);
        break;
      case GateN: {
        std::uint32_t count = 0;
        for (std::uint32_t k = 0; k < e.count; ++k) count += read(codes[e.a + k]);
        write(e.out, (e.table >> count) & 1u);
        break;
      }
      case Call:
        fns_[e.obj](*objs_[e.obj], TPlanPins{codes + e.a, codes + e.out, lv, vals});
        break;
      case Calc:
        objs_[e.obj]->Calculate();
        if (RunLinkEdits != edits_) return i + 1;
        break;
    }
  }
  return n;
}
