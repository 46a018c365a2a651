#pragma once
// The life within a run of a COM line a class holds on a handle of its own (its control lines
// only), lived as the shared serial line lives it: the loss is noticed on the run's tick and said
// in the line's one note, the line is opened again once a second by the one route to its adapter
// (the run's device, never another one under the name), and its return is said in that note. A
// bridge's pseudo-terminal number given up at the loss is never opened again in the run (the
// handle shuns it, as the shared line does), and the note says why.
// The loss state and the note are the shared line's (TLineLoss), kept per handle.
#include "platform/devices/LineHandle.h"

class TLineHandleLife {
 public:
  enum class TChange { None, Lost, Back };

  explicit TLineHandleLife(serial::TLineHandle& handle) : h_(handle) {}
  // The run starts or stops on this handle: nothing of an ended run is lost.
  void Begin();
  void End();
  // The run's tick while the class runs on COM com: a handle that hung up, or that a road of
  // the class's own (a reset) left closed, is the loss; a lost one is looked for.
  TChange Tick(int com);
  // True from the loss until the line is back.
  bool Gone() const;

 private:
  serial::TLineHandle& h_;
};
