#pragma once
// The WASCO library ("Wasco.dll", libwasco.so; VendorBinding.h): boards numbered from 1, each
// described by an information buffer that starts with its name, opened to a 16-bit handle whose
// registers are read and written by offset. Loaded by the WASCO constructor and driver check,
// freed at program end (UnloadWascoDLL, VendorFamilies.cpp).
#include <cstdint>
#include <string>

#include "hardware/vendor/VendorBinding.h"

// The board-information buffer: the board's zero-terminated name first; the rest is the
// library's own.
struct TWascoBoardInfo {
  char Bytes[256];
};

extern "C" {
using WascoBoardInfoFn = std::int32_t (*)(std::int32_t board, TWascoBoardInfo* info);
using WascoOpenBoardFn = std::int32_t (*)(std::uint16_t* handle, TWascoBoardInfo* info);
using WascoInBFn = std::uint8_t (*)(std::uint16_t handle, std::uint32_t offset);
using WascoInWFn = std::uint16_t (*)(std::uint16_t handle, std::uint32_t offset);
using WascoInDFn = std::uint32_t (*)(std::uint16_t handle, std::uint32_t offset);
using WascoOutBFn = void (*)(std::uint16_t handle, std::uint32_t offset, std::uint8_t value);
using WascoOutWFn = void (*)(std::uint16_t handle, std::uint32_t offset, std::uint16_t value);
using WascoOutDFn = void (*)(std::uint16_t handle, std::uint32_t offset, std::uint32_t value);
using WascoUnusedFn = std::int32_t (*)();  // the analogue entries: bound, never called
}

struct TWascoApi {
  WascoBoardInfoFn GetBoardInfo = nullptr;
  WascoOpenBoardFn OpenBoard = nullptr;
  WascoUnusedFn ReadAnalogInp = nullptr, SetChannelProperties = nullptr, WriteAnalogOut = nullptr,
                WriteAnalogOutEx = nullptr;
  WascoInBFn InportB = nullptr;
  WascoInWFn InportW = nullptr;
  WascoInDFn InportD = nullptr;
  WascoOutBFn OutportB = nullptr;
  WascoOutWFn OutportW = nullptr;
  WascoOutDFn OutportD = nullptr;
};

TVendorFamily<TWascoApi>& WascoBinding();
bool LoadWascoDLL();
void UnloadWascoDLL();
inline const TWascoApi& Wasco() { return WascoBinding().Table(); }

// The program-wide handles by board number, filled at run start and never cleared. Board
// numbers from 0 to kWascoBoards - 1 have a cell; another number has none.
constexpr int kWascoBoards = 16;
std::uint16_t* WascoBoardHandle(int board);
// The board's name from its information buffer (at most the buffer, without a terminator).
std::string WascoBoardName(const TWascoBoardInfo& info);
