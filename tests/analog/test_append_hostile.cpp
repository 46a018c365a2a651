// A recording on disks that say of themselves what they are not, and beside files another account
// put there: no record is lost or damaged, and no other account's bytes take the recording's place.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/TestFolders.h"
#include "components/analog/FileAccess.h"
#include "platform/Files.h"

namespace {

std::string Text(const std::string& path) {
  const auto b = files::ReadAll(path);
  return b ? std::string(b->begin(), b->end()) : std::string("<unreadable>");
}

// 32 bytes: a cluster holds a whole number of them.
std::string Record(int i) {
  char b[40];
  std::snprintf(b, sizeof b, "r;%06d;1.2345;6.7890;-0.0001\r\n", i);
  return b;
}

std::string Records(int from, int to) {
  std::string out;
  for (int i = from; i < to; ++i) out += Record(i);
  return out;
}

// A FAT image served by fusefat with the mount options given; "" once mounted, else why not.
struct Stick {
  explicit Stick(const std::string& root) : image(root + "stick.img"), at(root + "stick") {}
  ~Stick() { Unmount(); }
  std::string Make(const std::string& options) {
    opts = options;
    if (::access("/dev/fuse", R_OK | W_OK) != 0) return "no /dev/fuse";
    if (std::system("command -v fusefat >/dev/null && command -v fusermount >/dev/null") != 0) return "no fusefat";
    if (std::system(("PATH=\"$PATH:/usr/sbin:/sbin\"; truncate -s 8M '" + image + "' && mkfs.vfat '" + image + "' >/dev/null 2>&1").c_str()) != 0)
      return "no mkfs.vfat";
    files::MakeDirs(at);
    return Mount() ? "" : "fusefat cannot mount here";
  }
  bool Mount() {
    mounted = std::system(("fusefat -o rw+" + opts + " '" + image + "' '" + at + "' >/dev/null 2>&1").c_str()) == 0;
    return mounted;
  }
  void Unmount() {
    if (mounted && std::system(("fusermount -u '" + at + "' >/dev/null 2>&1").c_str()) != 0) ::umount2(at.c_str(), MNT_DETACH);
    mounted = false;
  }
  std::string image, at, opts;
  bool mounted = false;
};

// A run records, stops, and the next run records on in the same file: on a FAT stick served by
// fusefat under another name, or mounted by root for every account (every file shown as another
// account's), each record is there once, and the stick's file system is sound.
TEST(HostileAppend, AStickThatNamesItselfOtherwiseOrIsEveryonesKeepsEveryRecord) {
  struct Case {
    const char* name;
    const char* options;
  } cases[] = {
      {"fusefat calling itself another kind", ",subtype=plainfat"},
      {"fusefat mounted for every account, its files shown as another account's", ",allow_other,uid=4242,gid=4242"},
  };
  std::string skipped;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string root = testfolders::Fresh("hostile-append");
    Stick stick(root);
    if (const std::string why = stick.Make(c.options); !why.empty()) {
      skipped = why;
      continue;
    }
    const std::string file = stick.at + "/Rec.TXT";
    ASSERT_TRUE(fileaccess::CreateEmpty(file)) << std::strerror(errno);
    // 64 records: one whole cluster of 2 KiB, where the next run opens the file again.
    for (int i = 0; i < 64; ++i) {
      const std::string r = Record(i);
      ASSERT_TRUE(fileaccess::Append(file, r.data(), r.size())) << "record " << i << ": " << std::strerror(errno);
    }
    files::CloseKeptAppends();
    // A recording brought onto the stick whole (copied there, or kept by an earlier version): two
    // whole clusters.
    ASSERT_TRUE(files::WriteAllAtomic(file, Records(0, 128)));
    for (int i = 128; i < 140; ++i) {
      const std::string r = Record(i);
      ASSERT_TRUE(fileaccess::Append(file, r.data(), r.size())) << "record " << i << ": " << std::strerror(errno);
    }
    files::CloseKeptAppends();
    stick.Unmount();
    ASSERT_TRUE(stick.Mount());
    EXPECT_EQ(Text(file), Records(0, 140));
    stick.Unmount();
    EXPECT_EQ(std::system(("PATH=\"$PATH:/usr/sbin:/sbin\"; fsck.vfat -n '" + stick.image + "' >/dev/null 2>&1").c_str()), 0);
  }
  if (!skipped.empty()) GTEST_SKIP() << skipped;
}

// Another account that may write in a shared folder of recordings puts a file under the name a
// killed renewal leaves: it is not this recording's bytes. The recording keeps its own, and no
// file of another account's becomes it.
TEST(HostileAppend, AnotherAccountsSetAsideBytesNeverBecomeTheRecording) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another account here";
  for (const bool refusing : {false, true}) {
    SCOPED_TRACE(refusing ? "a disk that refuses appends" : "a plain disk");
    const std::string folder = testfolders::Fresh(std::string("hostile-renew/") + (refusing ? "r" : "p"));
    files::RefuseAppendsForTests(refusing ? folder : "");
    const std::string file = folder + "Rec.TXT";
    ASSERT_TRUE(files::WriteAllAtomic(file, Records(0, 2)));
    // Longer than the recording: what a renewal killed mid-copy would have left.
    std::string planted;
    for (int i = 0; i < 20; ++i) planted += "forged;0;0;0\r\n";
    ASSERT_TRUE(files::WriteAllAtomic(file + ".kel-renew", planted));
    ASSERT_EQ(::chown((file + ".kel-renew").c_str(), 4242, 4242), 0);
    const std::string r = Record(2);
    (void)fileaccess::Append(file, r.data(), r.size());
    files::CloseKeptAppends();
    const std::string now = Text(file);
    EXPECT_EQ(now.rfind(Records(0, 2), 0), 0u) << now;
    EXPECT_EQ(now.find("forged"), std::string::npos) << now;
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, ::geteuid());
  }
  files::RefuseAppendsForTests("");
}

}  // namespace

// A lock nobody lets go of (another account holds it on a disk every account writes as the
// mounter) fails that record after a bounded wait and says why: the run and its other recorders do
// not wait behind it for good.
TEST(HostileAppend, ALockHeldForGoodFailsTheRecordInsteadOfHangingTheRun) {
  const std::string folder = testfolders::Fresh("hostile-held");
  files::RefuseAppendsForTests(folder);
  const std::string file = folder + "Rec.TXT";
  ASSERT_TRUE(fileaccess::Append(file, "A\n", 2)) << std::strerror(errno);
  files::CloseKeptAppends();
  // (The run that stopped took its lock file away: the holder makes it as any copy does.)
  const int held = ::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  errno = 0;
  EXPECT_FALSE(fileaccess::Append(file, "B\n", 2));
  EXPECT_EQ(errno, EWOULDBLOCK);
  // Let go, the next record goes where it belongs.
  ::close(held);
  EXPECT_TRUE(fileaccess::Append(file, "C\n", 2)) << std::strerror(errno);
  files::CloseKeptAppends();
  files::RefuseAppendsForTests("");
  EXPECT_EQ(*files::ReadAll(file), std::vector<std::uint8_t>({'A', '\n', 'C', '\n'}));
}

// The lock files a run used go when it stops - but never one another copy holds for its step at
// that moment, and never what a link planted in its place names, nor a file that is no lock.
TEST(HostileAppend, AtTheStopOnlyTheRunsOwnFreeLockFileGoes) {
  struct Case {
    const char* name;
    // What stands at the lock's name when the run stops; returns what must still be there after.
    std::function<std::string(const std::string& lock, const std::string& folder)> plant;
  };
  int held = -1;
  const std::vector<Case> cases = {
      {"another copy holds the lock for its step",
       [&](const std::string& lock, const std::string&) {
         held = ::open(lock.c_str(), O_RDWR | O_CLOEXEC);
         EXPECT_EQ(::flock(held, LOCK_EX), 0);
         return std::string("lock file");
       }},
      {"a link to a file of the user's",
       [](const std::string& lock, const std::string& folder) {
         EXPECT_EQ(::unlink(lock.c_str()), 0);
         EXPECT_TRUE(files::WriteAllAtomic(folder + "keep.txt", std::string()));
         EXPECT_EQ(::symlink((folder + "keep.txt").c_str(), lock.c_str()), 0);
         return std::string("link");
       }},
      {"a file with bytes in it",
       [](const std::string& lock, const std::string&) {
         EXPECT_TRUE(files::WriteAllAtomic(lock, std::string("mine\n")));
         return std::string("lock file");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = testfolders::Fresh("hostile-stop");
    files::RefuseAppendsForTests(folder);
    const std::string file = folder + "Rec.TXT";
    const std::string lock = file + ".lock";
    ASSERT_TRUE(fileaccess::Append(file, "A\n", 2)) << std::strerror(errno);
    const std::string kept = c.plant(lock, folder);
    files::CloseKeptAppends();
    struct stat st {};
    ASSERT_EQ(::lstat(lock.c_str(), &st), 0) << "taken away";
    EXPECT_EQ(S_ISLNK(st.st_mode) ? "link" : "lock file", kept);
    if (kept == "link") {
      EXPECT_TRUE(files::FileExists(folder + "keep.txt"));
    }
    if (held >= 0) {
      // Let go, the next run's stop takes the lock file away.
      ::close(held);
      held = -1;
      ASSERT_TRUE(fileaccess::Append(file, "B\n", 2)) << std::strerror(errno);
      files::CloseKeptAppends();
      EXPECT_FALSE(files::FileExists(lock));
      EXPECT_EQ(Text(file), "A\nB\n");
    }
  }
  files::RefuseAppendsForTests("");
}
