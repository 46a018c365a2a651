// A fake of the QUANCOM library. QAPIExtOpenCard answers "handle" (7 unless scripted; "0": no
// card); the reads answer "di" (every ReadDI) and "ad" (ReadAD). Every call is logged with its
// arguments in decimal, the 64-bit mask of QAPIExtWriteDO64 in hex.
#include "FakeKit.h"

using namespace fakekit;
using U = std::uint32_t;

KEL_FAKE_EXPORT U QAPIExtOpenCard(U card, U dev) {
  Call("QAPIExtOpenCard %u %u", card, dev);
  return static_cast<U>(Num("handle", 7));
}
KEL_FAKE_EXPORT void QAPIExtCloseCard(U h) { Call("QAPIExtCloseCard %u", h); }

#define KEL_FAKE_WRITE_DO(n)                                         \
  KEL_FAKE_EXPORT void QAPIExtWriteDO##n(U h, U ch, U value, U mode) { \
    Call("QAPIExtWriteDO" #n " %u %u %u %u", h, ch, value, mode);    \
  }
KEL_FAKE_WRITE_DO(1)
KEL_FAKE_WRITE_DO(8)
KEL_FAKE_WRITE_DO(16)
KEL_FAKE_WRITE_DO(32)
KEL_FAKE_EXPORT void QAPIExtWriteDO64(U h, U ch, std::uint64_t value, U mode) {
  Call("QAPIExtWriteDO64 %u %u %llx %u", h, ch, static_cast<unsigned long long>(value), mode);
}

#define KEL_FAKE_READ_DI(n)                              \
  KEL_FAKE_EXPORT U QAPIExtReadDI##n(U h, U ch, U mode) { \
    Call("QAPIExtReadDI" #n " %u %u %u", h, ch, mode);   \
    return static_cast<U>(Num("di", 0));                 \
  }
KEL_FAKE_READ_DI(1)
KEL_FAKE_READ_DI(8)
KEL_FAKE_READ_DI(16)
KEL_FAKE_READ_DI(64)
#ifndef KEL_FAKE_OMIT_READDI32
KEL_FAKE_READ_DI(32)
#endif

KEL_FAKE_EXPORT void QAPIExtWriteDA(U h, U ch, std::int32_t value, U mode) {
  Call("QAPIExtWriteDA %u %u %d %u", h, ch, value, mode);
}
KEL_FAKE_EXPORT void QAPIExtLatchDA(U h) { Call("QAPIExtLatchDA %u", h); }
KEL_FAKE_EXPORT std::int32_t QAPIExtReadAD(U h, U ch, U mode) {
  Call("QAPIExtReadAD %u %u %u", h, ch, mode);
  return static_cast<std::int32_t>(Num("ad", 0));
}
KEL_FAKE_EXPORT U QAPIGetLastErrorStringEx(char* text, U size) {
  Call("QAPIGetLastErrorStringEx");
  if (text && size) text[0] = 0;
  return 0;
}
