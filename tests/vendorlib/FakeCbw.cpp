// A fake of the Universal Library. Script keys: "ain.<channel>.<range code>" (the raw count
// of cbAIn; none: 0), "din.<port>", "dbit.<bit>", "count" (cbCIn32), "tin.<channel>",
// "vin.<channel>" (values as text), "fail.<entry>" (that entry answers the error code given
// and writes nothing). cbToEngUnits maps a raw count linearly over -M..M of the range code
// (12 bits), or answers "eng" when set (any text strtod reads, "nan" too); cbFromEngUnits gives the value in thousandths. Every call is logged with its
// arguments, floats with three decimals.
#include <cmath>

#include "FakeKit.h"

using namespace fakekit;
using U16 = std::uint16_t;
using U32 = std::uint32_t;

namespace {
int Failed(const char* entry) { return static_cast<int>(Num(std::string("fail.") + entry, 0)); }
double RangeMax(int code) {
  switch (code) {
    case 15: return 20;
    case 1: return 10;
    case 0: return 5;
    case 16: return 4;
    case 2: return 2.5;
    case 14: return 2;
    case 3: return 1.25;
    case 4: return 1;
    default: return 10;
  }
}
std::string Key(const char* k, int a) { return std::string(k) + "." + std::to_string(a); }
}  // namespace

KEL_FAKE_EXPORT int cbSetConfig(int info, int board, int dev, int item, int value) {
  Call("cbSetConfig %d %d %d %d %d", info, board, dev, item, value);
  return Failed("cbSetConfig");
}
KEL_FAKE_EXPORT int cbAIn(int board, int ch, int range, U16* raw) {
  Call("cbAIn %d %d %d", board, ch, range);
  if (int e = Failed("cbAIn")) return e;
  *raw = static_cast<U16>(Num(Key("ain", ch) + "." + std::to_string(range), 0));
  return 0;
}
KEL_FAKE_EXPORT int cbToEngUnits(int board, int range, U16 raw, float* v) {
  Call("cbToEngUnits %d %d %u", board, range, raw);
  if (int e = Failed("cbToEngUnits")) return e;
  const double m = RangeMax(range);
  *v = Has("eng") ? static_cast<float>(std::strtod(Text("eng").c_str(), nullptr))
                  : static_cast<float>(-m + raw * 2 * m / 4095.0);
  return 0;
}
KEL_FAKE_EXPORT int cbFromEngUnits(int board, int range, float v, U16* raw) {
  Call("cbFromEngUnits %d %d %.3f", board, range, v);
  if (int e = Failed("cbFromEngUnits")) return e;
  *raw = static_cast<U16>(std::lround(v * 1000));
  return 0;
}
KEL_FAKE_EXPORT int cbAOut(int board, int ch, int range, U16 raw) {
  Call("cbAOut %d %d %d %u", board, ch, range, raw);
  return Failed("cbAOut");
}
KEL_FAKE_EXPORT int cbVIn(int board, int ch, int range, float* v, int options) {
  Call("cbVIn %d %d %d %d", board, ch, range, options);
  if (int e = Failed("cbVIn")) return e;
  *v = static_cast<float>(std::strtod(Text(Key("vin", ch), "0").c_str(), nullptr));
  return 0;
}
KEL_FAKE_EXPORT int cbTIn(int board, int ch, int scale, float* v, int options) {
  Call("cbTIn %d %d %d %d", board, ch, scale, options);
  if (int e = Failed("cbTIn")) return e;
  *v = static_cast<float>(std::strtod(Text(Key("tin", ch), "0").c_str(), nullptr));
  return 0;
}
KEL_FAKE_EXPORT int cbDConfigPort(int board, int port, int dir) {
  Call("cbDConfigPort %d %d %d", board, port, dir);
  return Failed("cbDConfigPort");
}
KEL_FAKE_EXPORT int cbDConfigBit(int board, int type, int bit, int dir) {
  Call("cbDConfigBit %d %d %d %d", board, type, bit, dir);
  return Failed("cbDConfigBit");
}
KEL_FAKE_EXPORT int cbDIn(int board, int port, U16* v) {
  Call("cbDIn %d %d", board, port);
  if (int e = Failed("cbDIn")) return e;
  *v = static_cast<U16>(Num(Key("din", port), 0));
  return 0;
}
KEL_FAKE_EXPORT int cbDOut(int board, int port, U16 v) {
  Call("cbDOut %d %d %u", board, port, v);
  return Failed("cbDOut");
}
KEL_FAKE_EXPORT int cbDBitIn(int board, int type, int bit, U16* v) {
  Call("cbDBitIn %d %d %d", board, type, bit);
  if (int e = Failed("cbDBitIn")) return e;
  *v = static_cast<U16>(Num(Key("dbit", bit), 0));
  return 0;
}
KEL_FAKE_EXPORT int cbDBitOut(int board, int type, int bit, U16 v) {
  Call("cbDBitOut %d %d %d %u", board, type, bit, v);
  return Failed("cbDBitOut");
}
KEL_FAKE_EXPORT int cbCLoad32(int board, int counter, U32 v) {
  Call("cbCLoad32 %d %d %u", board, counter, v);
  return Failed("cbCLoad32");
}
KEL_FAKE_EXPORT int cbCIn32(int board, int counter, U32* v) {
  Call("cbCIn32 %d %d", board, counter);
  if (int e = Failed("cbCIn32")) return e;
  *v = static_cast<U32>(Num("count", 0));
  return 0;
}
