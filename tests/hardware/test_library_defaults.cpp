// The component library files as the build writes them: every serial device's entry carries the
// line settings of a fresh object of its class, not what another class left on a shared port.
#include <gtest/gtest.h>

#include <array>

#include "core/Bibo.h"
#include "core/BiboKategorien.h"
#include "core/Iobt.h"
#include "core/Registry.h"
#include "hardware/BT_Hardware.h"
#include "hardware/IO_srial.h"
#include "platform/Files.h"

namespace {

using Line = std::array<int, 4>;  // baud, data bits, parity, stop bits (list indices)

Line LineOf(serial::TCate& c) { return {c.BaudRate(), c.Databits(), c.Parity(), c.Stopbits()}; }

struct LoadingScope {
  LoadingScope() { BiboLoading = ReadingBibo = true; }
  ~LoadingScope() { BiboLoading = ReadingBibo = false; }
};

}  // namespace

TEST(LibraryDefaults, SerialEntriesCarryTheLineOfAFreshObjectOfTheirClass) {
  const std::string dir = files::TempDir() + "bib_defaults/";
  ASSERT_EQ(GenerateBiboFiles(dir), static_cast<int>(BiboFileContents().size()));
  int serial = 0;
  std::vector<std::string> checked;
  for (const auto& [file, classes] : BiboFileContents()) {
    const auto bytes = files::ReadAll(dir + file);
    ASSERT_TRUE(bytes) << file;
    TReader r(*bytes);
    const int version = ReadBiboHeader(r);
    ASSERT_GT(version, 0) << file;
    r.SetVersion(version);
    const std::int32_t n = r.Integer();
    for (std::int32_t i = 0; i < n; ++i) {
      // Each entry read on its own table, as the first serial object a user places.
      FreeComPortTable();
      std::unique_ptr<TBauteil> e = CreateBauteil(r.String());
      {
        LoadingScope loading;
        e->readFromStream(r, version);
      }
      auto* h = dynamic_cast<TBTHardware*>(e.get());
      auto* s = h ? dynamic_cast<TSerialInterface*>(h->Interface()) : nullptr;
      if (!s) continue;
      const std::string cls = s->ClassName();
      const Line stored = LineOf(s->Comm());
      e.reset();
      FreeComPortTable();
      auto fresh = TBTHardware::CreateForInterface(cls);
      ASSERT_TRUE(fresh) << cls;
      EXPECT_EQ(stored, LineOf(static_cast<TSerialInterface*>(fresh->Interface())->Comm())) << file << ": " << cls;
      checked.push_back(cls);
      ++serial;
    }
  }
  FreeComPortTable();
  EXPECT_GT(serial, 20);
  // The two that carried a Kolter module's 256000 baud and 7 data bits: 9600 baud, 8 data bits.
  for (const char* cls : {"TComByteEmpfangen", "TModbusRTU_ReadRegs"}) {
    EXPECT_NE(std::find(checked.begin(), checked.end(), cls), checked.end()) << cls;
    auto fresh = TBTHardware::CreateForInterface(cls);
    ASSERT_TRUE(fresh) << cls;
    EXPECT_EQ(LineOf(static_cast<TSerialInterface*>(fresh->Interface())->Comm()), (Line{6, 4, 0, 0})) << cls;
    fresh.reset();
    FreeComPortTable();
  }
}
