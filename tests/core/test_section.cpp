#include <gtest/gtest.h>

#include <algorithm>

#include "BoardFixture.h"
#include "core/Registry.h"
#include "platform/Ansi.h"

namespace {

ByteBuffer Write(TPlatine& b, bool fileStream = true, bool selectedOnly = false) {
  ByteBuffer buf;
  TWriter w(buf);
  b.writeToStream(w, selectedOnly, fileStream);
  return buf;
}

void Read(TPlatine& b, const ByteBuffer& buf, int version = 44, bool fileStream = true) {
  TReader r(buf, version);
  b.readFromStream(r, version, fileStream);
  EXPECT_TRUE(r.AtEnd());
}

template <class T>
std::vector<T*> All(const TPlatine& b) {
  std::vector<T*> v;
  for (auto& o : b.Objects())
    if (auto* t = dynamic_cast<T*>(o.get())) v.push_back(t);
  return v;
}

// A board with gates, wires between them, two labels and a macro with two macro pins.
struct Circuit {
  TPlatine board;
  Circuit() {
    TTestAnd& g1 = Place<TTestAnd>(board, 1000, 1000);
    TTestAnd& g2 = Place<TTestAnd>(board, 1600, 1000);
    g2.Input(1).Inverted = true;
    g2.SetLabel("Ausgang");
    Wire(board, End(g1.Output(0)), {1300, End(g1.Output(0)).Y});
    Wire(board, {1300, End(g1.Output(0)).Y}, {1300, End(g2.Input(0)).Y});
    Wire(board, {1300, End(g2.Input(0)).Y}, End(g2.Input(0)));
    TText& t = Place<TText>(board, 1000, 800);
    t.SetText("Z\xE4hler");
    Place<TText>(board, 2000, 800).Font.Color = 255;
    auto m = MakeMakro("ADD", {"IN", "OUT"});
    m->MoveBy({2400 - m->X, 1020 - m->Y});
    board.AddBauteil(std::move(m));
    board.SelectAll(false);
    Wire(board, End(g2.Output(0)), End(All<TMakro>(board)[0]->Input(0)));
    board.PrintSettings.Headline = "Kopf";
    board.PrintSettings.TextLines = {"eins", "zwei"};
    board.PrintSettings.Scale = 0.75L;
  }
};

}  // namespace

TEST(Section, WrittenReadAndWrittenAgainByteIdentical) {
  Circuit c;
  ByteBuffer first = Write(c.board);
  FakeMainWindow main;  // outlives the board, whose deletion still calls it
  TPlatine back;
  main.Connect(back);
  Read(back, first);
  EXPECT_EQ(Write(back), first);

  // Pin stubs are not written; the reader makes them again.
  EXPECT_EQ(back.Count(), c.board.Count());
  EXPECT_EQ(All<TTestAnd>(back).size(), 2u);
  EXPECT_EQ(All<TText>(back)[0]->Text(), "Z\xE4hler");
  TMakro* m = All<TMakro>(back)[0];
  EXPECT_EQ(m->MakroName(), "ADD");
  EXPECT_EQ(m->PinTotal(), 2);
  EXPECT_EQ(m->Input(0).Name(), "IN");
  EXPECT_EQ(m->Output(0).Name(), "OUT");
  ASSERT_NE(m->InnerBoard(), nullptr);
  EXPECT_EQ(m->Board, m->InnerBoard());
  EXPECT_EQ(m->InnerBoard()->BoardName(), "MAIN_MCR1");
  EXPECT_EQ(m->InnerBoard()->CountMakroPins(), 2);
  auto* d = static_cast<FakeDesign*>(m->Design());
  EXPECT_EQ(d->Place, (TRect{10, 20, 110, 70}));
  EXPECT_EQ(d->Z, 2);
  EXPECT_EQ(d->Panel, 1);
  EXPECT_EQ(d->Setting, 9);
  EXPECT_EQ(d->Caption, "Makro 1: ADD");
  EXPECT_EQ(back.PrintSettings, c.board.PrintSettings);
  // Everything read is selected, and the pins are connected again.
  for (auto& o : back.Objects()) EXPECT_TRUE(o->GetSelected());
  // Connections are not stored: the tidy-up after opening finds them, changing nothing else.
  EXPECT_FALSE(All<TTestAnd>(back)[1]->Input(0).Connected);
  back.TidyAllWires();
  EXPECT_TRUE(All<TTestAnd>(back)[1]->Input(0).Connected);
  EXPECT_EQ(Write(back), first);
  EXPECT_TRUE(All<TTestAnd>(back)[1]->Input(1).Inverted);
  EXPECT_EQ(All<TTestAnd>(back)[1]->GetLabel(), "Ausgang");
  EXPECT_EQ(main.read, 2 + 1 + 3);  // two gates and the macro; inside it a gate and two pins
}

TEST(Section, InstanceNumbersFollowFileOrder) {
  TPlatine b;
  TTestAnd& first = Place<TTestAnd>(b, 100, 100);
  Place<TTestAnd>(b, 500, 100);
  Place<TTestAnd>(b, 900, 100);
  b.Select(&first, true);
  b.BringToFront();  // numbers are not recomputed by ordering
  std::vector<int> numbers;
  for (TTestAnd* g : All<TTestAnd>(b)) numbers.push_back(g->Number);
  EXPECT_EQ(numbers, (std::vector<int>{2, 3, 1}));
  TPlatine back;
  Read(back, Write(b));
  numbers.clear();
  for (TTestAnd* g : All<TTestAnd>(back)) numbers.push_back(g->Number);
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(All<TTestAnd>(back)[2]->X, 100);
  // Reading appends: a second read continues the numbers.
  Read(back, Write(b));
  EXPECT_EQ(All<TTestAnd>(back)[5]->Number, 6);
}

TEST(Section, PrintSettingsOnlyInFileStreamsOfVersion40On) {
  Circuit c;
  auto* design = static_cast<FakeDesign*>(All<TMakro>(c.board)[0]->Design());
  design->Panel = 3;
  ByteBuffer file = Write(c.board, true);
  ByteBuffer memory = Write(c.board, false);
  EXPECT_LT(memory.size(), file.size());
  FakeMainWindow main;
  TPlatine fromMemory;
  main.Connect(fromMemory);
  Read(fromMemory, memory, 44, false);
  EXPECT_EQ(fromMemory.PrintSettings, TPrintSettings{});
  // A pasted macro's design stays on the panel it was made on.
  EXPECT_EQ(static_cast<FakeDesign*>(All<TMakro>(fromMemory)[0]->Design())->Panel, 0);
  design->Panel = 0;
  EXPECT_EQ(Write(fromMemory, false), Write(c.board, false));

  // Version 39 files carry no print settings: the board keeps its own.
  TPlatine old;
  TTestAnd& g = Place<TTestAnd>(old, 300, 300);
  g.SetLabel("weg");
  ByteBuffer v39;
  {
    TWriter w(v39);
    w.Integer(1);
    w.String("TTestAnd");
    w.Integer(0);  // class data version
    w.Integer(300);
    w.Integer(300);
    w.Integer(2);
    w.Integer(1);
    w.Boolean(false);
    w.Boolean(true);  // inversion of input 0 (present from version 3)
    w.Boolean(false);
    w.Boolean(false);
    w.Boolean(false);  // no panel element
  }
  TPlatine back;
  back.PrintSettings.Size = 77;
  Read(back, v39, 39, true);
  EXPECT_EQ(back.PrintSettings.Size, 77);
  TTestAnd* r = All<TTestAnd>(back)[0];
  EXPECT_TRUE(r->Input(0).Inverted);
  EXPECT_EQ(r->GetLabel(), "Test-UND");
  EXPECT_FALSE(r->RuntimeAdjustable);
}

TEST(Section, CopyAndPaste) {
  Circuit c;
  c.board.SelectAll(false);
  c.board.CopySelection();
  ASSERT_TRUE(c.board.CanPaste());
  EXPECT_EQ(*c.board.CopyBuffer, (ByteBuffer{2, 0}));  // Integer 0
  EXPECT_FALSE(c.board.PasteFromStream(*c.board.CopyBuffer, 44));

  TTestAnd* g1 = All<TTestAnd>(c.board)[0];
  c.board.Select(g1, true);
  c.board.Select(All<TText>(c.board)[0], true);
  c.board.CopySelection();
  int before = c.board.Count();
  ASSERT_TRUE(c.board.PasteFromStream(*c.board.CopyBuffer, 44));
  // A gate with its three stubs and a label are new; only they are selected.
  EXPECT_EQ(c.board.Count(), before + 5);
  for (int i = 0; i < c.board.Count(); ++i) EXPECT_EQ(c.board.Object(i)->GetSelected(), i >= before) << i;
  EXPECT_EQ(All<TTestAnd>(c.board).back()->Number, 3);
  // While the pasted objects still follow the mouse, pasting again does nothing.
  EXPECT_EQ(c.board.Mode, TPlatine::kModePaste);
  EXPECT_FALSE(c.board.PasteFromStream(*c.board.CopyBuffer, 44));
  // Dropped with the left button, the same buffer pastes again.
  c.board.MouseUp(TPlatine::kButtonLeft, {});
  EXPECT_EQ(c.board.Mode, TPlatine::kModeSelect);
  ASSERT_TRUE(c.board.PasteFromStream(*c.board.CopyBuffer, 44));
  EXPECT_EQ(All<TTestAnd>(c.board).back()->Number, 4);
}

TEST(Section, LibraryStreamsHaveNoPanelData) {
  TPlatine lib;
  lib.NoPanelData = true;
  Place<TTestAnd>(lib, 0, 0).SetLabel("eigen");
  ByteBuffer buf = Write(lib, false);
  TPlatine back;
  ReadingBibo = true;
  Read(back, buf, 44, false);
  ReadingBibo = false;
  EXPECT_EQ(All<TTestAnd>(back)[0]->GetLabel(), "Test-UND");
}

TEST(Section, LegacyHardwareNamesComeFromTheHardwareTable) {
  SetHardwareResolver([](const std::string& n) -> std::unique_ptr<TBauteil> {
    if (n == "TBTRelaiskarte") return std::make_unique<TTestBlock>();
    return nullptr;
  });
  TTestBlock block;
  ByteBuffer buf;
  TWriter w(buf);
  w.Integer(1);
  w.String("TBTRelaiskarte");
  block.writeToStream(w);
  w.Boolean(false);
  TPlatine b;
  Read(b, buf, 44, false);
  SetHardwareResolver(nullptr);
  EXPECT_EQ(All<TTestBlock>(b).size(), 1u);
}

// Every way of cutting the stream short, and damaged class names and panel flags: the error
// names the problem, and the board, its numbers and the main window's elements are as before.
TEST(Section, DamagedSectionsLeaveTheBoardAsItWas) {
  Circuit c;
  ByteBuffer good = Write(c.board);
  FakeMainWindow main;
  TPlatine board;
  main.Connect(board);
  Place<TTestAnd>(board, 5000, 5000);
  Place<TBTPin>(board, 6000, 5000);
  ByteBuffer before = Write(board);
  int count = board.Count();
  std::set<TIOBauteil*> elements = main.elements;
  int designs = FakeDesign::Live;

  auto expectUnchanged = [&](const char* what, std::size_t n) {
    EXPECT_EQ(board.Count(), count) << what << n;
    EXPECT_EQ(Write(board), before) << what << n;
    EXPECT_EQ(main.elements, elements) << what << n;
    EXPECT_EQ(FakeDesign::Live, designs) << what << n;
    EXPECT_EQ(board.CountMakroPins(), 1) << what << n;
  };
  for (std::size_t n = 2; n < good.size(); ++n) {
    TReader r(good.data(), n);
    EXPECT_THROW(board.readFromStream(r, 44, true), StreamError) << n;
    expectUnchanged("cut at ", n);
  }

  // An unknown class name in the middle of the section.
  ByteBuffer unknown = good;
  std::string from = "TText", to = "TTxxx";
  auto it = std::search(unknown.begin(), unknown.end(), from.begin(), from.end());
  ASSERT_NE(it, unknown.end());
  std::copy(to.begin(), to.end(), it);
  try {
    TReader r(unknown);
    board.readFromStream(r, 44, true);
    FAIL();
  } catch (const EClassNotFound& e) {
    EXPECT_EQ(std::string(e.what()), "Klasse TTxxx nicht gefunden");
  }
  expectUnchanged("unknown class", 0);

  // A panel flag where a count was expected, and a count of pins no component has.
  for (std::uint8_t bad : {std::uint8_t{9}, std::uint8_t{4}}) {
    ByteBuffer damaged = good;
    std::string cls = "TTestAnd";
    auto at = std::search(damaged.begin(), damaged.end(), cls.begin(), cls.end()) + cls.size();
    at[8] = bad;  // the input count's tag: true, or an Integer of four bytes (huge)
    if (bad == 4) {
      at[9] = 0x70;
      at[10] = 0;
      at[11] = 0;
      at[12] = 0x70;
    }
    TReader r(damaged);
    EXPECT_THROW(board.readFromStream(r, 44, true), std::exception);
    expectUnchanged("damaged tag ", bad);
  }
  // A sound section still reads after all that.
  Read(board, good);
  EXPECT_EQ(board.Count(), count + c.board.Count());
}

TEST(Section, ShortStreamsReadAsEmpty) {
  TPlatine b;
  ByteBuffer one{2};
  TReader r(one);
  b.readFromStream(r, 44, false);
  EXPECT_EQ(b.Count(), 0);
  EXPECT_FALSE(b.PasteFromStream(ByteBuffer{2, 1}, 44));
}
