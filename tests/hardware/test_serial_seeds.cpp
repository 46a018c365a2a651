// The starting inputs of the serial readers' fuzz target (fuzz/corpus/hw_serial) are made by
// our own writers and line simulators; this test keeps them current (KEL_WRITE_CORPUS=1 writes
// them anew).
#include <gtest/gtest.h>

#include <cstdlib>

#include "SerialFixture.h"
#include "hardware/serial/Io_com.h"
#include "hardware/serial/io_User.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

namespace {

class SerialSeeds : public SerialTest {};

std::string Seed(std::uint8_t kind, const ByteBuffer& body) {
  return std::string(1, static_cast<char>(kind)) + std::string(body.begin(), body.end());
}
std::string Seed(std::uint8_t kind, const std::string& body) { return std::string(1, static_cast<char>(kind)) + body; }

}  // namespace

TEST_F(SerialSeeds, MatchTheWriters) {
  std::vector<std::pair<std::string, std::string>> seeds;
  std::unique_ptr<TComInterface> coms[] = {
      std::make_unique<TComByteSenden>(),    std::make_unique<TComBytefolgeSenden>(), std::make_unique<TComZahlSenden>(),
      std::make_unique<TComByteEmpfangen>(), std::make_unique<TComZahlEmpfangen>(),   std::make_unique<TComControl>(),
      std::make_unique<TComStringSenden>(),  std::make_unique<TComStringEmpfangen>()};
  for (auto& c : coms) {
    c->SetCom(2);
    c->UpdatePorts();
    seeds.emplace_back(std::string("record_") + c->ClassName(), Seed(0, RecordOf(*c)));
  }
  TUserInterface user;
  dynamic_cast<TUserInterfacePort&>(user.Port(0)).SetChannelCount(3);
  user.BuildPinList();
  seeds.emplace_back("record_TUserInterface", Seed(1, RecordOf(user)));
  // What devices send: a number ended by CR (receiver kind 0, sync "\r" from the kind byte's
  // top bits), a string, a byte, and value lines of the user-defined interface.
  seeds.emplace_back("line_number", Seed(2, std::string("\x20" "12.5\r", 6)));
  seeds.emplace_back("line_string", Seed(2, std::string("\x21" "Hello\r\n", 8)));
  seeds.emplace_back("line_byte", Seed(2, std::string("\x02\xA5", 2)));
  seeds.emplace_back("line_user", Seed(2, std::string("\x03" "1.5\\2\\abc\r\n3,5\\\\7\n")));
  seeds.emplace_back("sequence", Seed(3, std::string("\"AB\" $0D 10 $ 300 \"open")));
  TMemIniFile ini;
  user.SetCom(3);
  user.SaveSettings(ini, "1.UI-1");
  ini.WriteString("1.HW2", "Name", "Port card");
  ini.WriteString("1.HW2", "Basisadresse", "0378");
  ini.WriteString("2.MIDI1", "MIDIIN", "0");
  ini.WriteString("2.MIDI1", "MIDIOUT", "1");
  seeds.emplace_back("connections", Seed(4, ini.GetText()));

  const char* d = std::getenv("KEL_TEST_DATA");
  const std::string dir = std::string(d ? d : "tests/data") + "/../../fuzz/corpus/hw_serial/";
  const bool write = std::getenv("KEL_WRITE_CORPUS") != nullptr;
  if (write) files::MakeDirs(dir);
  for (const auto& [name, bytes] : seeds) {
    if (write) files::WriteAllAtomic(dir + name, bytes);
    auto stored = files::ReadAll(dir + name);
    ASSERT_TRUE(stored) << name;
    EXPECT_EQ(std::string(stored->begin(), stored->end()), bytes) << name;
  }
}
