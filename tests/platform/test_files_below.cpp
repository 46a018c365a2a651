// Writes below a folder a project or an archive brings along: a link planted at the file or at any
// folder on the way never takes a write, copy, folder, removal or rename out of it - called
// directly, or by path while the folder is guarded.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "common/TestFiles.h"
#include "platform/Files.h"
#include "platform/FilesBelow.h"

namespace {

namespace fs = std::filesystem;

using testfolders::Fresh;
using testfolders::Text;

// Every entry below a folder with what it holds: a folder standing for the home folder is
// compared before and after.
std::map<std::string, std::string> Tree(const std::string& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const auto b = e.is_regular_file() ? files::ReadAll(e.path().string()) : std::nullopt;
    out[e.path().string()] = b ? std::string(b->begin(), b->end()) : "<folder>";
  }
  return out;
}

}  // namespace

TEST(FilesBelow, NothingFollowsALinkAtTheFileOrAtAnyFolderOnTheWay) {
  const std::string root = Fresh("below_links");
  const std::string source = root + "source.txt";
  ASSERT_TRUE(files::WriteAllAtomic(source, std::string("designer's")));
  // Each act on "a/b/f.txt" below the folder; `old` the name a rename takes the file from.
  struct Act {
    const char* name;
    std::function<bool(const std::string& base)> run;
  };
  const std::vector<Act> acts = {
      {"write", [](const std::string& b) { return files::WriteBelow(b, "a/b/f.txt", {'x'}); }},
      {"copy", [&](const std::string& b) { return files::CopyBelow(b, "a/b/f.txt", source); }},
      {"folders", [](const std::string& b) { return files::MakeFoldersBelow(b, "a/b/f.txt"); }},
      {"remove", [](const std::string& b) { return files::RemoveBelow(b, "a/b/f.txt"); }},
      {"rename", [](const std::string& b) { return files::RenameBelow(b, "a/b/old.txt", "a/b/f.txt"); }},
      {"guarded write", [](const std::string& b) {
         files::GuardedFolder g(b);
         return files::WriteAllAtomic(b + "a/b/f.txt", std::string("x"));
       }},
      {"guarded copy", [&](const std::string& b) {
         files::GuardedFolder g(b);
         return files::CopyFileNow(source, b + "a/b/f.txt");
       }},
      {"guarded folders", [](const std::string& b) {
         files::GuardedFolder g(b);
         return files::MakeDirs(b + "a/b/f.txt");
       }},
      {"guarded remove", [](const std::string& b) {
         files::GuardedFolder g(b);
         return files::RemoveFile(b + "a/b/f.txt");
       }},
      {"guarded rename", [](const std::string& b) {
         files::GuardedFolder g(b);
         return files::RenameFile(b + "a/b/old.txt", b + "a/b/f.txt");
       }},
      // A recorder's line and its emptying at a run's start: they open by path themselves, their
      // lock file beside the recording.
      {"guarded append", [](const std::string& b) {
         files::GuardedFolder g(b);
         const bool ok = files::AppendShared(b + "a/b/f.txt", "x", 1);
         const int e = errno;
         files::CloseKeptAppends();
         errno = e;
         return ok;
       }},
      {"guarded empty", [](const std::string& b) {
         files::GuardedFolder g(b);
         const bool ok = files::EmptyShared(b + "a/b/f.txt");
         const int e = errno;
         files::CloseKeptAppends();
         errno = e;
         return ok;
       }},
  };
  // Where the link stands, and where it leads: the home folder or its file.
  const char* const links[] = {"a", "a/b", "a/b/f.txt"};
  int round = 0;
  for (const Act& act : acts)
    for (const char* link : links) {
      SCOPED_TRACE(std::string(act.name) + ", link at " + link);
      const std::string dir = Fresh("below_links/" + std::to_string(round++));
      const std::string home = dir + "home/", base = dir + "project/";
      files::MakeDirs(home + "b");
      files::MakeDirs(base + "a/b");
      for (const std::string& h : {home, home + "b/"}) {
        ASSERT_TRUE(files::WriteAllAtomic(h + "f.txt", std::string("user's")));
        ASSERT_TRUE(files::WriteAllAtomic(h + "old.txt", std::string("user's old")));
      }
      ASSERT_TRUE(files::WriteAllAtomic(base + "a/b/old.txt", std::string("project's old")));
      const std::string at = base + link;
      fs::remove_all(at);
      const std::string to = std::string(link) == "a" ? home : std::string(link) == "a/b" ? home + "b" : home + "b/f.txt";
      fs::create_symlink(to, at);
      const auto before = Tree(home);
      files::TakeRefusedBelow();
      errno = 0;
      const bool done = act.run(base);
      const int error = errno;
      EXPECT_EQ(Tree(home), before) << "written outside";
      // A removal of the name takes the link itself away, never what it names.
      if (std::string(act.name).find("remove") != std::string::npos && std::string(link) == "a/b/f.txt") {
        EXPECT_TRUE(done);
        EXPECT_FALSE(fs::is_symlink(at));
        continue;
      }
      EXPECT_FALSE(done);
      EXPECT_EQ(error, ELOOP);
      EXPECT_TRUE(fs::is_symlink(at)) << "the link itself stays";
      if (std::string(act.name).rfind("guarded", 0) == 0) {
        const auto refused = files::TakeRefusedBelow();
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_EQ(refused[0], base + "a/b/f.txt");
      }
    }
}

TEST(FilesBelow, WritesCopiesAndRenamesWhereNoLinkStands) {
  const std::string dir = Fresh("below_plain");
  const std::string base = dir + "project/";
  files::MakeDirs(base);
  ASSERT_TRUE(files::WriteAllAtomic(dir + "prog", std::string("#!/bin/sh\n")));
  ASSERT_EQ(::chmod((dir + "prog").c_str(), 0750), 0);

  ASSERT_TRUE(files::MakeFoldersBelow(base, "Data/sub"));
  ASSERT_TRUE(files::WriteBelow(base, "Data/sub/f.txt", {'o', 'n', 'e'}));
  ASSERT_EQ(::chmod((base + "Data/sub/f.txt").c_str(), 0600), 0);
  // A file written again keeps its mode; a copy takes its source's.
  ASSERT_TRUE(files::WriteBelow(base, "Data\\sub\\f.txt", {'t', 'w', 'o'}));
  EXPECT_EQ(Text(base + "Data/sub/f.txt"), "two");
  struct stat st {};
  ASSERT_EQ(::stat((base + "Data/sub/f.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_TRUE(files::CopyBelow(base, "prog", dir + "prog"));
  ASSERT_EQ(::stat((base + "prog").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0750u);
  const auto read = files::ReadBelow(base, "Data/sub/f.txt");
  ASSERT_TRUE(read);
  EXPECT_EQ(std::string(read->begin(), read->end()), "two");
  ASSERT_TRUE(files::RenameBelow(base, "Data/sub/f.txt", "Data/g.txt"));
  EXPECT_EQ(Text(base + "Data/g.txt"), "two");
  for (const auto& e : fs::recursive_directory_iterator(base))
    EXPECT_NE(e.path().filename().string().rfind(".kel-", 0), 0u) << "a temporary file stays: " << e.path();

  // A place that is no plain name below the folder is none.
  for (const char* bad : {"../x.txt", "a/../../x.txt", "./x.txt", "a//x.txt", "/x.txt", ""}) {
    SCOPED_TRACE(bad);
    errno = 0;
    EXPECT_FALSE(files::WriteBelow(base, bad, {'x'}));
    EXPECT_EQ(errno, EINVAL);
  }
  EXPECT_FALSE(fs::exists(dir + "x.txt"));
}
