// Element records, window sections and settings files that size, position or number things
// beyond what a panel can show: each field class at its limit and one beyond, clamped or
// refused as decided, under the tests' 1 GB allocation cap. A panel number at the top of the
// range survives save and reopen; paths that are no file give a message, not an abort.
#include <gtest/gtest.h>

#include <QTabBar>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <functional>
#include <optional>

#include "ProjectRig.h"
#include "core/Limits.h"
#include "core/Translator.h"
#include "panel/inputs/DibPicture.h"
#include "panel/decor/FP_Deko.h"
#include "panel/inputs/FP_Schalter.h"
#include "panel/FP_Settings.h"
#include "panel/displays/IAgaloLED.h"
#include "platform/IniFile.h"

namespace {

// One element's record as the design writes it (Left, Top, record), read into a fresh element
// of the same class.
struct RecordCase {
  const char* field;
  const char* cls;
  std::function<void(TFP_Element&)> set;  // makes the hostile value with our own writer
  // When set: the record's last field (an Integer of 16 bits) becomes this Integer.
  std::optional<std::int32_t> lastField;
  bool refused;
  std::function<int(TFP_Element&)> get;
  int expected;
};

ByteBuffer WriteRecord(TDesign& d, TFP_Element* e) {
  ByteBuffer out;
  TWriter w(out);
  d.writeElement(e, w);
  return out;
}

}  // namespace

TEST(HostileRecords, ElementFieldsAtTheLimitAndOneBeyond) {
  const int E = limits::kMaxElementExtent, F = limits::kMaxFrameWidth, P = limits::kMaxPanelCoord;
  const int N = limits::kMaxPanelNumber;
  auto width = [](TFP_Element& e) { return e.width(); };
  auto height = [](TFP_Element& e) { return e.height(); };
  auto lamp = [](TFP_Element& e) { return static_cast<TSchalter&>(e).Lampe()->OuterBorderDepth(); };
  const RecordCase cases[] = {
      // Sizes (raw 16-bit fields of every element, Integers of the switch): clamped.
      {"size", "TRahmen", [&](TFP_Element& e) { e.resize(E, 10); }, {}, false, width, E},
      {"size", "TRahmen", [&](TFP_Element& e) { e.resize(E + 1, 10); }, {}, false, width, E},
      {"size", "TBeschriftung", [&](TFP_Element& e) { e.resize(10, 32767); }, {}, false, height, E},
      {"size", "TSchalter",
       [&](TFP_Element& e) {
         static_cast<TSchalter&>(e).SetDarstellung(dsButton);
         e.resize(E + 1, 20);
       },
       {}, false, width, E},
      // Font heights size the text: clamped like sizes.
      {"font", "TBeschriftung", [&](TFP_Element& e) { static_cast<TBeschriftung&>(e).Font.SetHeight(-32768); }, {},
       false, [](TFP_Element& e) { return static_cast<TBeschriftung&>(e).Font.Height(); }, -E},
      // Frame widths: clamped.
      {"border", "TRahmen", [&](TFP_Element& e) { e.SetBorderWidth(F); }, {}, false,
       [](TFP_Element& e) { return e.BorderWidth(); }, F},
      {"border", "TRahmen", [&](TFP_Element& e) { e.SetBorderWidth(100000000); }, {}, false,
       [](TFP_Element& e) { return e.BorderWidth(); }, F},
      {"bevel", "TFlaeche", [&](TFP_Element& e) { e.SetBevelWidth(F + 1); }, {}, false,
       [](TFP_Element& e) { return e.BevelWidth(); }, F},
      {"pen", "TFlaeche", [&](TFP_Element& e) { static_cast<TFlaeche&>(e).ShapeControl()->Pen.SetWidth(F + 1); },
       {}, false, [](TFP_Element& e) { return static_cast<TFlaeche&>(e).ShapeControl()->Pen.Width(); }, F},
      {"lamp border", "TSchalter",
       [&](TFP_Element& e) {
         auto& s = static_cast<TSchalter&>(e);
         s.SetDarstellung(dsLamp);
         s.Lampe()->SetOuterBorderDepth(F);
       },
       {}, false, lamp, F},
      {"lamp border", "TSchalter",
       [&](TFP_Element& e) {
         auto& s = static_cast<TSchalter&>(e);
         s.SetDarstellung(dsLamp);
         s.Lampe()->SetOuterBorderDepth(F);
       },
       100000000, false, lamp, F},
      // Positions on the panel: clamped.
      {"left", "TRahmen", [&](TFP_Element& e) { e.move(P, 0); }, {}, false, [](TFP_Element& e) { return e.x(); }, P},
      {"left", "TRahmen", [&](TFP_Element& e) { e.move(INT_MAX / 2, 0); }, {}, false,
       [](TFP_Element& e) { return e.x(); }, P},
      {"top", "TRahmen", [&](TFP_Element& e) { e.move(0, -P - 1); }, {}, false, [](TFP_Element& e) { return e.y(); }, -P},
      // Panel numbers: refused beyond the highest; an old record's number too.
      {"panel", "TRahmen", [&](TFP_Element& e) { e.SetFrontplattenNR(N); }, {}, false,
       [](TFP_Element& e) { return e.FrontplattenNR(); }, N},
      {"panel", "TRahmen", [&](TFP_Element& e) { e.SetFrontplattenNR(-1); }, {}, true, nullptr, 0},
      {"panel", "TRahmen", [&](TFP_Element& e) { e.SetFrontplattenNR(10000 + N + 1); }, {}, true, nullptr, 0},
      {"panel", "TRahmen", [&](TFP_Element& e) { e.SetFrontplattenNR(10000 + N); }, {}, false,
       [](TFP_Element& e) { return e.FrontplattenNR(); }, N},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.cls);
    TDesign source;
    TFP_Element* e = source.AddElement(c.cls);
    c.set(*e);
    ByteBuffer rec = WriteRecord(source, e);
    if (c.lastField) {
      ASSERT_EQ(rec[rec.size() - 3], tagInt16);
      rec.resize(rec.size() - 3);
      TWriter(rec).Integer(*c.lastField);
    }

    TDesign target;
    target.resize(640, 480);
    TFP_Element* read = target.AddElement(c.cls);
    TReader r(rec);
    if (c.refused) {
      EXPECT_THROW(target.readElement(read, r, 44), StreamError);
      continue;
    }
    ASSERT_NO_THROW(target.readElement(read, r, 44));
    EXPECT_EQ(c.get(*read), c.expected);
    // What the panel does with it next stays within the cap: a background snapshot, a paint.
    read->SetBisteTransparent(true);
    target.RefreshTransparent();
    EXPECT_EQ(read->RenderToImage().size(), read->size());
  }
}

// A 24-bit BMP file of w x h white pixels, as any paint program writes it.
static ByteBuffer Bmp(int w, int h) {
  const std::uint32_t row = static_cast<std::uint32_t>((w * 24 + 31) / 32 * 4);
  ByteBuffer b;
  TWriter out(b);
  out.RawU8('B'), out.RawU8('M'), out.RawU32(54 + row * static_cast<std::uint32_t>(h)), out.RawU32(0), out.RawU32(54);
  out.RawU32(40), out.RawI32(w), out.RawI32(h), out.RawU16(1), out.RawU16(24), out.RawU32(0);
  out.RawU32(row * static_cast<std::uint32_t>(h)), out.RawU32(0), out.RawU32(0), out.RawU32(0), out.RawU32(0);
  b.resize(b.size() + row * static_cast<std::size_t>(h), 0xFF);
  return b;
}

TEST(HostileRecords, PicturesBeyondWhatAPanelShowsAreRefused) {
  const int E = limits::kMaxElementExtent;
  for (auto [w, h] : {std::pair{E, 2}, std::pair{2, E}, std::pair{E + 1, 2}, std::pair{2, E + 1}}) {
    TDibPicture read;
    if (w > E || h > E) {
      EXPECT_THROW(read.LoadFromBytes(Bmp(w, h)), StreamError) << w << "x" << h;
    } else {
      read.LoadFromBytes(Bmp(w, h));
      EXPECT_EQ(read.Width(), w);
      EXPECT_EQ(read.Height(), h);
    }
  }
}

TEST(HostileRecords, WindowSectionTabsAndBounds) {
  for (int tabs : {limits::kMaxPanelNumber + 1, limits::kMaxPanelNumber + 2}) {
    TPanelOptions o;
    o.TabCaptions.assign(static_cast<std::size_t>(tabs), "T");
    o.Bounds = {0, 0, limits::kMaxElementExtent + 1, 32767};
    ByteBuffer b;
    TWriter w(b);
    o.writeToStream(w);
    TPanelOptions read;
    TReader r(b);
    if (tabs > limits::kMaxPanelNumber + 1) {
      EXPECT_THROW(read.readFromStream(r, 44), StreamError);
      continue;
    }
    read.readFromStream(r, 44);
    EXPECT_EQ(read.TabCaptions.size(), static_cast<std::size_t>(tabs));
    EXPECT_EQ(read.Bounds.Width, limits::kMaxElementExtent);
    EXPECT_EQ(read.Bounds.Height, limits::kMaxElementExtent);
  }
  // The same bounds from a settings file.
  TMemIniFile ini;
  ini.SetText("[Kelvanto]\r\nLeft=99999999\r\nTop=-99999999\r\nWidth=2147483647\r\nHeight=-5\r\n");
  TPanelOptions o;
  o.ReadWindowSettings(ini, false);
  EXPECT_EQ(o.Bounds, (TPanelBounds{limits::kMaxPanelCoord, -limits::kMaxPanelCoord, limits::kMaxElementExtent, 0}));
}

TEST(HostileRecords, APanelNumberAtTheTopOfTheRangeSurvivesSaveAndReopen) {
  ProjectRig rig;
  TPlatine& b = rig.project.MainPlatine();
  TIOBauteil& led = rig.Drop(b, "TBTLed", 300, 300);
  led.FPElement->SetFrontplattenNR(limits::kMaxPanelNumber);
  rig.panel.CheckeFrontplattenNummern();
  EXPECT_EQ(rig.panel.PanelCount(), limits::kMaxPanelNumber + 1);
  ASSERT_TRUE(rig.project.SaveProject(rig.dir + "top.prj"));
  const ByteBuffer first = rig.Read("top.prj");

  rig.project.NewProject();
  ASSERT_EQ(rig.panel.PanelCount(), 1);
  ASSERT_TRUE(rig.project.OpenProject(rig.dir + "top.prj"));
  ASSERT_TRUE(rig.ui.Boxes.empty()) << rig.ui.Boxes[0].Text;
  ASSERT_EQ(rig.panel.MainDesign()->ElementCount(), 1);
  EXPECT_EQ(rig.panel.MainDesign()->Element(0)->FrontplattenNR(), limits::kMaxPanelNumber);
  EXPECT_EQ(rig.panel.PanelCount(), limits::kMaxPanelNumber + 1);
  ASSERT_TRUE(rig.project.SaveProject(rig.dir + "again.prj"));
  EXPECT_EQ(rig.Read("again.prj"), first);
}

// A folder, a device, a FIFO and an unreadable file as project, macro, settings (".EST") and
// colour file: a message where the user asked for the file, no abort, no wait, the open
// project as it was.
TEST(HostileRecords, PathsThatAreNoFileGiveAMessageAndKeepTheProject) {
  LanguageIndex = 1;
  ProjectRig rig;
  rig.Drop(rig.project.MainPlatine(), "TBTLed", 300, 300);
  ASSERT_TRUE(rig.project.SaveProject(rig.dir + "kept.prj"));
  const ByteBuffer kept = rig.Read("kept.prj");

  const std::string folder = rig.dir + "folder.prj";
  ASSERT_TRUE(files::MakeDirs(folder));
  const std::string fifo = rig.dir + "fifo.prj";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string locked = rig.dir + "locked.prj";
  ASSERT_TRUE(files::WriteAllAtomic(locked, std::string("no project")));
  ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
  for (const std::string& path : {folder, std::string("/dev/zero"), fifo, locked, std::string("/proc/self/mem")}) {
    SCOPED_TRACE(path);
    rig.ui.Boxes.clear();
    // Saved and unchanged: no save question comes first.
    EXPECT_FALSE(rig.project.OpenProject(path));
    EXPECT_FALSE(rig.project.ImportMakro(path, true, rig.project.MainPlatine()));
    ASSERT_EQ(rig.ui.Boxes.size(), 2u);
    for (const auto& box : {rig.ui.Boxes[0], rig.ui.Boxes[1]})
      EXPECT_TRUE(box.Text == "Cannot open file \"" + path + "\"." || box.Text == "File format mismatch!") << box.Text;
    EXPECT_EQ(rig.project.ProjectFile(), rig.dir + "kept.prj");
    EXPECT_EQ(rig.panel.MainDesign()->ElementCount(), 1);
    EXPECT_EQ(rig.project.WriteProjectStream(false), kept);

    TPanelOptions options;
    struct Prompts : TSettingsPrompts {
      std::vector<std::string> shown;
      void Warning(const std::string&, const std::string& t) override { shown.push_back(t); }
      bool AskYesNo(const std::string&, const std::string&) override { return false; }
      void Information(const std::string&, const std::string&) override {}
    } prompts;
    EXPECT_EQ(LoadEstFile(path, *rig.panel.MainDesign(), options, prompts), TEstLoadResult::NoSettings);
    EXPECT_EQ(prompts.shown, std::vector<std::string>{"No valid setting found in this file!"});
  }
  ::chmod(locked.c_str(), 0600);
  LanguageIndex = 0;
}
