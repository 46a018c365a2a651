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
