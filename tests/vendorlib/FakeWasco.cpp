// A fake of the WASCO library. Boards 1.."boards" (1 unless scripted) exist and are named
// "name<n>" or "WASCO <n>"; "board0" makes board 0 exist too; "endless" makes every board
// exist; "unterminated" fills the whole information buffer without a terminator.
// wasco_openBoard gives "handle" (85 unless scripted); the reads answer "in". Every call is
// logged with its arguments in decimal.
#include <cstring>

#include "FakeKit.h"

using namespace fakekit;

namespace {
constexpr std::size_t kInfo = 256;  // the caller's buffer (hardware/wasco/DLL_wasco.h)
}

KEL_FAKE_EXPORT std::int32_t wasco_getBoardInfo(std::int32_t board, char* info) {
  Call("wasco_getBoardInfo %d", board);
  const bool exists = Has("endless") || (board >= 1 && board <= Num("boards", 1)) || (board == 0 && Has("board0"));
  if (!exists) return 1;
  if (Has("unterminated")) {
    std::memset(info, 'A', kInfo);
    return 0;
  }
  const std::string name = Text("name" + std::to_string(board), "WASCO " + std::to_string(board));
  std::snprintf(info, kInfo, "%s", name.c_str());
  return 0;
}
KEL_FAKE_EXPORT std::int32_t wasco_openBoard(std::uint16_t* handle, char* info) {
  Call("wasco_openBoard %.*s", static_cast<int>(kInfo), info);
  *handle = static_cast<std::uint16_t>(Num("handle", 85));
  return 0;
}
KEL_FAKE_EXPORT std::int32_t wasco_readAnalogInp() { Call("wasco_readAnalogInp"); return 0; }
KEL_FAKE_EXPORT std::int32_t wasco_setChannelProperties() { Call("wasco_setChannelProperties"); return 0; }
KEL_FAKE_EXPORT std::int32_t wasco_writeAnalogOut() { Call("wasco_writeAnalogOut"); return 0; }
KEL_FAKE_EXPORT std::int32_t wasco_writeAnalogOutEx() { Call("wasco_writeAnalogOutEx"); return 0; }

KEL_FAKE_EXPORT std::uint8_t wasco_inportB(std::uint16_t h, std::uint32_t o) {
  Call("wasco_inportB %u %u", h, o);
  return static_cast<std::uint8_t>(Num("in", 0));
}
KEL_FAKE_EXPORT std::uint16_t wasco_inportW(std::uint16_t h, std::uint32_t o) {
  Call("wasco_inportW %u %u", h, o);
  return static_cast<std::uint16_t>(Num("in", 0));
}
KEL_FAKE_EXPORT std::uint32_t wasco_inportD(std::uint16_t h, std::uint32_t o) {
  Call("wasco_inportD %u %u", h, o);
  return static_cast<std::uint32_t>(Num("in", 0));
}
KEL_FAKE_EXPORT void wasco_outportB(std::uint16_t h, std::uint32_t o, std::uint8_t v) {
  Call("wasco_outportB %u %u %u", h, o, v);
}
KEL_FAKE_EXPORT void wasco_outportW(std::uint16_t h, std::uint32_t o, std::uint16_t v) {
  Call("wasco_outportW %u %u %u", h, o, v);
}
KEL_FAKE_EXPORT void wasco_outportD(std::uint16_t h, std::uint32_t o, std::uint32_t v) {
  Call("wasco_outportD %u %u %u", h, o, v);
}
