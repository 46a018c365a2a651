// Hand edits of Devices.ini beside a COM number's kept entry, met by every road that reads the
// file's keys and writes them back: Hardware... changing the number and its Cancel, a run start
// keeping an adapter, the compile's copy of the kept adapters. None may fail, and none may lose
// or change a line it had no business touching: a Cancel puts the file back as it stood.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "FakeDeviceTree.h"
#include "SerialFixture.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "hardware/DeviceAdvice.h"
#include "platform/devices/SerialPortList.h"

namespace {

class KeptAdapterHandEditRoads : public SerialTest {
 protected:
  ScopedMachineId machine{"5f0c1d7e9a3b4c2d8e6f7a1b2c3d4e5f"};
  FakeDeviceTree tree{"handeditroads"};
  std::string ini;
  const std::string path = "/dev/serial/by-id/kel-road-9";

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
};

// The file's lines (split at LF only, as the reader splits), in any order: a Cancel may move a
// line of the entry within its section, but never lose or change one. endless: each line without
// its line end, for a file whose last line had none.
std::vector<std::string> Lines(const std::string& text, bool endless = false) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t nl = text.find('\n', at);
    out.push_back(text.substr(at, nl == std::string::npos ? std::string::npos : nl - at));
    if (endless && !out.back().empty() && out.back().back() == '\r') out.back().pop_back();
    at = nl == std::string::npos ? text.size() : nl + 1;
  }
  std::sort(out.begin(), out.end());
  return out;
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

}  // namespace

// Each hand edit is one line added to COM 9's entry as this machine wrote it. Hardware...
// changing COM 9 to another port and then Cancel must leave every line of the file as it stood.
TEST_F(KeptAdapterHandEditRoads, ACancelPutsBackEveryHandEditedLineOfTheEntryAsItStood) {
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

    serial::TComChange change;
    ASSERT_NO_THROW(change = serial::SetComDevicePath(9, "/dev/kel-other"));
    bool restored = false;
    ASSERT_NO_THROW(restored = serial::RestoreComNumber(change.Before, change.After));
    EXPECT_TRUE(restored);
    EXPECT_EQ(serial::ComDevicePath(9), path);
    EXPECT_EQ(Lines(Text()), Lines(before)) << "before:\n" << Shown(before) << "\nafter the Cancel:\n" << Shown(Text());
  }
}

// The whole file in the shapes a hand edit or another editor leaves it: a byte order mark, no
// final line break, Windows line ends, a header with a stray CR. Hardware... changing COM 9 and
// Cancel leaves every line as it stood (a last line may gain its line end); where there was no
// file, a Cancel leaves none. CR-only line ends read as one line: the file names no COM 9.
TEST_F(KeptAdapterHandEditRoads, ACancelLeavesAFileOfAnyShapeAsItStood) {
  serial::SetComDevicePath(9, path);
  serial::RememberAdapter(9, path, Adapter());
  serial::SetComDevicePath(7, "/dev/kel-seven");
  const std::string written = Text();
  auto replaced = [](std::string s, const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
    return s;
  };
  const std::string lf = replaced(written, "\r\n", "\n");
  struct Case {
    const char* what;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"as written", written},
      {"LF line ends", lf},
      {"a UTF-8 byte order mark", "\xEF\xBB\xBF" + written},
      {"no final line break", written.substr(0, written.size() - 2)},
      {"a header with a stray CR before its line end", replaced(written, "[COM identity]\r\n", "[COM identity]\r\r\n")},
      {"blanks round a header's name", replaced(written, "[COM identity]", "[ COM identity\t]")},
      {"CR-only line ends", replaced(written, "\r\n", "\r")},
      {"no file", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.text.empty()) files::RemoveFile(ini);
    else SetText(c.text);
    const std::string was = serial::ComDevicePath(9);
    serial::TComChange change;
    ASSERT_NO_THROW(change = serial::SetComDevicePath(9, "/dev/kel-other"));
    bool restored = false;
    ASSERT_NO_THROW(restored = serial::RestoreComNumber(change.Before, change.After));
    EXPECT_TRUE(restored);
    EXPECT_EQ(serial::ComDevicePath(9), was);
    EXPECT_EQ(files::FileExists(ini), !c.text.empty()) << "a Cancel wrote a settings file where there was none";
    EXPECT_EQ(Lines(Text(), true), Lines(c.text, true)) << "before:\n" << Shown(c.text) << "\nafter the Cancel:\n" << Shown(Text());
  }
}

// A run start keeping another adapter for COM 9 over a hand-edited file, then the compile's copy
// of the kept adapters into a compiled program's settings file that was itself edited by hand:
// neither fails, the lines of other numbers and the ones the writer cannot write stay, and the
// copy holds COM 9's new adapter.
TEST_F(KeptAdapterHandEditRoads, ARunStartAndTheCompilesCopyOverHandEditsKeepWhatIsNotTheirs) {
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
TEST_F(KeptAdapterHandEditRoads, AVendorFolderTheFileCannotHoldIsRefusedNotKeptAsAnotherName) {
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
TEST_F(KeptAdapterHandEditRoads, APortNameTheFileCannotHoldIsRefusedNotMappedAsAnotherName) {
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
