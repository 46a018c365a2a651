// The vendor library binding the device families share: lazy loading and the loaded flag,
// libraries named in the project folder or the working folder never load, one warning per
// checking interface at run start while the rest steps, the program-end unloaders in their
// order (the fakes' shared call log), and the files a compiled program takes along.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "VendorFixture.h"
#include "core/Schaltung.h"
#include "hardware/BT_Hardware.h"
#include "hardware/vendor/DLL_IOWarrior.h"
#include "hardware/vendor/DLL_Phidgets.h"
#include "hardware/vendor/DLL_Velleman.h"
#include "hardware/vendor/VendorFamilies.h"
#include "hardware/vendor/io_IOWarrior.h"
#include "hardware/vendor/io_Phidgets.h"
#include "hardware/vendor/io_Velleman.h"
#include "hardware/wasco/IO_WASCO_PCI.h"
#include "platform/Files.h"
#include "platform/devices/VendorLibrary.h"

namespace {

using Calls = std::vector<std::string>;

// A K8055 of a class of its own: it counts as a K8055.
class TMyK8055 : public TK8055 {
  KEL_IO_CLASS(TMyK8055, TK8055)
};

// Just text ended by a newline counts as a line, so a half-written last line is dropped; a file
// that cannot be read gives an empty list.
std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> out;
  auto bytes = files::ReadAll(path);
  if (!bytes) return out;
  std::string s(bytes->begin(), bytes->end()), line;
  for (char c : s) {
    if (c == '\n') {
      out.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  return out;
}

}  // namespace

// Working copies of the fake lie in the project folder and in the working folder under both the
// Windows and the Linux name, so a load that succeeds by either name or folder shows up here.
TEST_F(VendorDeviceTest, LibrariesBesideTheProjectOrInTheWorkingFolderNeverLoad) {
  namespace fs = std::filesystem;
  const std::string project = files::TempDir() + "vendor_project/";
  files::MakeDirs(project);
  const std::string cwd = fs::current_path().string() + "/";
  // Remembered so that the copies can be deleted again: the working folder outlives the test.
  std::vector<std::string> planted;
  for (const std::string& dir : {project, cwd})
    for (const char* name : {"K8055D.dll", "libk8055d.so"}) {
      // Overwriting matters after a run that broke off before its cleanup: copy_file would
      // otherwise throw on the file left there.
      fs::copy_file(FakeVendorFile("fake_k8055"), dir + name, fs::copy_options::overwrite_existing);
      planted.push_back(dir + name);
    }
  EXPECT_FALSE(LoadK8055DLL()) << "the vendor folder is empty";
  ScopedVendorFolder::NameFolder("");
  EXPECT_FALSE(LoadK8055DLL()) << "no vendor folder: no bare-name search";
  ScopedVendorFolder::NameFolder(".");
  EXPECT_FALSE(LoadK8055DLL()) << "a relative folder is the working folder: refused";
  for (const auto& f : planted) fs::remove(f);
  // Back to the fixture's own folder. The same fake now loads, which shows that the refusals above
  // came from where the files lay and not from the file itself.
  ScopedVendorFolder::NameFolder(folder->Path());
  Install("fake_k8055", "K8055D.dll");
  EXPECT_TRUE(LoadK8055DLL());
}

// Five interfaces go on one board with no library installed. The two IO-Warriors need the same
// library but still give a message each, so the count is 3 and not 2.
TEST_F(VendorDeviceTest, NoLibraryOneMessagePerCheckingInterfaceAndTheRestSteps) {
  TPlatine board;
  for (const char* cls : {"TK8055", "TK8061", "TPhidgets_IFK", "TWarrior", "TWarrior56"}) {
    auto h = TBTHardware::CreateForInterface(cls);
    ASSERT_TRUE(h) << cls;
    board.AddBauteil(std::move(h));
  }
  EXPECT_TRUE(ui.Boxes.empty()) << "placing shows nothing";
  board.SimStart();
  EXPECT_EQ(ui.Boxes.size(), 3u) << "the Phidgets and both IO-Warriors check; the K8055 and K8061 do not";
  // Set to zero after the start, so that the count below covers just the three Step calls.
  board.StepCounter = 0;
  for (int i = 0; i < 3; ++i) board.Step();
  EXPECT_EQ(board.StepCounter, 3);
  board.SimStop();
}

// Both IO-Warrior classes share one binding: the second start has to find the library already
// loaded, by the same pointer, and must not open the devices again.
TEST_F(VendorDeviceTest, ASecondInterfaceDoesNotLoadAgain) {
  Install("fake_iowkit", "iowkit.dll");
  TWarrior a;
  TWarrior56 b;
  EXPECT_EQ(vendor::Loaded("iowkit.dll"), nullptr) << "placing looks for no library";
  a.SimStart();
  // Loaded only looks up and never loads, so the null before SimStart and the pointer after it
  // show which call did the loading.
  const vendor::TLibrary* lib = vendor::Loaded("iowkit.dll");
  ASSERT_NE(lib, nullptr);
  b.SimStart();
  EXPECT_EQ(vendor::Loaded("iowkit.dll"), lib);
  EXPECT_EQ(Lib().Calls("IowKitOpenDevice"), Calls{"IowKitOpenDevice"}) << "opened once, by the first load";
  EXPECT_TRUE(IOWarriorBinding().Loaded());
}

TEST_F(VendorDeviceTest, ProgramEndUnloadsInItsOrderIOWarriorClosingFirst) {
  // The fakes write to one log, which makes the order between different libraries visible. A log
  // left by an earlier run has to go first, since the whole content is compared below.
  const std::string log = files::TempDir() + "vendor_shared.log";
  ::unlink(log.c_str());
  ::setenv("KEL_FAKE_SHARED_LOG", log.c_str(), 1);
  folder->Install(FakeVendorFile("fake_iowkit"), "iowkit.dll");
  folder->Install(FakeVendorFile("fake_k8055"), "K8055D.dll");
  folder->Install(FakeVendorFile("fake_wasco"), "Wasco.dll");
  {
    // The interfaces live in a block of their own, so they are destroyed before the libraries are
    // unloaded.
    TWasco wasco;
    TWarrior w;
    TK8055 k;
    // The start order fixes the first log lines: Wasco, then IO-Warrior, then K8055.
    wasco.SimStart();
    w.SimStart();
    k.SimStart();
    k.SimStop();
    w.SimStop();
    wasco.SimStop();
  }
  // The list is fixed and names libraries whether loaded or not. Of these ten just iowkit.dll and
  // Wasco.dll are loaded here, so only they leave an "unloaded" line, in list order although Wasco
  // started first.
  EXPECT_EQ(ProgramEndUnloadOrder(), (std::vector<std::string>{"cbw32.dll", "ME4000.dll", "ME630.dll", "ME9x_32.dll",
                                                           "iowkit.dll", "ME1400.dll", "ME8100.dll", "USB8IO.DLL",
                                                           "USB32IO.DLL", "Wasco.dll"}));
  UnloadVendorLibrariesAtProgramEnd();
  UnloadVendorLibrariesAtProgramEnd();  // nothing left to free: nothing happens
  ::unsetenv("KEL_FAKE_SHARED_LOG");
  // The whole log is compared, so an extra call fails too. The IO-Warrior's close has to stand
  // before its own "unloaded" line, and the second unloading call must add nothing.
  EXPECT_EQ(Lines(log), (Calls{"fake_wasco: wasco_getBoardInfo 0", "fake_iowkit: IowKitOpenDevice",
                               "fake_iowkit: IowKitGetDeviceHandle 0",
                               "fake_iowkit: IowKitGetProductId 1000", "fake_iowkit: IowKitSetTimeout 1000 1000",
                               "fake_k8055: OpenDevice 0", "fake_k8055: CloseDevice", "fake_iowkit: IowKitCloseDevice 1000",
                               "fake_iowkit: unloaded", "fake_wasco: unloaded"}))
      << "the K8055's library stays loaded until the process ends";
  EXPECT_FALSE(IOWarriorBinding().Loaded());
  EXPECT_TRUE(K8055Binding().Loaded());
}

TEST_F(VendorDeviceTest, CompiledProgramsTakeTheFamilysLibrariesOnly) {
  // The maker's port driver and program lie in the vendor folder too: they never travel.
  folder->InstallBroken("K8055D.dll");
  // Broken files are enough here, as the test compares paths and calls nothing in them.
  folder->InstallBroken("K8D.dll");
  folder->InstallBroken("DLPORTIO.DLL");
  folder->InstallBroken("K8E.exe");
  TBTHardware a, b, c, none;
  a.SetInterface(std::make_unique<TK8055>());
  b.SetInterface(std::make_unique<TMyK8055>());
  c.SetInterface(std::make_unique<TK8000N>());
  none.SetInterface(std::make_unique<TWarrior>());
  EXPECT_EQ(a.CompileFiles(), std::vector<std::string>{folder->Path() + "libk8055d.so"});
  EXPECT_EQ(b.CompileFiles(), a.CompileFiles()) << "a derived class counts as its base";
  EXPECT_EQ(c.CompileFiles(), std::vector<std::string>{folder->Path() + "libk8d.so"});
  // A library that is not there is named where it has to be: the compile shows it cannot copy it.
  EXPECT_EQ(none.CompileFiles(), std::vector<std::string>{folder->Path() + "libiowkit.so"});
  // Asked by class name, without an interface object. One class can need several files: the TK8061
  // gives two, and both are named although neither is installed.
  EXPECT_EQ(VendorCompileFiles({"TK8061"}),
            (std::vector<std::string>{folder->Path() + "libk8061.so", folder->Path() + "libmpusbapi.so"}));
}
