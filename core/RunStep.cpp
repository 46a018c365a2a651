// The run of a prepared board: step, tick, stop, the live displays and the run-time values.
//
// Step is the hot path: it walks the prepared lists only (no type tests, no searches, no
// allocation) and draws only when the redraw throttle says so. The lists are walked by index:
// a step may run inside another one (a hardware wait), and a message pass inside that inner
// step may even stop and restart the run, which rebuilds the lists under the outer loop.
#include "core/BT_Makro.h"
#include "core/Iobt.h"
#include "core/RunControl.h"
#include "core/RunSeams.h"
#include "core/Schaltung.h"
#include "core/Segment.h"
#include "core/StepPlan.h"

void TPlatine::Step() {
  if (TopBoard == this) ++StepCounter;
  // The compiled plan runs the step list; a Calculate that changes the run's links (or stops
  // and restarts the run from a hardware wait) hands back, and the rest of the list goes on
  // with the plan compiled afresh, or through Calculate when the run has no store any more or
  // the new plan orders the kernels there otherwise (up to its next calculating component).
  for (std::size_t i = 0; i < StepList.size();) {
    if (Plan && Plan->Edits() != RunLinkEdits) CompilePlans();
    if (Plan && Plan->Size() == StepList.size() && Plan->StartsAt(i)) {
      const std::shared_ptr<TStepPlan> keep = Plan;  // a nested stop drops the board's plan
      i = keep->Run(i);
      continue;
    }
    StepList[i++]->Calculate();
  }
  for (std::size_t i = 0; i < MakroBoards.size(); ++i) MakroBoards[i]->Step();
  // Above 60 steps a second the displays are redrawn about 57 times a second at most; below
  // that only the tick redraws them. A macro board counts by the top board's steps: its own
  // counter never moves, and the board shown in a macro's tab would be redrawn on every step.
  if (!Visible || StepRate <= 60) return;
  const TPlatine* top = TopBoard;
  if (!top->LineDisplay && !top->StatusDisplay) return;
  if (top->StepCounter % (StepRate / 57) != 0) return;
  if (top->LineDisplay) UpdateLineDisplay();
  if (top->StatusDisplay) UpdateStatusDisplay();
}

void TPlatine::Tick() {
  for (std::size_t i = 0; i < TickList.size(); ++i) TickList[i]->TimerTick();
  for (std::size_t i = 0; i < MakroBoards.size(); ++i) MakroBoards[i]->Tick();
  if (Visible && TopBoard->LineDisplay) UpdateLineDisplay();
  if (Visible && TopBoard->StatusDisplay) UpdateStatusDisplay();
}

void TPlatine::UpdateLineDisplay() {
  // A net without an output shows high, as an open input reads.
  for (TSegment* s : WireList) {
    const bool high = !s->Driver || s->Driver->Val >= 2.5L;
    if (high == s->ShownHigh) continue;
    s->ShownHigh = high;
    if (RunView) RunView->PaintObject(*s);
    if (s->PinOwner) {
      s->PinOwner->PinLevelsDirty = true;
      s->PinOwner->StatusDirty = true;
    }
  }
  if (RunView) RunView->Update();
  for (TIOBauteil* c : StepList) {
    if (!c->PinLevelsDirty) continue;
    if (RunView) RunView->DrawPinLevels(*c);
    c->PinLevelsDirty = false;
  }
}

void TPlatine::UpdateStatusDisplay() {
  for (TIOBauteil* c : StepList) {
    if (RunView) RunView->DrawStatus(*c);
    c->StatusDirty = false;
  }
}

void TPlatine::SetLineDisplay(bool on) {
  for (const auto& up : objects_) {
    up->PinLevelsDirty = false;
    up->LineDisplay = on;
    if (Visible && RunView) RunView->PaintObject(*up);
  }
  for (TPlatine* inner : MakroBoards) inner->SetLineDisplay(on);
}

void TPlatine::SetStatusDisplay(bool on) {
  for (const auto& up : objects_) {
    up->StatusDirty = false;
    up->StatusDisplay = on;
    InvalidateObject(*up);
  }
  for (TPlatine* inner : MakroBoards) inner->SetStatusDisplay(on);
}

void TPlatine::SimStop() {
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    TBauteil* o = objects_[i].get();
    if (auto* c = dynamic_cast<TIOBauteil*>(o)) c->SimStop();
    if (auto* hw = dynamic_cast<THardwareComponent*>(o)) {
      if (TWaitInterface* itf = hw->HardwareInterface()) {
        itf->OnWait.Clear();
        for (TWaitPort* p : itf->WaitPorts())
          if (p) p->OnWait.Clear();
      }
    }
  }
  for (TPlatine* inner : MakroBoards) inner->SimStop();
  // The conversations of the run go; no client keeps a pointer to a freed one.
  auto& convs = DdeClientConversations();
  if (!convs.empty()) {
    for (const auto& up : objects_)
      if (auto* cl = dynamic_cast<TDdeClient*>(up.get())) {
        if (cl->DdeConversation)
          if (auto* comp = dynamic_cast<TIOBauteil*>(up.get())) cl->DdeConversation->DetachClient(*comp);
        cl->DdeConversation = nullptr;
      }
    if (TopBoard == this) convs.clear();
  }
  if (TopBoard == this) DetachValueStore();
}

void TPlatine::SaveDefaultSet(TCustomIniFile& ini) {
  for (const auto& up : objects_) {
    if (auto* m = dynamic_cast<TMakro*>(up.get())) {
      if (TPlatine* inner = m->InnerBoard()) inner->SaveDefaultSet(ini);
    } else {
      up->SaveDefaultSet(ini, boardName_);
    }
  }
}

void TPlatine::LoadDefaultSet(TCustomIniFile& ini, int flag) {
  for (const auto& up : objects_) {
    if (auto* m = dynamic_cast<TMakro*>(up.get())) {
      if (TPlatine* inner = m->InnerBoard()) inner->LoadDefaultSet(ini, flag);
    } else {
      up->LoadDefaultSet(ini, boardName_, flag);
    }
  }
}
