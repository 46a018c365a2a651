// The files an answer was given for, kept beside it in the settings folder: written as one
// record per act and read back as outside bytes (the settings folder is the user's to edit, and
// a cut or foreign file must never pass for a record).
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/TrustDetail.h"
#include "platform/Files.h"

namespace {

using trust::detail::Kept;
using trust::detail::KeptText;
using trust::detail::ReadKept;
using trust::detail::ChangedByOthers;
using trust::detail::KeptOf;
using trust::detail::OwnWork;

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

// A compiled program's moved answers, kept in its own settings beside its maker's: a move
// starts from an act he allowed, once, and never ends at one of his.
TEST(TrustKept, ACompiledProgramsMovesReadBackOnlyFromItsMakersActs) {
  using trust::detail::CompiledMovesText;
  using trust::detail::ReadCompiledMoves;
  const std::string a(64, 'a'), b(64, 'b'), c(64, 'c'), d(64, 'd');
  const std::set<std::string> maker{a, b};
  const std::map<std::string, std::string> moved{{a, c}, {b, d}};
  EXPECT_EQ(ReadCompiledMoves(CompiledMovesText(moved), maker), moved);
  EXPECT_EQ(ReadCompiledMoves("", maker), (std::map<std::string, std::string>{}));
  const struct {
    const char* why;
    std::string text;
  } cases[] = {
      {"from an act the maker did not allow", c + ">" + d},
      {"to an act the maker allowed", a + ">" + b},
      {"moved to itself", a + ">" + a},
      {"the same act moved twice", a + ">" + c + " " + a + ">" + d},
      {"two acts moved to one", a + ">" + c + " " + b + ">" + c},
      {"no separator", a + c},
      {"short hash", a + ">" + c.substr(1)},
      {"upper-case hex", a + ">" + std::string(64, 'C')},
      {"a blank too many", a + ">" + c + "  " + b + ">" + d},
      {"a closing blank", a + ">" + c + " "},
      {"a line break", a + ">" + c + "\n"},
  };
  for (const auto& k : cases) EXPECT_FALSE(ReadCompiledMoves(k.text, maker).has_value()) << k.why;
}

// A started program alive since an hour ago: every change made now lies within its life.
std::vector<sys::ChildLife> AliveThisHour() {
  sys::ChildLife life;
  ::clock_gettime(CLOCK_REALTIME, &life.Started);
  life.Started.tv_sec -= 3600;
  return {life};
}

struct Scratch {
  Scratch() {
    dir = std::filesystem::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") / "kept_XXXXXX";
    std::string t = dir.string();
    dir = ::mkdtemp(t.data());
  }
  ~Scratch() { std::filesystem::remove_all(dir); }
  std::string Make(const std::string& name, mode_t mode) {
    const std::string path = (dir / name).string();
    EXPECT_TRUE(files::WriteAllAtomic(path, "x\n"));
    ::chmod(path.c_str(), mode);
    return path;
  }
  std::filesystem::path dir;
};

// A start "interpreter script data": what it writes into the data file it names is its own
// output; a change to the program or the script it runs never is.
TEST(TrustKept, ANamedDataFileMayBeTheStartsOwnOutputItsCodeNever) {
  Scratch s;
  const std::string script = s.Make("logger.sh", 0644), data = s.Make("out.csv", 0644), open = s.Make("shared.csv", 0646);
  const std::string program = std::filesystem::canonical("/bin/sh").string();
  const std::string d0(64, '0'), d1(64, '1');
  auto sealed = [&](const std::string& changed) {
    std::string text = "program\nopen\n/bin/sh\n" + script + " " + data + " " + open + "\n0\n";
    for (const std::string& f : {program, script, data, open}) text += "runs " + (f == changed ? d1 : d0) + " " + f + "\n";
    return text;
  };
  const struct {
    const char* why;
    std::string changed;
    bool own;
  } cases[] = {
      {"the data file it names", data, true},
      {"the script the shell runs", script, false},
      {"the program itself", program, false},
      {"a named data file anyone may write", open, false},
  };
  const auto before = KeptOf(d0, sealed(""));
  for (const auto& c : cases) {
    const auto now = KeptOf(d1, sealed(c.changed));
    std::string culprit;
    EXPECT_EQ(OwnWork(before, now, AliveThisHour(), culprit), c.own) << c.why;
    EXPECT_EQ(culprit, c.own ? "" : c.changed) << c.why;
    EXPECT_EQ(ChangedByOthers(before, now, AliveThisHour()).empty(), c.own) << c.why;
  }
}

// The group database the rule sees: the user's own group holds whom the row says (nothing: a
// group the database does not know); any other group is unknown to it.
std::optional<std::vector<std::string>> gMembers;
std::optional<std::vector<std::string>> RowsGroup(gid_t gid) {
  const struct passwd* me = ::getpwuid(::geteuid());
  if (!me || gid != me->pw_gid) return std::nullopt;
  return gMembers;
}

// A change within a started program's life is its work only where no other account can write:
// writing into a file leaves its owner as it was. Whom a group holds comes from a group
// database of the test's own, so the rows hold on any machine.
TEST(TrustKept, AChangeOthersCouldWriteIsNeverOwnWork) {
  const struct passwd* me = ::getpwuid(::geteuid());
  ASSERT_NE(me, nullptr);
  const std::string myName = me->pw_name;
  const gid_t myGroup = me->pw_gid;
  using Members = std::optional<std::vector<std::string>>;
  const Members none = std::vector<std::string>{};
  const struct {
    const char* why;
    mode_t mode;
    Members members;
    bool own;
  } cases[] = {
      {"the user's alone", 0644, none, true},
      {"group-writable, the user's own group", 0664, none, true},
      {"group-writable, the user's own group naming only the user", 0664, Members(std::vector<std::string>{myName}), true},
      {"writable by anyone", 0646, none, false},
      {"writable by anyone and the group", 0666, none, false},
      {"group-writable, a group with another member", 0664, Members(std::vector<std::string>{myName, "kel-other"}), false},
      {"group-writable, a group the database does not know", 0664, std::nullopt, false},
      {"readable only by a group with another member", 0644, Members(std::vector<std::string>{"kel-other"}), true},
  };
  trust::detail::SetGroupMembersForTests(RowsGroup);
  struct Restore {
    ~Restore() { trust::detail::SetGroupMembersForTests(nullptr); }
  } restore;
  for (const auto& c : cases) {
    gMembers = c.members;
    Scratch s;
    const std::string file = s.Make("data.txt", c.mode);
    // The folder may hand its own group down: the file is in the user's group as the row needs.
    ASSERT_EQ(::chown(file.c_str(), static_cast<uid_t>(-1), myGroup), 0) << c.why;
    ::chmod(file.c_str(), c.mode);
    Kept before, now;
    before.act = now.act = kAct;
    before.folders = {{s.dir.string(), {{"data.txt", "0000000000000000"}}}};
    now.folders = {{s.dir.string(), {{"data.txt", "1111111111111111"}}}};
    std::string culprit;
    EXPECT_EQ(OwnWork(before, now, AliveThisHour(), culprit), c.own) << c.why;
    EXPECT_EQ(ChangedByOthers(before, now, AliveThisHour()).empty(), c.own) << c.why;
  }
  // A removed entry: its folder's mode says who could have removed it.
  for (const mode_t folderMode : {mode_t(0755), mode_t(0757)}) {
    Scratch s;
    ::chmod(s.dir.c_str(), folderMode);
    Kept before, now;
    before.act = now.act = kAct;
    before.folders = {{s.dir.string(), {{"gone.txt", "0000000000000000"}}}};
    now.folders = {{s.dir.string(), {}}};
    std::string culprit;
    EXPECT_EQ(OwnWork(before, now, AliveThisHour(), culprit), folderMode == 0755) << std::oct << folderMode;
  }
}

// The script an interpreter runs is code in every form a start gives it: through "env", after
// an option that takes a value. Written into during a life it is never the start's own output.
TEST(TrustKept, TheScriptIsCodeHoweverTheStartNamesItsInterpreter) {
  Scratch s;
  const std::string script = s.Make("logger.sh", 0644), data = s.Make("out.csv", 0644);
  const std::string d0(64, '0'), d1(64, '1');
  const struct {
    const char* program;
    std::string parameters;
  } starts[] = {
      {"/bin/sh", script + " " + data},
      {"/usr/bin/env", "sh " + script + " " + data},
      {"/bin/sh", "-o errexit " + script + " " + data},
      {"/usr/bin/env", "bash -O extglob " + script + " " + data},
  };
  for (const auto& start : starts) {
    SCOPED_TRACE(std::string(start.program) + " " + start.parameters);
    auto sealed = [&](bool changed) {
      std::string text = std::string("program\nopen\n") + start.program + "\n" + start.parameters + "\n0\n";
      for (const std::string& f : {std::string(start.program), script, data})
        text += "runs " + (changed && f == script ? d1 : d0) + " " + f + "\n";
      return text;
    };
    const auto before = KeptOf(d0, sealed(false)), now = KeptOf(d1, sealed(true));
    std::string culprit;
    EXPECT_FALSE(OwnWork(before, now, AliveThisHour(), culprit));
    EXPECT_EQ(culprit, script);
  }
}

// An account whose own group is the user's can write the user's group-writable files although
// the group's list of members does not name it (that list holds only those who joined it as a
// further group): the system's lookup counts every account of the group. The machine's own
// accounts are the rows (root's group names nobody on any machine, nor nogroup its accounts).
TEST(TrustKept, AGroupsMembersIncludeTheAccountsWhoseOwnGroupItIs) {
  std::vector<std::pair<std::string, gid_t>> accounts;
  ::setpwent();
  for (const struct passwd* p = ::getpwent(); p; p = ::getpwent())
    if (p->pw_name) accounts.emplace_back(p->pw_name, p->pw_gid);
  ::endpwent();
  ASSERT_FALSE(accounts.empty());
  for (const auto& [name, gid] : accounts) {
    SCOPED_TRACE(name);
    const auto members = trust::detail::SystemGroupMembers(gid);
    if (!members) continue;  // a group the database does not know: nobody is taken as own then
    EXPECT_NE(std::find(members->begin(), members->end(), name), members->end());
  }
}

}  // namespace
