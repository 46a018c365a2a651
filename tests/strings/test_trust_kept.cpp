// The files an answer was given for, kept beside it in the settings folder: written as one
// record per act and read back as outside bytes (the settings folder is the user's to edit, and
// a cut or foreign file must never pass for a record). And who else can change what a start
// runs or starts.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/TrustDetail.h"
#include "platform/Files.h"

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
  return k;
}

bool Same(const Kept& a, const Kept& b) { return a.act == b.act && a.runs == b.runs; }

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

// A record the last version wrote kept each covered folder's entries after the files: it reads
// without error as the files alone.
TEST(TrustKept, TheLastVersionsRecordsReadAsTheirFilesAlone) {
  const std::string old = "kept 1\nact " + kAct + "\nruns " + kDigest + " /usr/bin/dash\nruns - /home/u/p/log.txt\n" +
                          "folder /home/u/p\ne 0123456789abcdef out.txt\ne fedcba9876543210 odd%0aname %25\nfolder /usr/bin\n";
  const auto back = ReadKept(old);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->act, kAct);
  EXPECT_EQ(back->runs, (std::vector<std::pair<std::string, std::string>>{{"/usr/bin/dash", kDigest}, {"/home/u/p/log.txt", "-"}}));
  EXPECT_EQ(KeptText(*back), "kept 1\nact " + kAct + "\nruns " + kDigest + " /usr/bin/dash\nruns - /home/u/p/log.txt\n");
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

// The group database the rule sees: the user's own group holds whom the row says (nothing: a
// group the database does not know); any other group is unknown to it.
std::optional<std::vector<std::string>> gMembers;
std::optional<std::vector<std::string>> RowsGroup(gid_t gid) {
  const struct passwd* me = ::getpwuid(::geteuid());
  if (!me || gid != me->pw_gid) return std::nullopt;
  return gMembers;
}

// What another account can change is not the user's alone to allow: a file or folder writable
// by all (a folder with the sticky bit lets nobody replace another's file), by a group with
// another member in it, or by a group the database does not know. Whom a group holds comes from
// a group database of the test's own, so the rows hold on any machine.
TEST(TrustKept, WhatAnotherAccountCanChangeIsTold) {
  const struct passwd* me = ::getpwuid(::geteuid());
  ASSERT_NE(me, nullptr);
  const std::string myName = me->pw_name;
  const gid_t myGroup = me->pw_gid;
  using Members = std::optional<std::vector<std::string>>;
  const Members none = std::vector<std::string>{};
  const struct {
    const char* why;
    bool folder;
    mode_t mode;
    Members members;
    bool others;
  } cases[] = {
      {"a file of the user's alone", false, 0644, none, false},
      {"group-writable, the user's own group", false, 0664, none, false},
      {"group-writable, the user's own group naming only the user", false, 0664, Members(std::vector<std::string>{myName}), false},
      {"a file writable by anyone", false, 0646, none, true},
      {"group-writable, a group with another member", false, 0664, Members(std::vector<std::string>{myName, "kel-other"}), true},
      {"group-writable, a group the database does not know", false, 0664, std::nullopt, true},
      {"readable only by a group with another member", false, 0644, Members(std::vector<std::string>{"kel-other"}), false},
      {"a folder writable by anyone", true, 0777, none, true},
      {"a folder writable by anyone, sticky", true, 01777, none, false},
      {"a folder of the user's alone", true, 0755, none, false},
      {"a group-writable folder, a group with another member", true, 0775, Members(std::vector<std::string>{"kel-other"}), true},
  };
  trust::detail::SetGroupMembersForTests(RowsGroup);
  struct Restore {
    ~Restore() { trust::detail::SetGroupMembersForTests(nullptr); }
  } restore;
  for (const auto& c : cases) {
    gMembers = c.members;
    Scratch s;
    const std::string path = c.folder ? (s.dir / "tree").string() : s.Make("tool.sh", c.mode);
    if (c.folder) std::filesystem::create_directory(path);
    // The folder may hand its own group down: the entry is in the user's group as the row needs.
    ASSERT_EQ(::chown(path.c_str(), static_cast<uid_t>(-1), myGroup), 0) << c.why;
    ::chmod(path.c_str(), c.mode);
    EXPECT_EQ(trust::detail::OthersMayWrite(path), c.others) << c.why;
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
