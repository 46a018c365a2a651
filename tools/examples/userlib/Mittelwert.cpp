// The small user library that ships with the user library example: the mean of two values and
// the number of steps since the run started (kept in the library's memory cells).
#include <cstring>

#include "components/strings/UserLibraryApi.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT int NumInputs(void) { return 2; }
EXPORT int NumOutputs(void) { return 2; }
EXPORT void GetInputName(int ch, char* name) { std::strcpy(name, ch == 0 ? "A" : "B"); }
EXPORT void GetOutputName(int ch, char* name) { std::strcpy(name, ch == 0 ? "MEAN" : "STEPS"); }
EXPORT void SimStart(long double*, long double*, long double* user) { user[0] = 0; }
EXPORT void Calculate(long double* in, long double* out, long double* user) {
  user[0] += 1;
  out[0] = (in[0] + in[1]) / 2;
  out[1] = user[0];
}
