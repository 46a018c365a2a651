// The starting inputs of the MIDI, joystick and OPC fuzz target (fuzz/corpus/hw_opc_midi_js)
// are made by our own writers and fakes; this test keeps them current (KEL_WRITE_CORPUS=1 writes
// them anew).
#include <gtest/gtest.h>
#include <linux/joystick.h>

#include <cstdlib>
#include <cstring>

#include "SerialFixture.h"
#include "hardware/joystick/Io_joyst.h"
#include "hardware/midi/Io_midi.h"
#include "hardware/opc/Io_opc.h"
#include "platform/Files.h"
#include "platform/devices/Midi.h"
#include "platform/devices/Opc.h"

namespace {

class OpcMidiJsSeeds : public SerialTest {};

// The leading byte tells the inputs apart: 0 stands before joystick events, 1 before MIDI bytes, 2
// before each OPC value and 3 to 9 before the device records, one number per class. A changed
// number needs the stored files written anew.
std::string Seed(std::uint8_t kind, const ByteBuffer& body) {
  return std::string(1, static_cast<char>(kind)) + std::string(body.begin(), body.end());
}

// The arguments come as type, number, value, but the kernel's struct holds time, value, type,
// number, so the initialiser reorders them. The copy takes the struct as it lies in memory, eight
// bytes in the host's byte order, with the time left at 0.
std::string Js(std::uint8_t type, std::uint8_t number, std::int16_t value) {
  js_event e{0, value, type, number};
  std::string s(sizeof e, '\0');
  std::memcpy(s.data(), &e, sizeof e);
  return s;
}

}  // namespace

TEST_F(OpcMidiJsSeeds, MatchTheWriters) {
  std::vector<std::pair<std::string, std::string>> seeds;
  // The explicit length keeps the leading zero byte; built from the bare literal, the string would
  // end there and be empty.
  seeds.emplace_back("js_pad", std::string("\x00\x07", 2) + Js(JS_EVENT_AXIS | JS_EVENT_INIT, 0, -32767) +
                                   Js(JS_EVENT_AXIS, 6, 32767) + Js(JS_EVENT_AXIS, 7, -32767) +
                                   Js(JS_EVENT_BUTTON, 0, 1) + Js(JS_EVENT_BUTTON, 2, 1));
  // Note on, running status, note off, a system exclusive, a clock inside a message.
  seeds.emplace_back("midi_notes", std::string("\x01\x00\x93\x3D\x64\x3C\x00\x80\x3C\x40", 10));
  // B2 07 0B is a controller change with the clock F8 between its two data bytes. The length 14
  // carries the string past the zero in E0 00 40.
  seeds.emplace_back("midi_mixed", std::string("\x01\x12\xF0\x7E\x01\xF7\xB2\x07\xF8\x0B\xE0\x00\x40\xFA", 14));
  const auto d = opc::DoubleVariant(1.5), s = opc::StringVariant("open"), i = opc::Int32Variant(-7);
  seeds.emplace_back("opc_double", Seed(2, ByteBuffer(d.begin(), d.end())));
  seeds.emplace_back("opc_string", Seed(2, ByteBuffer(s.begin(), s.end())));
  seeds.emplace_back("opc_int", Seed(2, ByteBuffer(i.begin(), i.end())));
  TMIDIInterface out;
  out.SetType(2);
  seeds.emplace_back("record_TMIDIInterface", Seed(3, RecordOf(out)));
  TMIDIReceiveInterface in;
  in.SetType(2);
  in.Port()->SetChannelFixed(true);
  seeds.emplace_back("record_TMIDIReceiveInterface", Seed(4, RecordOf(in)));
  TMIDIThruInterface thru;
  thru.SecondDevice = 2;
  seeds.emplace_back("record_TMIDIThruInterface", Seed(5, RecordOf(thru)));
  TOPC_DA2_ReadClient r;
  r.ProgId = "Kel.Sim.1";
  r.Items = {TItemData{"A"}, TItemData{"B"}};
  seeds.emplace_back("record_TOPC_DA2_ReadClient", Seed(6, RecordOf(r)));
  TOPC_DA2_WriteClient w;
  w.Host = "plant";
  w.ProgId = "Kel.Sim.1";
  w.Items = {TItemData{"B"}};
  seeds.emplace_back("record_TOPC_DA2_WriteClient", Seed(7, RecordOf(w)));
  TJoystick js;
  js.BaseAddress = 3;
  seeds.emplace_back("record_TJoystick", Seed(8, RecordOf(js)));
  TGamePad pad;
  seeds.emplace_back("record_TGamePad", Seed(9, RecordOf(pad)));

  const char* dd = std::getenv("KEL_TEST_DATA");
  const std::string dir = std::string(dd ? dd : "tests/data") + "/../../fuzz/corpus/hw_opc_midi_js/";
  // Being set is enough: KEL_WRITE_CORPUS=0 writes as well.
  const bool write = std::getenv("KEL_WRITE_CORPUS") != nullptr;
  if (write) files::MakeDirs(dir);
  for (const auto& [name, bytes] : seeds) {
    if (write) files::WriteAllAtomic(dir + name, bytes);
    auto stored = files::ReadAll(dir + name);
    // A missing file ends the test here, while differing bytes below let the remaining seeds be
    // compared too.
    ASSERT_TRUE(stored) << name;
    EXPECT_EQ(std::string(stored->begin(), stored->end()), bytes) << name;
  }
}
