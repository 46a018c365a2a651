// Devices.ini stays readable and may be edited by hand; the settings file matches its keys in any
// letter case. A kept adapter written by this machine and then touched by a hand edit that
// changes nothing but letter case is the same entry: it stays this machine's adapter for the
// number and names its owner in a refusal. And a settings file this account cannot read is no
// empty file: a change of one line never writes the rest of it away.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FakeDeviceTree.h"
#include "SerialFixture.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/devices/SerialPortList.h"

namespace {

class KeptAdapterHandEdits : public SerialTest {
 protected:
  ScopedMachineId machine{"5f0c1d7e9a3b4c2d8e6f7a1b2c3d4e5f"};
  FakeDeviceTree tree{"handedits"};
  std::string ini = files::SettingsDir() + "Devices.ini";

  void SetUp() override {
    SerialTest::SetUp();
    ini = files::SettingsDir() + "Devices.ini";
    files::RemoveFile(ini);
  }
  void TearDown() override {
    files::RemoveFile(ini);
    SerialTest::TearDown();
  }
  static serial::TNodeIdentity Adapter() {
    serial::TNodeIdentity id;
    id.Known = true, id.Major = 188, id.Vendor = "0403", id.Product = "6001", id.Interface = "1.0";
    id.Serial = "S9", id.UsbPort = "1-9";
    return id;
  }
  std::string Text() const {
    std::ifstream in(ini);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void SetText(const std::string& t) const { std::ofstream(ini, std::ios::trunc) << t; }
};

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string Replaced(std::string s, const std::string& from, const std::string& to) {
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
  return s;
}

}  // namespace

// Each hand edit changes only letter case of what this machine wrote for COM 9; the entry must
// still be COM 9's kept adapter here (followed, and named as COM 9's in another number's
// refusal), and a later keep of the same number must not leave a second line beside it.
TEST_F(KeptAdapterHandEdits, AnEntryWhoseLettersAreEditedToAnotherCaseIsStillThisMachinesAdapter) {
  const std::string path = "/dev/serial/by-id/kel-hand-9";
  serial::SetComDevicePath(9, path);
  serial::RememberAdapter(9, path, Adapter());
  const std::string written = Text();
  const std::string mark = TIniFile(ini).ReadString("COM identity", "COM9.Machine", "");
  ASSERT_EQ(mark.size(), 16u) << written;
  ASSERT_TRUE(serial::RememberedAdapter(9, path).Known) << written;

  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"the machine's mark in capitals", Replaced(written, "Machine=" + mark, "Machine=" + Upper(mark))},
      {"the key in small letters", Replaced(written, "COM9", "com9")},
      {"the entry under its own key with the mark in capitals",
       Replaced(Replaced(written, "COM9.Machine=" + mark + "\n", ""), "COM9", "COM9@" + Upper(mark))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetText(c.text);
    bool marked = false;
    const serial::TNodeIdentity kept = serial::RememberedAdapter(9, path, &marked);
    EXPECT_TRUE(kept.Known && kept.UsbPort == "1-9") << Text();
    EXPECT_TRUE(marked) << "this program wrote it here: it may follow its adapter\n" << Text();
    EXPECT_EQ(serial::KeptAdapterOwner(Adapter(), 0), 9) << "a refusal would not say whose adapter it is\n" << Text();
    // The same adapter met again: nothing to write, and never a second entry for the number.
    serial::RememberAdapter(9, path, Adapter());
    TIniFile after(ini);
    int lines = 0;
    for (const std::string& key : after.ReadSection("COM identity"))
      if (key.find('.') == std::string::npos) ++lines;
    EXPECT_EQ(lines, 1) << "two entries for COM 9 after a keep\n" << Text();
  }
}

// A settings folder two accounts share (or a share whose read failed for a moment): this account
// cannot read Devices.ini but may write the folder. Mapping another number must not replace the
// file with that one line: the COM map, the kept adapters and the vendor folder of the file are
// kept, and the change is refused.
TEST_F(KeptAdapterHandEdits, ASettingsFileThatCannotBeReadIsNeverWrittenWhole) {
  const std::string home = std::getenv("KELVANTO_HOME");
  char tmpl[] = "/tmp/kel-unreadable.XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string folder = std::string(tmpl) + "/";
  ::chmod(tmpl, 0777);
  ::mkdir((folder + "Settings").c_str(), 0777);
  ::chmod((folder + "Settings").c_str(), 0777);
  const std::string shared = folder + "Settings/Devices.ini";
  const std::string held = "[COM]\nCOM1=/dev/kel-one\n[Vendor]\nFolder=/opt/kel-vendor\n";
  std::ofstream(shared) << held;
  ::chmod(shared.c_str(), 0600);  // root's, unreadable by the other account

  ::setenv("KELVANTO_HOME", folder.c_str(), 1);
  int said[2];
  ASSERT_EQ(::pipe(said), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(said[0]);
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    try {
      serial::SetComDevicePath(2, "/dev/kel-two");
    } catch (const std::exception& e) {
      // Refused, as the sound program does: what the user is told goes back to the test.
      const std::string text = e.what();
      if (::write(said[1], text.data(), text.size()) < 0) ::_exit(4);
      ::_exit(1);
    }
    ::_exit(0);
  }
  ::close(said[1]);
  std::string refusal;
  char buf[512];
  for (ssize_t n; (n = ::read(said[0], buf, sizeof buf)) != 0;)
    if (n > 0) refusal.append(buf, static_cast<std::size_t>(n));
    else if (errno != EINTR) break;
  ::close(said[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
  }
  ::setenv("KELVANTO_HOME", home.c_str(), 1);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 3) << "could not become another account";
  std::ifstream in(shared);
  const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(now.find("COM1=/dev/kel-one"), std::string::npos) << "the map line of COM 1 was written away:\n" << now;
  EXPECT_NE(now.find("Folder=/opt/kel-vendor"), std::string::npos) << "the vendor folder was written away:\n" << now;
  EXPECT_EQ(WEXITSTATUS(status), 1) << "the change that could not see the file was not refused";
  EXPECT_NE(refusal.find(shared + " l\xE4sst sich nicht lesen"), std::string::npos)
      << "the refusal does not say the file cannot be read: " << refusal;
  std::filesystem::remove_all(folder);
}

// The map's line of COM 9 written by hand in other spellings: the Hardware dialog's list (the map)
// and every open (the number's path) read the same one, and a kept entry whose key a hand edit
// wrote with spaces round it is the number's still.
TEST_F(KeptAdapterHandEdits, EveryHandSpellingOfANumbersLinesIsReadAlikeByTheMapTheOpenAndTheKeptAdapter) {
  struct Case {
    const char* what;
    const char* comLines;
    const char* expect;  // the path both must read for COM 9, "" for none
  };
  const Case cases[] = {
      {"small letters", "com9=/dev/kel-a\n", "/dev/kel-a"},
      {"a space before", " COM9=/dev/kel-a\n", "/dev/kel-a"},
      {"a space after", "COM9 =/dev/kel-a\n", "/dev/kel-a"},
      {"a leading zero beside the number", "COM09=/dev/kel-zero\nCOM9=/dev/kel-a\n", "/dev/kel-a"},
      {"a leading zero alone", "COM09=/dev/kel-zero\n", ""},
      {"two letter cases, the first one counts for both", "com9=/dev/kel-a\nCOM9=/dev/kel-b\n", "/dev/kel-a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetText(std::string("[COM]\n") + c.comLines);
    const auto map = serial::ComMap();
    EXPECT_EQ(map.count(9) ? map.at(9) : std::string(), c.expect);
    EXPECT_EQ(serial::ComDevicePath(9), c.expect);
  }
  const std::string path = "/dev/serial/by-id/kel-hand-9";
  SetText("");
  serial::SetComDevicePath(9, path);
  serial::RememberAdapter(9, path, Adapter());
  const std::string written = Text();
  SetText(Replaced(Replaced(written, "\nCOM9", "\n COM9"), "COM9=", "COM9 ="));
  bool marked = false;
  EXPECT_TRUE(serial::RememberedAdapter(9, path, &marked).Known) << Text();
  EXPECT_TRUE(marked);
  EXPECT_EQ(serial::KeptAdapterOwner(Adapter(), 0), 9) << Text();
}

// A hand edit left a lone carriage return inside a key of COM 9's entry: the reader keeps it in
// the key, the writer cannot write such a key. Hardware... changing COM 9 and then Cancel must put
// back what the change took without failing on that line, and leave the line where it stood.
TEST_F(KeptAdapterHandEdits, ACancelOverAKeyWithAStrayCarriageReturnPutsTheNumberBack) {
  const std::string path = "/dev/serial/by-id/kel-hand-9";
  serial::SetComDevicePath(9, path);
  serial::RememberAdapter(9, path, Adapter());
  const std::string stray = "COM9.Se\rrial=S9";
  SetText(Text() + stray + "\n");
  const std::string before = Text();

  serial::TComChange change;
  ASSERT_NO_THROW(change = serial::SetComDevicePath(9, "/dev/kel-other"));
  bool restored = false;
  ASSERT_NO_THROW(restored = serial::RestoreComNumber(change.Before, change.After)) << Text();
  EXPECT_TRUE(restored) << Text();
  EXPECT_EQ(serial::ComDevicePath(9), path);
  EXPECT_NE(Text().find(stray), std::string::npos) << "the hand edit's line was lost:\n" << Text();
  bool marked = false;
  EXPECT_TRUE(serial::RememberedAdapter(9, path, &marked).Known && marked) << Text();
  EXPECT_EQ(Text().size(), before.size()) << Text();
}
