// ROM and RAM: pins and sizes, the memory text file, reading and writing in a run, the record
// at every size, and the memory editor as the components use it (through a scripted form).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Rig.h"
#include "components/digital/DialogSeams.h"
#include "components/digital/MemText.h"
#include "components/digital/Memories.h"
#include "core/Props.h"
#include "core/RunControl.h"
#include "core/SaveQuestion.h"
#include "core/Stream.h"
#include "platform/Files.h"

namespace {

unsigned Shown(const TIOBauteil& b) {
  unsigned v = 0;
  for (int i = 0; i < 8; ++i)
    if (High(b, i)) v |= 1u << (7 - i);
  return v;
}

ByteBuffer Record(TBauteil& b) {
  ByteBuffer buf;
  TWriter w(buf);
  b.writeToStream(w);
  return buf;
}

std::vector<std::uint8_t> ParseText(const std::string& text, int size) {
  std::vector<std::uint8_t> d(static_cast<std::size_t>(size), 0xEE);
  int n = memtext::Parse(text.data(), text.size(), d.data(), size);
  d.resize(static_cast<std::size_t>(n));
  return d;
}

struct TempDir {
  TempDir() {
    std::string t = files::TempDir() + "memXXXXXX";
    path = mkdtemp(t.data());
    path += "/";
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

// Installs a form that plays the user's part on the setup it is given.
struct ScriptedHexEditor {
  explicit ScriptedHexEditor(std::function<int(THexEditorSetup&)> f) { SetHexEditorForm(std::move(f)); }
  ~ScriptedHexEditor() { SetHexEditorForm(nullptr); }
};

}  // namespace

TEST(Memories, NewMemoriesPinsAndHints) {
  auto rom = Make<TBTMemory>("TBTROM");
  auto ram = Make<TBTMemory>("TBTRAM");
  ASSERT_TRUE(rom && ram);
  EXPECT_EQ(rom->InputCount(), 10);
  EXPECT_EQ(rom->Size(), 1024);
  EXPECT_EQ(rom->Input(9).Name(), "A9");
  EXPECT_EQ(rom->Output(0).Name(), "D7");
  EXPECT_EQ(rom->Output(7).Name(), "D0");
  EXPECT_EQ(rom->Prefix, "ROM");
  EXPECT_EQ(rom->HelpContext, 18390);
  EXPECT_EQ(ram->InputCount(), 17);
  EXPECT_EQ(ram->Size(), 256);
  EXPECT_EQ(ram->Input(7).Name(), "A7");
  EXPECT_EQ(ram->Input(8).Name(), "Di0");
  EXPECT_EQ(ram->Input(15).Name(), "Di7");
  EXPECT_EQ(ram->Input(16).Name(), "|R/W");
  EXPECT_EQ(ram->Prefix, "RAM");
  EXPECT_EQ(ram->HelpContext, 18385);
  EXPECT_TRUE(rom->HasOptions && ram->HasOptions);
  EXPECT_EQ(rom->BiboName(), "ROM");
  EXPECT_EQ(ram->BiboName(), "RAM");
  for (std::size_t i = 0; i < 65536; ++i) ASSERT_EQ(rom->Contents[i] | ram->Contents[i], 0);

  std::string hint = rom->GetHinweistext();
  EXPECT_NE(hint.find("\r1024 Bytes"), std::string::npos) << hint;
  rom->FileName = "C:\\Daten\\rom.txt";
  EXPECT_EQ(rom->GetHinweistext(), hint);  // the file shows only when it is loaded at start
  rom->LoadAtStart = true;
  EXPECT_EQ(rom->GetHinweistext(), hint + "\rrom.txt");
  ram->SetAddressBits(16);
  EXPECT_EQ(ram->InputCount(), 25);
  EXPECT_EQ(ram->Input(24).Name(), "|R/W");
}

TEST(MemText, AcceptedAndIgnoredForms) {
  struct Row {
    const char* text;
    std::vector<std::uint8_t> bytes;
  };
  const std::vector<Row> rows = {
      {"12 34\r\nab\r\n", {0x12, 0x34}},    // lower case is skipped like any other character
      {"0x1F\r\n", {0x1F}},                 // 0, x, 1, F: only "1F" is a pair
      {"123\r\n", {0x12}},                  // a single digit after a pair is skipped
      {"1\r\n2\r\n", {}},                   // pairs never span two lines
      {"FF\n00\nA5", {0xFF, 0x00, 0xA5}},   // LF alone, no end at the last line
      {"DEADBEEF\r\n", {0xDE, 0xAD, 0xBE, 0xEF}},
      {"", {}},
  };
  for (const Row& r : rows) EXPECT_EQ(ParseText(r.text, 256), r.bytes) << r.text;

  // More bytes than the memory: the rest is ignored. Fewer: the rest is 0.
  std::vector<std::uint8_t> d(8, 0xEE);
  EXPECT_EQ(memtext::Parse("0102030405060708090A", 20, d.data(), 4), 4);
  EXPECT_EQ(d, (std::vector<std::uint8_t>{1, 2, 3, 4, 0xEE, 0xEE, 0xEE, 0xEE}));
  EXPECT_EQ(memtext::Parse("AB\r\nCD", 6, d.data(), 8), 2);
  EXPECT_EQ(d, (std::vector<std::uint8_t>{0xAB, 0xCD, 0, 0, 0, 0, 0, 0}));

  std::vector<std::uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(255 - i);
  std::string text = memtext::Write(all.data(), 256);
  EXPECT_EQ(text.substr(0, 8), "FF\r\nFE\r\n");
  EXPECT_EQ(text.size(), 256u * 4);
  EXPECT_EQ(ParseText(text, 256), all);
}

TEST(MemText, FilesLoadAndUnreadableFilesGiveZeros) {
  TempDir dir;
  std::vector<std::uint8_t> data(1024);
  for (int i = 0; i < 1024; ++i) data[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 7);
  ASSERT_TRUE(memtext::SaveFile(dir.path + "rom.txt", data.data(), 1024));

  auto rom = Make<TBTMemory>("TBTROM");
  rom->FileName = dir.path + "rom.txt";
  EXPECT_EQ(rom->LoadContentsFile(), 1024);
  EXPECT_TRUE(std::equal(data.begin(), data.end(), rom->Contents.begin()));

  // A smaller memory takes what fits; the start of a run loads only when asked to.
  auto ram = Make<TBTMemory>("TBTRAM");
  ram->FileName = rom->FileName;
  ram->SimStart();
  EXPECT_EQ(ram->Contents[1], 0);
  ram->LoadAtStart = true;
  ram->SimStart();
  EXPECT_EQ(ram->Contents[1], 7);
  EXPECT_EQ(ram->Contents[255], static_cast<std::uint8_t>(255 * 7));
  EXPECT_EQ(ram->Contents[256], 0);

  // Missing, empty name, a folder: all zero and the count 0.
  for (const std::string& name : {dir.path + "fehlt.txt", std::string(), dir.path}) {
    ram->FileName = name;
    EXPECT_EQ(ram->LoadContentsFile(), 0) << name;
    EXPECT_EQ(ram->Contents[1], 0) << name;
  }
  EXPECT_FALSE(memtext::SaveFile(dir.path + "nix/da.txt", data.data(), 16));
  // The editor's way: nothing readable, nothing changed.
  ram->Contents[1] = 9;
  EXPECT_FALSE(memtext::TryLoadFile(dir.path + "fehlt.txt", ram->Contents.data(), 256));
  EXPECT_EQ(ram->Contents[1], 9);
  EXPECT_EQ(memtext::TryLoadFile(rom->FileName, ram->Contents.data(), 256), 256);
}

TEST(Memories, RomShowsTheAddressedByte) {
  Rig rig;
  auto rom = Make<TBTMemory>("TBTROM");
  rom->Contents[0x3FF] = 0xA5;
  rom->Contents[0x001] = 0x81;
  rom->SimStart();
  rom->Calculate();  // open address inputs read high
  EXPECT_EQ(Shown(*rom), 0xA5u);
  EXPECT_EQ(rom->ShownValue, 0xA5);
  rig.SetNumber(*rom, 0, 10, 1);
  rom->Calculate();
  EXPECT_EQ(Shown(*rom), 0x81u);
  EXPECT_TRUE(High(*rom, 0));  // D7
  EXPECT_TRUE(High(*rom, 7));  // D0
}

TEST(Memories, RamWritesAtTheFallingReadWriteAndReadsBackNextStep) {
  Rig rig;
  auto ram = Make<TBTRAM>("TBTRAM");
  const int RW = 16, DI = 8;
  ram->Contents[5] = 0x11;
  ram->SimStart();
  // Held low from the start: nothing is read, the outputs stay as they were.
  rig.Set(*ram, RW, 0);
  rig.SetNumber(*ram, 0, 8, 5);
  for (int i = 0; i < 3; ++i) ram->Calculate();
  EXPECT_EQ(ram->ShownValue, -1);
  EXPECT_EQ(Shown(*ram), 0u);
  EXPECT_EQ(ram->Contents[5], 0x11);

  rig.Set(*ram, RW, 1);
  ram->Calculate();
  EXPECT_EQ(Shown(*ram), 0x11u);
  // High to low: one write of address and data as they are in that step.
  rig.SetNumber(*ram, DI, 8, 0xC3);
  rig.Set(*ram, RW, 0);
  ram->Calculate();
  EXPECT_EQ(ram->Contents[5], 0xC3);
  EXPECT_EQ(Shown(*ram), 0x11u);  // holds the last byte read while low
  rig.SetNumber(*ram, DI, 8, 0x3C);
  ram->Calculate();
  EXPECT_EQ(ram->Contents[5], 0xC3);  // no second write while it stays low
  rig.Set(*ram, RW, 1);
  ram->Calculate();
  EXPECT_EQ(Shown(*ram), 0xC3u);
}

TEST(Memories, RecordsRoundTripAtEverySize) {
  for (const char* cls : {"TBTROM", "TBTRAM"}) {
    for (int k = 8; k <= 16; ++k) {
      auto a = Make<TBTMemory>(cls);
      a->SetAddressBits(k);
      for (int i = 0; i < a->Size(); ++i) a->Contents[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 31 + k);
      a->LoadAtStart = k % 2;
      a->FileName = "Data\\Speicher " + std::to_string(k) + ".txt";
      a->DisplayMode = 2;
      ByteBuffer first = Record(*a);
      auto b = Make<TBTMemory>(cls);
      TReader r(first, 44);
      b->readFromStream(r, 44);
      EXPECT_TRUE(r.AtEnd()) << cls << k;
      EXPECT_EQ(Record(*b), first) << cls << k;
      EXPECT_EQ(b->AddressBits(), k);
      EXPECT_TRUE(std::equal(a->Contents.begin(), a->Contents.begin() + a->Size(), b->Contents.begin())) << cls << k;
      EXPECT_EQ(b->FileName, a->FileName);
      EXPECT_EQ(b->DisplayMode, 0);  // the view is not stored
      // The record's own part: contents raw, then (or before them, for the RAM) the file.
      std::size_t tail = static_cast<std::size_t>(a->Size()) + 1 + 2 + a->FileName.size();
      ASSERT_GT(first.size(), tail);
    }
  }
}

TEST(Memories, DamagedRecordsAreRefused) {
  // A size the memories do not have, or contents cut short, is a damaged record.
  for (int k : {7, 17}) {
    auto a = Make<TBTMemory>("TBTROM");
    a->SetInputCount(k);
    ByteBuffer bad;
    TWriter w(bad);
    a->TGrundBT::writeToStream(w);
    std::vector<std::uint8_t> bytes(1u << k, 0);
    w.Raw(bytes.data(), bytes.size());
    w.Boolean(false);
    w.String("");
    TReader br(bad, 44);
    EXPECT_THROW(Make<TBTMemory>("TBTROM")->readFromStream(br, 44), StreamError) << k;
  }
  for (const char* cls : {"TBTROM", "TBTRAM"}) {
    auto m = Make<TBTMemory>(cls);
    ByteBuffer cut = Record(*m);
    cut.resize(cut.size() - 100);
    TReader cr(cut, 44);
    EXPECT_THROW(Make<TBTMemory>(cls)->readFromStream(cr, 44), StreamError) << cls;
  }
}

TEST(Memories, EditorOkTakesSizeFileAndBytesCancelChangesNothing) {
  auto ram = Make<TBTMemory>("TBTRAM");
  ram->Contents[0] = 0x42;
  ram->SetLabel("Puffer");
  THexEditorSetup seen;
  {
    ScriptedHexEditor form([&](THexEditorSetup& e) {
      seen = e;
      e.SizeIndex = 4;  // 4k
      e.AutoLoad = true;
      e.FileName = "inhalt.txt";
      e.Contents[4095] = 0x77;
      e.DisplayMode = 1;
      e.RuntimeEdit = true;
      return static_cast<int>(mrOK);
    });
    EXPECT_EQ(ram->Eigenschaften(), mrOK);
  }
  EXPECT_EQ(seen.SizeIndex, 0);
  EXPECT_EQ(seen.Caption, "Puffer");
  EXPECT_EQ(seen.HelpContext, 18385);
  EXPECT_EQ(seen.Contents[0], 0x42);
  EXPECT_EQ(ram->AddressBits(), 12);
  EXPECT_EQ(ram->InputCount(), 21);
  EXPECT_EQ(ram->Contents[4095], 0x77);
  EXPECT_EQ(ram->Contents[0], 0x42);
  EXPECT_TRUE(ram->LoadAtStart);
  EXPECT_EQ(ram->FileName, "inhalt.txt");
  EXPECT_EQ(ram->DisplayMode, 1);
  EXPECT_TRUE(ram->RuntimeAdjustable);

  {
    ScriptedHexEditor form([&](THexEditorSetup& e) {
      e.SizeIndex = 0;
      e.Contents[0] = 1;
      return static_cast<int>(mrCancel);
    });
    EXPECT_EQ(ram->Eigenschaften(), mrCancel);
  }
  EXPECT_EQ(ram->AddressBits(), 12);
  EXPECT_EQ(ram->Contents[0], 0x42);
  // Without a form (headless), the dialog answers Cancel.
  EXPECT_EQ(ram->Eigenschaften(), mrCancel);
}

// A run that reads the memory's file at its start (and again at its stop) leaves contents the
// user never gave: the save question compares the contents before the run, the file written
// keeps what the run left. Bytes changed after the run are a change again.
TEST(Memories, WhatARunLeavesInTheContentsIsNoChangeTheSaveQuestionAsksAbout) {
  const std::string dir = files::TempDir() + "memory_run_contents/";
  files::MakeDirs(dir);
  std::vector<std::uint8_t> other(256);
  for (int i = 0; i < 256; ++i) other[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(255 - i);
  ASSERT_TRUE(memtext::SaveFile(dir + "rom.txt", other.data(), 256));
  TBTROM rom;
  rom.SetAddressBits(8);
  for (int i = 0; i < 256; ++i) rom.Contents[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  rom.LoadAtStart = true;
  rom.FileName = dir + "rom.txt";
  auto asked = [&rom] {
    const bool was = WritingForSaveQuestion;
    WritingForSaveQuestion = true;
    ByteBuffer b = Record(rom);
    WritingForSaveQuestion = was;
    return b;
  };
  const ByteBuffer before = asked();
  const ByteBuffer fileBefore = Record(rom);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    Running = true;
    rom.SimStart();
    EXPECT_EQ(rom.Contents[0], 255) << "the file was read";
    EXPECT_TRUE(asked() == before) << "during the run";
    Running = false;
    rom.SimStop();
    EXPECT_TRUE(asked() == before) << "after the run";
    EXPECT_FALSE(Record(rom) == fileBefore) << "the file written holds what the run left";
  }
  rom.Contents[3] ^= 0x10;
  EXPECT_FALSE(asked() == before) << "a byte changed after the run";
}
