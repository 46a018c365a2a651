#include "core/StepPlan.h"

#include <algorithm>

bool UseStepPlan = true;
std::uint64_t RunLinkEdits = 0;

namespace {

// What the plan knows of one component before it chooses the order of the kernels.
struct Proto {
  std::uint8_t op;
  std::uint8_t table = 0;
  std::uint16_t nIn = 0, nOut = 0;  // input codes from `in` in `codes`, then the output codes
  std::uint32_t in = 0;
  std::uint32_t b = 0;  // GateN: truth table; Call: index into calls; EdgeD: into the states
  std::uint32_t Out() const { return in + nIn; }
};

// Orders the kernels between two components that calculate (those stay where they are: they
// may read or write anything) so that kernels of one kind follow each other and run in one
// loop without a dispatch each. Only what a kernel reads and writes binds the order: a reader
// of a slot stays behind the slot's writer it followed and ahead of the one it preceded, so
// every kernel reads exactly what it read in step order, and the step ends in the same state.
// Linear in the pins: each read adds one edge.
void Schedule(std::vector<std::uint32_t>& order, const std::vector<Proto>& protos, const std::vector<std::uint32_t>& codes,
              std::uint32_t slots, std::uint32_t open, std::uint32_t low) {
  const std::uint32_t n = static_cast<std::uint32_t>(order.size());
  // The kinds that run in loops of their own, then every other kernel; components that
  // calculate divide the list.
  constexpr int kKinds = 3;
  constexpr std::uint8_t kCalcKind = 0xFF;
  std::vector<std::uint8_t> kind(n);
  for (std::uint32_t k = 0; k < n; ++k) {
    const auto op = protos[k].op;
    kind[k] = op == TStepPlan::Gate2 ? 0 : op == TStepPlan::EdgeD ? 1 : op == TStepPlan::Calc ? kCalcKind : 2;
  }
  // Per slot: its last writer and its readers since then. Every plan of a run shares them
  // (the slots are the top board's), and each segment leaves them cleared as it found them,
  // so a board with many macros does not pay for the whole store once per macro.
  static thread_local std::vector<std::int32_t> lastWriter, readHead;
  if (lastWriter.size() < slots) {
    lastWriter.resize(slots, -1);
    readHead.resize(slots, -1);
  }
  std::vector<std::int32_t> readNext;                // per read: the slot's previous reader
  std::vector<std::uint32_t> readWho;
  std::vector<std::uint32_t> touched;
  std::vector<std::uint32_t> indeg, adjStart, adj, next;
  std::vector<std::uint32_t> ready[kKinds];
  std::uint32_t segStart = 0;
  for (std::uint32_t s = 0; s <= n; ++s) {
    if (s < n && kind[s] != kCalcKind) continue;
    // [segStart, s) holds kernels only.
    const std::uint32_t len = s - segStart;
    if (len > 2) {
      // The segment is walked twice with the same rules: once to count each kernel's edges,
      // once to put them into their lists, so that no list of edge pairs is kept on the way.
      auto walk = [&](auto&& edge) {
        readNext.clear();
        readWho.clear();
        touched.clear();
        for (std::uint32_t k = segStart; k < s; ++k) {
          const Proto& p = protos[k];
          const std::uint32_t me = k - segStart;
          for (std::uint32_t j = 0; j < p.nIn; ++j) {
            const std::uint32_t slot = codes[p.in + j] >> 1;
            if (slot == open || slot == low) continue;
            if (lastWriter[slot] >= 0) edge(static_cast<std::uint32_t>(lastWriter[slot]), me);
            if (lastWriter[slot] < 0 && readHead[slot] < 0) touched.push_back(slot);
            readNext.push_back(readHead[slot]);
            readWho.push_back(me);
            readHead[slot] = static_cast<std::int32_t>(readWho.size() - 1);
          }
          for (std::uint32_t j = 0; j < p.nOut; ++j) {
            const std::uint32_t slot = codes[p.Out() + j] >> 1;
            if (lastWriter[slot] < 0 && readHead[slot] < 0) touched.push_back(slot);
            for (std::int32_t r = readHead[slot]; r >= 0; r = readNext[static_cast<std::size_t>(r)])
              if (readWho[static_cast<std::size_t>(r)] != me) edge(readWho[static_cast<std::size_t>(r)], me);
            readHead[slot] = -1;
            if (lastWriter[slot] >= 0) edge(static_cast<std::uint32_t>(lastWriter[slot]), me);
            lastWriter[slot] = static_cast<std::int32_t>(me);
          }
        }
        for (std::uint32_t slot : touched) {
          lastWriter[slot] = -1;
          readHead[slot] = -1;
        }
      };
      indeg.assign(len, 0);
      adjStart.assign(len + 1, 0);
      walk([&](std::uint32_t from, std::uint32_t to) {
        ++adjStart[from + 1];
        ++indeg[to];
      });
      for (std::uint32_t k = 0; k < len; ++k) adjStart[k + 1] += adjStart[k];
      adj.resize(adjStart[len]);
      next.assign(adjStart.begin(), adjStart.end() - 1);
      walk([&](std::uint32_t from, std::uint32_t to) { adj[next[from]++] = to; });
      // Then kernels as they become free, one kind as long as it lasts.
      for (auto& r : ready) r.clear();
      for (std::uint32_t k = 0; k < len; ++k)
        if (indeg[k] == 0) ready[kind[segStart + k]].push_back(k);
      std::size_t head[kKinds] = {};
      std::uint32_t placed = 0;
      int cur = -1;
      while (placed < len) {
        if (cur < 0 || head[cur] == ready[cur].size()) {
          std::size_t best = 0;
          for (int c = 0; c < kKinds; ++c)
            if (ready[c].size() - head[c] > best) {
              best = ready[c].size() - head[c];
              cur = c;
            }
        }
        const std::uint32_t k = ready[cur][head[cur]++];
        order[segStart + placed++] = segStart + k;
        for (std::uint32_t j = adjStart[k]; j < adjStart[k + 1]; ++j)
          if (--indeg[adj[j]] == 0) ready[kind[segStart + adj[j]]].push_back(adj[j]);
      }
    }
    segStart = s + 1;
  }
}

}  // namespace

TStepPlan::TStepPlan(const std::vector<TIOBauteil*>& steps, const Value* values, std::uint8_t* levels,
                     std::uint32_t open, std::uint32_t low)
    : levels_(levels), edits_(RunLinkEdits) {
  const auto n = static_cast<std::uint32_t>(steps.size());
  std::vector<Proto> protos;
  protos.reserve(n);
  std::vector<std::uint32_t> codes;  // every component's input codes, then its output codes
  std::vector<CallEntry> calls;
  std::vector<TEdgeState*> edges;
  std::vector<std::uint32_t> ins, outs;
  for (TIOBauteil* c : steps) {
    TStepKernel k;
    const int nIn = c->InputCount(), nOut = c->OutputCount();
    bool ok = UseStepPlan && c->StepKernel(k) && k.kind != TStepKernel::None && nIn <= 0xFFFF && nOut <= 0xFFFF &&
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
    TEdgeState* edge = k.kind == TStepKernel::EdgeD ? (k.edgeAt && *k.edgeAt ? *k.edgeAt : k.edgeOwn) : nullptr;
    Proto p{};
    if (ok && k.kind == TStepKernel::Gate && nOut == 1 && nIn <= 2) {
      p.op = Gate2;
      // The pins' inversions go into the table: the loop reads two level bits and writes one.
      const std::uint32_t a = nIn > 0 ? ins[0] : low << 1, b = nIn > 1 ? ins[1] : low << 1;
      for (std::uint32_t la = 0; la < 2; ++la)
        for (std::uint32_t lb = 0; lb < 2; ++lb) {
          const std::uint32_t high = (la ^ (a & 1u)) + (lb ^ (b & 1u));
          const std::uint32_t level = ((k.truthTable >> high) ^ outs[0]) & 1u;
          p.table = static_cast<std::uint8_t>(p.table | level << (la | lb << 1));
        }
      ins.assign({a & ~1u, b & ~1u});
      outs[0] &= ~1u;
    } else if (ok && k.kind == TStepKernel::Gate && nOut == 1 && nIn <= 31) {
      p.op = GateN;
      p.b = k.truthTable;
    } else if (ok && k.kind == TStepKernel::EdgeD && nIn == 4 && nOut == 2 && edge) {
      p.op = EdgeD;
      p.b = static_cast<std::uint32_t>(edges.size());
      edges.push_back(edge);
    } else if (ok && k.kind == TStepKernel::Call && k.fn) {
      p.op = Call;
      p.b = static_cast<std::uint32_t>(calls.size());
      calls.push_back({k.fn, c, k.hot});
    } else {
      ok = false;
      p.op = Calc;
      ins.clear();
      outs.clear();
    }
    if (ok) ++kernels_;
    p.in = static_cast<std::uint32_t>(codes.size());
    p.nIn = static_cast<std::uint16_t>(ins.size());
    p.nOut = static_cast<std::uint16_t>(outs.size());
    codes.insert(codes.end(), ins.begin(), ins.end());
    codes.insert(codes.end(), outs.begin(), outs.end());
    protos.push_back(p);
  }

  std::vector<std::uint32_t> order(n);
  for (std::uint32_t k = 0; k < n; ++k) order[k] = k;
  if (UseStepPlan) Schedule(order, protos, codes, std::max(open, low) + 1, open, low);

  // The entries in their order; a run of Gate2 or EdgeD entries carries its length in its first
  // entry (up to 65,535, then the next entry begins another run).
  ops_.reserve(n);
  calcs_.reserve(n - kernels_);
  for (std::uint32_t k = 0; k < n; ++k) {
    const Proto& p = protos[order[k]];
    Entry e{};
    e.op = static_cast<Op>(p.op);
    switch (p.op) {
      case Gate2:
        e.table = p.table;
        e.a = codes[p.in] >> 1;
        e.b = codes[p.in + 1] >> 1;
        e.out = codes[p.Out()] >> 1;
        break;
      case GateN:
        e.count = static_cast<std::uint16_t>(p.nIn);
        e.a = static_cast<std::uint32_t>(codes_.size());
        codes_.insert(codes_.end(), codes.begin() + p.in, codes.begin() + p.in + p.nIn);
        e.b = p.b;
        e.out = codes[p.Out()];
        break;
      case EdgeD:
        e.a = static_cast<std::uint32_t>(codes_.size());
        codes_.insert(codes_.end(), codes.begin() + p.in, codes.begin() + p.Out() + p.nOut);
        e.b = static_cast<std::uint32_t>(flipFlops_.size());
        e.table = codes[p.in] == open << 1 && codes[p.in + 3] == open << 1;
        edges[p.b]->written = false;  // its outputs may no longer follow Q (an inversion)
        flipFlops_.push_back(edges[p.b]);
        break;
      case Call:
        e.a = static_cast<std::uint32_t>(codes_.size());
        codes_.insert(codes_.end(), codes.begin() + p.in, codes.begin() + p.in + p.nIn);
        e.out = static_cast<std::uint32_t>(codes_.size());
        codes_.insert(codes_.end(), codes.begin() + p.Out(), codes.begin() + p.Out() + p.nOut);
        e.b = static_cast<std::uint32_t>(calls_.size());
        calls_.push_back(calls[p.b]);
        break;
      default:
        e.b = static_cast<std::uint32_t>(calcs_.size());
        calcs_.push_back(steps[order[k]]);
        break;
    }
    ops_.push_back(e);
  }
  for (std::size_t k = 0; k < ops_.size();) {
    const Op op = ops_[k].op;
    std::size_t end = k + 1;
    if (op == Gate2 || op == EdgeD)
      while (end < ops_.size() && ops_[end].op == op && end - k < 0xFFFF) ++end;
    if (op == Gate2 || op == EdgeD) ops_[k].count = static_cast<std::uint16_t>(end - k);
    ++runs_;
    k = end;
  }
}

std::size_t TStepPlan::Run(std::size_t i) const {
  const Entry* ops = ops_.data();
  const std::size_t n = ops_.size();
  const std::uint32_t* codes = codes_.data();
  const CallEntry* calls = calls_.data();
  const std::size_t nCalls = calls_.size();
  TEdgeState* const* flipFlops = flipFlops_.data();
  std::uint8_t* lv = levels_;
  // The state of the components behind call kernels lies scattered over the heap: a few calls
  // ahead it is fetched while the entries between compute.
  constexpr std::size_t kAhead = 4;
  while (i < n) {
    const Entry& e = ops[i];
    switch (e.op) {
      case Gate2: {
        const Entry* end = &e + e.count;
#pragma GCC unroll 4
        for (const Entry* g = &e; g != end; ++g) {
          const std::uint32_t in = (lv[g->a] & 1u) | (lv[g->b] & 1u) << 1;
          lv[g->out] = static_cast<std::uint8_t>(((g->table >> in) & 1u) | kLevelOnly);
        }
        i += e.count;
        break;
      }
      case GateN: {
        std::uint32_t high = 0;
        for (std::uint32_t k = 0; k < e.count; ++k) high += TPlanPins::Read(lv, codes[e.a + k]);
        TPlanPins::Write(lv, e.out, (e.b >> high) & 1u);
        ++i;
        break;
      }
      case Call: {
        if (e.b + kAhead < nCalls) __builtin_prefetch(calls[e.b + kAhead].hot);
        const CallEntry& c = calls[e.b];
        c.fn(*c.obj, TPlanPins{codes + e.a, codes + e.out, lv});
        ++i;
        break;
      }
      case EdgeD: {
        // As TBTDFFF::Calculate: reset wins over set; the master takes D on the rising edge,
        // Q takes the master on the falling one.
        const Entry* end = &e + e.count;
        for (const Entry* g = &e; g != end; ++g) {
          TEdgeState& f = *flipFlops[g->b];
          const std::uint32_t* io = codes + g->a;
          // table 1: /S and /R are open and read high, as they are on most boards.
          const bool s = g->table || TPlanPins::Read(lv, io[0]), d = TPlanPins::Read(lv, io[1]),
                     c = TPlanPins::Read(lv, io[2]), r = g->table || TPlanPins::Read(lv, io[3]);
          const bool q = f.q;
          bool next = !r ? false : !s ? true : q;
          if (s && r) {
            if (!c && f.prevClock) next = f.master;
            if (c && !f.prevClock) f.master = d;
          }
          // The outputs change only with Q, as Calculate writes them. Once this plan's kernel
          // has written them they hold Q's levels, and writing them every step changes nothing
          // but spares a branch that is a coin toss on a busy board; before that (a fresh plan,
          // an output whose inversion just changed) they are written only when Q changes.
          if (f.written) {
            f.q = next;
            TPlanPins::Write(lv, io[5], next);
            TPlanPins::Write(lv, io[4], !next);
          } else if (next != q) {
            f.q = next;
            TPlanPins::Write(lv, io[5], next);
            TPlanPins::Write(lv, io[4], !next);
            f.written = true;
          }
          f.prevClock = c;
        }
        i += e.count;
        break;
      }
      case Calc:
        calcs_[e.b]->Calculate();
        ++i;
        if (RunLinkEdits != edits_) return i;
        break;
    }
  }
  return n;
}
