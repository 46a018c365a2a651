// Small user libraries for the tests of the user library component, built in three forms:
// A exports the whole interface (names, start values, texts, configuration, start and stop),
// B only the entries of the second family with a leading underscore plus a plain Calculate,
// C reports more inputs than the arrays hold.
#include <cstring>

#include "components/strings/UserLibraryApi.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
[[maybe_unused]] void ShortName(unsigned char* s, const char* n) {
  std::size_t l = std::strlen(n);
  s[0] = static_cast<unsigned char>(l);
  std::memcpy(s + 1, n, l);
}
}  // namespace

#if defined(KEL_LIB_A)
EXPORT int NumInputs(void) { return 3; }
EXPORT int NumOutputs(void) { return 3; }
// Asked after NumInputs: it wins.
EXPORT int CNumInputsEx(double*) { return 5; }
// Both naming entries: the second family's wins.
EXPORT void InputName(int, unsigned char* s) { ShortName(s, "WRONG"); }
EXPORT void GetInputName(int ch, char* b) {
  static const char* const names[] = {"$T", "A", "B", "C", "D"};
  std::strcpy(b, ch >= 0 && ch < 5 ? names[ch] : "?");
}
EXPORT void OutputName(int ch, unsigned char* s) {
  static const char* const names[] = {"SUM", "$ECHO", "COUNT_OF_STEPS"};
  ShortName(s, ch >= 0 && ch < 3 ? names[ch] : "?");
}
EXPORT void InitValues(long double* out, long double* user) {
  out[0] = 0;
  user[8] = 42;
}
EXPORT void SimStart(long double*, long double*, long double* user) { user[10] += 1; }
EXPORT void SimStop(long double*, long double*, long double* user) { user[11] += 1; }
EXPORT void Configure(long double* user) { user[12] = 7; }
EXPORT void CalculateEx(long double* in, long double* out, long double* user, char** t) {
  user[7] += 1;
  user[9] = user[100];
  out[0] = in[1] + in[2] + in[3] + in[4];
  std::strcpy(t[1], t[0]);
  out[1] = static_cast<long double>(std::strlen(t[0]));
  out[2] = user[7];
  t[0][0] = '\0';
  t[2][0] = '\0';
}
#elif defined(KEL_LIB_B)
EXPORT int _CNumInputsEx(double*) { return 1; }
EXPORT int _CNumOutputsEx(double*) { return 1; }
EXPORT void Calculate(long double*, long double* out, long double* user) {
  out[0] = -1;
  user[3] += 1;
}
EXPORT void _CCalculate(double* in, double* out, double*) { out[0] = in[0] * 2; }
#elif defined(KEL_LIB_C)
EXPORT int NumInputs(void) { return 200; }
EXPORT int NumOutputs(void) { return 1; }
EXPORT void Calculate(long double*, long double* out, long double*) { out[0] = 1; }
#endif
