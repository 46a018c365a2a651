// A fake of the Data Translation Open Layers library. The enumeration calls the callback with
// each name of script key "boards" (";"-separated; default "DT9812(00)"); olDaInitialize opens
// a listed board as handle 11 and fails (status 1, handle 0) for any other name; subsystem
// handles are 20 + the type ("dass.fail": 0). Answers: "resolution" (12), "encoding" (200),
// "raw.<channel>" (0), "events" (0); ranges echo what was set ("chrange.fail": the channel's
// range is refused and olDaGetRange answers "range.max"/"range.min" when given). Every call is
// logged, doubles as "%g".
#include "FakeKit.h"

using namespace fakekit;
using U = std::uint32_t;
using I = std::int32_t;
using Cb = I (*)(const char*, const char*, std::intptr_t);

namespace {
// One pair serves the whole library: olDaSetRange on a second subsystem replaces the range of the
// first. KelFakeReset clears the log and the script but not these values or ChannelRanges.
double gMax = 0, gMin = 0;
// Keyed by channel alone, so channel 0 of two subsystems shares one entry.
std::map<U, std::pair<double, double>>& ChannelRanges() {
  static std::map<U, std::pair<double, double>> m;
  return m;
}
// Splits the key anew at each call, so a test can change the boards between calls. "A;B" gives A
// and B; a trailing ";" adds no empty name, since the last piece is kept only when it has text.
std::vector<std::string> Boards() {
  std::vector<std::string> out;
  std::string all = Text("boards", "DT9812(00)"), item;
  for (char c : all) {
    if (c == ';') {
      out.push_back(item);
      item.clear();
    } else {
      item += c;
    }
  }
  if (!item.empty()) out.push_back(item);
  return out;
}
}  // namespace

KEL_FAKE_EXPORT I olDaEnumBoards(Cb cb, std::intptr_t data) {
  Call("olDaEnumBoards");
  // A callback that returns 0 ends the enumeration early, and the entry still reports success.
  for (const std::string& b : Boards())
    if (!cb(b.c_str(), "fakedrv", data)) break;
  return 0;
}
KEL_FAKE_EXPORT I olDaInitialize(const char* name, U* board) {
  Call("olDaInitialize %s", name);
  // The name must match a listed one exactly, including case. Every listed board gets the same
  // handle, so the log cannot tell two open boards apart after this line.
  for (const std::string& b : Boards())
    if (b == name) {
      *board = 11;
      return 0;
    }
  *board = 0;
  return 1;
}
KEL_FAKE_EXPORT I olDaTerminate(U board) {
  Call("olDaTerminate %u", board);
  return 0;
}
KEL_FAKE_EXPORT I olDaGetDASS(U board, U type, U element, U* sub) {
  // The handle carries the type into later log lines: type 3 becomes 23. The element is logged
  // here but is not part of the handle. With "dass.fail" the status is still 0, so the handle
  // alone shows the failure.
  Call("olDaGetDASS %u %u %u", board, type, element);
  *sub = Has("dass.fail") ? 0 : 20 + type;
  return 0;
}
#define KEL_FAKE_SUB(name)        \
  KEL_FAKE_EXPORT I name(U sub) { \
    Call(#name " %u", sub);       \
    return 0;                     \
  }
// These entries log and succeed; starting or stopping a subsystem does not affect the values read
// later.
KEL_FAKE_SUB(olDaReleaseDASS)
KEL_FAKE_SUB(olDaConfig)
KEL_FAKE_SUB(olDaStart)
KEL_FAKE_SUB(olDaStop)
#define KEL_FAKE_CODE(name)               \
  KEL_FAKE_EXPORT I name(U sub, U code) { \
    Call(#name " %u %u", sub, code);      \
    return 0;                             \
  }
KEL_FAKE_CODE(olDaSetDataFlow)
KEL_FAKE_CODE(olDaSetChannelType)
KEL_FAKE_CODE(olDaSetCTMode)
KEL_FAKE_CODE(olDaSetClockSource)
KEL_FAKE_CODE(olDaSetGateType)
KEL_FAKE_CODE(olDaSetCascadeMode)
KEL_FAKE_CODE(olDaSetPulseType)
KEL_FAKE_CODE(olDaSetMeasureStartEdge)
KEL_FAKE_CODE(olDaSetMeasureStopEdge)
#define KEL_FAKE_GETCODE(name, key, def)    \
  KEL_FAKE_EXPORT I name(U sub, U* v) {     \
    Call(#name " %u", sub);                 \
    *v = static_cast<U>(Num(key, def));     \
    return 0;                               \
  }
KEL_FAKE_GETCODE(olDaGetChannelType, "channeltype", 100)
KEL_FAKE_GETCODE(olDaGetEncoding, "encoding", 200)
KEL_FAKE_GETCODE(olDaGetResolution, "resolution", 12)
KEL_FAKE_GETCODE(olDaReadEvents, "events", 0)
KEL_FAKE_EXPORT I olDaSetClockFrequency(U sub, double v) {
  Call("olDaSetClockFrequency %u %g", sub, v);
  return 0;
}
KEL_FAKE_EXPORT I olDaSetPulseWidth(U sub, double v) {
  Call("olDaSetPulseWidth %u %g", sub, v);
  return 0;
}
KEL_FAKE_EXPORT I olDaGetSingleValue(U sub, I* v, U ch, double gain) {
  // The gain is logged but not applied: "raw.<channel>" is delivered as scripted.
  Call("olDaGetSingleValue %u %u %g", sub, ch, gain);
  *v = static_cast<I>(Num("raw." + std::to_string(ch), 0));
  return 0;
}
KEL_FAKE_EXPORT I olDaPutSingleValue(U sub, I v, U ch, double gain) {
  Call("olDaPutSingleValue %u %d %u %g", sub, v, ch, gain);
  return 0;
}
KEL_FAKE_EXPORT I olDaSetRange(U sub, double mx, double mn) {
  Call("olDaSetRange %u %g %g", sub, mx, mn);
  gMax = mx;
  gMin = mn;
  return 0;
}
KEL_FAKE_EXPORT I olDaGetRange(U sub, double* mx, double* mn) {
  // Each limit is overridden separately, which plays a board that settles on another range than
  // the one requested: after setting 10 and -10, a "range.max" of 5 answers 5 and -10.
  Call("olDaGetRange %u", sub);
  *mx = Has("range.max") ? std::strtod(Text("range.max").c_str(), nullptr) : gMax;
  *mn = Has("range.min") ? std::strtod(Text("range.min").c_str(), nullptr) : gMin;
  return 0;
}
KEL_FAKE_EXPORT I olDaSetChannelRange(U sub, U ch, double mx, double mn) {
  Call("olDaSetChannelRange %u %u %g %g", sub, ch, mx, mn);
  ChannelRanges()[ch] = {mx, mn};
  return 0;
}
KEL_FAKE_EXPORT I olDaGetChannelRange(U sub, U ch, double* mx, double* mn) {
  Call("olDaGetChannelRange %u %u", sub, ch);
  // Returns before writing, so the caller's two variables keep their old contents. Without the
  // key, a channel that was never set answers 0 for both limits.
  if (Has("chrange.fail")) return 1;
  *mx = ChannelRanges()[ch].first;
  *mn = ChannelRanges()[ch].second;
  return 0;
}
