#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "MapOnlyCanvas.h"
#include "TestParts.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Schaltung.h"
#include "core/Segment.h"
#include "core/Translator.h"
#include "platform/Ansi.h"

namespace {

struct WireBoard {
  TPlatine board;

  // A wire drawn by the user: new, selected, then tidied like after every edit.
  TSegment& Draw(TPoint a, TPoint b) {
    TSegment& s = Place(a, b);
    board.SelectAll(false);
    board.Select(&s, true);
    board.TidyWires();
    board.SelectAll(false);
    return s;
  }
  TSegment& Place(TPoint a, TPoint b) {
    auto seg = std::make_unique<TSegment>(a, b);
    seg->Normalize();
    return static_cast<TSegment&>(board.AddBauteil(std::move(seg)));
  }
  std::vector<TSegment*> Wires() const {
    std::vector<TSegment*> v;
    for (auto& o : board.Objects())
      if (auto* s = dynamic_cast<TSegment*>(o.get()); s && !s->IsPinStub()) v.push_back(s);
    return v;
  }
  // The wire with these ends (in either order), or nullptr.
  TSegment* Find(TPoint a, TPoint b) const {
    for (TSegment* s : Wires())
      if ((s->P1 == a && s->P2 == b) || (s->P1 == b && s->P2 == a)) return s;
    return nullptr;
  }
  bool DotAt(const TSegment& s, TPoint p) const {
    return (s.P1 == p && s.DotP1) || (s.P2 == p && s.DotP2);
  }
};

}  // namespace

TEST(Wires, AWireEndingInsideAnotherSplitsItAndShowsADot) {
  WireBoard w;
  w.Draw({0, 100}, {200, 100});
  w.Draw({100, 0}, {100, 100});
  ASSERT_EQ(w.Wires().size(), 3u);
  TSegment* left = w.Find({0, 100}, {100, 100});
  TSegment* right = w.Find({100, 100}, {200, 100});
  TSegment* down = w.Find({100, 0}, {100, 100});
  ASSERT_TRUE(left && right && down);
  for (TSegment* s : {left, right, down}) EXPECT_TRUE(w.DotAt(*s, {100, 100}));
  EXPECT_FALSE(left->DotP1);
  EXPECT_FALSE(down->DotP1);
}

TEST(Wires, CollinearWiresMergeUnlessAThirdEndMeetsThere) {
  WireBoard w;
  w.Draw({0, 0}, {100, 0});
  w.Draw({200, 0}, {100, 0});  // drawn right to left; normalised when made
  ASSERT_EQ(w.Wires().size(), 1u);
  EXPECT_NE(w.Find({0, 0}, {200, 0}), nullptr);
  // Overlapping collinear wires merge into their union.
  w.Draw({150, 0}, {300, 0});
  ASSERT_EQ(w.Wires().size(), 1u);
  EXPECT_NE(w.Find({0, 0}, {300, 0}), nullptr);

  WireBoard t;
  t.Draw({0, 0}, {100, 0});
  t.Draw({100, 0}, {100, 100});  // a T: three ends at (100, 0) once the next wire is there
  t.Draw({100, 0}, {200, 0});
  EXPECT_EQ(t.Wires().size(), 3u);
  for (TSegment* s : t.Wires()) EXPECT_TRUE(t.DotAt(*s, {100, 0}));
  // Vertical wires merge the same way.
  WireBoard v;
  v.Draw({0, 0}, {0, 100});
  v.Draw({0, 100}, {0, 180});
  ASSERT_EQ(v.Wires().size(), 1u);
  EXPECT_NE(v.Find({0, 0}, {0, 180}), nullptr);
}

TEST(Wires, ZeroLengthWireSplitsNothing) {
  WireBoard w;
  TSegment& dot = w.Place({100, 100}, {100, 100});
  EXPECT_TRUE(dot.IsVertical());
  EXPECT_FALSE(dot.Inside({100, 100}));
  w.Draw({100, 50}, {100, 150});  // passes through the zero-length wire's point
  // The zero-length wire lies on the inside of the new one and is absorbed by it.
  ASSERT_EQ(w.Wires().size(), 1u);
  EXPECT_NE(w.Find({100, 50}, {100, 150}), nullptr);
}

TEST(Wires, PinStubsStandForPins) {
  WireBoard w;
  auto gate = std::make_unique<TTestAnd>();
  gate->X = 1000;
  gate->Y = 1000;
  TTestAnd& g = static_cast<TTestAnd&>(w.board.AddBauteil(std::move(gate)));
  w.board.SelectAll(false);
  // One stub per pin, at the pin's end, after the component in the list.
  ASSERT_EQ(w.board.Count(), 4);
  for (int i = 0; i < 2; ++i) {
    TSegment* s = g.Input(i).Stub;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->PinOwner, &g);
    EXPECT_TRUE(s->InputStub);
    EXPECT_EQ(s->PinIndex, i);
    EXPECT_EQ(s->P1, (TPoint{g.Input(i).X, g.Input(i).Y}));
    EXPECT_GT(w.board.IndexOf(s), w.board.IndexOf(&g));
  }
  TPoint in0{g.Input(0).X, g.Input(0).Y};
  TPoint out0{g.Output(0).X, g.Output(0).Y};
  // HitAnschluss: within 10 units of a pin's end.
  int answered = 0;
  for (auto& o : w.board.Objects())
    if (auto hit = o->HitAnschluss({in0.X + 9, in0.Y - 10})) {
      EXPECT_EQ(*hit, in0);
      ++answered;
    }
  EXPECT_EQ(answered, 1);
  for (auto& o : w.board.Objects()) EXPECT_FALSE(o->HitAnschluss({in0.X + 25, in0.Y}));
  EXPECT_EQ(g.Output(0).Stub->HitAnschluss(out0), out0);
  // Wires never answer.
  TSegment& wire = w.Place({0, 0}, {100, 0});
  EXPECT_FALSE(wire.HitAnschluss({0, 0}));

  // A wire ending at the pin: two ends there, no dot, the pin is connected.
  TSegment& a = w.Draw({in0.X - 200, in0.Y}, in0);
  EXPECT_TRUE(g.Input(0).Connected);
  EXPECT_FALSE(w.DotAt(a, in0));
  EXPECT_FALSE(g.Input(1).Connected);
  // A second wire there: three ends, dots on both wires' ends.
  TSegment& b = w.Draw({in0.X, in0.Y - 200}, in0);
  EXPECT_TRUE(w.DotAt(a, in0));
  EXPECT_TRUE(w.DotAt(b, in0));
  // The two collinear wires do not merge through the pin.
  EXPECT_NE(w.Find({in0.X - 200, in0.Y}, in0), nullptr);
}

TEST(Wires, InversionZoneFollowsMirroring) {
  WireBoard w;
  TTestAnd& g = static_cast<TTestAnd&>(w.board.AddBauteil(std::make_unique<TTestAnd>()));
  TSegment* in = g.Input(0).Stub;
  TSegment* out = g.Output(0).Stub;
  EXPECT_TRUE(in->HitInvert({g.Body.Left + 5, g.Input(0).Y}));
  EXPECT_FALSE(in->HitInvert({g.Body.Right, g.Input(0).Y}));
  EXPECT_TRUE(out->HitInvert({g.Body.Right - 9, g.Output(0).Y + 9}));
  g.SetMirrored(true);
  w.board.RemovePinStubs(g);
  w.board.AddPinStubs(g);
  EXPECT_TRUE(g.Input(0).Stub->HitInvert({g.Body.Right, g.Input(0).Y}));
  EXPECT_FALSE(g.Input(0).Stub->HitInvert({g.Body.Left, g.Input(0).Y}));
}

TEST(Wires, ChangingPinCountsRebuildsStubsAndReconnects) {
  WireBoard w;
  TTestBlock& b = static_cast<TTestBlock&>(w.board.AddBauteil(std::make_unique<TTestBlock>()));
  b.SetInputCount(2);
  w.board.SelectAll(false);
  TPoint in1{b.Input(1).X, b.Input(1).Y};
  w.Draw({0, in1.Y}, in1);
  ASSERT_TRUE(b.Input(1).Connected);
  w.board.Select(&b, true);
  b.SetInputCount(3);  // pins move: the old stubs go, new ones come
  int stubs = 0;
  for (auto& o : w.board.Objects())
    if (auto* s = dynamic_cast<TSegment*>(o.get()); s && s->IsPinStub()) ++stubs;
  EXPECT_EQ(stubs, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(b.Input(i).Stub->P1, (TPoint{b.Input(i).X, b.Input(i).Y}));
  // Input 1 kept its place, so the wire there connects it again.
  EXPECT_EQ((TPoint{b.Input(1).X, b.Input(1).Y}), in1);
  EXPECT_TRUE(b.Input(1).Connected);
  EXPECT_FALSE(b.Input(2).Connected);
}

TEST(Wires, DeletingAComponentTakesItsStubsAlong) {
  WireBoard w;
  int removed = 0;
  w.board.OnEntferneBauteil = [&](TPlatine&, TIOBauteil&) { ++removed; };
  TTestAnd& g = static_cast<TTestAnd&>(w.board.AddBauteil(std::make_unique<TTestAnd>()));
  w.board.AddBauteil(std::make_unique<TTestAnd>());
  EXPECT_EQ(w.board.Count(), 8);
  w.board.DeleteBauteil(&g);
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(w.board.Count(), 4);
  // The other gate of the class is renumbered.
  EXPECT_EQ(static_cast<TTestAnd*>(w.board.Object(0))->Number, 1);
}

TEST(TextLabel, RawRecordRoundTrip) {
  TText t;
  t.X = 1234;
  t.Y = -2;
  t.SetText("Z\xE4hler");
  t.Font.Name = "Courier New";
  t.Font.Height = 30;
  t.Font.Style = 0x05;
  t.Font.Color = 0x00112233;
  ByteBuffer buf;
  TWriter w(buf);
  t.writeToStream(w);
  ASSERT_EQ(buf.size(), 2 + TText::kRawSize);
  const std::uint8_t* raw = buf.data() + 2;
  EXPECT_EQ(raw[0], 11);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(raw + 1), 11), "Courier New");
  EXPECT_EQ(raw[32], 30);
  EXPECT_EQ(raw[33], 0);
  EXPECT_EQ(raw[34], 5);
  EXPECT_EQ(raw[35], 0x33);
  EXPECT_EQ(raw[38], 0x00);
  EXPECT_EQ(raw[39], 1234 & 0xFF);
  EXPECT_EQ(raw[40], 1234 >> 8);
  EXPECT_EQ(raw[41], 0xFE);
  EXPECT_EQ(raw[42], 0xFF);
  EXPECT_EQ(raw[43], 6);
  EXPECT_EQ(raw[44], 'Z');
  EXPECT_EQ(raw[45], 0xE4);

  TText back;
  TReader r(buf);
  back.readFromStream(r, 44);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(back.X, 1234);
  EXPECT_EQ(back.Y, -2);
  EXPECT_EQ(back.Text(), "Z\xE4hler");
  EXPECT_EQ(back.Font, t.Font);
  ByteBuffer again;
  TWriter w2(again);
  back.writeToStream(w2);
  EXPECT_EQ(again, buf);
}

TEST(TextLabel, DefaultsHintAndDamagedLengths) {
  TText t;
  EXPECT_EQ(t.Text(), "Text");
  EXPECT_EQ(t.Bounds(), (TRect{0, 0, 200, 200}));
  EXPECT_TRUE(t.HasOptions);
  EXPECT_EQ(t.HelpContext, 9000);
  EXPECT_EQ(t.GetHinweistext(), "Text\r\"Text\"");
  t.SetText("");
  EXPECT_EQ(t.GetHinweistext(), "Text");
  t.SetText(std::string(60, 'x'));
  EXPECT_EQ(t.Text().size(), 50u);

  ByteBuffer buf;
  TWriter w(buf);
  t.writeToStream(w);
  buf[2] = 200;       // font name length beyond its 31 characters
  buf[2 + 43] = 255;  // text length beyond its 50 characters
  TText back;
  TReader r(buf);
  back.readFromStream(r, 44);
  EXPECT_EQ(back.Font.Name.size(), 31u);
  EXPECT_EQ(back.Text().size(), 50u);
  TReader shortR(buf.data(), buf.size() - 1);
  TText cut;
  EXPECT_THROW(cut.readFromStream(shortR, 44), StreamError);
}

TEST(TextLabel, OptionsDialog) {
  InitTranslator();
  TText t;
  int repaints = 0;
  t.OnNeuZeichnen = [&](TBauteil&) { ++repaints; };
  ScopedScriptedOptionsDialog dlg;
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    EXPECT_EQ(d.RowAt(0).Kind(), TPropKind::Edit);
    EXPECT_EQ(d.RowAt(0).Width, 190);
    EXPECT_EQ(d.RowAt(0).MaxLength, 50);
    EXPECT_EQ(d.RowAt(1).Kind(), TPropKind::Caption);
    EXPECT_EQ(d.RowAt(1).Name(), "Schriftart");
    EXPECT_EQ(d.RowNamed("Name").Kind(), TPropKind::FontName);
    EXPECT_EQ(d.RowNamed("Name").FontSize, 27);  // the height's magnitude
    EXPECT_EQ(d.RowNamed("Stil").Kind(), TPropKind::FontStyle);
    EXPECT_EQ(d.RowNamed("Farbe").Kind(), TPropKind::Color);
    d.RowAt(0).SetText("Pumpe");
    d.RowNamed("Farbe").Value = 255;
    return int{mrOK};
  };
  EXPECT_EQ(t.Eigenschaften(), mrOK);
  EXPECT_EQ(dlg.Last().Caption, "Text");
  EXPECT_EQ(dlg.Last().HelpContext, 0);
  EXPECT_EQ(t.Text(), "Pumpe");
  EXPECT_EQ(t.Font.Color, 255u);
  EXPECT_EQ(t.Font.Height, 27);  // taken back from the size: positive
  EXPECT_EQ(t.Font.Name, "Arial");
  EXPECT_EQ(repaints, 1);
  // A second round keeps the height stable.
  dlg.OnShow = [](ScriptedOptionsDialog&) { return int{mrCancel}; };
  EXPECT_EQ(t.Eigenschaften(), mrCancel);
  EXPECT_EQ(t.Font.Height, 27);
  EXPECT_EQ(t.Text(), "Pumpe");
}

TEST(HitTest, BoundsUnderTheBoardMapping) {
  // Zoom 5 as the board maps it: 254 board units are 80 pixels; the view scrolled by (100, 50).
  MapOnlyCanvas canvas;
  canvas.SetMapping(TMapping{{0, 0}, {254, 254}, {-100, -50}, {80, 80}});
  TTestAnd g;  // body (300, 300)-(400, 420); bounds (232, 292)-(468, 428)
  TSegment wire({1000, 1000}, {1254, 1000});
  TText label;
  label.X = 2540;
  label.Y = 2540;
  struct Case { const TBauteil* obj; TPoint device; bool hit; } cases[] = {
      {&g, {-100 + 232 * 80 / 254 + 1, -50 + 300 * 80 / 254}, true},
      {&g, {-100 + 232 * 80 / 254 - 2, -50 + 300 * 80 / 254}, false},
      {&g, {-100 + 468 * 80 / 254 - 1, -50 + 427 * 80 / 254}, true},
      {&wire, {-100 + 315, -50 + 315}, true},  // the middle of the wire
      {&wire, {-100 + 315, -50 + 315 + 4}, false},
      {&label, {-100 + 800 + 1, -50 + 800 + 1}, true},
      {&label, {-100 + 800 - 1, -50 + 800}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.obj->HitTest(c.device, canvas), c.hit) << c.obj->ClassName() << " " << c.device.X << "," << c.device.Y;
}
