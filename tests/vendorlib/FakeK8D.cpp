// A fake of the K8000 card's library. Script keys: "ad<channel>" (ReadADchannel),
// "io<chip>" (ReadIOchip). Every call is logged with its arguments in decimal.
#include "FakeKit.h"

using namespace fakekit;
using I = std::int32_t;

// The entry's name is both the exported symbol and, turned into text by #name, its log line, so
// the two cannot drift apart.
#define KEL_K8D_NOARG(name)   \
  KEL_FAKE_EXPORT I name() {  \
    Call(#name);              \
    return 0;                 \
  }
#define KEL_K8D_ONE(name)          \
  KEL_FAKE_EXPORT I name(I a) {    \
    Call(#name " %d", a);          \
    return 0;                      \
  }
// Adjacent literals join into one format: IOoutput(1, 5) logs "IOoutput 1 5".
#define KEL_K8D_TWO(name)             \
  KEL_FAKE_EXPORT I name(I a, I b) {  \
    Call(#name " %d %d", a, b);       \
    return 0;                         \
  }

// These entries log and answer 0. They keep no state, so SetIOchannel does not change what
// ReadIOchip answers.
KEL_K8D_NOARG(Start_K8000)
KEL_K8D_NOARG(Stop_K8000)
KEL_K8D_NOARG(ConfigAllIOasOutput)
KEL_K8D_ONE(SelectI2CprinterPort)
KEL_K8D_ONE(SetI2CprinterPortAddress)
KEL_K8D_ONE(ClearIOchannel)
KEL_K8D_ONE(SetIOchannel)
KEL_K8D_TWO(OutputDACchannel)
KEL_K8D_TWO(OutputDAchannel)
KEL_K8D_TWO(IOoutput)

KEL_FAKE_EXPORT I ReadADchannel(I channel) {
  Call("ReadADchannel %d", channel);
  // Channel 3 looks up "ad3"; without that key the answer is 0. Num takes decimal or 0x-prefixed
  // text.
  return static_cast<I>(Num("ad" + std::to_string(channel), 0));
}
KEL_FAKE_EXPORT I ReadIOchip(I chip) {
  Call("ReadIOchip %d", chip);
  return static_cast<I>(Num("io" + std::to_string(chip), 0));
}
