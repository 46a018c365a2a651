// The library strip's model and library files, categories, stepping and the quick search.
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "MapOnlyCanvas.h"
#include "TestParts.h"
#include "core/Bibo.h"
#include "core/BiboKategorien.h"
#include "core/Registry.h"
#include "core/Schaltung.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/Files.h"

namespace {

std::unique_ptr<TBauteil> Make(const std::string& cls) { return CreateBauteil(cls); }

ByteBuffer LibraryOf(const std::vector<std::string>& classes) {
  std::vector<std::unique_ptr<TBauteil>> made;
  std::vector<TBauteil*> entries;
  for (const auto& c : classes) {
    made.push_back(Make(c));
    entries.push_back(made.back().get());
  }
  return WriteBiboFile(entries);
}

std::string Folder(const std::string& name) {
  std::string dir = files::TempDir() + name + "/";
  files::MakeDirs(dir);
  return dir;
}

// Test hardware: TTestBlock stands for a hardware component; one with three inputs has an
// interface that asks to be listed last.
TBiboHardwareInfo TestHardware(const TBauteil& b) {
  TBiboHardwareInfo i;
  auto* c = dynamic_cast<const TTestBlock*>(&b);
  if (!c) return i;
  i.IsHardware = true;
  i.ListedLast = c->InputCount() == 3;
  i.InterfaceClass = "TIface" + std::to_string(c->InputCount());
  return i;
}

struct ScopedHardware {
  explicit ScopedHardware(TBiboHardwareHooks h = {TestHardware, nullptr, nullptr}) { SetBiboHardwareHooks(h); }
  ~ScopedHardware() { SetBiboHardwareHooks({}); }
};

}  // namespace

TEST(BiboFile, WrittenReadAndWrittenAgainGivesTheSameBytes) {
  ByteBuffer first = LibraryOf({"TTestAnd", "TTestBlock", "TTestOptions"});
  // Header as project files, count, then class name and record per entry.
  ASSERT_GE(first.size(), 7u);
  EXPECT_EQ((ByteBuffer{first.begin(), first.begin() + 5}), (ByteBuffer{2, 0, 0, 44, 0}));
  TBibo bibo;
  bibo.SetWidthPx(160);
  bibo.ReadFromStream(first);
  ASSERT_EQ(bibo.Count(), 3);
  EXPECT_STREQ(bibo.Entry(1).ClassName(), "TTestBlock");
  // The strip laid the entries out; the file keeps them at (0, 0).
  EXPECT_NE(bibo.Entry(1).Y, 0);
  std::vector<TBauteil*> entries;
  for (auto& e : bibo.Entries) entries.push_back(e.get());
  EXPECT_EQ(WriteBiboFile(entries), first);
}

TEST(BiboFile, DamagedFilesAreReportedAndKeepTheCompleteEntries) {
  const ByteBuffer good = LibraryOf({"TTestAnd", "TTestBlock"});
  ByteBuffer unknown = good;
  {
    // A third entry of a class nobody knows.
    unknown[6] = 3;
    TWriter w(unknown);
    w.String("TNobody");
  }
  ByteBuffer hugeCount = {2, 0, 0, 44, 0, 4, 0xFF, 0xFF, 0xFF, 0x7F};
  ByteBuffer badHeader = good;
  badHeader[0] = 7;
  struct Case {
    const char* what;
    ByteBuffer bytes;
    int kept;
  } cases[] = {
      {"truncated in the second record", ByteBuffer(good.begin(), good.end() - 3), 1},
      {"unknown class", unknown, 2},
      {"count larger than the file", hugeCount, 0},
      {"wrong header", badHeader, 0},
  };
  for (auto& c : cases) {
    TBibo bibo;
    bibo.FileName = "x.bib";
    EXPECT_THROW(bibo.ReadFromStream(c.bytes), EBiboError) << c.what;
    EXPECT_EQ(bibo.Count(), c.kept) << c.what;
    EXPECT_EQ(static_cast<int>(bibo.EntryBottoms.size()), c.kept) << c.what;
    EXPECT_FALSE(ReadingBibo) << c.what;
  }
  // The strip stays usable: the next file reads.
  TBibo bibo;
  EXPECT_THROW(bibo.ReadFromStream(badHeader), EBiboError);
  bibo.Clear();
  bibo.ReadFromStream(good);
  EXPECT_EQ(bibo.Count(), 2);
}

TEST(BiboFile, MissingAndTinyFiles) {
  const std::string dir = Folder("bibo_tiny");
  TBibo bibo;
  bibo.ReadFromStream(LibraryOf({"TTestAnd"}));
  EXPECT_THROW(bibo.LoadFromFile(dir + "nothere.bib"), EBiboError);
  EXPECT_EQ(bibo.Count(), 0);  // the entries went before the file was looked for
  EXPECT_FALSE(BiboLoading);
  ASSERT_TRUE(files::WriteAllAtomic(dir + "one.bib", ByteBuffer{2}));
  EXPECT_NO_THROW(bibo.LoadFromFile(dir + "one.bib"));
  EXPECT_EQ(bibo.Count(), 0);
}

TEST(BiboStrip, LayoutTextOnlyNamesAndHardwareListedLast) {
  ScopedHardware hw;
  const std::string dir = Folder("bibo_layout");
  auto a = Make("TTestBlock");
  static_cast<TTestBlock*>(a.get())->SetInputCount(3);
  static_cast<TTestBlock*>(a.get())->Extra = 1;
  auto gate = Make("TTestAnd");
  auto b = Make("TTestBlock");
  static_cast<TTestBlock*>(b.get())->SetInputCount(3);
  static_cast<TTestBlock*>(b.get())->Extra = 2;
  auto plain = Make("TTestBlock");
  ASSERT_TRUE(files::WriteAllAtomic(dir + "hw.bib", WriteBiboFile({a.get(), gate.get(), b.get(), plain.get()})));

  TBibo bibo;
  bibo.SetWidthPx(160);
  bibo.LoadFromFile(dir + "hw.bib");
  ASSERT_EQ(bibo.Count(), 4);
  // Listed-last interfaces go after all others, in reverse file order.
  EXPECT_STREQ(bibo.Entry(0).ClassName(), "TTestAnd");
  EXPECT_EQ(static_cast<TTestBlock&>(bibo.Entry(1)).InputCount(), 0);
  EXPECT_EQ(static_cast<TTestBlock&>(bibo.Entry(2)).Extra, 2);
  EXPECT_EQ(static_cast<TTestBlock&>(bibo.Entry(3)).Extra, 1);
  // Every pin of an entry counts as connected, so none is drawn open.
  auto& e0 = static_cast<TIOBauteil&>(bibo.Entry(0));
  for (auto& p : e0.Inputs()) EXPECT_TRUE(p.Connected);

  bibo.TextOnly = true;
  bibo.Layout();
  EXPECT_EQ(bibo.EntryBottoms, (std::vector<int>{99, 198, 297, 396}));
  EXPECT_EQ(bibo.CurY, 396);
  bibo.TextOnly = false;
  bibo.Layout();
  EXPECT_EQ(bibo.EntryBottoms[0], 20 + e0.Bounds().Height() + 75);
  EXPECT_EQ(bibo.EntryBottoms[1] - bibo.EntryBottoms[0], 45 + bibo.Entry(1).Bounds().Height() + 75);
}

TEST(BiboStrip, EntryTextJoinsTheTwoLinesOfALibraryName) {
  TMakro m;
  m.SetMakroName("AB");
  EXPECT_EQ(TBibo::EntryText(m), "AB");
  struct Named : TTestAnd {
    std::string BiboName() const override { return "4-bit\rZ\xE4hler"; }
  } n;
  EXPECT_EQ(TBibo::EntryText(n), "4-bit Z\xE4hler");
}

// The name below each component, in one line or two, keeps clear of the component's frame and
// of the line that ends its area.
TEST(BiboStrip, ANameOfTwoLinesKeepsClearOfItsComponent) {
  struct Named : TTestAnd {
    explicit Named(std::string n) : name(std::move(n)) {}
    std::string BiboName() const override { return name; }
    std::string name;
  };
  struct Texts : MapOnlyCanvas {
    void TextOut(int, int y, const std::string& t) override { at.emplace_back(t, y); }
    void LineTo(int, int y) override { lines.push_back(y); }
    std::vector<std::pair<std::string, int>> at;
    std::vector<int> lines;
  };
  TBibo bibo;
  bibo.Entries.push_back(std::make_unique<Named>("Ein"));
  bibo.Entries.push_back(std::make_unique<Named>("Erste\rZweite"));
  bibo.Entries.push_back(std::make_unique<Named>("Danach"));
  Texts c;
  bibo.Paint(c, 160, 2000);
  const auto top = [&](const std::string& t) {
    for (const auto& [text, y] : c.at)
      if (text == t) return y;
    ADD_FAILURE() << t;
    return 0;
  };
  const int oneLineGap = top("Ein") - bibo.Entry(0).Bounds().Bottom;
  EXPECT_GT(oneLineGap, 0);
  // The first line of two lies as far below its frame as a name of one line.
  EXPECT_GE(top("Erste") - bibo.Entry(1).Bounds().Bottom, oneLineGap);
  // The second line (44 high) ends above the line under the entry, before the next entry.
  const int below = top("Zweite") + 44;
  const bool separated = std::any_of(c.lines.begin(), c.lines.end(), [&](int y) {
    return y >= below && y < bibo.Entry(2).Bounds().Top;
  });
  EXPECT_TRUE(separated) << below;
}

TEST(BiboStrip, ClicksPlaceMacrosRememberAndBoxesHelp) {
  TBibo bibo;
  bibo.SetWidthPx(160);
  TMakro macro;
  macro.SetMakroName("M1");
  auto gate = Make("TTestAnd");
  bibo.ReadFromStream(WriteBiboFile({gate.get(), &macro}));
  ASSERT_EQ(bibo.Count(), 2);
  bibo.MakroPaths = {"", "/x/M1.mak"};
  std::vector<ByteBuffer> components;
  int macros = 0;
  bibo.OnDropBauteil = [&](TBibo&, const ByteBuffer& s) { components.push_back(s); };
  bibo.OnDropMakro = [&](TBibo&, const ByteBuffer&) { ++macros; };

  // The middle of an entry, in pixels: logical y times 80 / 254.
  auto px = [&](int lu) { return lu * 80 / 254; };
  const int entryY = px(bibo.Entry(0).Y + 10);
  const int entryX = px(bibo.WidthLU / 2);
  bibo.MouseDown(TBibo::Button::Left, entryX, entryY);
  ASSERT_EQ(components.size(), 1u);
  // Integer 1, class name, the record at (0, 0), Boolean False.
  TReader r(components[0]);
  EXPECT_EQ(r.Integer(), 1);
  EXPECT_EQ(r.String(), "TTestAnd");
  auto copy = Make("TTestAnd");
  copy->readFromStream(r, 44);
  EXPECT_EQ(copy->X, 0);
  EXPECT_EQ(copy->Y, 0);
  EXPECT_FALSE(r.Boolean());
  EXPECT_TRUE(r.AtEnd());
  EXPECT_NE(bibo.Entry(0).Y, 0);  // the entry itself stays where the strip put it

  // A right click on the macro only remembers it; a left click places it.
  const int macroY = px(bibo.Entry(1).Y + 10);
  bibo.MouseDown(TBibo::Button::Right, entryX, macroY);
  EXPECT_EQ(bibo.LastMakro, 1);
  EXPECT_EQ(macros, 0);
  bibo.MouseDown(TBibo::Button::Left, entryX, macroY);
  EXPECT_EQ(macros, 1);
  // A click on a component forgets the macro; the help box places nothing.
  bibo.MouseDown(TBibo::Button::Right, entryX, entryY);
  EXPECT_EQ(bibo.LastMakro, -1);
  const int helpY = px(bibo.EntryBottoms[0] + 4 - 20);
  EXPECT_EQ(bibo.HitTest(px(20), helpY).area, TBibo::Area::Help);
  bibo.MouseDown(TBibo::Button::Left, px(20), helpY);
  EXPECT_EQ(components.size(), 1u);
  // Below the last entry and during a run, clicks do nothing.
  bibo.MouseDown(TBibo::Button::Left, entryX, px(bibo.CurY + 100));
  bibo.Enabled = false;
  bibo.MouseDown(TBibo::Button::Left, entryX, entryY);
  EXPECT_EQ(components.size(), 1u);
}

TEST(BiboStrip, HardwareDroppedWithTheLeftButtonOpensItsOptions) {
  ScopedHardware hw({[](const TBauteil& b) {
                       TBiboHardwareInfo i;
                       i.IsHardware = dynamic_cast<const TTestOptions*>(&b) != nullptr;
                       return i;
                     },
                     nullptr, nullptr});
  struct Case {
    const char* cls;
    bool left;
    int extra;
  } cases[] = {{"TTestOptions", true, 42}, {"TTestOptions", false, 0}, {"TTestAnd", true, -1}};
  for (auto& c : cases) {
    TPlatine board;
    auto obj = Make(c.cls);
    board.PasteFromLibrary = true;
    ASSERT_TRUE(board.PasteFromStream(OneObjectStream(*obj), 44));
    LibraryDropEnded(board, c.left);
    EXPECT_FALSE(board.PasteFromLibrary);
    if (auto* o = dynamic_cast<TTestOptions*>(board.Object(0))) {
      EXPECT_EQ(o->Extra, c.extra) << c.left;
    }
  }
}

TEST(BiboKategorien, TableMenuAndStepping) {
  auto de = FillKategorien(0), en = FillKategorien(1), fr = FillKategorien(2);
  EXPECT_EQ(de[4].Caption, "Z\xE4hler");
  EXPECT_EQ(en[4].Caption, "Counter");
  EXPECT_EQ(fr[8].Caption, "Arithm\xE9tique");
  EXPECT_EQ(de[49].Datei, "HW_Andere.bib");
  EXPECT_EQ(de[17].Datei, de[27].Datei);
  // Neither of the two "Digitales" categories is in the menu.
  EXPECT_EQ(FindKategorie(17).first, -1);
  EXPECT_EQ(FindKategorie(27).first, -1);
  EXPECT_EQ(BiboMenu()[0], (std::vector<int>{16, 1, 0, 36, 22}));
  EXPECT_EQ(BiboMenu()[3], (std::vector<int>{48, 37, 38, 39, 35, kSeparatorTag, 11}));
  EXPECT_TRUE(BiboMenu()[kMenuMakros].empty());

  struct Step {
    int from, next, prev;
  } steps[] = {
      {49, 16, 41},          // the last hardware category wraps to the first of group 0
      {16, 1, 49},           // and back
      {22, 14, 36},          // end of group 0 -> start of group 1
      {4, 13, 10},           // end of logic -> analog
      {45, 15, 44},          // across the separator of the analog group
      {15, 48, 45},          // analog -> miscellaneous
      {35, 11, 39},          // across the separator of the miscellaneous group
      {11, 12, 35},          // miscellaneous -> hardware
      {kMakroTag, 16, 49},   // the macro library steps to the first / last category
      {21, 53, 25},          // across the first hardware separator
  };
  for (auto& s : steps) {
    EXPECT_EQ(NextKategorie(s.from), s.next) << s.from;
    EXPECT_EQ(PrevKategorie(s.from), s.prev) << s.from;
  }
  // Stepping forward visits every menu category once before it comes back.
  std::set<int> seen;
  int k = 16;
  do {
    EXPECT_TRUE(seen.insert(k).second) << k;
    k = NextKategorie(k);
  } while (k != 16);
  EXPECT_EQ(seen.size(), 58u);
}

TEST(BiboSearch, WordsMustAllBeContainedWhateverTheBlanks) {
  const std::vector<std::string> names = {"4-bit Z\xE4hler", "Z\xE4hler (16 bit)", "Register 4 bit", "UND-Gatter"};
  struct Case {
    const char* text;
    std::vector<int> found;
  } cases[] = {
      {"bit z\xE4hler", {0, 1}},
      {"bit  z\xC4HLER", {0, 1}},
      {"  bit   z\xE4hler  ", {0, 1}},
      {"bit", {0, 1, 2}},
      {"", {0, 1, 2, 3}},
      {"   ", {0, 1, 2, 3}},
      {"gatter und", {3}},
      {"nichts", {}},
  };
  for (auto& c : cases) EXPECT_EQ(SearchFilter(names, c.text), c.found) << c.text;
}

TEST(BiboSearch, IndexListsEachNameOnceAndSkipsMissingAndDamagedFiles) {
  ScopedHardware hw;
  const std::string dir = Folder("bibo_search");
  auto block = Make("TTestBlock");
  // The same hardware entry in two categories, a missing category, and a damaged one.
  ASSERT_TRUE(files::WriteAllAtomic(dir + "gatter.bib", LibraryOf({"TTestAnd", "TTestBlock"})));
  ASSERT_TRUE(files::WriteAllAtomic(dir + "ModbusTCP.bib", LibraryOf({"TTestBlock", "TTestOptions"})));
  ByteBuffer damaged = LibraryOf({"TTestOptions"});
  damaged.resize(damaged.size() - 2);
  ASSERT_TRUE(files::WriteAllAtomic(dir + "timer.bib", damaged));
  TBibo strip;
  std::vector<std::string> errors;
  TSearchIndex idx = BuildSearchIndex(strip, dir, [&](const std::string& e) { errors.push_back(e); });
  EXPECT_EQ(idx.Names, (std::vector<std::string>{"Test-UND", "Testblock", "Optionen"}));
  EXPECT_EQ(idx.Classes, (std::vector<std::string>{"TTestAnd", "HardwareTIface0", "TTestOptions"}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("timer.bib"), std::string::npos);
  EXPECT_EQ(FindSearchName(idx, "Optionen"), 2);
  EXPECT_FALSE(strip.NoPaint);
}

TEST(BiboStrip, InformationBoxOfHardwareOpensTheManufacturerDialog) {
  static int shown = 0;
  shown = 0;
  ScopedHardware hw({TestHardware, nullptr, [](TBauteil&) { ++shown; }});
  auto plain = Make("TTestBlock");  // hardware with an information box
  auto last = Make("TTestBlock");   // listed last: no information box
  static_cast<TTestBlock*>(last.get())->SetInputCount(3);
  auto gate = Make("TTestAnd");     // not hardware: the box area places the entry
  TBibo bibo;
  bibo.SetWidthPx(160);
  bibo.ReadFromStream(WriteBiboFile({plain.get(), last.get(), gate.get()}));
  int drops = 0;
  bibo.OnDropBauteil = [&](TBibo&, const ByteBuffer&) { ++drops; };
  auto px = [](int lu) { return lu * 80 / 254; };
  auto infoY = [&](int i) { return px(bibo.EntryBottoms[static_cast<std::size_t>(i)] + 4 - 70); };
  EXPECT_EQ(bibo.HitTest(px(20), infoY(0)).area, TBibo::Area::Info);
  bibo.MouseDown(TBibo::Button::Left, px(20), infoY(0));
  EXPECT_EQ(shown, 1);
  bibo.MouseDown(TBibo::Button::Left, px(20), infoY(1));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(drops, 0);
  bibo.MouseDown(TBibo::Button::Left, px(20), infoY(2));
  EXPECT_EQ(drops, 1);
}
