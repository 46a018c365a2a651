/*
 * Binds the entries of the WASCO library to a table of function pointers and keeps one handle cell
 * per board number for the whole program. Callers load the library first, then have it write a
 * board's handle into its cell, and later read that cell to reach the registers.
 */
#include "hardware/wasco/DLL_wasco.h"

#include <array>
#include <cstring>
#include <string>

#include "platform/devices/VendorLibrary.h"

TVendorFamily<TWascoApi>& WascoBinding() {
  static TVendorFamily<TWascoApi> b{
      "Wasco.dll",
      {"wasco_getBoardInfo", "wasco_openBoard", "wasco_inportB", "wasco_inportW", "wasco_inportD", "wasco_outportB",
       "wasco_outportW", "wasco_outportD"},
      [](const vendor::TLibrary& l, TWascoApi& a) {
        a.GetBoardInfo = l.Bind<WascoBoardInfoFn>("wasco_getBoardInfo");
        a.OpenBoard = l.Bind<WascoOpenBoardFn>("wasco_openBoard");
        // This and the next three names are absent from the list above, which holds just the
        // entries the board calls.
        a.ReadAnalogInp = l.Bind<WascoUnusedFn>("wasco_readAnalogInp");
        a.SetChannelProperties = l.Bind<WascoUnusedFn>("wasco_setChannelProperties");
        a.WriteAnalogOut = l.Bind<WascoUnusedFn>("wasco_writeAnalogOut");
        a.WriteAnalogOutEx = l.Bind<WascoUnusedFn>("wasco_writeAnalogOutEx");
        a.InportB = l.Bind<WascoInBFn>("wasco_inportB");
        a.InportW = l.Bind<WascoInWFn>("wasco_inportW");
        a.InportD = l.Bind<WascoInDFn>("wasco_inportD");
        a.OutportB = l.Bind<WascoOutBFn>("wasco_outportB");
        a.OutportW = l.Bind<WascoOutWFn>("wasco_outportW");
        a.OutportD = l.Bind<WascoOutDFn>("wasco_outportD");
      }};
  return b;
}

bool LoadWascoDLL() { return WascoBinding().Load(); }
void UnloadWascoDLL() { WascoBinding().Unload(); }

std::uint16_t* WascoBoardHandle(int board) {
  static std::array<std::uint16_t, kWascoBoards> handles{};
  if (board < 0 || board >= kWascoBoards) return nullptr;
  return &handles[static_cast<std::size_t>(board)];
}

std::string WascoBoardName(const TWascoBoardInfo& info) {
  // A name that fills the whole buffer has no terminator, so the search is bounded and the length
  // then falls back to the buffer's 256 bytes.
  const void* end = std::memchr(info.Bytes, 0, sizeof info.Bytes);
  const std::size_t n = end ? static_cast<std::size_t>(static_cast<const char*>(end) - info.Bytes) : sizeof info.Bytes;
  return std::string(info.Bytes, n);
}

KEL_VENDOR_ENTRIES(WascoBinding())
