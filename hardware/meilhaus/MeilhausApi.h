/*
 * Declares one table of function pointers per vendor library, along with the C signatures and the
 * numeric codes that go with them. Each table is reached in two ways: a Binding function gives the
 * TVendorFamily object that knows whether the library is loaded, and a short accessor gives a
 * read-only view of that object's table. The pointers start as null, so a caller makes sure the
 * binding is loaded before it calls through an accessor.
 */
#pragma once
// The Meilhaus libraries (VendorBinding.h): the IDS driver "meIDSmain.dll" (libmeidsmain.so),
// the model libraries "ME4000.dll", "ME1000.dll", "ME1400.dll", "ME8100.dll", "ME9x_32.dll"
// and "ME630.dll", and the 8254 counter functions of the ME-1400, ME-4600 and ME-8100 libraries,
// bound apart from their families' own tables. Plain C calls on 32-bit integers, doubles and
// their addresses.
#include <cstdint>

#include "hardware/vendor/VendorBinding.h"

using MeInt = std::int32_t;

// One entry of an IDS transfer list.
struct TMeIOSingle {
  // The library gets a plain array of these entries by address, so the order and 32-bit width of
  // the fields are a fixed layout: eight fields, 32 bytes an entry. Device counts from 0, while
  // the interface's DeviceIndex counts from 1.
  MeInt Device = 0;
  MeInt Subdevice = 0;
  MeInt Channel = 0;
  // Takes kDirRead or kDirWrite, not the 0 or 1 of a pin's Direction; the default 0 is neither
  // code.
  MeInt Dir = 0;
  // Raw driver number in both directions: filled in before a write, and read back from the same
  // entry after a read.
  MeInt Value = 0;
  MeInt TimeOut = 0;
  MeInt Flags = 0;  // 1: a digital line
  MeInt Errno = 0;  // left to the library
};

namespace meids {
// Subdevice types, transfer directions and the other codes of the IDS driver.
constexpr MeInt kTypeAO = 0x180001, kTypeAI = 0x180002, kTypeDIO = 0x180003, kTypeDO = 0x180004, kTypeDI = 0x180005,
                kTypeCounter = 0x180006, kTypeIrq = 0x180007;
// The one counter subtype the IDS interface configures and offers mode and clock rows for.
constexpr MeInt kSubtype8254 = 0x190003;
constexpr MeInt kDirRead = 0xF0001, kDirWrite = 0xF0002;
constexpr MeInt kDioInput = 0xD0001, kDioOutput = 0xD0002, kDioHighZ = 0xD0003, kDioSink = 0xD0004,
                kDioSource = 0xD0005;
// Base of a consecutive series: the mode number 0 to 5 is added to it, so mode 3 is sent as
// 0xE0004.
constexpr MeInt kCounterMode0 = 0xE0001;
// These codes follow neither the order of the clock list in the dialog nor that of the capability
// bits, so a clock is stored by its code and not by its list position.
constexpr MeInt kClockExternal = 0x40004, kClock1MHz = 0x40002, kClock10MHz = 0x40003, kClockPrevious = 0x40001;
constexpr MeInt kAISingleEnded = 0x50001, kAIDifferential = 0x50002, kAOMode = 0x60001;
constexpr MeInt kRef = 0x70001, kTrigger = 0x80001;
// kUnitAny is passed when ranges are counted, so that volt and ampere ranges are numbered in one
// list.
constexpr MeInt kUnitVolt = 0x170001, kUnitAmpere = 0x170002, kUnitAny = 0x170003;
// Compared with the fourth value from meQueryInfoDevice: either all channels travel in shared
// calls or each channel gets its own.
constexpr MeInt kTransferAll = 0x1A0001, kTransferEach = 0x1A0002;
// The most entries one meIOSingle call takes.
constexpr int kMaxEntries = 32;
// Counts a library may report before we stop believing it.
constexpr MeInt kMaxDevices = 64, kMaxSubdevices = 64, kMaxChannels = 256, kMaxRanges = 64;
}  // namespace meids

extern "C" {
using MeFn_I = MeInt (*)(MeInt);
using MeFn_PI = MeInt (*)(MeInt*);
using MeFn_IPcI = MeInt (*)(MeInt, char*, MeInt);
using MeFn_IPI = MeInt (*)(MeInt, MeInt*);
using MeFn_IIPI = MeInt (*)(MeInt, MeInt, MeInt*);
using MeFn_IIPIPI = MeInt (*)(MeInt, MeInt, MeInt*, MeInt*);
using MeFn_IIIPI = MeInt (*)(MeInt, MeInt, MeInt, MeInt*);
using MeFn_RangeInfo = MeInt (*)(MeInt, MeInt, MeInt, MeInt*, double*, double*, MeInt*);
using MeFn_InfoDevice = MeInt (*)(MeInt, MeInt*, MeInt*, MeInt*, MeInt*, MeInt*, MeInt*, MeInt*, MeInt*);
using MeFn_SingleConfig = MeInt (*)(MeInt, MeInt, MeInt, MeInt, MeInt, MeInt, MeInt, MeInt, MeInt);
using MeFn_Single = MeInt (*)(TMeIOSingle*, MeInt, MeInt);
using MeFn_III = MeInt (*)(MeInt, MeInt, MeInt);
using MeFn_PhysToDig = MeInt (*)(double, double, MeInt, double, MeInt*);
using MeFn_DigToPhys = MeInt (*)(double, double, MeInt, MeInt, MeInt, double, double*);
using MeFn_II = MeInt (*)(MeInt, MeInt);
using MeFn_IIII = MeInt (*)(MeInt, MeInt, MeInt, MeInt);
using MeFn_AISingle = MeInt (*)(MeInt, MeInt, MeInt, MeInt, MeInt, MeInt, MeInt, std::uint16_t*);
using MeFn_DigitToVolt = MeInt (*)(std::uint16_t, MeInt, double*);
using MeFn_VoltToDigit = MeInt (*)(double, std::uint16_t*);
using MeFn_AOSingle = MeInt (*)(MeInt, MeInt, MeInt, MeInt, MeInt, std::uint16_t);
using MeFn_IIPu8 = MeInt (*)(MeInt, MeInt, std::uint8_t*);
using MeFn_IIu8 = MeInt (*)(MeInt, MeInt, std::uint8_t);
using MeFn_IIPu16 = MeInt (*)(MeInt, MeInt, std::uint16_t*);
using MeFn_IIu16 = MeInt (*)(MeInt, MeInt, std::uint16_t);
using MeFn_IPu8 = MeInt (*)(MeInt, std::uint8_t*);
using MeFn_IPu16 = MeInt (*)(MeInt, std::uint16_t*);
using MeFn_Iu16 = MeInt (*)(MeInt, std::uint16_t);
using MeFn_IIPu32 = MeInt (*)(MeInt, MeInt, std::uint32_t*);
using MeFn_IIu32 = MeInt (*)(MeInt, MeInt, std::uint32_t);
using MeFn_CntWrite = MeInt (*)(MeInt, MeInt, MeInt, std::uint16_t);
}

// The query functions return their results through pointers. The interface presets those variables
// to 0 and ignores the return codes, so a query that stores nothing reads as "none".
struct TMeIDSApi {
  MeFn_I meOpen = nullptr;
  MeFn_PI meQueryNumberDevices = nullptr;
  MeFn_IPcI meQueryNameDevice = nullptr;
  MeFn_IPI meQueryNumberSubdevices = nullptr;
  MeFn_IIPIPI meQuerySubdeviceType = nullptr;
  MeFn_IIPI meQueryNumberChannels = nullptr;
  MeFn_IIPI meQuerySubdeviceCaps = nullptr;
  MeFn_IIIPI meQueryNumberRanges = nullptr;
  MeFn_RangeInfo meQueryRangeInfo = nullptr;
  MeFn_InfoDevice meQueryInfoDevice = nullptr;
  // The third argument is the channel for analog subdevices but the number of the line group for
  // digital ones; the fourth is a range number, a counter mode or a direction code, depending on
  // the subdevice type.
  MeFn_SingleConfig meIOSingleConfig = nullptr;
  MeFn_Single meIOSingle = nullptr;
  MeFn_III meIOResetSubdevice = nullptr;
  // This function and the next are a pair: both need the same minimum, maximum and scale that
  // belong to the channel's range, or the values will not match.
  MeFn_PhysToDig meUtilityPhysicalToDigital = nullptr;
  MeFn_DigToPhys meUtilityDigitalToPhysical = nullptr;
};

struct TMe4000Api {
  MeFn_AISingle me4000AISingle = nullptr;
  MeFn_DigitToVolt me4000AIDigitToVolt = nullptr;
  MeFn_VoltToDigit me4000AOVoltToDigit = nullptr;
  MeFn_AOSingle me4000AOSingle = nullptr;
  MeFn_III me4000DIOConfig = nullptr;
  MeFn_IIPu8 me4000DIOGetByte = nullptr;
  MeFn_IIu8 me4000DIOSetByte = nullptr;
};

// Ports are moved as 32-bit words here, against bytes in the ME-1400 table and 16-bit words in the
// ME-8100 table.
struct TMe1000Api {
  MeFn_IIPu32 me1000DIGetLong = nullptr;
  MeFn_IIu32 me1000DOSetLong = nullptr;
  MeFn_III me1000DIOSetPortDirection = nullptr;
};

struct TMe1400Api {
  MeFn_III me1400DIOSetPortDirection = nullptr;
  MeFn_IIPu8 me1400DIGetByte = nullptr;
  MeFn_IIu8 me1400DOSetByte = nullptr;
};

struct TMe8100Api {
  MeFn_IIPu16 me8100DIGetWord = nullptr;
  MeFn_IIu16 me8100DOSetWord = nullptr;
  MeFn_III me8100SetSinkSourceMode = nullptr;
  MeFn_II me8100DIOSetTristateON = nullptr;
  MeFn_II me8100DIOSetTristateOFF = nullptr;
};

// One library serves several card types, so the table holds separate entries for each of them, and
// the caller picks by card.
struct TMe9xApi {
  MeFn_I me94DisableInt = nullptr;
  MeFn_I me96DisableInt = nullptr;
  MeFn_IIPu8 me94DIGetByte = nullptr;
  MeFn_IIPu8 me96DIGetByte = nullptr;
  MeFn_IIu8 me95DOSetByte = nullptr;
  MeFn_IIu8 me96DOSetByte = nullptr;
};

struct TMe630Api {
  MeFn_IPu8 DIGetTTLByte = nullptr;
  MeFn_IPu8 DIGetOptoByte = nullptr;
  MeFn_Iu16 DOSetRelayWord = nullptr;
  MeFn_IPu16 DIGetRelayWord = nullptr;
};

// The 8254 functions of one card family's library.
struct TMe8254Api {
  // The counter value is 16 bits wide on writing, but CntRead stores its result through a 32-bit
  // MeInt address.
  MeFn_CntWrite CntWrite = nullptr;
  MeFn_IIPI CntRead = nullptr;
  MeFn_III CntInitSrc = nullptr;  // ME-1400 only
};

TVendorFamily<TMeIDSApi>& MeIDSBinding();
TVendorFamily<TMe4000Api>& Me4000Binding();
TVendorFamily<TMe1000Api>& Me1000Binding();
TVendorFamily<TMe1400Api>& Me1400Binding();
TVendorFamily<TMe8100Api>& Me8100Binding();
TVendorFamily<TMe9xApi>& Me9xBinding();
TVendorFamily<TMe630Api>& Me630Binding();
// family 0 ME-1400, 1 ME-4600, 2 ME-8100.
TVendorFamily<TMe8254Api>& Me8254Binding(int family);

// The loaders and the program-end unloaders.
bool LoadMeIDS();
// Unloaders are declared for the ME-4000, ME-1400, ME-8100, ME-9x and ME-630 libraries.
bool LoadME4000DLL();
void UnloadME4000DLL();
bool LoadME1000DLL();
bool LoadME1400DLL();
void UnloadME1400DLL();
bool LoadME8100DLL();
void UnloadME8100DLL();
bool LoadME9xDLL();
void UnloadME9xDLL();
bool LoadME630DLL();
void UnloadME630DLL();
// Takes the same family numbers as Me8254Binding, so each of the three libraries is loaded by
// itself.
bool LoadME8254DLL(int family);

// The accessors neither load a library nor test for one; they just return the table as it stands.
inline const TMeIDSApi& MeIDS() { return MeIDSBinding().Table(); }
inline const TMe4000Api& Me4000() { return Me4000Binding().Table(); }
inline const TMe1000Api& Me1000() { return Me1000Binding().Table(); }
inline const TMe1400Api& Me1400() { return Me1400Binding().Table(); }
inline const TMe8100Api& Me8100() { return Me8100Binding().Table(); }
inline const TMe9xApi& Me9x() { return Me9xBinding().Table(); }
inline const TMe630Api& Me630() { return Me630Binding().Table(); }
inline const TMe8254Api& Me8254(int family) { return Me8254Binding(family).Table(); }
