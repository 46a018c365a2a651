// No code of the program's windows reads the clipboard or the selection on the window's thread,
// which is the run's: the text fields paste through platform/qt/TextPaste, installed for the
// whole process before the first window. A new field needs nothing to be covered (the filter
// sees every widget); what would bypass it is a direct read, the toolkit's own paste or its
// standard field menu called by hand - those are looked for here in every source file of the
// layers that hold widgets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The source files of the layers that may hold widgets, relative to the tree.
std::vector<std::string> WidgetSources() {
  std::vector<std::string> out;
  const fs::path root(KEL_SOURCE_DIR);
  for (const char* layer : {"app", "panel", "platform/qt"})
    for (const auto& e : fs::recursive_directory_iterator(root / layer)) {
      const std::string ext = e.path().extension().string();
      if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) out.push_back(fs::relative(e.path(), root).string());
    }
  return out;
}

// Every call that asks the clipboard's owner and waits, or leads the toolkit to.
const char* const kWaiting[] = {
    "createStandardContextMenu",  // the toolkit's field menu asks whether there is text to paste
    "canPaste(",                  // the toolkit's text edit asks the same
    "insertFromMimeData",         // the toolkit's text edit paste
    "->paste(",                   // the toolkit's field paste
    ".paste(",
    "clipboard()->text(",
    "clipboard()->mimeData(",
    "clipboard()->image(",
    "clipboard()->pixmap(",
    "cb->text(",
    "cb->mimeData(",
};

// The places that may, and why: the paste filter itself (where the platform's clipboard lives in
// the process, there is nobody to wait on), and the board's Paste, which a run refuses before it
// gets there, and its offer check, which asks only where the offered formats are in the process;
// the browser engine's page menu, whose Paste is on by the page's word alone and is swapped for
// the program's own before the menu shows.
const std::map<std::string, std::set<std::string>> kAllowed = {
    {"platform/qt/TextPaste.cpp", {"clipboard()->text("}},
    {"app/BoardView.cpp", {"clipboard()->mimeData(", "cb->mimeData("}},
    {"panel/media/web/WebEngineBrowser.cpp", {"createStandardContextMenu"}},
};

}  // namespace

TEST(PasteSources, NoWidgetCodeAsksTheClipboardOnTheWindowsThread) {
  const std::vector<std::string> sources = WidgetSources();
  ASSERT_GT(sources.size(), 100u) << "the tree was found at " << KEL_SOURCE_DIR;
  for (const std::string& file : sources) {
    const std::string text = Read(fs::path(KEL_SOURCE_DIR) / file);
    for (const char* call : kWaiting) {
      if (text.find(call) == std::string::npos) continue;
      const auto allowed = kAllowed.find(file);
      EXPECT_TRUE(allowed != kAllowed.end() && allowed->second.count(call))
          << file << " calls " << call
          << ": a read of the clipboard on the window's thread waits on its owner; paste through "
             "platform/qt/TextPaste";
    }
  }
}

// The filter covers a widget only once it is installed: in the program before its first window,
// in the tests' application as in the program's.
TEST(PasteSources, EveryApplicationOfTheProgramInstallsThePaste) {
  for (const std::string& file : WidgetSources()) {
    const std::string text = Read(fs::path(KEL_SOURCE_DIR) / file);
    if (text.find("QApplication app(") == std::string::npos) continue;
    const auto made = text.find("QApplication app(");
    const auto installed = text.find("textpaste::Install()", made);
    const auto window = text.find("std::make_unique<T", made);
    EXPECT_NE(installed, std::string::npos) << file << " makes the application without the paste filter";
    if (window != std::string::npos) {
      EXPECT_LT(installed, window) << file << ": installed after the first window";
    }
  }
  const std::string tests = Read(fs::path(KEL_SOURCE_DIR) / "tests/common/qt_app.cpp");
  EXPECT_NE(tests.find("textpaste::Install()"), std::string::npos);
}
