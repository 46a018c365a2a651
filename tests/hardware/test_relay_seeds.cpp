// The starting inputs of the relay and I/O modules' fuzz target (fuzz/corpus/hw_relay_io) are
// made by our own writers and answers as the module simulators give them; this test keeps them
// current (KEL_WRITE_CORPUS=1 writes them anew).
#include <gtest/gtest.h>

#include <cstdlib>

#include "SerialFixture.h"
#include "hardware/relayio/Conrad.h"
#include "hardware/relayio/Dlp.h"
#include "hardware/relayio/Elv.h"
#include "hardware/relayio/Fischertechnik.h"
#include "hardware/relayio/ModulBus.h"
#include "hardware/relayio/Sios.h"
#include "hardware/relayio/Velleman.h"
#include "platform/Files.h"

namespace {

// Adds nothing to SerialTest; it gives the test a suite name of its own.
class RelaySeeds : public SerialTest {};

// Puts the kind byte in front of the record's bytes. Over all the seeds below the kinds run from 0
// to 24, each used once: 5 and 6, which the records leave out, belong to the DLP and USB I/O 24
// answers at the end of the list.
std::string Seed(std::uint8_t kind, const ByteBuffer& body) {
  return std::string(1, static_cast<char>(kind)) + std::string(body.begin(), body.end());
}

}  // namespace

TEST_F(RelaySeeds, MatchTheWriters) {
  std::vector<std::pair<std::string, std::string>> seeds;
  TK8056 k;
  k.SetKartenAdresse(7);
  seeds.emplace_back("record_TK8056", Seed(0, RecordOf(k)));
  TRavar_USB_IO24 u;
  // Port B becomes an output while A and C stay inputs, so the record holds both directions.
  u.SetPortOutput(1, true);
  seeds.emplace_back("record_TRavar_USB_IO24", Seed(1, RecordOf(u)));
  TSerRelais c;
  c.SetKartenAnz(2);
  seeds.emplace_back("record_TSerRelais", Seed(2, RecordOf(c)));
  TDLP_IO8 io;
  io.SetChannel(0, dlpTemperature, 0, false);
  io.SetChannel(7, dlpDigital, 1, false);
  seeds.emplace_back("record_TDLP_IO8", Seed(3, RecordOf(io)));
  TDLP_IOR4 r4;
  seeds.emplace_back("record_TDLP_IOR4", Seed(4, RecordOf(r4)));
  TSios sios;
  seeds.emplace_back("record_TSios", Seed(7, RecordOf(sios)));
  TCompuLab lab;
  seeds.emplace_back("record_TCompuLab", Seed(8, RecordOf(lab)));
  TFT_Intelligent ft;
  seeds.emplace_back("record_TFT_Intelligent", Seed(9, RecordOf(ft)));
  TFT_IntelligentExtension fte;
  seeds.emplace_back("record_TFT_IntelligentExtension", Seed(10, RecordOf(fte)));
  TRelInt rel;
  seeds.emplace_back("record_TRelInt", Seed(11, RecordOf(rel)));
  TRD30 rd;
  seeds.emplace_back("record_TRD30", Seed(12, RecordOf(rd)));
  TWR64 wr;
  seeds.emplace_back("record_TWR64", Seed(13, RecordOf(wr)));
  TAD210 ad;
  seeds.emplace_back("record_TAD210", Seed(14, RecordOf(ad)));
  TIO88 io88;
  seeds.emplace_back("record_TIO88", Seed(15, RecordOf(io88)));
  TCSI7002 csi;
  seeds.emplace_back("record_TCSI7002", Seed(16, RecordOf(csi)));
  TELVInterface pc;
  seeds.emplace_back("record_TELVInterface", Seed(17, RecordOf(pc)));
  TM232 m;
  m.Directions[3] = false;
  m.ApplyDirections();
  seeds.emplace_back("record_TM232", Seed(18, RecordOf(m)));
  // Answers as the simulators in the tests give them.
  seeds.emplace_back("answers_sios", std::string("\x13\x81\x00\x12\x80", 5));
  seeds.emplace_back("answers_compulab", std::string("\x14\xF0\xFF", 3));
  seeds.emplace_back("answers_pcio16", std::string("\x15\x01\x04\x01\x10\x84\x22\x04\x01\x04", 10));
  seeds.emplace_back("answers_csi7002", std::string("\x16\x04\x01\x81\x04", 5));
  // The literal is split after \x06 because a hex escape takes in all hex digits that follow it;
  // joined, the A5 and the 3FF would become part of the escape.
  seeds.emplace_back("answers_m232", std::string("\x17\xFB\x06\x06" "A5\x06" "3FF\x06", 10));
  seeds.emplace_back("replies_direct", std::string("\x18\x02\x49\x05\x15\x03\x85\x45", 8));
  // Answers: temperature, analog and digital channels; the last byte of a USB I/O 24 poll.
  seeds.emplace_back("answers_dlp", std::string("\x05\x2A\x90\x01\x03\xFF\x01\xCE\xFF", 9));
  seeds.emplace_back("answers_usb_io24", std::string("\x06\x02\x01\x02\x84\x10", 6));

  const char* d = std::getenv("KEL_TEST_DATA");
  // Without KEL_TEST_DATA the path is relative to the working directory, so the test then has to
  // run from the directory that holds both tests and fuzz. The closing slash is needed, since the
  // seed names are appended directly.
  const std::string dir = std::string(d ? d : "tests/data") + "/../../fuzz/corpus/hw_relay_io/";
  // The variable only has to exist: an empty value or 0 switches writing on too.
  const bool write = std::getenv("KEL_WRITE_CORPUS") != nullptr;
  if (write) files::MakeDirs(dir);
  for (const auto& [name, bytes] : seeds) {
    if (write) files::WriteAllAtomic(dir + name, bytes);
    // The file is read back even when it was just written, so a failed write shows up in the
    // checks below.
    auto stored = files::ReadAll(dir + name);
    // A missing file ends the test here, before stored is dereferenced; a mismatch is only
    // recorded, and the loop goes on to the other seeds.
    ASSERT_TRUE(stored) << name;
    EXPECT_EQ(std::string(stored->begin(), stored->end()), bytes) << name;
  }
}
