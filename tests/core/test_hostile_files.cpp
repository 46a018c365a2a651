// Files that try to take the program down: macros nested without end, positions far off the
// board, macro records with impossible panel numbers or placements, and paths that are no
// regular file. Each is refused with a read error or clamped, and the open project stays.
#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

#include "BoardFixture.h"
#include "core/Limits.h"
#include "core/Project.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/ScriptedUi.h"
#include "platform/UiServices.h"

namespace {

// Counts the steps it takes, wherever it lies.
class TDepthProbe : public TGrundBT {
  KEL_CLASS(TDepthProbe)

 public:
  TDepthProbe() {
    SetOutputCount(1);
    Prefix = "DPR";
  }
  void Calculate() override { ++Steps; }
  static inline int Steps = 0;
};
KEL_REGISTER_CLASS(TDepthProbe);

ByteBuffer FileSection(TPlatine& b) {
  ByteBuffer out;
  TWriter w(out);
  b.writeToStream(w, false, true);
  return out;
}

// A circuit section with `depth` macros, each inside the one before, and the probe on the
// innermost board. The section of one macro level is its opening (the record up to the inner
// board), the inner board, and its closing (the element flag and print settings), so any depth
// is that opening depth times, the innermost board, and the closing depth times; written by
// the board's own writer for one level, without recursing to build it.
ByteBuffer NestedMakroSection(int depth) {
  TPlatine inner;
  Place<TDepthProbe>(inner, 1000, 1000);
  const ByteBuffer innermost = FileSection(inner);
  TPlatine empty;
  const ByteBuffer emptyBoard = FileSection(empty);
  TPlatine one;
  auto m = std::make_unique<TMakro>();
  m->SetInnerBoard(std::make_unique<TPlatine>());
  one.AddBauteil(std::move(m));
  const ByteBuffer level = FileSection(one);
  // emptyBoard = Integer 0 (two bytes), print settings; closing = False, print settings.
  ByteBuffer closing{tagFalse};
  closing.insert(closing.end(), emptyBoard.begin() + 2, emptyBoard.end());
  const std::size_t openingSize = level.size() - emptyBoard.size() - closing.size();
  const ByteBuffer opening(level.begin(), level.begin() + static_cast<std::ptrdiff_t>(openingSize));
  EXPECT_EQ(ByteBuffer(level.begin() + static_cast<std::ptrdiff_t>(openingSize + emptyBoard.size()), level.end()), closing);

  ByteBuffer out;
  for (int i = 0; i < depth; ++i) out.insert(out.end(), opening.begin(), opening.end());
  out.insert(out.end(), innermost.begin(), innermost.end());
  for (int i = 0; i < depth; ++i) out.insert(out.end(), closing.begin(), closing.end());
  return out;
}

std::string Folder() {
  static std::atomic<int> n{0};
  std::string f = files::TempDir() + "hostile" + std::to_string(++n) + "/";
  files::MakeDirs(f);
  return f;
}

struct HostileFiles : ::testing::Test {
  HostileFiles() {
    LanguageIndex = 1;
    project.SettingsIniPath = dir + "EXPKEL.INI";
  }
  ~HostileFiles() override { LanguageIndex = 0; }
  // A project file of this section, without panel.
  std::string ProjectFile(const std::string& name, const ByteBuffer& section) {
    ByteBuffer file{2, 0, 0, 44, 0};
    file.insert(file.end(), section.begin(), section.end());
    EXPECT_TRUE(files::WriteAllAtomic(dir + name, file));
    return dir + name;
  }
  // Something in the open project that must survive a refused file.
  void Fill() {
    Place<TTestAnd>(project.MainPlatine(), 300, 300);
    ASSERT_TRUE(project.SaveProject(dir + "kept.prj"));
    kept = files::ReadAll(dir + "kept.prj").value_or(ByteBuffer{});
  }
  void ExpectKept() {
    EXPECT_EQ(project.WriteProjectStream(false), kept);
    EXPECT_EQ(project.ProjectFile(), dir + "kept.prj");
  }
  // Opens, a save question (should one come) answered No.
  bool Open(const std::string& path) {
    ui.Answers.push_back(ui::idNo);
    bool ok = project.OpenProject(path);
    ui.Answers.clear();
    return ok;
  }
  ByteBuffer kept;
  std::string dir = Folder();
  ui::ScopedScriptedUi ui;
  TProject project;
};

}  // namespace

TEST_F(HostileFiles, SixtyFourNestedMacrosOpenAndRunDeeperOnesAreRefused) {
  // 64 levels: opened, and the probe on the innermost board steps with the run.
  ASSERT_TRUE(project.OpenProject(ProjectFile("deep64.prj", NestedMakroSection(limits::kMaxMakroDepth))));
  TPlatine* board = &project.MainPlatine();
  int depth = 0;
  while (board->Count() == 1 && dynamic_cast<TMakro*>(board->Object(0))) {
    board = static_cast<TMakro*>(board->Object(0))->InnerBoard();
    ++depth;
  }
  EXPECT_EQ(depth, limits::kMaxMakroDepth);
  EXPECT_EQ(board->MakroDepth(), limits::kMaxMakroDepth);
  TDepthProbe::Steps = 0;
  project.MainPlatine().SimStart();
  for (int i = 0; i < 3; ++i) project.MainPlatine().Step();
  project.MainPlatine().SimStop();
  EXPECT_EQ(TDepthProbe::Steps, 3);

  // One level more, and ten thousand (which used to exhaust the stack): the read error, the
  // open project as it was.
  project.NewProject();
  Fill();
  for (int depth : {limits::kMaxMakroDepth + 1, 10000}) {
    ui.Boxes.clear();
    EXPECT_FALSE(Open(ProjectFile("deep.prj", NestedMakroSection(depth)))) << depth;
    // No save question (the open project is saved and unchanged), only the error.
    ASSERT_EQ(ui.Boxes.size(), 1u) << depth;
    // The plain refusal, then the one macro that stopped the load.
    const std::string refused = StreamError(StreamError::InvalidValue).what();
    EXPECT_EQ(ui.Boxes[0].Text.substr(0, refused.size()), refused);
    EXPECT_EQ(std::count(ui.Boxes[0].Text.begin(), ui.Boxes[0].Text.end(), '\r'), 1) << ui.Boxes[0].Text;
    ExpectKept();
  }
}

TEST_F(HostileFiles, AMacroImportedIntoTheDeepestBoardIsRefused) {
  ASSERT_TRUE(project.OpenProject(ProjectFile("deep64.prj", NestedMakroSection(limits::kMaxMakroDepth - 1))));
  TPlatine* board = &project.MainPlatine();
  while (board->Count() == 1 && dynamic_cast<TMakro*>(board->Object(0)))
    board = static_cast<TMakro*>(board->Object(0))->InnerBoard();
  ASSERT_EQ(board->MakroDepth(), limits::kMaxMakroDepth - 1);
  // A macro file of one level: fits at depth 63, not at 64.
  TPlatine macroFile;
  Place<TDepthProbe>(macroFile, 1000, 1000);
  const std::string mak = ProjectFile("one.mak", FileSection(macroFile));
  TMakro* placed = project.ImportMakro(mak, false, *board);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->InnerBoard()->MakroDepth(), limits::kMaxMakroDepth);
  ui.Boxes.clear();
  const int before = placed->InnerBoard()->Count();
  EXPECT_EQ(project.ImportMakro(mak, false, *placed->InnerBoard()), nullptr);
  ASSERT_EQ(ui.Boxes.size(), 1u);
  EXPECT_EQ(placed->InnerBoard()->Count(), before);
}

// Each field that positions something on the board or places a macro, at its limit and one
// beyond: taken, clamped or refused as decided.
TEST_F(HostileFiles, PositionsAndMacroPlacementsAtTheLimitAndBeyond) {
  struct Case {
    const char* field;
    int value;
    bool refused;
  };
  // Component position (X, then Y) and wire ends: on the board or one board size around it.
  const Case positions[] = {
      {"X", limits::kMaxBoardCoord, false}, {"X", limits::kMaxBoardCoord + 1, true},
      {"X", limits::kMinBoardCoord, false}, {"X", limits::kMinBoardCoord - 1, true},
      {"Y", limits::kMaxBoardCoord, false}, {"Y", INT32_MAX, true},
      {"wire", limits::kMaxBoardCoord, false}, {"wire", limits::kMaxBoardCoord + 1, true},
      {"wire", INT32_MIN, true},
  };
  for (const Case& c : positions) {
    ByteBuffer s;
    TWriter w(s);
    w.Integer(1);
    if (std::string(c.field) == "wire") {
      w.String("TSegment");
      w.Integer(0);  // class data version
      for (int v : {100, 100, c.value, 100}) w.Integer(v);
      w.Boolean(false);
      w.Boolean(false);
    } else {
      TPlatine b;
      TTestAnd& a = Place<TTestAnd>(b, 0, 0);
      a.X = std::string(c.field) == "X" ? c.value : 0;
      a.Y = std::string(c.field) == "Y" ? c.value : 0;
      s = FileSection(b);
    }
    if (std::string(c.field) == "wire") {
      TPlatine empty;
      ByteBuffer e = FileSection(empty);
      s.insert(s.end(), e.begin() + 2, e.end());  // the print settings
    }
    TPlatine target;
    TReader r(s, 44);
    if (c.refused) {
      EXPECT_THROW(target.readFromStream(r, 44, true), StreamError) << c.field << " " << c.value;
      EXPECT_EQ(target.Count(), 0);
    } else {
      EXPECT_NO_THROW(target.readFromStream(r, 44, true)) << c.field << " " << c.value;
      EXPECT_GT(target.Count(), 0);
    }
  }

  // A macro's record: panel number refused beyond the highest panel; the placement of its
  // design clamped like an element's.
  struct Placement {
    int left, top, width, height, panel;
    bool refused;
    TRect expected;
  };
  const int P = limits::kMaxPanelCoord, E = limits::kMaxElementExtent;
  const Placement placements[] = {
      {P, -P, E, E, limits::kMaxPanelNumber, false, {P, -P, P + E, -P + E}},
      {P + 1, -P - 1, E + 1, E + 1, 0, false, {P, -P, P + E, -P + E}},
      {INT32_MAX, INT32_MIN, INT32_MAX, -5, 0, false, {P, -P, P + E, -P}},
      {0, 0, 10, 10, limits::kMaxPanelNumber + 1, true, {}},
      {0, 0, 10, 10, -1, true, {}},
  };
  for (const Placement& c : placements) {
    ByteBuffer s;
    TWriter w(s);
    w.Integer(1);
    w.String("TMakro");
    {
      TMakro m;
      m.TIOBauteil::writeToStream(w);
    }
    w.String("M");
    for (int v : {-2, 1}) w.Integer(v);
    w.Boolean(false);
    for (int v : {c.left, c.top, c.width, c.height, c.panel}) w.Integer(v);
    TPlatine innerBoard;
    ByteBuffer inner = FileSection(innerBoard);
    s.insert(s.end(), inner.begin(), inner.end());
    for (int v : {0, 0}) TWriter(s).Integer(v);  // the fake design's section
    TWriter(s).Boolean(false);
    s.insert(s.end(), inner.begin() + 2, inner.end());

    TPlatine target;
    target.MakroDesignFactory = [](TMakro&, TPlatine&) { return std::make_unique<FakeDesign>(); };
    TReader r(s, 44);
    if (c.refused) {
      EXPECT_THROW(target.readFromStream(r, 44, true), StreamError) << c.panel;
      EXPECT_EQ(target.Count(), 0);
      continue;
    }
    ASSERT_NO_THROW(target.readFromStream(r, 44, true)) << c.left;
    auto* m = dynamic_cast<TMakro*>(target.Object(0));
    ASSERT_NE(m, nullptr);
    auto* d = static_cast<FakeDesign*>(m->Design());
    EXPECT_EQ(d->Place.Left, c.expected.Left);
    EXPECT_EQ(d->Place.Top, c.expected.Top);
    EXPECT_EQ(d->Place.Right, c.expected.Right);
    EXPECT_EQ(d->Place.Bottom, c.expected.Bottom);
    EXPECT_EQ(d->Panel, c.panel);
  }
}

// Paths that are no regular file, given as project, macro and settings file: a message (the
// settings read as empty, as a missing file does), no abort, no wait, the project as it was.
TEST_F(HostileFiles, FoldersDevicesFifosAndUnreadableFilesAreNoFiles) {
  Fill();
  const std::string folder = dir + "folder.prj";
  ASSERT_TRUE(files::MakeDirs(folder));
  const std::string fifo = dir + "fifo.prj";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string locked = dir + "locked.prj";
  ASSERT_TRUE(files::WriteAllAtomic(locked, std::string("no project")));
  ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
  // A regular file whose read fails part way (as root, permissions do not stop a read).
  const std::string failing = "/proc/self/mem";
  for (const std::string& path : {folder, std::string("/dev/zero"), fifo, locked, failing}) {
    EXPECT_FALSE(files::ReadAll(path).has_value() && path != locked) << path;
    ui.Boxes.clear();
    EXPECT_FALSE(Open(path)) << path;
    ASSERT_EQ(ui.Boxes.size(), 1u) << path;  // the error alone: the open project is unchanged
    EXPECT_TRUE(ui.Boxes[0].Text == "Cannot open file \"" + path + "\"." || ui.Boxes[0].Text == "File format mismatch!")
        << ui.Boxes[0].Text;
    ExpectKept();

    ui.Boxes.clear();
    EXPECT_EQ(project.ImportMakro(path, false, project.MainPlatine()), nullptr) << path;
    ASSERT_EQ(ui.Boxes.size(), 1u) << path;
    ExpectKept();

    // Settings: the history file read as empty, and writing it fails without taking the
    // program down.
    project.SettingsIniPath = path;
    project.ReadHistory();
    EXPECT_EQ(project.History()[0], "");
    TMemIniFile ini(path);
    EXPECT_TRUE(ini.ReadSections().empty());
  }
  project.SettingsIniPath = folder;
  project.AddHistory(dir + "other.prj");  // cannot be remembered, still no abort
  ::chmod(locked.c_str(), 0600);
}
