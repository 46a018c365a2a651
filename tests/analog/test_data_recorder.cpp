#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Rig.h"
#include "components/analog/DataRecorder.h"
#include "core/Publics.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Locale.h"

namespace {

// A program folder of its own beside an empty data folder, where the recorder writes.
struct DataDir {
  DataDir() : keep(ProgramFolder) {
    static int n = 0;
    ProgramFolder = files::TempDir() + "prog" + std::to_string(++n) + "/";
    files::MakeDirs(ProgramFolder + "Data/");
    data = DataFolder();
    Empty();
  }
  ~DataDir() {
    Empty();
    ProgramFolder = keep;
  }
  void Empty() const {
    for (const auto& e : std::filesystem::directory_iterator(data)) std::filesystem::remove_all(e.path());
  }
  std::string Read(const std::string& name) const {
    auto b = files::ReadAll(data + name);
    return b ? std::string(b->begin(), b->end()) : std::string("<none>");
  }
  std::string keep, data;
};

WallTime At(int h, int m, int s) {
  WallTime t;
  t.Year = 2026;
  t.Month = 12;
  t.Day = 13;
  t.Hour = h;
  t.Minute = m;
  t.Second = s;
  return t;
}

// Clock edges: |Add falls from high to low.
void Clock(TBTMesswertRecorder& r, Rig& rig) {
  const int n = r.Channels();
  rig.Set(r, n, 5);
  r.Calculate();
  rig.Set(r, n, 0);
  r.Calculate();
}

TEST(DataRecorder, LinesOnTheFallingClockEdge) {
  DataDir dir;
  FixedLocale loc(".", "%H:%M:%S", "%d.%m.%Y");
  ScopedLocale useLoc(loc);
  ScopedFakeWallClock wall(At(13, 5, 9));
  auto r = Make<TBTMesswertRecorder>("TBTMesswertRecorder");
  EXPECT_EQ(r->FilePrefix, "Datei");
  r->SetChannels(2);
  ASSERT_EQ(r->InputCount(), 4);
  EXPECT_EQ(r->Input(1).Name(), "E2");
  EXPECT_EQ(r->Input(2).Name(), "|Add");
  EXPECT_EQ(r->Input(3).Name(), "/RST");
  r->FilePrefix = "Test";
  Rig rig;
  rig.SetAll(*r, {1.5L, -2});
  r->SimStart();
  EXPECT_EQ(files::FileNamePart(r->FileName()), "Test.TXT");
  r->Calculate();  // an open |Add reads high: no edge yet
  EXPECT_EQ(dir.Read("Test.TXT"), "");
  Clock(*r, rig);
  rig.Set(*r, 0, 3.14159L);
  wall.Set(At(13, 5, 10));
  Clock(*r, rig);
  EXPECT_EQ(dir.Read("Test.TXT"), " 0001.50;-0002.00;13:05:09\r\n 0003.14;-0002.00;13:05:10\r\n");
  // Date too, without time; a channel without format records the text of its source.
  r->RecordTime = false;
  r->RecordDate = true;
  r->Formats[1].Options = TFormatOptions{TFormatOption::Unformatted};
  TBauteilPin text;
  text.SetName("$");
  text.Text = "abc;d";
  r->Input(1).Source = &text;
  EXPECT_EQ(r->Line(), " 0003.14;abc;d;13.12.2026");
  // A new run with overwrite empties the same file.
  r->SimStart();
  EXPECT_EQ(dir.Read("Test.TXT"), "");
}

TEST(DataRecorder, NumberedFilesAndReset) {
  DataDir dir;
  ScopedFakeWallClock wall(At(1, 2, 3));
  auto r = Make<TBTMesswertRecorder>("TBTMesswertRecorder");
  r->FilePrefix = "Test";
  r->Overwrite = false;
  r->RecordTime = false;
  ASSERT_TRUE(files::WriteAllAtomic(dir.data + "Test1.TXT", std::string("old")));
  ASSERT_TRUE(files::WriteAllAtomic(dir.data + "test2.txt", std::string("old")));  // names ignore case
  Rig rig;
  rig.SetAll(*r, {7});
  r->SimStart();
  EXPECT_EQ(files::FileNamePart(r->FileName()), "Test3.TXT");
  Clock(*r, rig);
  EXPECT_EQ(dir.Read("Test3.TXT"), " 0007.00\r\n");
  // /RST low: the following lines go to a new numbered file; none is written while it is low.
  rig.Set(*r, 2, 0);
  r->Calculate();
  EXPECT_EQ(files::FileNamePart(r->FileName()), "Test4.TXT");
  Clock(*r, rig);
  EXPECT_EQ(dir.Read("Test4.TXT"), "");
  rig.Set(*r, 2, 5);
  Clock(*r, rig);
  EXPECT_EQ(dir.Read("Test4.TXT"), " 0007.00\r\n");
  EXPECT_EQ(dir.Read("Test1.TXT"), "old");
  // With overwrite, /RST low empties the file.
  r->Overwrite = true;
  r->SimStart();
  Clock(*r, rig);
  EXPECT_EQ(dir.Read("Test.TXT"), " 0007.00\r\n");
  rig.Set(*r, 2, 0);
  r->Calculate();
  EXPECT_EQ(dir.Read("Test.TXT"), "");
}

// A prefix from a project file names a file in the data folder and nowhere else.
TEST(DataRecorder, PrefixStaysInTheDataFolder) {
  DataDir dir;
  auto r = Make<TBTMesswertRecorder>("TBTMesswertRecorder");
  for (const char* p : {"../../evil", "/tmp/x", "a\\..\\b", "..", "C:\\x"}) {
    r->FilePrefix = p;
    r->SimStart();
    EXPECT_EQ(files::FolderPart(r->FileName()), dir.data) << p;
    EXPECT_TRUE(files::FileExists(r->FileName())) << p;
  }
  // Without a data folder it is made; the program's own folder gets nothing, even where the
  // program could write into it.
  files::RemoveFile(r->FileName());
  std::filesystem::remove_all(dir.data);
  ProgramFolder = files::TempDir() + "fresh/";
  files::MakeDirs(ProgramFolder);
  r->FilePrefix = "F";
  r->SimStart();
  EXPECT_EQ(r->FileName(), dir.data + "F.TXT");
  EXPECT_TRUE(files::FileExists(r->FileName()));
  EXPECT_TRUE(std::filesystem::is_empty(ProgramFolder));
}

TEST(DataRecorder, RecordAndDialog) {
  InitTranslator();
  auto r = Make<TBTMesswertRecorder>("TBTMesswertRecorder");
  ScopedScriptedOptionsDialog dlg;
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    d.RowNamed(Translate("Kanäle"_a)).Value = 3;
    d.RowNamed(Translate("Dateipräfix"_a)).Text1 = "Mess";
    d.RowNamed(Translate("Datum aufzeichnen")).Check = true;
    return mrOK;
  };
  EXPECT_EQ(r->Eigenschaften(), mrOK);
  EXPECT_EQ(r->Channels(), 3);
  EXPECT_EQ(r->InputCount(), 5);
  EXPECT_EQ(r->FilePrefix, "Mess");
  EXPECT_TRUE(r->RecordDate);
  EXPECT_EQ(dlg.Last().HelpContext, 18560);
  r->Formats[2].Decimals = 5;
  std::string h = r->GetHinweistext();
  EXPECT_EQ(h.substr(h.size() - 7), "\r\"Mess\"");
  ByteBuffer rec = Record(*r);
  auto b = Make<TBTMesswertRecorder>("TBTMesswertRecorder");
  TReader rd(rec, 44);
  b->readFromStream(rd, 44);
  EXPECT_TRUE(rd.AtEnd());
  EXPECT_EQ(b->Channels(), 3);
  EXPECT_EQ(b->Formats[2].Decimals, 5);
  EXPECT_EQ(Record(*b), rec);
  // A record of data version 0 has no formats; it is read with the default ones.
  {
    auto old = Make<TBTMesswertRecorder>("TBTMesswertRecorder");
    old->ClassDataVersion = 0;
    ByteBuffer buf;
    TWriter w(buf);
    old->TGrundBT::writeToStream(w);
    w.Integer(1);
    w.String("Alt");
    w.Boolean(false);
    w.Boolean(true);
    w.Boolean(true);
    auto c = Make<TBTMesswertRecorder>("TBTMesswertRecorder");
    TReader ro(buf, 44);
    c->readFromStream(ro, 44);
    EXPECT_TRUE(ro.AtEnd());
    EXPECT_EQ(c->FilePrefix, "Alt");
    EXPECT_EQ(c->Formats[0].Digits, 4);
    EXPECT_EQ(c->ClassDataVersion, 40);
  }
  // A channel count the pins do not match, or beyond 64, is refused.
  for (int bad : {0, 2, 65}) {
    ByteBuffer buf;
    TWriter w(buf);
    auto o = Make<TBTMesswertRecorder>("TBTMesswertRecorder");
    o->TGrundBT::writeToStream(w);
    w.Integer(bad);
    w.String("x");
    w.Boolean(false);
    w.Boolean(false);
    w.Boolean(false);
    auto c = Make<TBTMesswertRecorder>("TBTMesswertRecorder");
    TReader ro(buf, 44);
    EXPECT_THROW(c->readFromStream(ro, 44), StreamError) << bad;
  }
}

}  // namespace
