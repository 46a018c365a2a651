// The COM map and the kept adapters live in one settings file that several processes share: two
// copies of the designer, a compiled program beside them. Each change is one step under one lock
// between them - read fresh, changed, written whole - so that neither loses nor tears what the
// other keeps at the same moment, and a dialog's Cancel takes back only what that dialog changed.
// The second process is a fork of the test: the same code, the same settings folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cerrno>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ComReceiverRun.h"
#include "FakeDeviceTree.h"
#include "HeldSettingsLock.h"
#include "SerialFixture.h"
#include "core/Translator.h"
#include "hardware/DeviceAdvice.h"
#include "hardware/HardwareConnections.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/FilesBelow.h"
#include "platform/IniFile.h"
#include "platform/ScriptedUi.h"
#include "platform/devices/NetSocket.h"
#include "platform/devices/SerialPortList.h"

namespace {

class SharedSettingsTest : public SerialTest {
 protected:
  ScopedMachineId machine{"5f0c1d7e9a3b4c2d8e6f7a1b2c3d4e5f"};
  FakeDeviceTree tree{"sharedtree"};  // no adapter present: none is met beside a twin

  void SetUp() override {
    SerialTest::SetUp();
    files::RemoveFile(files::SettingsDir() + "Devices.ini");
  }
  void TearDown() override {
    files::RemoveFile(files::SettingsDir() + "Devices.ini");
    SerialTest::TearDown();
  }

  // Runs work in a second process and, at the same moment, meanwhile in this one; answers
  // whether the second process's work ended well.
  static bool InSecondProcess(const std::function<void()>& work, const std::function<void()>& meanwhile = {}) {
    int go[2];
    if (::pipe(go) != 0) return false;
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
      ::close(go[1]);
      char c;
      while (::read(go[0], &c, 1) < 0) {
      }
      int status = 0;
      try {
        work();
      } catch (...) {
        status = 1;
      }
      ::_exit(status);
    }
    ::close(go[0]);
    const bool sent = ::write(go[1], "g", 1) == 1;
    ::close(go[1]);
    if (meanwhile) meanwhile();
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    return sent && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  static serial::TNodeIdentity AdapterOf(int com) {
    serial::TNodeIdentity id;
    id.Known = true, id.Major = 188, id.Vendor = "0403", id.Product = "6001", id.Interface = "1.0";
    id.Serial = "S" + std::to_string(com), id.UsbPort = "1-" + std::to_string(com);
    return id;
  }
  static std::string PathOf(int com) { return "/dev/serial/by-id/kel-shared-" + std::to_string(com); }

  // What a start does with a number (keeps the adapter it met) after a dialog mapped it.
  static void MapAndKeep(int from, int to) {
    for (int com = from; com <= to; ++com) {
      serial::SetComDevicePath(com, PathOf(com));
      serial::RememberAdapter(com, PathOf(com), AdapterOf(com));
    }
  }

  // The numbers whose map line or kept adapter is missing or not whole.
  static std::vector<int> LostOrTorn(int from, int to) {
    std::vector<int> out;
    const auto map = serial::ComMap();
    for (int com = from; com <= to; ++com) {
      bool marked = false;
      const serial::TNodeIdentity kept = serial::RememberedAdapter(com, PathOf(com), &marked);
      const serial::TNodeIdentity want = AdapterOf(com);
      const bool whole = map.count(com) && map.at(com) == PathOf(com) && kept.Known && marked &&
                         kept.Major == want.Major && kept.Vendor == want.Vendor && kept.Product == want.Product &&
                         kept.Interface == want.Interface && kept.Serial == want.Serial && kept.UsbPort == want.UsbPort;
      if (!whole) out.push_back(com);
    }
    return out;
  }
};

std::string Numbers(const std::vector<int>& v) {
  std::string out;
  for (int n : v) out += (out.empty() ? "" : " ") + std::to_string(n);
  return out;
}

}  // namespace

// Two copies each map twelve numbers and keep an adapter for each, both at the same moment, 20
// rounds: every number of both ends with its map line and its whole kept adapter.
TEST_F(SharedSettingsTest, TwoCopiesKeepingAdaptersAtOnceLoseAndTearNothing) {
  int badRounds = 0;
  for (int round = 1; round <= 20; ++round) {
    files::RemoveFile(files::SettingsDir() + "Devices.ini");
    ASSERT_TRUE(InSecondProcess([] { MapAndKeep(13, 24); }, [] { MapAndKeep(1, 12); })) << "round " << round;
    const std::vector<int> lost = LostOrTorn(1, 24);
    if (!lost.empty()) {
      ++badRounds;
      ADD_FAILURE() << "round " << round << ": lost or torn COM " << Numbers(lost);
    }
  }
  EXPECT_EQ(badRounds, 0);
}

// Hardware..., a COM line, Modify..., a port chosen; meanwhile another copy keeps an adapter and
// maps numbers of its own - or the same number. The first copy's Cancel puts back only the number
// its own dialog changed, and that only while it holds what the dialog left.
TEST_F(SharedSettingsTest, CancelInOneCopyLeavesTheOtherCopysChanges) {
  TPtyPeer device;
  struct Case {
    const char* what;
    int otherMaps;           // the number the other copy maps meanwhile
    const char* mapAfter;    // COM 3 after the Cancel, "" for as before
  };
  const Case cases[] = {{"other numbers", 4, ""}, {"the same number", 3, "/dev/kel-theirs"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    files::RemoveFile(files::SettingsDir() + "Devices.ini");
    comrun::Map(3, "/dev/ttyUSB7");
    comrun::Map(4, device.SlavePath());
    serial::RememberAdapter(3, "/dev/ttyUSB7", AdapterOf(3));
    TMemIniFile handOver;
    handOver.WriteString("HW1", "Name", "Receiver");
    handOver.WriteString("HW1", "COM", "3");
    THardwareConnections model;
    model.LoadFromIni(handOver);
    TConnectionEditor e;
    ASSERT_TRUE(model.EditorFor(0, e));
    const auto at = std::find(e.Port.Paths.begin(), e.Port.Paths.end(), device.SlavePath());
    ASSERT_NE(at, e.Port.Paths.end());
    e.Port.Index = static_cast<std::int32_t>(at - e.Port.Paths.begin());
    model.ApplyEdit({0}, 0, e);
    ASSERT_EQ(serial::ComMap().at(3), device.SlavePath()) << "the dialog's choice is mapped at once";

    ASSERT_TRUE(InSecondProcess([&] {
      serial::SetComDevicePath(c.otherMaps, c.otherMaps == 3 ? "/dev/kel-theirs" : "/dev/kel-other");
      serial::RememberAdapter(7, "/dev/kel-seven", AdapterOf(7));
    }));
    model.Discard();

    const auto map = serial::ComMap();
    if (*c.mapAfter) {
      EXPECT_EQ(map.at(3), c.mapAfter) << "the other copy's later word stands";
    } else {
      EXPECT_EQ(map.at(3), "/dev/ttyUSB7") << "the dialog's own change is taken back";
      EXPECT_EQ(serial::RememberedAdapter(3, "/dev/ttyUSB7").UsbPort, "1-3") << "with the adapter it kept";
      EXPECT_EQ(map.at(4), "/dev/kel-other") << "the other copy's map stays";
    }
    EXPECT_EQ(serial::RememberedAdapter(7, "/dev/kel-seven").UsbPort, "1-7") << "the other copy's kept adapter stays";
  }
}

// One settings folder used on two machines: each keeps its own adapter for a COM number beside the
// other's, never over it, and never takes the other's for its own. A file as the last version
// wrote it - one entry per number, marked with its machine - is read as it stands.
// A hand edit's "COM09" or "COM009" is no second key of COM 9: beside the "COM9" the dialog
// writes it would outvote the user's choice, whichever the file holds later.
TEST_F(SharedSettingsTest, ANumberWithLeadingZerosIsNoSecondKeyOfItsComNumber) {
  {
    TIniFile ini(files::SettingsDir() + "Devices.ini");
    ini.WriteString("COM", "COM009", "/dev/kel-hand-edit");
  }
  EXPECT_EQ(serial::ComMap().count(9), 0u);
  serial::SetComDevicePath(9, "/dev/kel-chosen");
  {
    TIniFile ini(files::SettingsDir() + "Devices.ini");
    ini.WriteString("COM", "COM09", "/dev/kel-hand-edit");
  }
  EXPECT_EQ(serial::ComMap(), (std::map<int, std::string>{{9, "/dev/kel-chosen"}}));
}

TEST_F(SharedSettingsTest, EachMachineKeepsItsOwnEntryBesideTheOthers) {
  const std::string path = "/dev/ttyUSB0";
  comrun::Map(9, path);
  serial::RememberAdapter(9, path, AdapterOf(9));
  EXPECT_EQ(TIniFile(files::SettingsDir() + "Devices.ini").ReadString("COM identity", "COM9", ""), path)
      << "the first machine's entry is where the last version kept it";
  {
    ScopedMachineId other("0123456789abcdef0123456789abcdef");
    EXPECT_FALSE(serial::RememberedAdapter(9, path).Known) << "this machine's entry is none of the other's";
    serial::TNodeIdentity theirs = AdapterOf(9);
    theirs.UsbPort = "4-2", theirs.Serial = "THEIRS";
    serial::RememberAdapter(9, path, theirs);
    EXPECT_EQ(serial::RememberedAdapter(9, path).UsbPort, "4-2");
    EXPECT_EQ(serial::KeptAdapterOwner(AdapterOf(9), 0), 0) << "this machine's adapter is no number's there";
    // A change of the other machine's map keeps this machine's entry too.
    serial::SetComDevicePath(9, "/dev/kel-none");
    serial::SetComDevicePath(9, path);
    serial::RememberAdapter(9, path, theirs);
  }
  ScopedMachineId here("5f0c1d7e9a3b4c2d8e6f7a1b2c3d4e5f");
  bool marked = false;
  const serial::TNodeIdentity kept = serial::RememberedAdapter(9, path, &marked);
  EXPECT_EQ(kept.UsbPort, "1-9") << "the other machine's start replaced this machine's adapter";
  EXPECT_TRUE(marked);
  EXPECT_EQ(serial::KeptAdapterOwner(AdapterOf(9), 0), 9);
  serial::TNodeIdentity theirs = AdapterOf(9);
  theirs.UsbPort = "4-2", theirs.Serial = "THEIRS";
  EXPECT_EQ(serial::KeptAdapterOwner(theirs, 0), 0) << "the other machine's adapter is no number's here";
}

namespace {

std::string FileText(const std::string& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string FreshDir(const char* name) {
  std::string t = files::TempDir() + name + ".XXXXXX";
  return ::mkdtemp(t.data()) ? t : std::string();
}

}  // namespace

// The vendor folder is chosen in one copy while another keeps adapters, 20 rounds: the choice is a
// change of the same file under the same lock, so neither loses what the other wrote.
TEST_F(SharedSettingsTest, ChoosingAVendorFolderWhileAnotherCopyKeepsAdaptersLosesNothing) {
  const std::string a = FreshDir("kel-vendor-a"), b = FreshDir("kel-vendor-b");
  ASSERT_FALSE(a.empty() || b.empty());
  ::chmod(a.c_str(), 0755);
  ::chmod(b.c_str(), 0755);
  int badRounds = 0;
  for (int round = 1; round <= 20; ++round) {
    files::RemoveFile(files::SettingsDir() + "Devices.ini");
    ASSERT_TRUE(InSecondProcess(
        [&] {
          for (int i = 0; i < 24; ++i)
            if (!ChooseVendorFolder(i % 2 ? a : b).empty()) throw 1;
        },
        [] { MapAndKeep(1, 12); }))
        << "round " << round;
    const std::vector<int> lost = LostOrTorn(1, 12);
    const std::string folder = TIniFile(files::SettingsDir() + "Devices.ini").ReadString("Vendor", "Folder", "");
    if (!lost.empty() || folder != a) {
      ++badRounds;
      ADD_FAILURE() << "round " << round << ": lost or torn COM " << Numbers(lost) << "; vendor folder '" << folder << "'";
    }
  }
  EXPECT_EQ(badRounds, 0);
  ::rmdir(a.c_str());
  ::rmdir(b.c_str());
}

// The lock file is taken only as a plain file of this user's, opened without following a link:
// a link (to a file or to nowhere), a FIFO, a folder or another user's file in its place changes
// nothing - no map line, no kept adapter, no vendor folder, not the link's target - never hangs,
// and the refusal is said, on the dialog's road as the unwritten map is.
TEST_F(SharedSettingsTest, ALockFileThatIsNoPlainFileOfTheUsersChangesNothingAndSaysSo) {
  const std::string ini = files::SettingsDir() + "Devices.ini", lock = ini + ".lock";
  const std::string dir = FreshDir("kel-lock");
  ASSERT_FALSE(dir.empty());
  const std::string target = dir + "/target", nowhere = dir + "/nowhere";
  struct Case {
    const char* what;
    std::function<bool()> lay;
    serial::TSettingsLockRefusal::Why why;
  };
  const Case cases[] = {
      {"a link to a file", [&] { return ::symlink(target.c_str(), lock.c_str()) == 0; }, serial::TSettingsLockRefusal::Why::NotAFile},
      {"a link to nowhere", [&] { return ::symlink(nowhere.c_str(), lock.c_str()) == 0; }, serial::TSettingsLockRefusal::Why::NotAFile},
      {"a FIFO", [&] { return ::mkfifo(lock.c_str(), 0600) == 0; }, serial::TSettingsLockRefusal::Why::NotAFile},
      {"a folder", [&] { return ::mkdir(lock.c_str(), 0700) == 0; }, serial::TSettingsLockRefusal::Why::Open},
      {"another user's file",
       [&] {
         std::ofstream(lock) << "";
         return ::chown(lock.c_str(), ::geteuid() == 0 ? 65534 : 0, static_cast<gid_t>(-1)) == 0;
       },
       serial::TSettingsLockRefusal::Why::NotOwn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    files::RemoveFile(ini);
    MapAndKeep(1, 1);
    ASSERT_EQ(ChooseVendorFolder(dir), "");
    std::ofstream(target) << "not the settings' lock\n";
    const std::string before = FileText(ini);
    ::unlink(lock.c_str());
    ::rmdir(lock.c_str());
    if (!c.lay()) {
      // Only root gives a file to another user.
      EXPECT_NE(::geteuid(), 0u) << "the case could not be laid";
      ::unlink(lock.c_str());
      continue;
    }
    try {
      serial::SetComDevicePath(2, "/dev/kel-two");
      ADD_FAILURE() << "the map was changed without its lock";
    } catch (const serial::ESettingsLocked& e) {
      EXPECT_EQ(e.Refusal().What, c.why);
      EXPECT_EQ(std::string(e.what()), SettingsLockText(e.Refusal()));
    }
    // What the file holds already needs no lock: a settings folder the account cannot write (a
    // kiosk's) says nothing at every open that meets what it keeps.
    {
      devnotes::TCollect start;
      serial::RememberAdapter(1, PathOf(1), AdapterOf(1));
      EXPECT_TRUE(start.Notes().empty()) << start.Notes().front().Text;
    }
    {
      // An adapter met at a run start's open that cannot be kept: the start's notes say why.
      devnotes::TCollect start;
      serial::RememberAdapter(1, PathOf(1), AdapterOf(2));
      const auto notes = start.Notes();
      EXPECT_TRUE(std::any_of(notes.begin(), notes.end(), [&](const devnotes::TNote& n) { return n.Text.find(lock) != std::string::npos; }));
    }
    EXPECT_EQ(ChooseVendorFolder("/usr/lib"), SettingsLockText({c.why, lock, c.why == serial::TSettingsLockRefusal::Why::Open ? EISDIR : 0}));
    // The dialog's road: Hardware..., a port chosen, OK.
    {
      ui::ScopedScriptedUi ui;
      TComPortChoice choice;
      choice.Paths = {"", "/dev/null"};
      choice.Index = 1;
      choice.Apply(3);
      EXPECT_EQ(ui.Boxes.size(), 1u);
      if (!ui.Boxes.empty()) {
        EXPECT_NE(ui.Boxes[0].Text.find(lock), std::string::npos) << ui.Boxes[0].Text;
      }
    }
    EXPECT_EQ(FileText(ini), before) << "nothing of the settings changed";
    EXPECT_EQ(FileText(target), "not the settings' lock\n") << "the link's target is untouched";
    struct stat st {};
    EXPECT_NE(::lstat(nowhere.c_str(), &st), 0) << "no file is made where a link points";
    ::unlink(lock.c_str());
    ::rmdir(lock.c_str());
  }
  serial::SetComDevicePath(2, "/dev/kel-two");
  EXPECT_EQ(serial::ComMap().at(2), "/dev/kel-two") << "a plain lock file of the user's is made anew and taken";
  ::unlink(target.c_str());
  ::rmdir(dir.c_str());
}

// A compiled program keeps its settings in its own folder, which may come in an archive with its
// "Settings" sub-folder a link to another folder: the device settings' lock file is made nowhere
// it leads (nor taken away there at the end), the change is refused and said, the settings
// folder named.
TEST_F(SharedSettingsTest, ACompiledProgramsSettingsFolderThatIsALinkGetsNoLockFileWhereItLeads) {
  const std::string dir = FreshDir("kel-linked-settings");
  ASSERT_FALSE(dir.empty());
  const std::string program = dir + "/prog/", elsewhere = dir + "/elsewhere/";
  ASSERT_EQ(::mkdir(program.c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(elsewhere.c_str(), 0700), 0);
  ASSERT_EQ(::symlink(elsewhere.c_str(), (program + "Settings").c_str()), 0);
  const std::string home = std::getenv("KELVANTO_HOME");
  {
    files::GuardedFolder guard(program);
    ::setenv("KELVANTO_HOME", program.c_str(), 1);
    try {
      serial::SetComDevicePath(2, "/dev/kel-two");
      ADD_FAILURE() << "the map was changed through the link";
    } catch (const serial::ESettingsLocked& e) {
      EXPECT_EQ(e.Refusal().What, serial::TSettingsLockRefusal::Why::Open);
      EXPECT_EQ(e.Refusal().Error, ELOOP);
    }
    struct stat st {};
    EXPECT_NE(::lstat((elsewhere + "Devices.ini.lock").c_str(), &st), 0) << "a lock file made where the link leads";
    EXPECT_NE(::lstat((elsewhere + "Devices.ini").c_str(), &st), 0);
    // The lock file of the settings folder the link leads to (the designer's) stays at the end.
    std::ofstream(elsewhere + "Devices.ini.lock") << "";
    serial::RemoveDevicesIniLock();
    EXPECT_EQ(::lstat((elsewhere + "Devices.ini.lock").c_str(), &st), 0) << "another folder's lock file taken away";
    ::setenv("KELVANTO_HOME", home.c_str(), 1);
  }
  files::TakeRefusedBelow();
  std::filesystem::remove_all(dir);
}

// Another process holds the settings' lock and keeps it (hung, stopped): a change waits for it no
// longer than the bound, with the window's events running throughout, and then says that the
// lock is held. A run start's notes say it where it is true - the device runs - and the starts
// that follow soon after wait only a moment; once the lock is free a change goes through.
TEST_F(SharedSettingsTest, ALockHeldElsewhereIsWaitedForWithinABoundWithTheWindowAnsweringThenSaid) {
  const std::string lock = files::SettingsDir() + "Devices.ini.lock";
  THeldSettingsLock holder;
  ASSERT_TRUE(holder.Held());
  using Clock = std::chrono::steady_clock;
  std::vector<Clock::time_point> pumped;
  net::WaitPump previous = net::SetWaitPump([&] {
    pumped.push_back(Clock::now());
    return true;
  });
  const Clock::time_point start = Clock::now();
  try {
    serial::SetComDevicePath(2, "/dev/kel-two");
    ADD_FAILURE() << "the map was changed without its lock";
  } catch (const serial::ESettingsLocked& e) {
    EXPECT_EQ(e.Refusal().What, serial::TSettingsLockRefusal::Why::Held);
    EXPECT_EQ(std::string(e.what()), SettingsLockText(e.Refusal()));
  }
  const Clock::time_point end = Clock::now();
  ASSERT_FALSE(pumped.empty()) << "the window's events never ran during the wait";
  Clock::duration longest = pumped.front() - start;
  for (std::size_t i = 1; i < pumped.size(); ++i) longest = std::max(longest, pumped[i] - pumped[i - 1]);
  longest = std::max(longest, end - pumped.back());
  EXPECT_LT(longest, std::chrono::milliseconds(serial::kSettingsLockWaitMs / 4)) << "the window stood still";
  {
    // A run start right after: said under a heading of its own.
    devnotes::TCollect collect;
    serial::RememberAdapter(1, PathOf(1), AdapterOf(1));
    const auto notes = collect.Notes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].Heading, SettingsNotKeptHeading());
    EXPECT_EQ(notes[0].Text, SettingsLockText({serial::TSettingsLockRefusal::Why::Held, lock, EWOULDBLOCK, 1}));
  }
  LanguageIndex = 1;
  EXPECT_EQ(SettingsLockText({serial::TSettingsLockRefusal::Why::Held, "/s/Devices.ini.lock", EWOULDBLOCK, 1}),
            "Lock file /s/Devices.ini.lock is held by another program using this settings folder (waited 3 s) - nothing "
            "was changed in the device settings (COM map, adapters, vendor folder); end the other program or try again "
            "later.");
  LanguageIndex = 0;
  holder.Release();
  net::SetWaitPump(std::move(previous));
  serial::SetComDevicePath(2, "/dev/kel-two");
  EXPECT_EQ(serial::ComMap().at(2), "/dev/kel-two") << "the lock given up is taken again";
}

// A settings file that cannot be written once its lock is had (a full disk; here a file size
// limit): the adapter a run start met is not kept, and the start's notes say so under the
// heading of what running devices met; the file keeps what it held.
TEST_F(SharedSettingsTest, ASettingsFileThatCannotBeWrittenIsSaidAmongTheStartsNotes) {
  MapAndKeep(1, 3);
  const std::string ini = files::SettingsDir() + "Devices.ini";
  const std::string before = FileText(ini);
  rlimit was{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
  const auto oldSignal = ::signal(SIGXFSZ, SIG_IGN);
  rlimit full = was;
  full.rlim_cur = 64;
  std::vector<devnotes::TNote> notes;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
  {
    devnotes::TCollect collect;
    serial::RememberAdapter(4, PathOf(4), AdapterOf(4));
    notes = collect.Notes();
  }
  ::setrlimit(RLIMIT_FSIZE, &was);
  ::signal(SIGXFSZ, oldSignal);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].Heading, SettingsNotKeptHeading());
  EXPECT_NE(notes[0].Text.find(ini + " l\xE4sst sich nicht schreiben"), std::string::npos) << notes[0].Text;
  EXPECT_NE(notes[0].Text.find("COM 4"), std::string::npos) << notes[0].Text;
  EXPECT_EQ(FileText(ini), before);
  EXPECT_FALSE(serial::RememberedAdapter(4, PathOf(4)).Known);
}

// A Devices.ini over the size a settings file may have (here a sparse one) is not read, and it
// is no empty file either: neither Hardware...'s OK nor a run start that met an adapter writes
// it over. Each refusal is said on its road - a box for the dialog, the start's notes for the
// run - and the file keeps its size and its first lines.
TEST_F(SharedSettingsTest, ASettingsFileOverTheSizeCapIsNeverWrittenOver) {
  const std::string ini = files::SettingsDir() + "Devices.ini";
  const std::string head = "[COM]\nCOM1=/dev/kel-one\n";
  std::ofstream(files::OsPath(ini), std::ios::trunc) << head;
  const off_t size = static_cast<off_t>(files::kMaxReadSize) + 1;
  ASSERT_EQ(::truncate(files::OsPath(ini).c_str(), size), 0);
  const auto untouched = [&] {
    struct stat st {};
    std::ifstream in(files::OsPath(ini));
    std::string start(head.size(), '\0');
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    return ::stat(files::OsPath(ini).c_str(), &st) == 0 && st.st_size == size && start == head;
  };
  {
    ui::ScopedScriptedUi ui;
    TComPortChoice choice;
    choice.Paths = {"", "/dev/kel-two"};
    choice.Index = 1;
    choice.Apply(2);
    ASSERT_EQ(ui.Boxes.size(), 1u) << "Hardware...'s OK is refused without a word";
    EXPECT_NE(ui.Boxes.front().Text.find(ini + " l\xE4sst sich nicht lesen"), std::string::npos) << ui.Boxes.front().Text;
  }
  EXPECT_TRUE(untouched()) << "Hardware...'s OK wrote the file over";
  std::vector<devnotes::TNote> notes;
  {
    devnotes::TCollect collect;
    serial::RememberAdapter(4, PathOf(4), AdapterOf(4));
    notes = collect.Notes();
  }
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].Heading, SettingsNotKeptHeading());
  EXPECT_NE(notes[0].Text.find(ini + " l\xE4sst sich nicht lesen"), std::string::npos) << notes[0].Text;
  EXPECT_NE(notes[0].Text.find("COM 4"), std::string::npos) << notes[0].Text;
  EXPECT_TRUE(untouched()) << "a run start wrote the file over";
}

// An adapter an open met and the settings could not keep is said wherever a run is on: at its
// start under its own heading, later in the run (an open at a component's options' OK, the loss
// road) among the run's notes under the COM number; outside a run nobody is told.
TEST_F(SharedSettingsTest, AnAdapterNotKeptIsSaidWhereverARunIsOn) {
  const serial::TSettingsLockRefusal held{serial::TSettingsLockRefusal::Why::Held,
                                          files::SettingsDir() + "Devices.ini.lock", EWOULDBLOCK, 9};
  const std::string text = SettingsLockText(held);
  devnotes::BeginRun("Start:", "Run:");
  {
    devnotes::TCollect collect;
    serial::ReportSettingsLocked(held);
  }
  auto notes = devnotes::RunNotes();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].Heading, SettingsNotKeptHeading());
  EXPECT_EQ(notes[0].Text, text);
  serial::ReportSettingsLocked(held);
  notes = devnotes::RunNotes();
  ASSERT_EQ(notes.size(), 2u) << "an open during the run is not said\n" << devnotes::RunText();
  EXPECT_FALSE(notes[1].AtStart);
  EXPECT_EQ(notes[1].Device, "COM 9");
  EXPECT_EQ(notes[1].Text, text);
  devnotes::EndRun();
  serial::ReportSettingsLocked(held);
  EXPECT_EQ(devnotes::RunNotes().size(), 2u) << "said outside a run";
}

// A settings folder named in letters of the program's own code page (German, French): the lock
// is taken on the folder's real name, Hardware... keeps the COM number, and a run start that
// keeps an adapter says nothing about the lock.
TEST_F(SharedSettingsTest, ASettingsFolderWithAnUmlautKeepsItsComNumbers) {
  const std::string home = std::getenv("KELVANTO_HOME");
  for (const char* name : {"Pr\xC3\xBC" "fstand", "Messger\xC3\xA4te"}) {
    SCOPED_TRACE(name);
    const std::string folder = files::TempDir() + name + "/";
    ::setenv("KELVANTO_HOME", folder.c_str(), 1);
    ASSERT_NE(files::SettingsDir().find_first_of("\xFC\xE4"), std::string::npos) << "the program's text of the folder";
    {
      ui::ScopedScriptedUi ui;
      TComPortChoice choice;
      choice.Paths = {"", "/dev/kel-two"};
      choice.Index = 1;
      choice.Apply(2);
      EXPECT_TRUE(ui.Boxes.empty()) << ui.Boxes.front().Text;
    }
    EXPECT_EQ(serial::ComMap().count(2) ? serial::ComMap().at(2) : "", "/dev/kel-two");
    {
      devnotes::TCollect collect;
      serial::RememberAdapter(2, "/dev/kel-two", AdapterOf(2));
      const auto notes = collect.Notes();
      EXPECT_TRUE(notes.empty()) << notes.front().Text;
    }
    EXPECT_TRUE(serial::RememberedAdapter(2, "/dev/kel-two").Known);
    struct stat st {};
    EXPECT_EQ(::stat((folder + "Settings/Devices.ini.lock").c_str(), &st), 0) << "the lock under the folder's real name";
    std::filesystem::remove_all(folder);
  }
  ::setenv("KELVANTO_HOME", home.c_str(), 1);
}

// The refusal in the user's language, each saying that nothing changed and what to do.
TEST(SettingsLock, TheRefusalIsSaidInEachLanguage) {
  const serial::TSettingsLockRefusal r{serial::TSettingsLockRefusal::Why::NotAFile, "/home/u/.config/kelvanto/Devices.ini.lock", 0};
  const char* said[] = {
      "Sperrdatei /home/u/.config/kelvanto/Devices.ini.lock ist keine gew\xF6hnliche Datei (ein Link, eine FIFO oder ein "
      "Ordner) - an den Ger\xE4teeinstellungen (COM-Zuordnung, Adapter, Herstellerordner) wurde nichts ge\xE4ndert; entfernen "
      "Sie es, das Programm legt die Sperrdatei neu an.",
      "Lock file /home/u/.config/kelvanto/Devices.ini.lock is not a plain file (a link, a FIFO or a folder) - nothing was "
      "changed in the device settings (COM map, adapters, vendor folder); remove it, the program makes the lock file anew.",
      "Fichier de verrou /home/u/.config/kelvanto/Devices.ini.lock n'est pas un fichier ordinaire (un lien, une FIFO ou un "
      "dossier) - rien n'a \xE9t\xE9 modifi\xE9 dans les r\xE9glages des appareils (attribution COM, adaptateurs, dossier "
      "fabricant) ; supprimez-le, le programme recr\xE9""e le fichier de verrou.",
  };
  for (const int lang : {0, 1, 2}) {
    LanguageIndex = static_cast<std::uint8_t>(lang);
    EXPECT_EQ(SettingsLockText(r), said[lang]);
  }
  LanguageIndex = 1;
}

// A machine without a machine id marks its entries as such: a machine with an id never takes
// them for its own (nor follows them), keeps its own beside them, and the machine without an id
// finds its entry again, taken no further than the name. An older version's unmarked entry keeps
// its meaning.
TEST_F(SharedSettingsTest, AMachineWithoutAnIdNeverLendsItsEntriesToAMachineWithOne) {
  const std::string path = PathOf(9);
  const std::string noId = files::TempDir() + "kel-no-machine-id." + std::to_string(::getpid());
  ::unlink(noId.c_str());
  serial::SetMachineIdFile(noId);
  serial::SetComDevicePath(9, path);
  serial::RememberAdapter(9, path, AdapterOf(9));
  bool marked = true;
  EXPECT_EQ(serial::RememberedAdapter(9, path, &marked).UsbPort, "1-9");
  EXPECT_FALSE(marked) << "a machine without an id follows its entry no further than the name";
  serial::TNodeIdentity theirs = AdapterOf(9);
  theirs.UsbPort = "4-2", theirs.Serial = "THEIRS";
  {
    ScopedMachineId other("0123456789abcdef0123456789abcdef");
    EXPECT_FALSE(serial::RememberedAdapter(9, path).Known) << "the id-less machine's entry is taken for this one's";
    EXPECT_EQ(serial::KeptAdapterOwner(AdapterOf(9), 0), 0);
    serial::RememberAdapter(9, path, theirs);
    EXPECT_EQ(serial::RememberedAdapter(9, path, &marked).UsbPort, "4-2");
    EXPECT_TRUE(marked);
  }
  serial::SetMachineIdFile(noId);
  EXPECT_EQ(serial::RememberedAdapter(9, path, &marked).UsbPort, "1-9") << "the machine with an id replaced it";
  EXPECT_FALSE(marked);
  EXPECT_EQ(serial::KeptAdapterOwner(theirs, 0), 0);
  // An entry as an older version or a hand wrote it: taken for this machine's, by its name only.
  {
    TIniFile ini(files::SettingsDir() + "Devices.ini");
    for (const auto& [k, v] : std::vector<std::pair<std::string, std::string>>{
             {"COM3", path}, {"COM3.Major", "188"}, {"COM3.Device", "0403:6001"}, {"COM3.Interface", "1.0"},
             {"COM3.Serial", "OLD"}, {"COM3.UsbPort", "1-3"}})
      ini.WriteString("COM identity", k, v);
  }
  ScopedMachineId again("0123456789abcdef0123456789abcdef");
  EXPECT_EQ(serial::RememberedAdapter(3, path, &marked).Serial, "OLD");
  EXPECT_FALSE(marked);
}

// The machine id cannot be read for a while (here: a folder stands where the file is): meanwhile
// nothing of this machine's is written over or taken away, and once it reads again this
// machine's entries are its own again - a failed read is not kept for the process.
TEST_F(SharedSettingsTest, AMachineIdThatFailsToReadOnceIsReadAgainAtTheNextNeed) {
  const std::string path = PathOf(9);
  serial::SetComDevicePath(9, path);
  serial::RememberAdapter(9, path, AdapterOf(9));
  const std::string idFile = files::TempDir() + "kel-machine-id-later." + std::to_string(::getpid());
  ASSERT_EQ(::mkdir(idFile.c_str(), 0700), 0);
  serial::SetMachineIdFile(idFile);
  const std::string identity = [] {
    TMemIniFile ini(files::SettingsDir() + "Devices.ini");
    std::string s;
    for (const auto& k : ini.ReadSection("COM identity")) s += k + "=" + ini.ReadString("COM identity", k, "") + "\n";
    return s;
  }();
  EXPECT_FALSE(serial::RememberedAdapter(9, path).Known) << "whose the entry is cannot be told meanwhile";
  serial::TNodeIdentity other = AdapterOf(9);
  other.UsbPort = "2-7";
  serial::RememberAdapter(9, path, other);
  serial::SetComDevicePath(9, "/dev/kel-elsewhere");
  serial::SetComDevicePath(9, path);
  {
    TMemIniFile ini(files::SettingsDir() + "Devices.ini");
    std::string s;
    for (const auto& k : ini.ReadSection("COM identity")) s += k + "=" + ini.ReadString("COM identity", k, "") + "\n";
    EXPECT_EQ(s, identity) << "nothing of this machine's is written over while its id is unread";
  }
  ASSERT_EQ(::rmdir(idFile.c_str()), 0);
  std::ofstream(idFile) << "5f0c1d7e9a3b4c2d8e6f7a1b2c3d4e5f\n";
  bool marked = false;
  EXPECT_EQ(serial::RememberedAdapter(9, path, &marked).UsbPort, "1-9") << "the failed read was kept for the process";
  EXPECT_TRUE(marked);
  EXPECT_EQ(serial::KeptAdapterOwner(AdapterOf(9), 0), 9);
  ::unlink(idFile.c_str());
}

// The program quits: the settings' lock file goes with it, unless another copy is in the middle
// of a change (or something other than the lock file of this account's stands under its name).
TEST_F(SharedSettingsTest, TheLockFileGoesAtAQuitUnlessAnotherCopyHoldsIt) {
  const std::string lock = files::OsPath(files::SettingsDir() + "Devices.ini.lock");
  const std::string other = files::TempDir() + "not-the-lock";
  struct stat st {};
  const struct Case {
    const char* what;
    std::function<void()> before;
    bool held;      // another copy holds the lock meanwhile
    bool stays;
  } cases[] = {
      {"nobody holds it", [] {}, false, false},
      {"another copy is in the middle of a change", [] {}, true, true},
      {"a link stands there", [&] {
         ::unlink(lock.c_str());
         ::close(::open(other.c_str(), O_RDWR | O_CREAT, 0600));
         (void)::symlink(other.c_str(), lock.c_str());
       }, false, true},
      {"a file with something in it", [&] {
         ::unlink(lock.c_str());
         std::ofstream(lock) << "mine\n";
       }, false, true},
      {"not there at all", [&] { ::unlink(lock.c_str()); }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    serial::SetComDevicePath(2, "/dev/kel-two");
    ASSERT_EQ(::lstat(lock.c_str(), &st), 0) << "a change leaves its lock file";
    c.before();
    {
      std::optional<THeldSettingsLock> holder;
      if (c.held) holder.emplace();
      serial::RemoveDevicesIniLock();
    }
    EXPECT_EQ(::lstat(lock.c_str(), &st) == 0, c.stays);
    EXPECT_TRUE(files::FileExists(other) || std::string(c.what) != "a link stands there") << "what the link names stays";
    ::unlink(lock.c_str());
    ::unlink(other.c_str());
  }
}

// A copy waits for the lock another copy holds; that one quits and takes the lock file away, and a
// third copy, started meanwhile, makes the file anew and takes its lock. The waiting copy, once it
// has the lock of the file it opened, finds the name no longer leads to it: it waits for the
// third copy's lock on the folder's file rather than changing the settings beside it.
TEST_F(SharedSettingsTest, ACopyWaitingWhileTheLockFileIsTakenAwayTakesTheFoldersNewOne) {
  const std::string lock = files::OsPath(files::SettingsDir() + "Devices.ini.lock");
  THeldSettingsLock quitting;
  ASSERT_TRUE(quitting.Held());
  int third = -1;
  bool thirdReleased = false;
  int pumps = 0;
  net::WaitPump previous = net::SetWaitPump([&] {
    ++pumps;
    if (pumps == 2) {
      // The quitting copy takes its file away and ends; the third one makes the file anew and
      // holds it.
      ::unlink(lock.c_str());
      quitting.Release();
      third = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
      EXPECT_EQ(::flock(third, LOCK_EX | LOCK_NB), 0);
    } else if (pumps == 40 && third >= 0) {
      EXPECT_FALSE(files::FileExists(files::SettingsDir() + "Devices.ini")) << "changed beside the third copy's lock";
      thirdReleased = true;
      ::close(third);
      third = -1;
    }
    ::usleep(5000);
    return true;
  });
  serial::SetComDevicePath(2, "/dev/kel-two");
  net::SetWaitPump(previous);
  if (third >= 0) ::close(third);
  EXPECT_TRUE(thirdReleased) << "the change did not wait for the lock of the folder's file";
  EXPECT_EQ(serial::ComMap().at(2), "/dev/kel-two");
}
