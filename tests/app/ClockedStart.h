#pragma once
// A project that starts a program: a clock falling at every period and a program start it
// triggers, put on the board as the user puts them; and the script such a start runs.
#include <gtest/gtest.h>

#include <string>

#include "components/digital/Clocks.h"
#include "components/strings/SystemComponents.h"
#include "panel/ProjectRig.h"
#include "platform/Files.h"

namespace clocked {

// The clock, falling at every period.
inline TBTTaktgeber& PutClock(ProjectRig& hands, TPlatine& b) {
  auto& clock = static_cast<TBTTaktgeber&>(hands.Drop(b, "TBTTaktgeber", 100, 200));
  clock.N = 1;
  return clock;
}

// A start of "program parameters" at height y, on the clock.
inline TBTEXE& PutStart(ProjectRig& hands, TPlatine& b, TBTTaktgeber& clock, const std::string& program,
                        const std::string& parameters, int y = 200) {
  auto& start = static_cast<TBTEXE&>(hands.Drop(b, "TBTEXE", 400, y));
  start.File = program;
  start.Parameters = parameters;
  hands.Connect(b, clock.Output(0), start.Input(0));
  return start;
}

// "tool.sh" in folder: it appends mark to the file its parameter names, where it runs.
inline void WriteTool(const std::string& folder, const std::string& mark) {
  ASSERT_TRUE(files::WriteAllAtomic(folder + "tool.sh", "#!/bin/sh\necho " + mark + " >> \"$1\"\n"));
}

}  // namespace clocked
