// Recordings appended by several copies of the program at once, on disks that cannot write on at
// the end of a file opened again (a FAT stick through FUSE).
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Rig.h"
#include "common/TestFolders.h"
#include "components/analog/FileAccess.h"
#include "components/analog/FileComponents.h"
#include "core/Trust.h"
#include "platform/Files.h"

namespace {

// A recorder's line, 32 bytes: a cluster holds a whole number of them, so the file's end meets
// the end of a cluster as a recording grows.
std::string Record(int writer, int i) {
  char b[40];
  std::snprintf(b, sizeof b, "w%d;%06d;1.2345;6.7890;-0.0001\r\n", writer, i);
  return b;
}

std::string Text(const std::string& path) {
  const auto b = files::ReadAll(path);
  return b ? std::string(b->begin(), b->end()) : std::string("<unreadable>");
}

// What is wrong with the file's lines: each writer's records once each, in the order it wrote
// them, and nothing else. "" when nothing is.
std::string Wrong(const std::string& text, int writers, int n) {
  std::vector<int> next(static_cast<std::size_t>(writers), 0);
  std::istringstream lines(text);
  std::ostringstream out;
  int count = 0;
  for (std::string line; std::getline(lines, line);) {
    ++count;
    int w = -1, i = -1;
    if (std::sscanf(line.c_str(), "w%d;%d;", &w, &i) != 2 || w < 0 || w >= writers || Record(w, i) != line + "\n") {
      out << "line " << count << " is no record: \"" << line.substr(0, 40) << "\"; ";
      continue;
    }
    if (i != next[static_cast<std::size_t>(w)]) out << "writer " << w << ": record " << i << " where " << next[static_cast<std::size_t>(w)] << " was due; ";
    next[static_cast<std::size_t>(w)] = i + 1;
  }
  for (int w = 0; w < writers; ++w)
    if (next[static_cast<std::size_t>(w)] != n) out << "writer " << w << " ends at " << next[static_cast<std::size_t>(w)] << " of " << n << "; ";
  if (count != writers * n) out << count << " lines for " << writers * n << " records";
  return out.str();
}

// The writers start together, each a process of its own as copies of a compiled program are; each
// stops its run after every `stopEvery` records (its stop takes the lock files away while the other
// writes). True when every append of every writer said it was written.
bool AppendTogether(const std::string& file, int writers, int n, int stopEvery = 0) {
  int go[2];
  if (::pipe(go) != 0) return false;
  std::vector<pid_t> children;
  for (int w = 0; w < writers; ++w) {
    const pid_t child = ::fork();
    if (child < 0) break;
    if (child == 0) {
      ::close(go[1]);
      char c;
      while (::read(go[0], &c, 1) < 0) {
      }
      bool ok = true;
      for (int i = 0; i < n; ++i) {
        const std::string r = Record(w, i);
        if (!fileaccess::Append(file, r.data(), r.size())) {
          // The parent's failure names each refused record and its cause.
          std::fprintf(stderr, "writer %d, record %d: %s\n", w, i, std::strerror(errno));
          ok = false;
        }
        if (stopEvery > 0 && i % stopEvery == stopEvery - 1) files::CloseKeptAppends();
      }
      files::CloseKeptAppends();
      ::_exit(ok ? 0 : 1);
    }
    children.push_back(child);
  }
  ::close(go[0]);
  ::close(go[1]);  // every writer starts now
  bool ok = static_cast<int>(children.size()) == writers;
  for (const pid_t child : children) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  return ok;
}

std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> out;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (dirent* e = ::readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") out.insert(e->d_name);
    ::closedir(d);
  }
  return out;
}

// A FAT stick through FUSE on an image of the test's own.
struct FuseStick {
  explicit FuseStick(const std::string& root) : image(root + "stick.img"), at(root + "stick") {}
  ~FuseStick() { Unmount(); }
  // Why no stick can be made here; "" once it is mounted.
  std::string Make() {
    if (::access("/dev/fuse", R_OK | W_OK) != 0) return "no /dev/fuse to open";
    if (std::system("command -v fusefat >/dev/null && command -v fusermount >/dev/null") != 0) return "fusefat or fusermount is not installed";
    if (std::system(("PATH=\"$PATH:/usr/sbin:/sbin\"; truncate -s 8M '" + image + "' && mkfs.vfat '" + image + "' >/dev/null 2>&1").c_str()) != 0)
      return "no FAT image can be made here (mkfs.vfat)";
    files::MakeDirs(at);
    return Mount() ? "" : "fusefat cannot mount here";
  }
  bool Mount() {
    mounted = std::system(("fusefat -o rw+ '" + image + "' '" + at + "' >/dev/null 2>&1").c_str()) == 0;
    return mounted;
  }
  void Unmount() {
    if (mounted && std::system(("fusermount -u '" + at + "' >/dev/null 2>&1").c_str()) != 0) ::umount2(at.c_str(), MNT_DETACH);
    mounted = false;
  }
  // What the image holds, read after the stick came back: not what the kernel remembers.
  void Replug() {
    Unmount();
    ASSERT_TRUE(Mount());
  }
  // fsck's complaints about the image; "" for a sound one.
  std::string Damage() {
    Unmount();
    const std::string out = files::TempDir() + "fsck.txt";
    const int rc = std::system(("PATH=\"$PATH:/usr/sbin:/sbin\"; fsck.vfat -n '" + image + "' >'" + out + "' 2>&1").c_str());
    Mount();
    return rc == 0 ? std::string() : Text(out);
  }
  std::string image, at;
  bool mounted = false;
};

struct Disk {
  const char* name;
  // Makes the disk, returns the folder to write in ("" with why set when it cannot be here).
  std::function<std::string(std::string& why)> make;
  // Before the file is read: a stick is taken out and put back.
  std::function<void()> replug;
  // What the disk's own check finds wrong ("" for nothing).
  std::function<std::string()> damage;
  // The disk numbers its files for good (a kept file is known by its number).
  bool numbers;
};

// Two copies of a compiled program recorded into one file on a FAT stick: each read the whole
// file, wrote it anew with its record and renamed that over the other's: a record was lost at
// every crossing. One recorder alone wrote the whole file at every sample; through fusefat, whose
// plain append past a whole number of clusters writes over older bytes, the file was damaged.
TEST(SharedAppend, RecordersOnADiskThatCannotAppendLoseNoRecordAndWriteEachOnce) {
  const std::string root = testfolders::Fresh("shared-append");
  std::unique_ptr<FuseStick> stick;
  std::vector<std::string> skipped;
  const std::vector<Disk> disks = {
      {"a disk that refuses every write on at the end of a file opened again",
       [&](std::string&) {
         const std::string d = root + "standin/";
         files::MakeDirs(d);
         files::RefuseAppendsForTests(d);
         return d;
       },
       [] {}, [] { return std::string(); }, true},
      {"a FAT stick through fusefat",
       [&](std::string& why) {
         stick = std::make_unique<FuseStick>(root);
         why = stick->Make();
         return why.empty() ? stick->at + "/" : std::string();
       },
       [&] { stick->Replug(); }, [&] { return stick->Damage(); }, false},
  };
  for (const Disk& disk : disks) {
    SCOPED_TRACE(disk.name);
    std::string why;
    const std::string folder = disk.make(why);
    if (folder.empty()) {
      skipped.push_back(std::string(disk.name) + ": " + why);
      continue;
    }
    // One recorder: it empties its file at the start, as a recording does, then records.
    const std::string one = folder + "Rec.TXT";
    ASSERT_TRUE(fileaccess::CreateEmpty(one));
    struct stat first {};
    const int n = 300;
    for (int i = 0; i < n; ++i) {
      const std::string r = Record(0, i);
      ASSERT_TRUE(fileaccess::Append(one, r.data(), r.size())) << "record " << i << ": " << std::strerror(errno);
      if (i == 0) {
        ASSERT_EQ(::stat(one.c_str(), &first), 0);
      }
    }
    struct stat last {};
    ASSERT_EQ(::stat(one.c_str(), &last), 0);
    if (disk.numbers) {
      EXPECT_EQ(last.st_ino, first.st_ino) << "the file was written anew after its first record";
    }
    files::CloseKeptAppends();
    disk.replug();
    EXPECT_EQ(Wrong(Text(one), 1, n), "");
    // Emptied again, the next recording starts in an empty file.
    ASSERT_TRUE(fileaccess::CreateEmpty(one));
    for (int i = 0; i < 3; ++i) {
      const std::string r = Record(0, i);
      ASSERT_TRUE(fileaccess::Append(one, r.data(), r.size()));
    }
    files::CloseKeptAppends();
    disk.replug();
    EXPECT_EQ(Wrong(Text(one), 1, 3), "");

    // Two copies of the program record into one file at once.
    // The recording is there when they start (its lock with it): fusefat, on its several threads,
    // damages its image by itself when two processes make one name at the same moment.
    const std::string shared = folder + "Both.TXT";
    ASSERT_TRUE(fileaccess::CreateEmpty(shared));
    files::CloseKeptAppends();
    const int each = 150;
    EXPECT_TRUE(AppendTogether(shared, 2, each, 10));
    disk.replug();
    EXPECT_EQ(Wrong(Text(shared), 2, each), "");
    // Nothing of the writers' steps stays beside the files once they stopped, their locks neither:
    // those would travel with every copy of the folder.
    EXPECT_EQ(Names(folder), (std::set<std::string>{"Both.TXT", "Rec.TXT"}));
    EXPECT_EQ(disk.damage(), "");
  }
  files::RefuseAppendsForTests("");
  stick.reset();
  if (!skipped.empty()) GTEST_SKIP() << "not on this machine: " << ::testing::PrintToString(skipped);
}

// A folder of this machine shown through FUSE (a bindfs view, as a share, sshfs or an NTFS drive
// through ntfs-3g serve theirs) on a small disk, which holds the byte writer's file once but has no
// room for a second copy of it.
struct SmallDiskView {
  explicit SmallDiskView(const std::string& root) : disk(root + "small"), at(root + "view") {}
  ~SmallDiskView() {
    if (viewed && std::system(("fusermount -u '" + at + "' >/dev/null 2>&1").c_str()) != 0) ::umount2(at.c_str(), MNT_DETACH);
    if (mounted) ::umount2(disk.c_str(), MNT_DETACH);
  }
  // Why it cannot be here; "" once it is.
  std::string Make(const std::string& size) {
    if (::access("/dev/fuse", R_OK | W_OK) != 0) return "no /dev/fuse to open";
    if (std::system("command -v bindfs >/dev/null && command -v fusermount >/dev/null") != 0) return "bindfs or fusermount is not installed";
    files::MakeDirs(disk);
    files::MakeDirs(at);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0) return "no small disk can be mounted here (not root)";
    mounted = true;
    viewed = std::system(("bindfs '" + disk + "' '" + at + "' >/dev/null 2>&1").c_str()) == 0;
    return viewed ? "" : "bindfs cannot mount here";
  }
  std::string disk, at;
  bool mounted = false, viewed = false;
};

// On an NTFS drive through ntfs-3g, a share, sshfs or a bindfs view the byte writer made its file
// anew at every run's first byte - a copy of the whole file beside it - and where the disk had no
// room for that copy no byte was ever written ("the disk is full", again at every clock), though
// the disk appends as asked. Every run's bytes go on at the file's end, the file stays the one it
// was, and nothing is left beside it once the run stopped.
TEST(SharedAppend, TheByteWriterOnAFuseViewOfADiskWithoutRoomForACopyWritesEveryRunsBytes) {
  files::RefuseAppendsForTests("");
  const std::string root = testfolders::Fresh("fuse-view-append");
  SmallDiskView view(root);
  if (const std::string why = view.Make("4m"); !why.empty()) GTEST_SKIP() << why;
  // 3 MiB of older bytes on a 4 MiB disk: once, not twice.
  files::MakeDirs(view.disk + "/Data");
  const std::string backing = view.disk + "/Data/Bytes.txt";
  const std::string older(3u << 20, '\x5A');
  ASSERT_TRUE(files::WriteAllAtomic(backing, older));
  struct stat before {};
  ASSERT_EQ(::stat(backing.c_str(), &before), 0);

  // The byte writer of a project in the test's folder, writing into the view.
  trust::SetProjectFile(root + "Bytes.prj");
  auto w = Make<TBTFileWrite>("TBTFileWrite");
  ASSERT_TRUE(w);
  w->FileName = view.at + "/Data/Bytes.txt";
  Rig rig;
  std::string written;
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE("run " + std::to_string(run + 1));
    rig.SetAll(*w, {0, 0, 0, 0, 0, 0, 0, 0, 0, 5});  // /RST high: no emptying
    w->SimStart();
    for (int i = 0; i < 20; ++i) {
      const int byte = 'a' + (run * 20 + i) % 26;
      for (int bit = 0; bit < 8; ++bit) rig.Set(*w, bit, (byte >> bit) & 1 ? 5 : 0);
      for (const bool high : {false, true}) {
        rig.Set(*w, 8, high ? 5 : 0);
        w->Calculate();
      }
      written += static_cast<char>(byte);
    }
    // What the run's stop does.
    files::CloseKeptAppends();
    struct stat now {};
    ASSERT_EQ(::stat(backing.c_str(), &now), 0);
    EXPECT_EQ(now.st_ino, before.st_ino) << "the file was made anew: its bytes were copied";
    ASSERT_EQ(now.st_size, static_cast<off_t>(older.size() + written.size()));
    const std::string text = Text(backing);
    EXPECT_EQ(text.substr(older.size()), written);
    EXPECT_TRUE(text.compare(0, older.size(), older) == 0) << "the older bytes changed";
    EXPECT_EQ(Names(view.disk + "/Data"), (std::set<std::string>{"Bytes.txt"}));
  }
  trust::SetProjectFile("");
}

// A copy of the program killed while it made its recording anew left the recording's bytes set
// aside beside it: the next record goes after all of them, whichever step the kill met, on a disk
// that appends and on one that does not.
// On a disk that appends as asked, each record is one write at the end: two copies at once lose
// nothing, and the folder of recordings holds the recordings alone (no lock file beside each, and
// a recording another account shares is written as before).
TEST(SharedAppend, OnAPlainDiskTwoCopiesLoseNoRecordAndNoLockFileIsLeft) {
  files::RefuseAppendsForTests("");
  const std::string folder = testfolders::Fresh("plain-append");
  const std::string shared = folder + "Both.TXT";
  ASSERT_TRUE(fileaccess::CreateEmpty(shared));
  EXPECT_TRUE(AppendTogether(shared, 2, 150));
  EXPECT_EQ(Wrong(Text(shared), 2, 150), "");
  EXPECT_EQ(Names(folder), (std::set<std::string>{"Both.TXT"}));
}

TEST(SharedAppend, WhatAKilledRenewalSetAsideIsPutBackBeforeTheNextRecord) {
  struct Case {
    const char* name;
    const char* aside;
    const char* file;  // nullptr: none
  };
  const std::vector<Case> cases = {
      {"killed before the new file was made", "A\nB\n", nullptr},
      {"killed while the bytes were copied", "A\nB\nC\n", "A\n"},
      {"killed after the copy, before the old bytes went", "A\nB\n", "A\nB\n"},
  };
  const std::string root = testfolders::Fresh("killed-renewal");
  for (const bool refusing : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (refusing ? ", a disk that refuses appends" : ", a plain disk"));
      const std::string folder = testfolders::Fresh(std::string("killed-renewal/") + (refusing ? "r" : "p"));
      files::RefuseAppendsForTests(refusing ? folder : "");
      const std::string file = folder + "Rec.TXT";
      ASSERT_TRUE(files::WriteAllAtomic(file + ".kel-renew", std::string(c.aside)));
      if (c.file) {
        ASSERT_TRUE(files::WriteAllAtomic(file, std::string(c.file)));
      }
      ASSERT_TRUE(fileaccess::Append(file, "D\n", 2)) << std::strerror(errno);
      files::CloseKeptAppends();
      EXPECT_EQ(Text(file), std::string(c.aside) + "D\n");
      EXPECT_EQ(Names(folder), (std::set<std::string>{"Rec.TXT"}));
    }
    // Something else than a plain file under that name is no recording's bytes: nothing is written.
    const std::string folder = testfolders::Fresh(std::string("killed-renewal/link") + (refusing ? "r" : "p"));
    files::RefuseAppendsForTests(refusing ? folder : "");
    ASSERT_TRUE(files::WriteAllAtomic(folder + "elsewhere", std::string("X\n")));
    ASSERT_EQ(::symlink((folder + "elsewhere").c_str(), (folder + "Rec.TXT.kel-renew").c_str()), 0);
    ASSERT_TRUE(files::WriteAllAtomic(folder + "Rec.TXT", std::string("A\n")));
    EXPECT_FALSE(fileaccess::Append(folder + "Rec.TXT", "D\n", 2));
    EXPECT_EQ(Text(folder + "Rec.TXT"), "A\n");
    EXPECT_EQ(Text(folder + "elsewhere"), "X\n");
  }
  files::RefuseAppendsForTests("");
}

}  // namespace
