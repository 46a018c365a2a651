// The value table: rows logged on "|Add", cleared by "/RST", capped at 29999 data rows; the text
// export under a locale with decimal comma; the hand-over to other programs; the channel
// dialog; the records of this and older versions; the web page.
#include <gtest/gtest.h>

#include <memory>

#include "RenderUtil.h"
#include "core/Publics.h"
#include "core/Registry.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/FP_Stream.h"
#include "panel/instruments/BT_Tabelle.h"
#include "panel/instruments/FP_TABELLE.h"
#include "panel/instruments/InstrumentCommon.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Locale.h"
#include "platform/ScriptedUi.h"

namespace {

// A table component with its element and a driven pin per input.
struct Table {
  std::unique_ptr<TBauteil> owner = CreateBauteil("TBTTabelle");
  TBTTabelle& comp = dynamic_cast<TBTTabelle&>(*owner);
  TTabelle tab;
  TBauteilPin pins[66];
  explicit Table(int n = 1) {
    comp.SetFPElement(&tab);
    tab.SetKanal(n);
    comp.SetInputCount(n + 2);
    for (int i = 0; i < n + 2; ++i) comp.Input(i).Source = &pins[i];
    Set(n + 1, 5);  // "/RST" high
    comp.SimStart();
  }
  int n() const { return tab.Kanal(); }
  void Set(int input, Value v) { pins[input].Val = v; }
  void SetText(int input, const std::string& s) {
    pins[input].SetName("$s");
    pins[input].Text = s;
  }
  // One falling edge of "|Add".
  void Add() {
    Set(n(), 5);
    comp.Calculate();
    Set(n(), 0);
    comp.Calculate();
  }
  int Rows() const { return tab.Grid()->RowCount(); }
  const std::string& Cell(int c, int r) const { return tab.Grid()->Cell(c, r); }
};

TFormat Unformatted() {
  TFormat f;
  f.Options = TFormatOptions{TFormatOption::Unformatted};
  return f;
}

}  // namespace

TEST(Tabelle, GermanExportWithHeadersSeparatorsTimeAndDate) {
  ui::ScopedScriptedUi ui;
  FixedLocale de(",", "%H:%M:%S", "%d.%m.%Y");
  ScopedLocale scoped(de);
  ScopedFakeWallClock wall({2026, 12, 24, 4, 14, 5, 10, 0});
  LanguageIndex = 0;
  Table t(2);
  t.tab.Grid()->SetCell(0, 0, "U");
  t.tab.Grid()->SetCell(1, 0, "I");
  t.tab.Formats[0] = Unformatted();
  t.tab.Formats[1] = Unformatted();
  t.SetText(0, "12.50");
  t.SetText(1, "0.33");
  t.Add();
  ASSERT_EQ(t.Rows(), 2);
  EXPECT_EQ(t.Cell(2, 1), "14:05:10");
  EXPECT_EQ(t.Cell(3, 1), "24.12.2026");
  const std::string path = files::TempDir() + "tabelle_export";
  ui.Files.push_back(path);
  ASSERT_TRUE(t.tab.ExportText());
  ASSERT_EQ(ui.Dialogs.size(), 1u);
  EXPECT_EQ(ui.Dialogs[0].Setup.Filter, "Textdateien (*.txt)|*.txt");
  EXPECT_TRUE(ui.Dialogs[0].Setup.OverwritePrompt);
  // A name typed without an extension gets the one text files have on Linux.
  EXPECT_FALSE(files::FileExists(path + ".TXT"));
  auto bytes = files::ReadAll(path + ".txt");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "U;I;Zeit;Datum\r\n12,50;0,33;14:05:10;24.12.2026\r\n");
  // A formatted column writes the locale's decimal separator itself.
  t.tab.Formats[0] = TFormat{};
  t.tab.Formats[0].Options = TFormatOptions{TFormatOption::Fixed};
  t.tab.Formats[0].Digits = 4;
  t.tab.Formats[0].Decimals = 2;
  t.pins[0].SetName("v");
  t.Set(0, 3.25L);
  t.Add();
  EXPECT_NE(t.Cell(0, 2).find("3,25"), std::string::npos) << t.Cell(0, 2);
  // With the English language the header ends in Time and Date; the clipboard lines are
  // tab-separated.
  LanguageIndex = 1;
  EXPECT_EQ(t.tab.TableLines(';')[0], "U;I;Time;Date");
  EXPECT_EQ(t.tab.TableLines('\t')[1], "12,50\t0,33\t14:05:10\t24.12.2026");
  LanguageIndex = 0;
}

TEST(Tabelle, RowsFirstRowResetAndEdges) {
  ScopedFakeWallClock wall({2026, 1, 2, 5, 3, 4, 5, 0});
  Table t(1);
  // An empty table exports its header and one line of empty cells.
  EXPECT_EQ(t.tab.TableLines(';'), (std::vector<std::string>{";Zeit;Datum", ";;"}));
  // The first edge fills row 1, the second appends row 2 - also when the first row's value
  // came out empty (an unformatted text channel fed an empty text).
  t.tab.Formats[0] = Unformatted();
  t.SetText(0, "");
  t.Add();
  EXPECT_EQ(t.Rows(), 2);
  EXPECT_EQ(t.Cell(1, 1), "03:04:05");
  t.SetText(0, "b");
  t.Add();
  ASSERT_EQ(t.Rows(), 3);
  EXPECT_EQ(t.Cell(0, 1), "");
  EXPECT_EQ(t.Cell(0, 2), "b");
  // "/RST" held low keeps the table empty; "|Add" is still tracked, so going high again adds
  // only after a new falling edge.
  t.Set(2, 0);
  t.Add();
  EXPECT_EQ(t.Rows(), 2);
  EXPECT_FALSE(t.tab.HasData());
  t.Set(1, 5);
  t.comp.Calculate();
  t.Set(2, 5);
  t.comp.Calculate();  // "|Add" stayed high: nothing
  EXPECT_FALSE(t.tab.HasData());
  t.Set(1, 0);
  t.comp.Calculate();
  EXPECT_TRUE(t.tab.HasData());
  EXPECT_EQ(t.Rows(), 2);
  // The hotkey "= ADD" works only once the component has started; "= RST" clears.
  TTabelle lone;
  lone.Hotkeys[0]->Action = 1;
  lone.Hotkeys[0]->OnKeyDown(*lone.Hotkeys[0]);
  EXPECT_FALSE(lone.HasData());
  t.tab.Hotkeys[0]->Action = 1;
  t.tab.Hotkeys[0]->OnKeyDown(*t.tab.Hotkeys[0]);
  EXPECT_EQ(t.Rows(), 3);
  t.tab.Hotkeys[0]->Action = 2;
  t.tab.Hotkeys[0]->OnKeyDown(*t.tab.Hotkeys[0]);
  EXPECT_EQ(t.Rows(), 2);
  EXPECT_FALSE(t.tab.HasData());
}

TEST(Tabelle, RowCapDropsTheOldestRow) {
  Table t(1);
  TMyStringGrid& g = *t.tab.Grid();
  for (int i = 0; i < TTabelle::kMaxRows - 1; ++i) g.SetCell(0, t.tab.NewRow(), std::to_string(i));
  ASSERT_EQ(g.RowCount(), TTabelle::kMaxRows);
  EXPECT_EQ(g.Cell(0, 1), "0");
  t.Set(0, 7);
  t.Add();
  EXPECT_EQ(g.RowCount(), TTabelle::kMaxRows);
  EXPECT_EQ(g.Cell(0, 1), "1");
  EXPECT_EQ(g.Cell(0, TTabelle::kMaxRows - 2), std::to_string(TTabelle::kMaxRows - 2));
  EXPECT_NE(g.Cell(0, TTabelle::kMaxRows - 1).find('7'), std::string::npos);
}

TEST(Tabelle, ChannelDialogRaisesColumnsAndPins) {
  InitTranslator();
  ScopedScriptedOptionsDialog dlg;
  ScopedFakeWallClock wall({2026, 1, 2, 5, 3, 4, 5, 0});
  Table t(1);
  t.Add();
  const std::string oldTime = t.Cell(1, 1);
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    d.RowNamed("Kan\xE4le").SetItemIndex(2);
    return static_cast<int>(mrOK);
  };
  t.comp.Eigenschaften();
  EXPECT_EQ(dlg.Last().HelpContext, 18060);
  EXPECT_EQ(dlg.Last().Caption, "Tabelle");
  EXPECT_EQ(t.tab.Kanal(), 3);
  EXPECT_EQ(t.tab.Grid()->ColCount(), 5);
  EXPECT_EQ(t.Cell(1, 0), "");
  EXPECT_EQ(t.Cell(2, 0), "");
  EXPECT_EQ(t.Cell(3, 0), "Zeit");
  EXPECT_EQ(t.Cell(4, 0), "Datum");
  EXPECT_EQ(t.Cell(1, 1), oldTime);  // the old row keeps its cells
  ASSERT_EQ(t.comp.InputCount(), 5);
  const char* names[5] = {"E1", "E2", "E3", "|Add", "/RST"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(t.comp.Input(i).Name(), names[i]);
}

TEST(Tabelle, HandOverWritesAPrivateFileAndStartsTheProgram) {
  ui::ScopedScriptedUi ui;
  Table t(1);
  t.tab.ElementName = "TAB1";
  t.Set(0, 1.5L);
  t.Add();
  auto savedFinder = ProgramFinder;
  auto savedStarter = ProgramStarter;
  std::vector<std::pair<std::string, std::vector<std::string>>> started;
  ProgramFinder = [](const std::string& name) { return name == "libreoffice" || name == "xdg-open" ? "/opt/bin/" + name : ""; };
  ProgramStarter = [&started](const std::string& p, const std::vector<std::string>& a) {
    started.emplace_back(p, a);
    return true;
  };
  ASSERT_TRUE(t.tab.ToExcel());
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].first, "/opt/bin/libreoffice");
  ASSERT_EQ(started[0].second.size(), 2u);
  EXPECT_EQ(started[0].second[0], "--calc");
  const std::string file = started[0].second[1];
  EXPECT_EQ(file.rfind(files::TempDir() + "export/TAB1_", 0), 0u) << file;
  auto csv = files::ReadAll(file);
  ASSERT_TRUE(csv);
  EXPECT_EQ(std::string(csv->begin(), csv->end()).substr(0, 12), ";Zeit;Datum\r");
  // A template that exists is handed over first.
  const std::string templ = files::TempDir() + "Vorlage.dot";
  ASSERT_TRUE(files::WriteAllAtomic(templ, std::string("x")));
  t.tab.WordTemplate = templ;
  ASSERT_TRUE(t.tab.ToWord());
  ASSERT_EQ(started.size(), 2u);
  ASSERT_EQ(started[1].second.size(), 3u);
  EXPECT_EQ(started[1].second[1], templ);
  auto rtf = files::ReadAll(started[1].second[2]);
  ASSERT_TRUE(rtf);
  const std::string doc(rtf->begin(), rtf->end());
  EXPECT_EQ(doc.substr(0, 6), "{\\rtf1");
  EXPECT_NE(doc.find("Zeit\\cell"), std::string::npos);
  // No program at all: a message, and no file is left behind.
  ProgramFinder = [](const std::string&) { return std::string(); };
  EXPECT_FALSE(t.tab.ToNotepad());
  EXPECT_EQ(ui.Boxes.size(), 1u);
  ProgramFinder = savedFinder;
  ProgramStarter = savedStarter;
}

TEST(Tabelle, RecordRoundTripAndOlderVersions) {
  TTabelle a;
  a.SetKanal(2);
  a.resize(250, 130);
  a.Grid()->SetCell(0, 0, "U");
  a.Grid()->SetCell(1, 0, "I [mA]");
  a.Formats[1].Decimals = 3;
  a.Grid()->SetColWidth(0, 80);
  a.Grid()->SetColWidth(3, 90);
  a.Grid()->GridFont.SetColor(0x0000FF);
  a.Grid()->HeaderColor = 0x00FFFF;
  a.SetHintergrundFarbe(0xEEEEEE);
  a.WordTemplate = "a.dot";
  a.ExcelTemplate = "b.xlt";
  ByteBuffer rec;
  {
    TWriter w(rec);
    a.writeToStream(w);
  }
  TTabelle b;
  {
    TReader r(rec);
    b.readFromStream(r, 44);
    EXPECT_TRUE(r.AtEnd());
  }
  ByteBuffer again;
  {
    TWriter w(again);
    b.writeToStream(w);
  }
  EXPECT_EQ(rec, again);
  EXPECT_EQ(b.Grid()->Cell(1, 0), "I [mA]");
  EXPECT_EQ(b.Grid()->Cell(2, 0), "Zeit");
  EXPECT_EQ(b.height(), 130);

  // Older records: headers as 4-character short strings; nothing after them, so formats,
  // widths, fonts and templates keep their defaults.
  for (int version : {1, 39}) {
    ByteBuffer old;
    TWriter w(old);
    w.Integer(0);
    w.Boolean(false);
    if (version > 2) {
      w.Integer(0);
      w.String("Tab");
      w.Boolean(false);
    }
    w.RawI16(120);
    w.RawI32(0x0000FF);
    w.RawI32(-16777211);  // a system colour: ignored
    w.RawI16(2);
    const int headers = version <= 1 ? 4 : 2;
    const char* texts[4] = {"Ua", "Ib", "x", "y"};
    for (int i = 0; i < headers; ++i) WriteShortString(w, texts[i], 4);
    TTabelle c;
    TReader r(old);
    c.readFromStream(r, version);
    EXPECT_TRUE(r.AtEnd()) << version;
    EXPECT_EQ(c.Kanal(), 2);
    EXPECT_EQ(c.Grid()->Cell(0, 0), "Ua");
    EXPECT_EQ(c.Grid()->Cell(1, 0), "Ib");
    EXPECT_EQ(c.Grid()->Cell(2, 0), "Zeit");
    EXPECT_EQ(c.Grid()->GridFont.Color(), 0x0000FF);
    EXPECT_EQ(c.Grid()->GridColor, clWhite);
    EXPECT_EQ(c.Formats[0].Decimals, 2);
    EXPECT_EQ(c.Grid()->ColWidth(0), 64);
    EXPECT_TRUE(c.WordTemplate.empty());
  }
  // A channel count beyond 64 is a damaged record.
  ByteBuffer bad;
  {
    TWriter w(bad);
    w.Integer(0);
    w.Boolean(false);
    w.RawI16(120);
    w.RawI32(0);
    w.RawI32(0);
    w.RawI16(65);
  }
  TTabelle d;
  TReader r(bad);
  EXPECT_THROW(d.readFromStream(r, 1), StreamError);
  EXPECT_EQ(d.Kanal(), 1);
}

TEST(Tabelle, WebPageShowsTheTableAsText) {
  ScopedFakeWallClock wall({2026, 1, 2, 5, 3, 4, 5, 0});
  FixedLocale c(".", "%H:%M:%S", "%d.%m.%Y");
  ScopedLocale scoped(c);
  Table t(1);
  t.tab.Grid()->SetCell(0, 0, "a <b>");
  t.tab.Formats[0] = Unformatted();
  t.SetText(0, "x y");
  t.Add();
  std::vector<std::string> lines;
  t.tab.WriteHtmlPage(lines);
  const std::vector<std::string> tail(lines.end() - 5, lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"</BR></BR>", "<PRE>", "a&lt;b&gt;;Zeit;Datum</BR>", "xy;03:04:05;02.01.2026</BR>", "</PRE>"}));
  SaveRender(t.tab.RenderToImage(), "tabelle");
}

TEST(Tabelle, SettingsDialogHeadersWidthsAndFont) {
  InitTranslator();
  ScopedScriptedOptionsDialog dlg;
  Table t(2);
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    d.RowNamed("Spalte 1").SetText("Strom");  // the first "Spalte 1" is the heading row
    return static_cast<int>(mrCancel);
  };
  t.tab.Eigenschaften();
  EXPECT_EQ(t.Cell(0, 0), "");
  EXPECT_EQ(dlg.Last().HelpContext, 18060);
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    d.RowNamed("Spalte 2").SetText("Spannung");
    // The width rows follow the heading rows: rows 0..3 colours, 4 header, 5..6 headings, 7 header.
    d.RowAt(8).SetIntValue(150);
    return static_cast<int>(mrOK);
  };
  t.tab.Eigenschaften();
  EXPECT_EQ(t.Cell(1, 0), "Spannung");
  EXPECT_EQ(t.tab.Grid()->ColWidth(0), 150);
  EXPECT_EQ(t.Cell(2, 0), "Zeit");
  EXPECT_GT(t.tab.Grid()->DefaultRowHeight, 10);
}
