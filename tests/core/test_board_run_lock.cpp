// A board whose run is on refuses every change of its objects, whoever calls: the run lists, the
// step plan and the pins' run data point into them. Each mutator is called directly on the main
// board and on a macro's inner board of a real run (the controller's start), and the board keeps
// the same objects at the same places with the same wires and options while the run steps. Its
// mouse only zooms; gestures in progress end before the lock; after the stop it edits again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "MapOnlyCanvas.h"
#include "RunFixture.h"
#include "TestParts.h"
#include "core/Iobt.h"
#include "core/Props.h"
#include "platform/Files.h"
#include "core/Registry.h"
#include "core/ScriptedOptionsDialog.h"

namespace {

// Options that re-lay its pins as the LED's sensor outputs do, and a value of its own (the test
// component's, stored after its record).
class TRelayOptions : public TTestOptions {
  KEL_CLASS(TRelayOptions)

 public:
  TRelayOptions() {
    SetOutputCount(0);
    Prefix = "RLY";
  }
  int Eigenschaften() override {
    ++Opened;
    Extra += 1;
    SetOutputCount(OutputCount() == 0 ? 3 : 0);
    return mrOK;
  }
  int Opened = 0;
};
KEL_REGISTER_CLASS(TRelayOptions);

struct QuietHost : TRunHost {
  std::string project;
  std::string ProjectFile() const override { return project; }
};

std::string TempFolder() {
  std::string tmpl = files::TempDir() + "runlockXXXXXX";
  char* d = mkdtemp(tmpl.data());
  return d ? std::string(d) + "/" : std::string();
}

// What a board holds: its objects (which ones, in which order) and their records (places, pins,
// wires, options, inversions).
struct Fingerprint {
  std::vector<const TBauteil*> objects;
  ByteBuffer records;
  std::vector<int> pins;
  friend bool operator==(const Fingerprint&, const Fingerprint&) = default;
};

Fingerprint Take(TPlatine& b) {
  Fingerprint f;
  for (const auto& o : b.Objects()) {
    f.objects.push_back(o.get());
    if (auto* c = dynamic_cast<TIOBauteil*>(o.get())) {
      f.pins.push_back(c->InputCount());
      f.pins.push_back(c->OutputCount());
      f.pins.push_back(c->Mirrored());
      for (const TBauteilPin& p : c->Inputs()) f.pins.push_back(p.Inverted);
    }
    if (auto* s = dynamic_cast<TSegment*>(o.get())) {
      f.pins.insert(f.pins.end(), {s->P1.X, s->P1.Y, s->P2.X, s->P2.Y, s->DotP1, s->DotP2});
    }
  }
  TWriter w(f.records);
  b.writeToStream(w, false, false);
  return f;
}

struct RunLock : ::testing::Test {
  FakePlatform ui;
  FakeTimer tick, sim;
  QuietHost host;
  ScopedScriptedOptionsDialog dialog;
  TPlatine main;
  TRunSource* source;
  TRunProbe* probe;
  TRelayOptions* options;
  TRelayOptions* twin;
  TMakro* makro;
  TRunCounter* inner;
  TRelayOptions* innerOptions;
  TRunController ctl{main, tick, sim, host};
  int popups = 0;

  RunLock() {
    Running = false;
    FastMode = false;
    host.project = TempFolder() + "Lock.prj";
    source = &Place<TRunSource>(main, 1000, 1000);
    source->Counting = true;
    probe = &Place<TRunProbe>(main, 2000, 1000);
    Link(main, source->Output(0), probe->Input(0));
    options = &Place<TRelayOptions>(main, 1000, 2000);
    twin = &Place<TRelayOptions>(main, 2000, 2000);
    auto text = std::make_unique<TText>();
    text->X = 3000;
    text->Y = 3000;
    main.AddBauteil(std::move(text));
    makro = &AddMakro(main, 3000, 1000, 1, 1);
    inner = &Place<TRunCounter>(*makro->InnerBoard(), 1000, 1000);
    innerOptions = &Place<TRelayOptions>(*makro->InnerBoard(), 1000, 2000);
    main.SelectAll(false);
    main.OnPopupRequest = [this] { ++popups; };
    makro->InnerBoard()->OnPopupRequest = [this] { ++popups; };
  }
  ~RunLock() override {
    if (RunIsOn()) ctl.StopSimulation();
    FastMode = true;
  }
  TPlatine& Inner() { return *makro->InnerBoard(); }
  // The run steps on: the probe reads the counting source.
  bool Steps() {
    const std::size_t before = probe->Seen.size();
    const int innerBefore = inner->Count;
    for (int i = 0; i < 3; ++i) ctl.SimTimerTimer();
    return probe->Seen.size() == before + 3 && inner->Count == innerBefore + 3 && probe->Seen.back() > 0;
  }
  TPoint DeviceCentre(TPlatine& b, const TBauteil& o) {
    const TRect r = b.ToDevice(o.Bounds());
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
};

}  // namespace

TEST_F(RunLock, EveryChangeOfTheBoardIsRefusedWhileTheRunIsOnWhoeverAsks) {
  // The copy buffer filled before the run, as a paste during it would take it.
  main.Select(options, true);
  main.CopySelection();
  main.SelectAll(false);
  ctl.StartSimulation();
  ASSERT_TRUE(Running);
  ASSERT_TRUE(main.RunLocked());
  ASSERT_TRUE(Inner().RunLocked());
  ASSERT_TRUE(Steps());

  struct Case {
    const char* name;
    TPlatine* board;
    std::function<void(TPlatine&)> select;
    std::function<void(TPlatine&)> act;
  };
  auto selectOptions = [this](TPlatine& b) { b.Select(&b == &main ? options : innerOptions, true); };
  auto selectAll = [](TPlatine& b) { b.SelectAll(true); };
  auto none = [](TPlatine&) {};
  std::vector<Case> cases;
  for (TPlatine* b : {&main, &Inner()}) {
    TRelayOptions* opt = b == &main ? options : innerOptions;
    cases.push_back({"DeleteSelected", b, selectAll, [](TPlatine& x) { x.DeleteSelected(); }});
    cases.push_back({"DeleteBauteil", b, none, [opt](TPlatine& x) { x.DeleteBauteil(opt); }});
    cases.push_back({"BringToFront", b, selectOptions, [](TPlatine& x) { x.BringToFront(); }});
    cases.push_back({"SendToBack", b, selectOptions, [](TPlatine& x) { x.SendToBack(); }});
    cases.push_back({"Tauschen", b, selectOptions, [](TPlatine& x) { x.Tauschen(); }});
    cases.push_back({"PasteFromStream", b, none, [](TPlatine& x) { x.PasteFromStream(*x.CopyBuffer, 44); }});
    cases.push_back({"MoveSelection", b, selectOptions, [](TPlatine& x) {
                       x.MoveSelection({900, 900});
                       x.EndDrag(TPlatine::kButtonLeft);
                     }});
    cases.push_back({"EndDrag with the right button", b, selectAll,
                     [](TPlatine& x) { x.EndDrag(TPlatine::kButtonRight); }});
    cases.push_back({"WireClick", b, none, [](TPlatine& x) {
                       x.Mode = TPlatine::kModeWire;
                       x.WireClick(TPlatine::kButtonLeft, {100, 100});
                       x.WireClick(TPlatine::kButtonLeft, {400, 100});
                       x.Mode = TPlatine::kModeSelect;
                     }});
    cases.push_back({"TidyUp", b, none, [](TPlatine& x) { x.TidyUp(); }});
    cases.push_back({"DeleteEmptySegments", b, none, [](TPlatine& x) { x.DeleteEmptySegments(); }});
    cases.push_back({"a new layout of pins", b, none, [opt](TPlatine&) {
                       opt->SetOutputCount(3);
                       opt->SetInputCount(4);
                     }});
    cases.push_back({"the options of the selection", b, selectOptions, [](TPlatine& x) { x.Eigenschaften(); }});
    cases.push_back({"the options of all selected (one class)", b, selectAll, [](TPlatine& x) { x.Eigenschaften(); }});
    cases.push_back({"the options of one component", b, none, [opt](TPlatine& x) { x.ShowOptions(*opt); }});
    cases.push_back({"a new text", b, none, [this](TPlatine& x) {
                       x.Mode = TPlatine::kModeText;
                       x.MouseDown(TPlatine::kButtonLeft, false, {500, 500});
                       x.MouseUp(TPlatine::kButtonLeft, {500, 500});
                       x.Mode = TPlatine::kModeSelect;
                     }});
    cases.push_back({"a left drag of a component", b, none, [this, opt](TPlatine& x) {
                       const TPoint at = DeviceCentre(x, *opt);
                       x.MouseDown(TPlatine::kButtonLeft, false, at);
                       x.MouseMove(false, false, {at.X + 300, at.Y + 200});
                       x.MouseUp(TPlatine::kButtonLeft, {at.X + 300, at.Y + 200});
                     }});
    cases.push_back({"a click on an inversion zone", b, none, [opt](TPlatine& x) {
                       const TPoint at = x.ToDevice(TPoint{opt->Input(0).X - 30, opt->Input(0).Y});
                       x.MouseDown(TPlatine::kButtonLeft, false, at);
                       x.MouseUp(TPlatine::kButtonLeft, at);
                     }});
    cases.push_back({"a click on a pin end starts no wire", b, none, [opt](TPlatine& x) {
                       const TPoint at = x.ToDevice(TPoint{opt->Input(0).X, opt->Input(0).Y});
                       x.MouseDown(TPlatine::kButtonLeft, false, at);
                       x.MouseMove(false, false, {at.X + 50, at.Y});
                       x.MouseUp(TPlatine::kButtonLeft, {at.X + 50, at.Y});
                     }});
    cases.push_back({"a double click", b, selectOptions, [this, opt](TPlatine& x) {
                       const TPoint at = DeviceCentre(x, *opt);
                       x.MouseDown(TPlatine::kButtonLeft, false, at);
                       x.MouseUp(TPlatine::kButtonLeft, at);
                       x.DblClick();
                       x.MouseDown(TPlatine::kButtonLeft, false, at);
                       x.MouseUp(TPlatine::kButtonLeft, at);
                     }});
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.board == &main ? " (main board)" : " (macro board)"));
    TPlatine& b = *c.board;
    b.SelectAll(false);
    c.select(b);
    const Fingerprint mainBefore = Take(main), innerBefore = Take(Inner());
    const int opened = options->Opened + innerOptions->Opened + twin->Opened;
    c.act(b);
    EXPECT_TRUE(Take(main) == mainBefore);
    EXPECT_TRUE(Take(Inner()) == innerBefore);
    EXPECT_EQ(options->Opened + innerOptions->Opened + twin->Opened, opened) << "no options dialog";
    EXPECT_EQ(b.Mode, TPlatine::kModeSelect);
    EXPECT_TRUE(Steps());
  }
  EXPECT_EQ(popups, 0);

  // After the stop the same roads edit again.
  ctl.StopSimulation();
  EXPECT_FALSE(main.RunLocked());
  EXPECT_FALSE(Inner().RunLocked());
  options->SetOutputCount(3);
  EXPECT_EQ(options->OutputCount(), 3);
  EXPECT_EQ(main.ShowOptions(*twin), mrOK);
  EXPECT_EQ(twin->Opened, 1);
  const int count = main.Count();
  main.SelectAll(false);
  main.Select(options, true);
  main.DeleteSelected();
  EXPECT_EQ(main.Count(), count - 5);  // the component and its four pin stubs
}

TEST_F(RunLock, OnlyARunTimeAdjustableComponentHasItsOptionsAndOnlyItsOwn) {
  options->RuntimeAdjustable = true;
  ctl.StartSimulation();
  ASSERT_TRUE(Running);
  // Reached alone: its dialog writes back between two steps.
  const int outputs = options->OutputCount();
  EXPECT_EQ(main.ShowOptions(*options), mrOK);
  EXPECT_EQ(options->Opened, 1);
  EXPECT_EQ(options->Extra, 1);
  // Its pins stay what the run was prepared with, whatever its dialog asked.
  EXPECT_EQ(options->OutputCount(), outputs);
  EXPECT_TRUE(Steps());
  // Never copied into the others of its class, never for one that is not adjustable.
  EXPECT_EQ(main.ShowOptions(*twin), mrCancel);
  main.SelectAll(false);
  main.Select(options, true);
  main.Select(twin, true);
  EXPECT_FALSE(main.CanShowOptions());
  const Fingerprint before = Take(main);
  main.Eigenschaften();
  EXPECT_EQ(twin->Opened, 0);
  EXPECT_EQ(twin->Extra, 0);
  EXPECT_EQ(options->Opened, 2);
  main.SelectAll(false);
  main.Select(options, true);
  EXPECT_TRUE(main.CanShowOptions());
  main.Select(options, false);
  main.Select(twin, true);
  EXPECT_FALSE(main.CanShowOptions());
  EXPECT_TRUE(before.objects == Take(main).objects);
  EXPECT_TRUE(Steps());
}

TEST_F(RunLock, TheMouseOfARunningBoardOnlyZooms) {
  ctl.StartSimulation();
  ASSERT_TRUE(Running);
  const Fingerprint before = Take(main);
  main.SetZoom(5.0);
  // A click (a frame under 5 pixels): x 1.4 around the point.
  const TPoint at = DeviceCentre(main, *options);
  main.MouseDown(TPlatine::kButtonLeft, false, at);
  main.MouseUp(TPlatine::kButtonLeft, {at.X + 2, at.Y + 2});
  EXPECT_DOUBLE_EQ(main.Zoom(), 7.0);
  EXPECT_FALSE(options->GetSelected());
  // A frame: the framed area fills the view (800 x 600 without a view).
  main.MouseDown(TPlatine::kButtonLeft, false, {100, 100});
  main.MouseMove(false, false, {300, 250});
  EXPECT_TRUE(main.SelectorActive());
  main.MouseUp(TPlatine::kButtonLeft, {300, 250});
  EXPECT_FALSE(main.SelectorActive());
  EXPECT_DOUBLE_EQ(main.Zoom(), 20.0);  // 7 x min(800 / 200, 600 / 150), at most 20
  // The right button zooms out around the point, no popup.
  main.MouseDown(TPlatine::kButtonRight, false, at);
  main.MouseUp(TPlatine::kButtonRight, at);
  EXPECT_DOUBLE_EQ(main.Zoom(), 20.0 / 1.4);
  EXPECT_EQ(popups, 0);
  main.WheelZoom(false, at);
  EXPECT_DOUBLE_EQ(main.Zoom(), 20.0 / 1.4 / 1.1);
  EXPECT_TRUE(Take(main) == before);
  EXPECT_TRUE(Steps());
}

TEST_F(RunLock, AGestureInProgressEndsBeforeTheRunAndTheBoardEditsAfterIt) {
  // A paste that follows the mouse is put down where it is; a wire being drawn is given up.
  main.Select(twin, true);
  main.CopySelection();
  const int count = main.Count();
  ASSERT_TRUE(main.PasteFromStream(*main.CopyBuffer, 44));
  ASSERT_TRUE(main.Dragging());
  Inner().Mode = TPlatine::kModeWire;
  Inner().WireClick(TPlatine::kButtonLeft, {100, 100});
  ASSERT_TRUE(Inner().Dragging());
  ctl.StartSimulation();
  ASSERT_TRUE(Running);
  EXPECT_FALSE(main.Dragging());
  EXPECT_EQ(main.Mode, TPlatine::kModeSelect);
  EXPECT_EQ(main.Count(), count + 2);  // the pasted component (one input) stepped with the others
  EXPECT_FALSE(Inner().Dragging());
  EXPECT_TRUE(Steps());
  ctl.StopSimulation();
  EXPECT_EQ(Inner().Mode, TPlatine::kModeWire);
  Inner().WireClick(TPlatine::kButtonLeft, Inner().ToDevice(TPoint{100, 100}));
  Inner().WireClick(TPlatine::kButtonLeft, Inner().ToDevice(TPoint{400, 100}));
  EXPECT_TRUE(Inner().Dragging());
}
