/*
 * Binds the entries of the Universal Library at run time and wraps its reads in helpers.
 * UniLabBinding owns the one function table, which LoadUniLab and UnloadUniLab manage and UniLab()
 * hands out. Each helper that returns bool clears its result, checks that the entry was bound,
 * makes the call and turns result code 0 into true. Callers that use the table directly have to
 * test the pointer themselves.
 */
#include "hardware/unilab/UniLab.h"

#include <cmath>

#include "platform/devices/VendorLibrary.h"

// The binding is created on the first call, so it is ready whichever code asks first. A further
// entry needs its name in the list as well as a Bind line, and the function type has to match the
// library's signature.
TVendorFamily<TUniLabApi>& UniLabBinding() {
  // The scan, background, buffer and status entries of the library are never called.
  static TVendorFamily<TUniLabApi> b{
      "cbw32.dll",
      {"cbSetConfig", "cbAIn", "cbVIn", "cbAOut", "cbDBitIn", "cbDBitOut", "cbDConfigBit", "cbDConfigPort", "cbDIn",
       "cbDOut", "cbCLoad32", "cbCIn32", "cbTIn", "cbToEngUnits", "cbFromEngUnits"},
      [](const vendor::TLibrary& l, TUniLabApi& a) {
        a.SetConfig = l.Bind<CbSetConfigFn>("cbSetConfig");
        a.AIn = l.Bind<CbAInFn>("cbAIn");
        a.VIn = l.Bind<CbVInFn>("cbVIn");
        a.AOut = l.Bind<CbAOutFn>("cbAOut");
        a.DBitIn = l.Bind<CbDBitInFn>("cbDBitIn");
        a.DBitOut = l.Bind<CbDBitOutFn>("cbDBitOut");
        a.DConfigBit = l.Bind<CbDConfigBitFn>("cbDConfigBit");
        a.DConfigPort = l.Bind<CbDConfigPortFn>("cbDConfigPort");
        a.DIn = l.Bind<CbDInFn>("cbDIn");
        a.DOut = l.Bind<CbDOutFn>("cbDOut");
        a.CLoad32 = l.Bind<CbCLoad32Fn>("cbCLoad32");
        a.CIn32 = l.Bind<CbCIn32Fn>("cbCIn32");
        a.TIn = l.Bind<CbTInFn>("cbTIn");
        a.ToEngUnits = l.Bind<CbToEngUnitsFn>("cbToEngUnits");
        a.FromEngUnits = l.Bind<CbFromEngUnitsFn>("cbFromEngUnits");
      }};
  return b;
}

bool LoadUniLab() { return UniLabBinding().Load(); }
void UnloadUniLab() { UniLabBinding().Unload(); }

namespace ul {

// A library that lacks an entry never gets that call: it counts as refused.
bool AIn(int board, int channel, int range, std::uint16_t& raw) {
  raw = 0;
  return UniLab().AIn && UniLab().AIn(board, channel, range, &raw) == 0;
}

// A value that is no number (NaN, infinity) counts as a refused read: the pin keeps its value,
// as with every other device library.
bool ToEngUnits(int board, int range, std::uint16_t raw, float& volts) {
  volts = 0;
  return UniLab().ToEngUnits && UniLab().ToEngUnits(board, range, raw, &volts) == 0 && std::isfinite(volts);
}

bool VIn(int board, int channel, float& volts) {
  volts = 0;
  // The two zeros are the range and the options, which callers cannot choose here.
  return UniLab().VIn && UniLab().VIn(board, channel, 0, &volts, 0) == 0 && std::isfinite(volts);
}

bool TIn(int board, int channel, int scale, int options, float& value) {
  value = 0;
  return UniLab().TIn && UniLab().TIn(board, channel, scale, &value, options) == 0 && std::isfinite(value);
}

bool DIn(int board, int port, std::uint16_t& value) {
  value = 0;
  return UniLab().DIn && UniLab().DIn(board, port, &value) == 0;
}

bool DBitIn(int board, int bit, std::uint16_t& value) {
  value = 0;
  // The port type goes before the bit number; both are plain ints, so the compiler would not
  // notice a swap.
  return UniLab().DBitIn && UniLab().DBitIn(board, kBitPort, bit, &value) == 0;
}

bool CIn32(int board, std::uint32_t& count) {
  count = 0;
  return UniLab().CIn32 && UniLab().CIn32(board, kCounter, &count) == 0;
}

bool FromEngUnits(int board, int range, float value, std::uint16_t& raw) {
  raw = 0;
  // The result is an integer, so no check for a finite number is needed.
  return UniLab().FromEngUnits && UniLab().FromEngUnits(board, range, value, &raw) == 0;
}

void SetChannelCount(int board, int channels) {
  // The arguments are info type 2, the board, device number 0, item 7 and the new value.
  if (UniLab().SetConfig) UniLab().SetConfig(2, board, 0, 7, channels);
}

}  // namespace ul

KEL_VENDOR_ENTRIES(UniLabBinding())
