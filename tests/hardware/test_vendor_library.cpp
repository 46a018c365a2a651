// The vendor library service: libraries load only from the configured vendor folder by their
// absolute path, folders and files others may write are refused, a failed load is tried again,
// and entries bind by name; the fake-library kit's log and script.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>

#include "common/PrivateHome.h"
#include "hardware/FakeVendor.h"
#include "hardware/vendor/QB704Api.h"
#include "platform/devices/VendorLibrary.h"

namespace {

class VendorLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override { UsePrivateHome(); }
};

}  // namespace

TEST_F(VendorLibraryTest, WindowsNamesBecomeLinuxFiles) {
  EXPECT_EQ(vendor::LinuxFileName("QB704DLL.dll"), "libqb704.so");
  EXPECT_EQ(vendor::LinuxFileName("FTD2XX.DLL"), "libftd2xx.so");
  EXPECT_EQ(vendor::LinuxFileName("ULINE9DLL.dll"), "libuline9.so");
  EXPECT_EQ(vendor::LinuxFileName("Other.DLL"), "libother.so");
  EXPECT_EQ(vendor::LinuxFileName("../x/y.dll"), "lib.._x_y.so");
}

// The README's rule and examples for the makers' library files name the files the program
// loads: every pair it gives ("X.dll" is "libx.so", or "X.dll" "libx.so") is the loader's, and
// the names whose file the plain rule does not give are among them.
TEST_F(VendorLibraryTest, TheReadmeNamesTheFilesTheProgramLoads) {
  std::ifstream f(std::string(KEL_SOURCE_DIR) + "/README.md");
  ASSERT_TRUE(f);
  const std::string text((std::istreambuf_iterator<char>(f)), {});
  const auto start = text.find("The makers' libraries are looked for");
  ASSERT_NE(start, std::string::npos);
  const std::string rule = text.substr(start, text.find("\n- ", start) - start);
  std::map<std::string, std::string> pairs;
  const std::regex pair(R"re("([^"\s]+\.(?:dll|DLL|drv|ocx))"(?:\s+is)?\s+"(lib[^"\s]+\.so)")re");
  for (auto it = std::sregex_iterator(rule.begin(), rule.end(), pair); it != std::sregex_iterator(); ++it)
    pairs[(*it)[1]] = (*it)[2];
  ASSERT_GE(pairs.size(), 3u) << rule;
  for (const auto& [windows, linux] : pairs) EXPECT_EQ(vendor::LinuxFileName(windows), linux) << windows;
  for (const char* special : {"QB704DLL.dll", "ULINE9DLL.dll"}) EXPECT_TRUE(pairs.count(special)) << special;
}

TEST_F(VendorLibraryTest, LoadsFromTheVendorFolderAndBindsByName) {
  ScopedVendorFolder folder;
  folder.Install(FakeVendorFile("fake_qb704"), "QB704DLL.dll");
  std::string why;
  const vendor::TLibrary* lib = vendor::Load("qb704dll.DLL", &why);
  ASSERT_NE(lib, nullptr) << why;
  EXPECT_EQ(lib->Path(), folder.Path() + "libqb704.so");
  EXPECT_EQ(vendor::Load("QB704DLL.dll"), lib);  // loaded once
  EXPECT_EQ(lib->FirstMissing({"QB704OpenDevice", "QB704SetOutput"}), "");
  EXPECT_EQ(lib->FirstMissing({"QB704OpenDevice", "NoSuchEntry", "Other"}), "NoSuchEntry");
  auto open = lib->Bind<QB704DeviceFn>("QB704OpenDevice");
  ASSERT_NE(open, nullptr);
  FakeVendorLib fake("QB704DLL.dll");
  fake.Set("result", "7");
  EXPECT_EQ(open(3), 7);
  EXPECT_EQ(fake.Calls(), std::vector<std::string>{"QB704OpenDevice 3"});
  fake.Clear();
  EXPECT_TRUE(fake.Calls().empty());
}

TEST_F(VendorLibraryTest, RefusesWhatIsNotTheVendorFoldersOwnLibrary) {
  ScopedVendorFolder folder;
  // No file, then a file that is no library: nothing loads, and each call looks again.
  EXPECT_EQ(vendor::Load("QB704DLL.dll"), nullptr);
  folder.InstallBroken("QB704DLL.dll");
  std::string why;
  EXPECT_EQ(vendor::Load("QB704DLL.dll", &why), nullptr);
  EXPECT_NE(why.find("cannot be loaded"), std::string::npos) << why;
  folder.Install(FakeVendorFile("fake_qb704"), "QB704DLL.dll");
  EXPECT_NE(vendor::Load("QB704DLL.dll"), nullptr);
  vendor::ForgetAll();

  // A file or folder others may write.
  const std::string file = folder.Path() + "libqb704.so";
  ::chmod(file.c_str(), 0775);
  EXPECT_EQ(vendor::Load("QB704DLL.dll", &why), nullptr);
  EXPECT_NE(why.find("file may be written"), std::string::npos) << why;
  ::chmod(file.c_str(), 0755);
  ::chmod(folder.Path().c_str(), 0777);
  EXPECT_EQ(vendor::Load("QB704DLL.dll", &why), nullptr);
  EXPECT_NE(why.find("folder may be written"), std::string::npos) << why;
  ::chmod(folder.Path().c_str(), 0700);

  // A relative folder would be the working directory; none set means none.
  for (const char* f : {"", ".", "vendor"}) {
    ScopedVendorFolder::NameFolder(f);
    EXPECT_EQ(vendor::Load("QB704DLL.dll"), nullptr) << f;
  }
  ScopedVendorFolder::NameFolder(folder.Path());
  EXPECT_NE(vendor::Load("QB704DLL.dll"), nullptr);
}

TEST_F(VendorLibraryTest, AFamilyTableBindsAgainAfterForgetting) {
  {
    ScopedVendorFolder folder;
    folder.Install(FakeVendorFile("fake_qb704_nosetoutput"), "QB704DLL.dll");
    const TVendorCheck c = CheckQB704({"QB704OpenDevice", "QB704SetOutput"});
    EXPECT_TRUE(c.Loaded);
    EXPECT_EQ(c.MissingEntry, "QB704SetOutput");
    EXPECT_FALSE(c.Usable());
    EXPECT_EQ(QB704().SetOutput, nullptr);
    EXPECT_NE(QB704().OpenDevice, nullptr);
  }
  EXPECT_EQ(QB704().OpenDevice, nullptr);  // forgotten with the folder
  ScopedVendorFolder folder;
  EXPECT_FALSE(CheckQB704({"QB704OpenDevice"}).Loaded);
  folder.Install(FakeVendorFile("fake_qb704"), "QB704DLL.dll");
  EXPECT_TRUE(CheckQB704({"QB704OpenDevice", "QB704SetOutput"}).Usable());
}

TEST_F(VendorLibraryTest, ASameNamedLibraryElsewhereIsNeverLoaded) {
  // A project folder holding libraries under both names, an incomplete one: only the vendor
  // folder's complete copy loads.
  ScopedVendorFolder project;
  project.Install(FakeVendorFile("fake_qb704_nosetoutput"), "QB704DLL.dll");
  std::filesystem::copy_file(FakeVendorFile("fake_qb704_nosetoutput"), project.Path() + "QB704DLL.dll");
  ScopedVendorFolder folder;
  folder.Install(FakeVendorFile("fake_qb704"), "QB704DLL.dll");
  const vendor::TLibrary* lib = vendor::Load("QB704DLL.dll");
  ASSERT_NE(lib, nullptr);
  EXPECT_EQ(lib->Path(), folder.Path() + "libqb704.so");
  EXPECT_NE(lib->Entry("QB704SetOutput"), nullptr);
}
