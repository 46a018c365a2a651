// A project with wires in every state it can be saved in is a fix-point of the project writer:
// opened and saved again it gives the bytes of its first save, and once more the same.
#include <gtest/gtest.h>

#include "core/Iobt.h"
#include "core/Segment.h"
#include "panel/ProjectRig.h"

namespace {

std::vector<TSegment*> Wires(TPlatine& b) {
  std::vector<TSegment*> out;
  for (const auto& o : b.Objects())
    if (auto* s = dynamic_cast<TSegment*>(o.get()); s && !s->IsPinStub()) out.push_back(s);
  return out;
}

TEST(WireRoundTrip, WiresInEveryStateAreWrittenBackUnchanged) {
  ProjectRig rig;
  TPlatine& b = rig.project.MainPlatine();
  TIOBauteil& g1 = rig.Drop(b, "TBTAnd", 200, 200);
  TIOBauteil& g2 = rig.Drop(b, "TBTOr", 900, 200);
  TIOBauteil& g3 = rig.Drop(b, "TBTNand", 900, 700);
  // Output to two inputs: a corner and a T junction with its dot.
  rig.Connect(b, g1.Output(0), g2.Input(0));
  rig.Connect(b, g1.Output(0), g3.Input(1));
  // An inverted input on a wired pin, and one on an open pin.
  g2.Input(0).Inverted = true;
  g3.Input(0).Inverted = true;
  // A wire that ends in the open, one crossing another without meeting it, and one that meets
  // a wire's end with its own end.
  rig.Segment(b, {1400, 100}, {1400, 400});
  rig.Segment(b, {1300, 250}, {1500, 250});
  rig.Segment(b, {1600, 500}, {1800, 500});
  rig.Segment(b, {1800, 500}, {1800, 800});
  // A wire left selected.
  ASSERT_FALSE(Wires(b).empty());
  b.Select(Wires(b).back(), true);

  ASSERT_TRUE(rig.project.SaveProject(rig.dir + "first.prj"));
  const ByteBuffer first = rig.Read("first.prj");
  std::vector<std::pair<bool, bool>> dots;
  for (TSegment* s : Wires(b)) dots.emplace_back(s->DotP1, s->DotP2);

  for (const char* next : {"second.prj", "third.prj"}) {
    rig.project.NewProject();
    ASSERT_TRUE(rig.project.OpenProject(rig.dir + (next[0] == 's' ? "first.prj" : "second.prj")));
    ASSERT_TRUE(rig.ui.Boxes.empty()) << rig.ui.Boxes[0].Text;
    std::vector<std::pair<bool, bool>> back;
    for (TSegment* s : Wires(rig.project.MainPlatine())) back.emplace_back(s->DotP1, s->DotP2);
    EXPECT_EQ(back, dots) << next;
    ASSERT_TRUE(rig.project.SaveProject(rig.dir + next));
    const ByteBuffer again = rig.Read(next);
    std::size_t at = 0;
    while (at < again.size() && at < first.size() && again[at] == first[at]) ++at;
    EXPECT_EQ(at, first.size()) << next << " differs at byte " << at;
    EXPECT_EQ(again.size(), first.size()) << next;
  }
}

// A project saved while it runs: wires shown high and nets numbered must not reach the file.
TEST(WireRoundTrip, SavedDuringARunAsWhenStopped) {
  ProjectRig rig;
  TPlatine& b = rig.project.MainPlatine();
  TIOBauteil& g1 = rig.Drop(b, "TBTAnd", 200, 200);
  TIOBauteil& g2 = rig.Drop(b, "TBTOr", 900, 200);
  rig.Connect(b, g1.Output(0), g2.Input(0));
  ASSERT_TRUE(rig.project.SaveProject(rig.dir + "stopped.prj"));
  b.SimStart();
  for (int i = 0; i < 5; ++i) b.Step();
  ASSERT_TRUE(rig.project.SaveProject(rig.dir + "running.prj"));
  b.SimStop();
  EXPECT_EQ(rig.Read("running.prj"), rig.Read("stopped.prj"));
}

}  // namespace
