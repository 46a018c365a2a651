// A fake of the Meilhaus libraries: the IDS driver and the model libraries in one file, installed
// under each Windows name. Script keys of the IDS driver: "devices", "name.<d>",
// "subdevices.<d>", "type.<d>.<s>", "subtype.<d>.<s>", "channels.<d>.<s>", "caps.<d>.<s>",
// "ranges.<d>.<s>", "range.<d>.<s>.<r>" ("unit min max scale"), "info4" (the transfer mode
// code), "read.<channel>" (what a read entry gets). Model libraries: "ai.<channel>" (raw),
// "in.<port>" (a port's input bits), "relays" (the ME-630's relay word), "count" (a counter).
// Transfers log each entry as channel/R|W/value.
#include <cmath>
#include <cstring>

#include "FakeKit.h"

using namespace fakekit;
using I = std::int32_t;

namespace {
// The caller passes an array of these by plain pointer, so the order and the 32-bit width of the
// eight fields must match the caller's own struct. A change here would shift every entry after the
// first.
struct Entry {
  I Device, Subdevice, Channel, Dir, Value, TimeOut, Flags, Errno;
};
// The longer forms build on the shorter ones: K("range", 0, 1, 2) extends "range.0.1" to
// "range.0.1.2".
std::string K(const char* p, I a) { return std::string(p) + "." + std::to_string(a); }
std::string K(const char* p, I a, I b) { return K(p, a) + "." + std::to_string(b); }
std::string K(const char* p, I a, I b, I c) { return K(p, a, b) + "." + std::to_string(c); }
}  // namespace

// ---- IDS ----------------------------------------------------------------------------------------

KEL_FAKE_EXPORT I meOpen(I flags) {
  Call("meOpen %d", flags);
  return 0;
}
// The meQuery entries down to meQueryInfoDevice write no log line, so a test that compares the log
// does not depend on how often the caller asks. Without a "devices" key there are no devices to
// find.
KEL_FAKE_EXPORT I meQueryNumberDevices(I* n) {
  *n = static_cast<I>(Num("devices", 0));
  return 0;
}
KEL_FAKE_EXPORT I meQueryNameDevice(I d, char* buf, I size) {
  const std::string name = Text(K("name", d), "ME-Fake");
  if (size > 0) {
    // strncpy adds no terminator when the name fills the space, hence the explicit zero in the
    // last byte. With size 4, "ME-Fake" arrives as "ME-". A size of 0 or less leaves the buffer
    // untouched.
    std::strncpy(buf, name.c_str(), static_cast<std::size_t>(size) - 1);
    buf[size - 1] = '\0';
  }
  return 0;
}
// The counts of subdevices, channels and ranges default to 0, so a test must script each level
// that the caller is to walk through.
KEL_FAKE_EXPORT I meQueryNumberSubdevices(I d, I* n) {
  *n = static_cast<I>(Num(K("subdevices", d), 0));
  return 0;
}
KEL_FAKE_EXPORT I meQuerySubdeviceType(I d, I s, I* type, I* subtype) {
  *type = static_cast<I>(Num(K("type", d, s), 0));
  *subtype = static_cast<I>(Num(K("subtype", d, s), 0));
  return 0;
}
KEL_FAKE_EXPORT I meQueryNumberChannels(I d, I s, I* n) {
  *n = static_cast<I>(Num(K("channels", d, s), 0));
  return 0;
}
KEL_FAKE_EXPORT I meQuerySubdeviceCaps(I d, I s, I* caps) {
  *caps = static_cast<I>(Num(K("caps", d, s), 0));
  return 0;
}
// The unit does not filter the count: the same "ranges" key answers for whatever unit is asked.
KEL_FAKE_EXPORT I meQueryNumberRanges(I d, I s, I unit, I* n) {
  (void)unit;
  *n = static_cast<I>(Num(K("ranges", d, s), 0));
  return 0;
}
KEL_FAKE_EXPORT I meQueryRangeInfo(I d, I s, I r, I* unit, double* min, double* max, I* scale) {
  const std::string t = Text(K("range", d, s, r), "");
  long long u = 0, sc = 0;
  double lo = 0, hi = 0;
  // All four fields must parse. A shorter text may already have filled some of them, so they are
  // all cleared together, and a range without a key comes out as zeros too. The text "1 -10 10
  // 4095" gives unit 1, -10 to 10, scale 4095.
  if (std::sscanf(t.c_str(), "%lli %lf %lf %lli", &u, &lo, &hi, &sc) != 4) u = sc = 0, lo = hi = 0;
  *unit = static_cast<I>(u);
  *min = lo;
  *max = hi;
  *scale = static_cast<I>(sc);
  return 0;
}
// The seven outputs other than mode get the same filler, so a caller that picks the wrong one sees
// 7 instead of the scripted code.
KEL_FAKE_EXPORT I meQueryInfoDevice(I d, I* a, I* b, I* c, I* mode, I* e, I* f, I* g, I* h) {
  (void)d;
  *a = *b = *c = *e = *f = *g = *h = 7;
  *mode = static_cast<I>(Num("info4", 0x1A0001));
  return 0;
}
KEL_FAKE_EXPORT I meIOSingleConfig(I d, I s, I ch, I cfg, I mode, I a6, I a7, I a8, I a9) {
  // The codes from cfg to a7 are logged in hex and the other arguments in decimal, so an expected
  // line must write a cfg of 16 as 0x10.
  Call("meIOSingleConfig %d %d %d 0x%X 0x%X 0x%X 0x%X %d %d", d, s, ch, cfg, mode, a6, a7, a8, a9);
  return 0;
}
// The whole list becomes one log line, which shows how the caller grouped its transfers. Device,
// Subdevice and the other fields not printed stay invisible to the test.
KEL_FAKE_EXPORT I meIOSingle(Entry* list, I count, I arg) {
  std::string line = "meIOSingle " + std::to_string(count);
  for (I i = 0; i < count; ++i) {
    Entry& e = list[i];
    // This one direction code counts as a read; an entry with any other value is treated as a
    // write.
    const bool read = e.Dir == 0xF0001;
    // The value is logged before the answer replaces it, so a read shows what the caller left in
    // the field. Channel 3 with Value 0 logs "3/R/0", even if "read.3" then delivers 500.
    line += " " + std::to_string(e.Channel) + (read ? "/R/" : "/W/") + std::to_string(e.Value);
    if (read) e.Value = static_cast<I>(Num(K("read", e.Channel), 0));
    // Errno is cleared for reads and writes alike, so no single entry can report a failure.
    e.Errno = 0;
  }
  (void)arg;
  // The finished line goes in as an argument, not as the format. Call cuts it to its 4096-byte
  // buffer, terminator included.
  Call("%s", line.c_str());
  return 0;
}
KEL_FAKE_EXPORT I meIOResetSubdevice(I d, I s, I flags) {
  Call("meIOResetSubdevice %d %d %d", d, s, flags);
  return 0;
}
// Maps min to max linearly onto 0 to scale and rounds to the nearest step: 0 V in -10 to 10 with
// scale 4095 is 2047.5, which becomes 2048. An empty or reversed range gives 0 and avoids a
// division by zero.
KEL_FAKE_EXPORT I meUtilityPhysicalToDigital(double min, double max, I scale, double phys, I* raw) {
  *raw = max > min ? static_cast<I>(std::lround((phys - min) / (max - min) * scale)) : 0;
  return 0;
}
// The inverse of meUtilityPhysicalToDigital, exact to within the rounding: raw 2048 in -10 to 10
// with scale 4095 gives about 0.0024. A scale of 0 or less gives 0. The two unnamed arguments have
// no effect.
KEL_FAKE_EXPORT I meUtilityDigitalToPhysical(double min, double max, I scale, I raw, I, double, double* phys) {
  *phys = scale > 0 ? min + raw * (max - min) / scale : 0;
  return 0;
}

// ---- ME-4600 ------------------------------------------------------------------------------------

KEL_FAKE_EXPORT I me4000AISingle(I card, I ch, I range, I mode, I trig, I, I, std::uint16_t* raw) {
  // The two unnamed arguments are not logged, so a test cannot see what the caller passed there.
  Call("me4000AISingle %d %d 0x%X 0x%X 0x%X", card, ch, range, mode, trig);
  *raw = static_cast<std::uint16_t>(Num(K("ai", ch), 0));
  return 0;
}
KEL_FAKE_EXPORT I me4000AIDigitToVolt(std::uint16_t raw, I range, double* volts) {
  (void)range;
  *volts = raw / 1000.0;
  return 0;
}
// Maps -10 to 10 V onto 0 to 4095, rounded to the nearest step: 0 V gives 2048 and 10 V gives
// 4095. The log shows the voltage with three decimals.
KEL_FAKE_EXPORT I me4000AOVoltToDigit(double volts, std::uint16_t* raw) {
  Call("me4000AOVoltToDigit %.3f", volts);
  *raw = static_cast<std::uint16_t>(std::lround((volts + 10.0) / 20.0 * 4095.0));
  return 0;
}
KEL_FAKE_EXPORT I me4000AOSingle(I card, I ch, I mode, I, I, std::uint16_t raw) {
  Call("me4000AOSingle %d %d 0x%X %d", card, ch, mode, raw);
  return 0;
}
KEL_FAKE_EXPORT I me4000DIOConfig(I card, I port, I dir) {
  Call("me4000DIOConfig %d %d 0x%X", card, port, dir);
  return 0;
}
// The port number picks the key, "in.0" or "in.1" for example, and the cast keeps the low eight
// bits: a scripted 0x1FF reads as 0xFF.
KEL_FAKE_EXPORT I me4000DIOGetByte(I card, I port, std::uint8_t* b) {
  Call("me4000DIOGetByte %d %d", card, port);
  *b = static_cast<std::uint8_t>(Num(K("in", port), 0));
  return 0;
}
KEL_FAKE_EXPORT I me4000DIOSetByte(I card, I port, std::uint8_t b) {
  Call("me4000DIOSetByte %d %d %d", card, port, b);
  return 0;
}

// ---- ME-1000, ME-1400, ME-8100 ------------------------------------------------------------------

KEL_FAKE_EXPORT I me1000DIGetLong(I card, I port, std::uint32_t* v) {
  Call("me1000DIGetLong %d %d", card, port);
  *v = static_cast<std::uint32_t>(Num(K("in", port), 0));
  return 0;
}
KEL_FAKE_EXPORT I me1000DOSetLong(I card, I port, std::uint32_t v) {
  Call("me1000DOSetLong %d %d %u", card, port, v);
  return 0;
}
KEL_FAKE_EXPORT I me1000DIOSetPortDirection(I card, I port, I dir) {
  Call("me1000DIOSetPortDirection %d %d %d", card, port, dir);
  return 0;
}
KEL_FAKE_EXPORT I me1400DIOSetPortDirection(I card, I port, I dir) {
  Call("me1400DIOSetPortDirection %d %d %d", card, port, dir);
  return 0;
}
KEL_FAKE_EXPORT I me1400DIGetByte(I card, I port, std::uint8_t* v) {
  Call("me1400DIGetByte %d %d", card, port);
  *v = static_cast<std::uint8_t>(Num(K("in", port), 0));
  return 0;
}
KEL_FAKE_EXPORT I me1400DOSetByte(I card, I port, std::uint8_t v) {
  Call("me1400DOSetByte %d %d %d", card, port, v);
  return 0;
}
// Uses the same "in.<port>" key as the byte and long reads, here cut to 16 bits.
KEL_FAKE_EXPORT I me8100DIGetWord(I card, I port, std::uint16_t* v) {
  Call("me8100DIGetWord %d %d", card, port);
  *v = static_cast<std::uint16_t>(Num(K("in", port), 0));
  return 0;
}
KEL_FAKE_EXPORT I me8100DOSetWord(I card, I port, std::uint16_t v) {
  Call("me8100DOSetWord %d %d %d", card, port, v);
  return 0;
}
KEL_FAKE_EXPORT I me8100SetSinkSourceMode(I card, I port, I mode) {
  Call("me8100SetSinkSourceMode %d %d %d", card, port, mode);
  return 0;
}
KEL_FAKE_EXPORT I me8100DIOSetTristateON(I card, I port) {
  Call("me8100DIOSetTristateON %d %d", card, port);
  return 0;
}
KEL_FAKE_EXPORT I me8100DIOSetTristateOFF(I card, I port) {
  Call("me8100DIOSetTristateOFF %d %d", card, port);
  return 0;
}

// ---- ME-9x, ME-630 ------------------------------------------------------------------------------

KEL_FAKE_EXPORT I me94DisableInt(I card) {
  Call("me94DisableInt %d", card);
  return 0;
}
KEL_FAKE_EXPORT I me96DisableInt(I card) {
  Call("me96DisableInt %d", card);
  return 0;
}
KEL_FAKE_EXPORT I me94DIGetByte(I card, I port, std::uint8_t* v) {
  Call("me94DIGetByte %d %d", card, port);
  *v = static_cast<std::uint8_t>(Num(K("in", port), 0));
  return 0;
}
KEL_FAKE_EXPORT I me96DIGetByte(I card, I port, std::uint8_t* v) {
  Call("me96DIGetByte %d %d", card, port);
  *v = static_cast<std::uint8_t>(Num(K("in", port), 0));
  return 0;
}
KEL_FAKE_EXPORT I me95DOSetByte(I card, I port, std::uint8_t v) {
  Call("me95DOSetByte %d %d %d", card, port, v);
  return 0;
}
KEL_FAKE_EXPORT I me96DOSetByte(I card, I port, std::uint8_t v) {
  Call("me96DOSetByte %d %d %d", card, port, v);
  return 0;
}
// There is no port argument here, so the keys are fixed: the TTL byte comes from "in.0" and the
// opto byte from "in.1".
KEL_FAKE_EXPORT I _me630DIGetTTLByte(I card, std::uint8_t* v) {
  Call("_me630DIGetTTLByte %d", card);
  *v = static_cast<std::uint8_t>(Num("in.0", 0));
  return 0;
}
KEL_FAKE_EXPORT I _me630DIGetOptoByte(I card, std::uint8_t* v) {
  Call("_me630DIGetOptoByte %d", card);
  *v = static_cast<std::uint8_t>(Num("in.1", 0));
  return 0;
}
KEL_FAKE_EXPORT I _me630DOSetRelayWord(I card, std::uint16_t w) {
  Call("_me630DOSetRelayWord %d %d", card, w);
  // The written word goes into the script, where _me630DIGetRelayWord finds it: after writing 5,
  // the next read gives 5. A value the test has put under "relays" therefore lasts until the first
  // write, and KelFakeReset drops either one.
  Script()["relays"] = std::to_string(w);
  return 0;
}
KEL_FAKE_EXPORT I _me630DIGetRelayWord(I card, std::uint16_t* w) {
  Call("_me630DIGetRelayWord %d", card);
  *w = static_cast<std::uint16_t>(Num("relays", 0));
  return 0;
}

// ---- 8254 counters ------------------------------------------------------------------------------

#define KEL_FAKE_COUNTER(fam)                                                  \
  KEL_FAKE_EXPORT I fam##CntWrite(I card, I counter, I mode, std::uint16_t v) { \
    Call(#fam "CntWrite %d %d 0x%X %d", card, counter, mode, v);               \
    return 0;                                                                  \
  }                                                                            \
  KEL_FAKE_EXPORT I fam##CntRead(I card, I counter, I* v) {                    \
    Call(#fam "CntRead %d %d", card, counter);                                 \
    *v = static_cast<I>(Num("count", 0));                                      \
    return 0;                                                                  \
  }
// Each use creates a CntWrite and a CntRead for one family. Reads take "count" whichever counter
// is asked, and a write does not change it.
KEL_FAKE_COUNTER(me1400)
KEL_FAKE_COUNTER(me4000)
KEL_FAKE_COUNTER(me8100)
KEL_FAKE_EXPORT I me1400CntInitSrc(I card, I counter, I source) {
  Call("me1400CntInitSrc %d %d %d", card, counter, source);
  return 0;
}
