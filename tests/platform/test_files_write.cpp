// Writing a file whole: what a save leaves behind (mode, links, temporary files) and the copy.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/TestFiles.h"
#include "platform/Files.h"

namespace {

namespace fs = std::filesystem;

using testfolders::Fresh;
using testfolders::Text;

mode_t Mode(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

std::size_t Temps(const std::string& dir) {
  std::size_t n = 0;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind(".kel-", 0) == 0 || e.path().extension() == ".part") ++n;
  return n;
}

TEST(AtomicWrite, KeepsTheModeFollowsOrRefusesLinksAndCleansUp) {
  const std::string dir = Fresh("atomic_write");
  // A private file stays private; a new one gets what the umask allows.
  const std::string secret = dir + "private.prj";
  ASSERT_TRUE(files::WriteAllAtomic(secret, std::string("a")));
  ::chmod(secret.c_str(), 0600);
  ASSERT_TRUE(files::WriteAllAtomic(secret, std::string("b")));
  EXPECT_EQ(Mode(secret), 0600u);
  const mode_t mask = ::umask(022);
  ::umask(mask);
  ASSERT_TRUE(files::WriteAllAtomic(dir + "new.prj", std::string("n")));
  EXPECT_EQ(Mode(dir + "new.prj"), 0666u & ~mask);

  // Saved through a link: the link stays and the file it names gets the bytes, in its folder.
  const std::string elsewhere = Fresh("atomic_write_target");
  ASSERT_TRUE(files::WriteAllAtomic(elsewhere + "real.prj", std::string("old")));
  ::chmod((elsewhere + "real.prj").c_str(), 0640);
  fs::create_symlink(elsewhere + "real.prj", dir + "link.prj");
  ASSERT_TRUE(files::WriteAllAtomic(dir + "link.prj", std::string("new")));
  EXPECT_TRUE(fs::is_symlink(dir + "link.prj"));
  EXPECT_EQ(Text(elsewhere + "real.prj"), "new");
  EXPECT_EQ(Mode(elsewhere + "real.prj"), 0640u);
  // A link to a device or a pipe is no file to replace, nor is one named directly (a pipe of
  // the test's own stands for a device: replacing a real one would harm the machine).
  ASSERT_EQ(::mkfifo((dir + "pipe").c_str(), 0600), 0);
  fs::create_symlink(dir + "pipe", dir + "pipe.prj");
  EXPECT_FALSE(files::WriteAllAtomic(dir + "pipe.prj", std::string("x")));
  EXPECT_FALSE(files::WriteAllAtomic(dir + "pipe", std::string("x")));
  EXPECT_TRUE(fs::is_fifo(dir + "pipe"));
  EXPECT_FALSE(files::WriteAllAtomic(elsewhere, std::string("x")));
  // A run's own write refuses a link planted where it writes.
  EXPECT_FALSE(files::WriteAllAtomic(dir + "link.prj", std::string("run"), files::Links::Refuse));
  EXPECT_EQ(Text(elsewhere + "real.prj"), "new");

  // A killed save left a temporary file: the next save there removes it, unless it is fresh.
  const std::string stale = dir + ".kel-AbC123", fresh = dir + ".kel-XyZ789";
  ASSERT_TRUE(files::WriteAllAtomic(stale, std::string("half")));
  ASSERT_TRUE(files::WriteAllAtomic(fresh, std::string("half")));
  const struct timeval old[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
  ASSERT_EQ(::utimes(stale.c_str(), old), 0);
  ASSERT_TRUE(files::WriteAllAtomic(secret, std::string("c")));
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(fresh));
  fs::remove(fresh);
  EXPECT_EQ(Temps(dir), 0u);
  EXPECT_EQ(Temps(elsewhere), 0u);
}

TEST(AtomicWrite, CopyGoesThroughATemporaryFileOfItsOwn) {
  const std::string dir = Fresh("copy_now");
  ASSERT_TRUE(files::WriteAllAtomic(dir + "prog", std::string("#!/bin/sh\n")));
  ::chmod((dir + "prog").c_str(), 0755);
  // A fixed temporary name could be planted in advance as a link to another file.
  ASSERT_TRUE(files::WriteAllAtomic(dir + "victim", std::string("keep")));
  fs::create_symlink(dir + "victim", dir + "copy.part");
  ASSERT_TRUE(files::CopyFileNow(dir + "prog", dir + "copy"));
  EXPECT_EQ(Text(dir + "copy"), "#!/bin/sh\n");
  EXPECT_EQ(Mode(dir + "copy"), 0755u);
  EXPECT_EQ(Text(dir + "victim"), "keep");
  fs::remove(dir + "copy.part");
  EXPECT_EQ(Temps(dir), 0u);
  EXPECT_FALSE(files::CopyFileNow(dir + "missing", dir + "copy2"));
  EXPECT_FALSE(files::CopyFileNow(dir, dir + "copy3"));
  EXPECT_EQ(Temps(dir), 0u);
}

}  // namespace
