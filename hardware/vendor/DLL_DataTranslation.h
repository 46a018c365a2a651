#pragma once
// The Data Translation Open Layers library ("Oldaapi32.dll", liboldaapi32.so;
// VendorBinding.h): boards are listed through a callback and opened by name; a board grants
// subsystems (A/D 0, D/A 1, digital input 2, digital output 3, counter/timer 5) by element
// number, driven here in single-value mode. Board and subsystem handles are 32-bit.
#include <cstdint>
#include <string>
#include <vector>

#include "hardware/vendor/VendorBinding.h"

extern "C" {
using OlEnumCallback = std::int32_t (*)(const char* boardName, const char* driverName, std::intptr_t data);
using OlEnumBoardsFn = std::int32_t (*)(OlEnumCallback callback, std::intptr_t data);
using OlInitializeFn = std::int32_t (*)(const char* boardName, std::uint32_t* board);
using OlBoardFn = std::int32_t (*)(std::uint32_t board);
using OlGetDassFn = std::int32_t (*)(std::uint32_t board, std::uint32_t type, std::uint32_t element, std::uint32_t* subsystem);
using OlSubFn = std::int32_t (*)(std::uint32_t subsystem);
using OlSetCodeFn = std::int32_t (*)(std::uint32_t subsystem, std::uint32_t code);
using OlSetDoubleFn = std::int32_t (*)(std::uint32_t subsystem, double value);
using OlGetCodeFn = std::int32_t (*)(std::uint32_t subsystem, std::uint32_t* code);
using OlGetSingleFn = std::int32_t (*)(std::uint32_t subsystem, std::int32_t* value, std::uint32_t channel, double gain);
using OlPutSingleFn = std::int32_t (*)(std::uint32_t subsystem, std::int32_t value, std::uint32_t channel, double gain);
using OlSetRangeFn = std::int32_t (*)(std::uint32_t subsystem, double maximum, double minimum);
using OlGetRangeFn = std::int32_t (*)(std::uint32_t subsystem, double* maximum, double* minimum);
using OlSetChannelRangeFn = std::int32_t (*)(std::uint32_t subsystem, std::uint32_t channel, double maximum, double minimum);
using OlGetChannelRangeFn = std::int32_t (*)(std::uint32_t subsystem, std::uint32_t channel, double* maximum,
                                             double* minimum);
}

struct TOpenLayersApi {
  OlEnumBoardsFn EnumBoards = nullptr;
  OlInitializeFn Initialize = nullptr;
  OlBoardFn Terminate = nullptr;
  OlGetDassFn GetDASS = nullptr;
  OlSubFn ReleaseDASS = nullptr, Config = nullptr, Start = nullptr, Stop = nullptr;
  OlGetSingleFn GetSingleValue = nullptr;
  OlPutSingleFn PutSingleValue = nullptr;
  OlSetCodeFn SetDataFlow = nullptr, SetChannelType = nullptr, SetCTMode = nullptr, SetClockSource = nullptr,
              SetGateType = nullptr, SetCascadeMode = nullptr, SetPulseType = nullptr, SetMeasureStartEdge = nullptr,
              SetMeasureStopEdge = nullptr;
  OlGetCodeFn GetChannelType = nullptr, GetEncoding = nullptr, GetResolution = nullptr, ReadEvents = nullptr;
  OlSetDoubleFn SetClockFrequency = nullptr, SetPulseWidth = nullptr;
  OlSetRangeFn SetRange = nullptr;
  OlGetRangeFn GetRange = nullptr;
  OlSetChannelRangeFn SetChannelRange = nullptr;
  OlGetChannelRangeFn GetChannelRange = nullptr;
};

TVendorFamily<TOpenLayersApi>& OpenLayersBinding();
bool LoadOpenLayers();
inline const TOpenLayersApi& OpenLayers() { return OpenLayersBinding().Table(); }

// The board names the library reports, bounded: at most kMaxBoards names of at most
// kMaxBoardName characters each (a longer name is cut there); empty while not loaded.
constexpr std::size_t kMaxBoards = 64, kMaxBoardName = 255;
std::vector<std::string> EnumerateOpenLayersBoards();
// What the enumeration callback does with one name (fuzzing reaches it directly).
void AddOpenLayersBoard(std::vector<std::string>& list, const char* name);
