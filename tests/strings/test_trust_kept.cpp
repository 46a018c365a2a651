// The files an answer was given for, kept beside it in the settings folder: written as one
// record per act and read back as outside bytes (the settings folder is the user's to edit, and
// a cut or foreign file must never pass for a record).
#include <gtest/gtest.h>

#include <string>

#include "core/TrustDetail.h"

namespace {

using trust::detail::Kept;
using trust::detail::KeptText;
using trust::detail::ReadKept;

const std::string kAct(64, 'a');
const std::string kDigest(64, 'b');

Kept Sample() {
  Kept k;
  k.act = kAct;
  k.runs = {{"/usr/bin/dash", kDigest}, {"/home/u/p/tool.sh", "-"}, {"/home/u/p/big.bin", "refused"}};
  // Any byte but "/" and NUL may be in a name: line breaks, "%", blanks.
  k.folders = {{"/home/u/p", {{"out.txt", "0123456789abcdef"}, {"odd\nname %41", "fedcba9876543210"}, {"sub/lib.sh", "00112233aabbccdd"}}},
               {"/usr/bin", {}}};
  return k;
}

bool Same(const Kept& a, const Kept& b) {
  if (a.act != b.act || a.runs != b.runs || a.folders.size() != b.folders.size()) return false;
  for (std::size_t i = 0; i < a.folders.size(); ++i)
    if (a.folders[i].path != b.folders[i].path || a.folders[i].entries != b.folders[i].entries) return false;
  return true;
}

TEST(TrustKept, WrittenRecordReadsBackAsItWas) {
  const auto back = ReadKept(KeptText(Sample()));
  ASSERT_TRUE(back.has_value());
  EXPECT_TRUE(Same(*back, Sample()));
}

TEST(TrustKept, EveryFieldIsCheckedBeforeItIsTaken) {
  const std::string good = KeptText(Sample());
  std::string tooMany = "kept 1\nact " + kAct + "\nfolder /p\n";
  for (int i = 0; i < 1025; ++i) tooMany += "e 0123456789abcdef n" + std::to_string(i) + "\n";
  const struct {
    const char* why;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"another header", "kept 2\nact " + kAct + "\n"},
      {"no act", "kept 1\n"},
      {"short act", "kept 1\nact abc\n"},
      {"act not in lower-case hex", "kept 1\nact " + std::string(64, 'G') + "\n"},
      {"cut: last line without its end", good.substr(0, good.size() - 1)},
      {"runs digest neither hex, \"-\" nor refused", "kept 1\nact " + kAct + "\nruns xyz /bin/sh\n"},
      {"runs without a path", "kept 1\nact " + kAct + "\nruns " + kDigest + "\n"},
      {"runs after a folder", "kept 1\nact " + kAct + "\nfolder /p\nruns - /bin/sh\n"},
      {"entry before any folder", "kept 1\nact " + kAct + "\ne 0123456789abcdef n\n"},
      {"entry digest too short", "kept 1\nact " + kAct + "\nfolder /p\ne 0123 n\n"},
      {"entry without a name", "kept 1\nact " + kAct + "\nfolder /p\ne 0123456789abcdef \n"},
      {"escape cut short", "kept 1\nact " + kAct + "\nfolder /p\ne 0123456789abcdef n%4\n"},
      {"escape of no hex", "kept 1\nact " + kAct + "\nfolder /p\ne 0123456789abcdef n%zz\n"},
      {"escaped NUL", "kept 1\nact " + kAct + "\nfolder /p\ne 0123456789abcdef n%00\n"},
      {"control byte in a path", "kept 1\nact " + kAct + "\nfolder /p\x01q\n"},
      {"empty folder path", "kept 1\nact " + kAct + "\nfolder \n"},
      {"the same entry twice", "kept 1\nact " + kAct + "\nfolder /p\ne 0123456789abcdef n\ne 0123456789abcdef n\n"},
      {"the same file twice", "kept 1\nact " + kAct + "\nruns - /bin/sh\nruns - /bin/sh\n"},
      {"unknown line", "kept 1\nact " + kAct + "\nexec /bin/sh\n"},
      {"more entries than a folder digest reads", tooMany},
      {"a line longer than any the writer writes", "kept 1\nact " + kAct + "\nfolder /" + std::string(9000, 'x') + "\n"},
  };
  for (const auto& c : cases) EXPECT_FALSE(ReadKept(c.text).has_value()) << c.why;
}

}  // namespace
