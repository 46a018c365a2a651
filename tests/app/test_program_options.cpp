// The command line's questions are answered before any window exists; an option the program
// does not know is refused instead of being opened as a project named "--foo".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ProgramOptions.h"

namespace {

struct Case {
  std::vector<std::string> args;
  TStartRequest request;
  std::string refused;
};

TEST(StartOptions, AnswersUsageVersionAndRefusesUnknownOptions) {
  const Case cases[] = {
      {{}, TStartRequest::Run, ""},
      {{"Ampel.prj"}, TStartRequest::Run, ""},
      {{"My", "-", "project.prj", "/RUN"}, TStartRequest::Run, ""},
      {{"--help"}, TStartRequest::Help, ""},
      {{"-h"}, TStartRequest::Help, ""},
      {{"Ampel.prj", "--help"}, TStartRequest::Help, ""},
      {{"--version"}, TStartRequest::Version, ""},
      {{"--devices"}, TStartRequest::Run, ""},
      // The self-check owns the rest of its line, "--help" as an example name included.
      {{"--self-check", "--lang", "en", "--seconds", "1"}, TStartRequest::Run, ""},
      // A language the program does not have is said at once, not run in the setting's one.
      {{"--self-check", "--lang", "xx"}, TStartRequest::UnknownLanguage, "xx"},
      {{"--self-check", "--seconds", "1", "--lang", "EN"}, TStartRequest::UnknownLanguage, "EN"},
      {{"--self-check", "--lang"}, TStartRequest::UnknownLanguage, ""},
      // ... but only where "--lang" is an option: here it is the screenshot's file name.
      {{"--self-check", "--shot", "--lang", "Ampel.prj"}, TStartRequest::Run, ""},
      {{"--frobnicate"}, TStartRequest::Refused, "--frobnicate"},
      {{"Ampel.prj", "-x"}, TStartRequest::Refused, "-x"},
      {{"--lang", "en"}, TStartRequest::Refused, "--lang"},
      // Qt's own options and their values are Qt's.
      {{"-platform", "offscreen", "Ampel.prj"}, TStartRequest::Run, ""},
      {{"-style=fusion"}, TStartRequest::Run, ""},
      // After "--" a name that begins with a dash is a project.
      {{"--", "-draft.prj"}, TStartRequest::Run, ""},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    const TStartOptions o = ParseStartOptions(c.args);
    EXPECT_EQ(o.Request, c.request) << line;
    EXPECT_EQ(o.Refused, c.refused) << line;
  }
}

TEST(StartOptions, UnknownLanguageIsNamedWithTheKnownOnesInTheCurrentLanguage) {
  EXPECT_EQ(UnknownLanguageText("xx", 0), "kelvanto40: unbekannte Sprache \"xx\" (--lang de, en oder fr)\n");
  EXPECT_EQ(UnknownLanguageText("xx", 1), "kelvanto40: unknown language \"xx\" (--lang de, en or fr)\n");
  EXPECT_EQ(UnknownLanguageText("xx", 2), "kelvanto40: langue inconnue \"xx\" (--lang de, en ou fr)\n");
}

// Qt aborts the process when its platform finds no display; the program says how to start it
// instead, but only where no platform could work: a display of either kind that answers, a
// platform that needs none, or one this cannot judge, is left to Qt.
TEST(StartOptions, NoDisplayOnlyWhereNoPlatformCouldOpenAWindow) {
  struct Row {
    std::vector<std::string> args;
    TDisplayEnvironment env;
    bool none;
  };
  const auto silent = [](const std::string&) { return false; };
  const auto onlyOne = [](const std::string& name) { return name == ":1"; };
  const Row rows[] = {
      {{}, {"", "", ""}, true},
      {{"Ampel.prj", "/run"}, {"", "", "xcb"}, true},
      {{"--self-check"}, {"", "", "xcb:nograb"}, true},
      {{}, {":0", "", ""}, false},
      {{}, {"", "wayland-0", ""}, false},
      {{}, {":0", "", "xcb"}, false},
      // An X platform with a Wayland display only still has nowhere to go.
      {{}, {"", "wayland-0", "xcb"}, true},
      {{}, {"", "", "offscreen"}, false},
      {{}, {"", "", "minimal"}, false},
      {{}, {"", "", "vnc:size=800x600"}, false},
      {{}, {"", "", "wayland"}, false},
      {{}, {"", "", "xcb;offscreen"}, false},
      {{}, {"", "", "xcb;xcb"}, true},
      // Qt's own options outrank the environment.
      {{"-platform", "offscreen"}, {"", "", ""}, false},
      {{"-platform", "xcb"}, {"", "", "offscreen"}, true},
      {{"-display", ":1"}, {"", "", "xcb"}, false},
      // After "--" they are project names.
      {{"--", "-platform", "offscreen"}, {"", "", ""}, true},
      // A display that is named but does not answer counts as none; one that answers is enough.
      {{}, {":97", "", "", silent}, true},
      {{}, {":97", "", "xcb", silent}, true},
      {{}, {":97", "wayland-0", ""}, false},
      {{}, {"", "wayland-9", "", nullptr, silent}, true},
      {{}, {":0", "wayland-9", "", nullptr, silent}, false},
      {{}, {":97", "wayland-9", "", silent, silent}, true},
      {{}, {":97", "", "xcb;offscreen", silent}, false},
      // Named, the Wayland platform tries its usual socket.
      {{}, {"", "", "wayland", nullptr, silent}, true},
      {{}, {"", "", "wayland;xcb"}, false},
      // Qt's X platform tries the display of its option, not the environment's.
      {{"-display", ":1"}, {":97", "", "xcb", onlyOne}, false},
      {{"-display", ":2"}, {":1", "", "xcb", onlyOne}, true},
  };
  for (const Row& r : rows) {
    std::string line;
    for (const auto& a : r.args) line += a + " ";
    EXPECT_EQ(NoDisplayReachable(r.args, r.env), r.none)
        << line << "DISPLAY=" << r.env.Display << " WAYLAND_DISPLAY=" << r.env.WaylandDisplay
        << " QT_QPA_PLATFORM=" << r.env.Platform;
  }
}

TEST(StartOptions, NoDisplayTextGivesTheCommandLineUnderAVirtualDisplay) {
  const std::vector<std::string> args = {"My project.prj", "/run"};
  for (int l = 0; l < 3; ++l) {
    const std::string t = NoDisplayText("/opt/kel/kelvanto40", args, l);
    // Pasted into a shell, the line starts the same program with the same project.
    EXPECT_NE(t.find("\n  xvfb-run -a -s '-screen 0 1280x1024x24' /opt/kel/kelvanto40 'My project.prj' /run\n"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("/opt/kel/kelvanto40 --help | --version | --devices"), std::string::npos) << t;
  }
  EXPECT_NE(NoDisplayText("k", {}, 0).find("Keine Anzeige"), std::string::npos);
  EXPECT_NE(NoDisplayText("k", {}, 1).find("No display"), std::string::npos);
  EXPECT_NE(NoDisplayText("k", {}, 2).find("Aucun écran"), std::string::npos);
  EXPECT_NE(NoDisplayText("k", {"it's"}, 1).find(" 'it'\\''s'\n"), std::string::npos);
  // A display set but silent is named, not said to be missing.
  EXPECT_NE(NoDisplayText("k", {}, 1, ":97").find("No display found (:97 does not answer)"), std::string::npos);
  EXPECT_NE(NoDisplayText("k", {}, 0, ":97").find("(:97 antwortet nicht)"), std::string::npos);
  EXPECT_NE(NoDisplayText("k", {}, 2, ":97").find("(:97 ne répond pas)"), std::string::npos);
}

TEST(StartOptions, UsageNamesEveryOptionInEachLanguage) {
  for (int l = 0; l < 3; ++l) {
    const std::string u = UsageText(l);
    for (const char* opt : {"/run", "--self-check", "--devices", "--help", "--version", ".prj"})
      EXPECT_NE(u.find(opt), std::string::npos) << opt << " language " << l;
  }
  EXPECT_NE(UsageText(0), UsageText(1));
  EXPECT_NE(UsageText(1), UsageText(2));
  EXPECT_EQ(VersionText().rfind("kelvanto40 4.", 0), 0u) << VersionText();
}

}  // namespace
