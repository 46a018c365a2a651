// Devices.ini stays readable and may be edited by hand; the settings file matches its keys in any
// letter case. A kept adapter written by this machine and then touched by a hand edit that
// changes nothing but letter case is the same entry: it stays this machine's adapter for the
// number and names its owner in a refusal. A settings file this account cannot read is no
// empty file: a change of one line never writes the rest of it away. Every road that reads the
// file's keys and writes them back (Hardware... and its Cancel, a run start keeping an adapter,
// the compile's copy) leaves what is not its own as it stood, and a name a line cannot hold is
// refused, never kept as another.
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
#include <sstream>
#include <string>
#include <vector>

#include "FakeDeviceTree.h"
#include "SerialFixture.h"
#include "hardware/DeviceAdvice.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/devices/SerialPortList.h"

namespace {

class KeptAdapterHandEdits : public SerialTest {
 protected:
  ScopedMachineId machine{"5f0c1d7e9a3b4c2d8e6f7a1b2c3d4e5f"};
  FakeDeviceTree tree{"handedits"};
  std::string ini = files::SettingsDir() + "Devices.ini";
  const std::string path = "/dev/serial/by-id/kel-hand-9";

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
    std::ifstream in(ini, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void SetText(const std::string& t) const { std::ofstream(ini, std::ios::binary | std::ios::trunc) << t; }
  // Hardware... changing COM 9 to another port, then its Cancel.
  void ChangeAndCancel() const {
    serial::TComChange change;
    ASSERT_NO_THROW(change = serial::SetComDevicePath(9, "/dev/kel-other"));
    bool restored = false;
    ASSERT_NO_THROW(restored = serial::RestoreComNumber(change.Before, change.After));
    EXPECT_TRUE(restored);
  }
};

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string Shown(const std::string& s) {
  std::ostringstream o;
  for (unsigned char c : s)
    if (c == '\r') o << "\\r";
    else if (c == '\n') o << "\\n\n";
    else if (c < 0x20 || c >= 0x7F) o << "\\x" << std::hex << int(c) << std::dec;
    else o << c;
  return o.str();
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

// Each hand edit is one line added to COM 9's entry as this machine wrote it. Hardware...
// changing COM 9 to another port and then Cancel must leave the file as it stood, byte for byte.
TEST_F(KeptAdapterHandEdits, ACancelPutsBackEveryHandEditedLineOfTheEntryAsItStood) {
  struct Case {
    const char* what;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"nothing added", ""},
      {"a lone CR inside a key", "COM9.Se\rrial=S9\r\n"},
      {"a lone CR at a key's end", "COM9.Note\r=x\r\n"},
      {"a NUL inside a key", std::string("COM9.No\0te=x\r\n", 14)},
      {"a lone CR inside a value", "COM9.Note=a\rb\r\n"},
      {"a CR CR LF line end", "COM9.Note=x\r\r\n"},
      {"a key differing only in case", "com9.SERIAL=S8\r\n"},
      {"Windows-1252 letters differing only in case", "COM9.Bemerkung\xC4=1\r\nCOM9.Bemerkung\xE4=2\r\n"},
      {"blanks and a tab round key and value", "  COM9.Note\t =  x\t\r\n"},
      {"a quoted value", "COM9.Note=\"x\"\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    files::RemoveFile(ini);
    serial::SetComDevicePath(9, path);
    serial::RememberAdapter(9, path, Adapter());
    SetText(Text() + c.line);
    const std::string before = Text();
    ChangeAndCancel();
    EXPECT_EQ(serial::ComDevicePath(9), path);
    EXPECT_EQ(Shown(Text()), Shown(before));
  }
}

// Another copy changed COM 5 between the change of COM 9 and its Cancel: the file is no longer as
// the change left it, so the Cancel puts back COM 9's own lines one by one. A line the file's
// writer cannot write (a key with a stray carriage return) is none of them: it stays where it
// stood, and the Cancel neither fails on it nor takes the other copy's change back.
TEST_F(KeptAdapterHandEdits, ACancelAfterAnotherCopysChangeLeavesALineTheWriterCannotWrite) {
  serial::SetComDevicePath(9, path);
  serial::RememberAdapter(9, path, Adapter());
  const std::string stray = "COM9.Se\rrial=S9\r\n";
  SetText(Text() + stray);
  serial::TComChange change;
  ASSERT_NO_THROW(change = serial::SetComDevicePath(9, "/dev/kel-other"));
  serial::SetComDevicePath(5, "/dev/kel-five");
  bool restored = false;
  ASSERT_NO_THROW(restored = serial::RestoreComNumber(change.Before, change.After)) << Shown(Text());
  EXPECT_TRUE(restored);
  EXPECT_EQ(serial::ComDevicePath(9), path);
  EXPECT_EQ(serial::ComDevicePath(5), "/dev/kel-five");
  EXPECT_NE(Text().find(stray), std::string::npos) << Shown(Text());
  bool marked = false;
  EXPECT_TRUE(serial::RememberedAdapter(9, path, &marked).Known && marked) << Shown(Text());
}

// The whole file in the shapes a hand edit or another editor leaves it: a byte order mark, no
// final line break, Windows line ends, a header with a stray CR. Hardware... changing COM 9 and
// Cancel leaves the file as it stood, byte for byte; where there was no file, a Cancel leaves
// none. CR-only line ends read as one line: the file names no COM 9.
TEST_F(KeptAdapterHandEdits, ACancelLeavesAFileOfAnyShapeAsItStood) {
  serial::SetComDevicePath(9, path);
  serial::RememberAdapter(9, path, Adapter());
  serial::SetComDevicePath(7, "/dev/kel-seven");
  const std::string written = Text();
  const std::string lf = Replaced(written, "\r\n", "\n");
  struct Case {
    const char* what;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"as written", written},
      {"LF line ends", lf},
      {"a UTF-8 byte order mark", "\xEF\xBB\xBF" + written},
      {"no final line break", written.substr(0, written.size() - 2)},
      {"a header with a stray CR before its line end", Replaced(written, "[COM identity]\r\n", "[COM identity]\r\r\n")},
      {"blanks round a header's name", Replaced(written, "[COM identity]", "[ COM identity\t]")},
      {"CR-only line ends", Replaced(written, "\r\n", "\r")},
      {"no file", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.text.empty()) files::RemoveFile(ini);
    else SetText(c.text);
    const std::string was = serial::ComDevicePath(9);
    ChangeAndCancel();
    EXPECT_EQ(serial::ComDevicePath(9), was);
    EXPECT_EQ(files::FileExists(ini), !c.text.empty()) << "a Cancel wrote a settings file where there was none";
    EXPECT_EQ(Shown(Text()), Shown(c.text));
  }
}

// A run start keeping another adapter for COM 9 over a hand-edited file, then the compile's copy
// of the kept adapters into a compiled program's settings file that was itself edited by hand:
// neither fails, the lines of other numbers and the ones the writer cannot write stay, and the
// copy holds COM 9's new adapter.
TEST_F(KeptAdapterHandEdits, ARunStartAndTheCompilesCopyOverHandEditsKeepWhatIsNotTheirs) {
  serial::SetComDevicePath(9, path);
  serial::RememberAdapter(9, path, Adapter());
  const std::vector<std::string> stay = {"COM9.Se\rrial=S9", "COM9.Note\r=x", "[COM\r9]", "COM7.Serial=S7", "odd line"};
  std::string text = Text();
  for (const auto& l : stay) text += l + "\r\n";
  SetText(text);

  serial::TNodeIdentity other = Adapter();
  other.Serial = "S10", other.UsbPort = "1-10";
  ASSERT_NO_THROW(serial::RememberAdapter(9, path, other));
  const std::string kept = Text();
  for (const auto& l : stay) EXPECT_NE(kept.find(l + "\r\n"), std::string::npos) << Shown(l) << " lost:\n" << Shown(kept);
  bool marked = false;
  EXPECT_EQ(serial::RememberedAdapter(9, path, &marked).Serial, "S10") << Shown(kept);

  const std::string compiled = files::SettingsDir() + "compiled-Devices.ini";
  const std::string own = "\xEF\xBB\xBF[Vendor]\rFolder=x\r[COM identity]\rCOM3=/dev/old\r";
  std::ofstream(compiled, std::ios::binary | std::ios::trunc) << own;
  ASSERT_NO_THROW(serial::CopyKeptAdapters(ini, compiled));
  std::ifstream in(compiled, std::ios::binary);
  const std::string copy((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  TMemIniFile read(compiled);
  EXPECT_EQ(read.ReadString("COM identity", "COM9.Serial", ""), "S10") << Shown(copy);
  EXPECT_FALSE(read.ValueExists("COM identity", "COM3")) << Shown(copy);
  files::RemoveFile(compiled);
}

// A vendor folder whose name holds a line break or a tab: the settings file cannot hold a line
// break in a value, so such a folder is refused and said, never kept as another name.
TEST_F(KeptAdapterHandEdits, AVendorFolderTheFileCannotHoldIsRefusedNotKeptAsAnotherName) {
  const std::string base = std::filesystem::temp_directory_path().string() + "/kel-vendor-roads";
  std::filesystem::create_directories(base);
  for (const std::string name : {"ven\rdor", "ven\ndor", "ven\tdor"}) {
    SCOPED_TRACE(Shown(name));
    const std::string dir = base + "/" + name;
    std::filesystem::create_directories(dir);
    ::chmod(dir.c_str(), 0755);
    ::chmod(base.c_str(), 0755);
    std::string said;
    ASSERT_NO_THROW(said = ChooseVendorFolder(dir));
    const std::string kept = TIniFile(ini).ReadString("Vendor", "Folder", "");
    if (said.empty()) EXPECT_EQ(kept, dir) << "the folder was kept under another name";
    else EXPECT_EQ(kept, "") << said;
    files::RemoveFile(ini);
  }
  std::filesystem::remove_all(base);
}

// A port's name with a line break (a bridge's link in /tmp may be named so): Hardware... keeps
// it for the number as that name or refuses it, never as another name.
TEST_F(KeptAdapterHandEdits, APortNameTheFileCannotHoldIsRefusedNotMappedAsAnotherName) {
  for (const std::string name : {"/tmp/kel-link\r1", "/tmp/kel-link\n1"}) {
    SCOPED_TRACE(Shown(name));
    files::RemoveFile(ini);
    bool refused = false;
    std::string said;
    try {
      serial::SetComDevicePath(9, name);
    } catch (const EIniFileException& e) {
      refused = true;
      said = e.what();
    }
    EXPECT_FALSE(files::FileExists(ini)) << "written before the refusal:\n" << Shown(Text());
    if (refused) {
      EXPECT_NE(said.find("/tmp/kel-link\xB6" "1"), std::string::npos) << "the refusal does not name the port: " << said;
      EXPECT_EQ(serial::ComDevicePath(9), "");
    } else {
      EXPECT_EQ(serial::ComDevicePath(9), name) << "COM 9 was mapped to another name";
    }
  }
}
