// The readers of the MIDI, joystick and OPC devices, chosen by the first byte of the input (mod
// 10):
//   0  js_event records of a joystick device, fed in pieces whose size the second byte picks
//   1  MIDI bytes as a device sends them: parsed into short messages, which go through the
//      filter and queue of a receive port of the kind the second byte picks and are shown
//   2  an OPC value as variant bytes
//   3..9 a record of MIDI OUT, MIDI IN, MIDI THRU, the OPC read and write clients, the joystick
//      and the game pad
// Nothing may crash, hang, or grow beyond its bound.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Stream.h"
#include "fuzz/common/FuzzCommon.h"
#include "fuzz/common/RecordFuzz.h"
#include "hardware/joystick/Io_joyst.h"
#include "hardware/midi/Io_midi.h"
#include "hardware/opc/Io_opc.h"
#include "platform/devices/Joystick.h"
#include "platform/devices/Midi.h"
#include "platform/devices/Opc.h"

namespace {

using fuzz::ReadRecord;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  if (size < 1) return 0;
  const std::uint8_t which = data[0];
  ++data;
  --size;
  switch (which % 10) {
    case 0: {
      if (size < 1) break;
      const std::size_t piece = 1 + data[0] % 16;
      joy::TJsReader reader;
      for (std::size_t at = 1; at < size; at += piece) reader.Feed(data + at, std::min(piece, size - at));
      const auto& s = reader.State();
      if (s.Pov != joy::kPovCentred && s.Pov > 31500) __builtin_trap();
      break;
    }
    case 1: {
      if (size < 1) break;
      std::vector<std::uint32_t> msgs;
      midi::ParseShortMessages(data + 1, size - 1, msgs);
      TMIDIReceiveInterface d;
      d.SetType(data[0] % TMIDIInterface::kMessageTypes);
      d.Port()->SetChannelFixed(data[0] & 0x10);
      d.Port()->SetParamFixed(data[0] & 0x20);
      d.Port()->SimStart();
      for (std::uint32_t m : msgs) {
        if (m & 0xFF000000u || !(m & 0x80)) __builtin_trap();
        d.Port()->Receive(m);
      }
      if (d.Port()->Queued() > TMidiPort::kQueueLimit) __builtin_trap();
      for (int i = 0; i < 200; ++i) d.Port()->MachEsJetzt();
      break;
    }
    case 2: {
      std::string text;
      std::uint16_t type = 0;
      // A string is never longer than its bytes; a number's text is (a double in full is over
      // 300 characters), but bounded.
      if (opc::ReadVariant(data, size, text, type) && text.size() > size + 512) __builtin_trap();
      break;
    }
    case 3: ReadRecord<TMIDIInterface>(data, size); break;
    case 4: ReadRecord<TMIDIReceiveInterface>(data, size); break;
    case 5: ReadRecord<TMIDIThruInterface>(data, size); break;
    case 6: ReadRecord<TOPC_DA2_ReadClient>(data, size); break;
    case 7: ReadRecord<TOPC_DA2_WriteClient>(data, size); break;
    case 8: ReadRecord<TJoystick>(data, size); break;
    case 9: ReadRecord<TGamePad>(data, size); break;
  }
  return 0;
}
