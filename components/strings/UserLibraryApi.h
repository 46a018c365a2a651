/* The calling interface of user libraries: a shared library (.so) that exports some of the
   functions below by these names (with or without a leading underscore) becomes a component
   with the pins it reports. Plain C, so that a library can be written in any language that
   builds a shared library with C linkage.

   Every array has 101 cells (0..100). Cell 100 of the user array holds the component's
   number before every call. The user array is the library's memory: it is saved with the
   project. The first family works on long double arrays, the second (names starting with
   "C" or "Get") on double arrays. Counts are read from the low byte and may not exceed 101.
   Output channel 0 is the top output of the symbol. Texts are Windows-1252; the text array
   holds 101 buffers of 1001 bytes (1000 characters and a terminating zero): before a step the
   text of input i stands in buffer i, after it the text of output channel j is taken from
   buffer j. Every call comes from the program's GUI thread. */
#ifndef KELVANTO_USER_LIBRARY_API_H
#define KELVANTO_USER_LIBRARY_API_H

#ifdef __cplusplus
extern "C" {
#endif

/* First family: long double arrays; names as short strings (a length byte, then the
   characters) in a buffer of 256 bytes. */
typedef int (*kel_NumPins)(void);                               /* NumInputs, NumOutputs */
typedef int (*kel_NumPinsEx)(long double* user);                /* NumInputsEx, NumOutputsEx */
typedef void (*kel_PinName)(int channel, unsigned char* name);  /* InputName, OutputName */
typedef void (*kel_InitValues)(long double* out, long double* user);
typedef void (*kel_Configure)(long double* user);
typedef void (*kel_Step)(long double* in, long double* out, long double* user); /* SimStart, SimStop, Calculate */
typedef void (*kel_StepEx)(long double* in, long double* out, long double* user, char** texts); /* CalculateEx */

/* Second family: double arrays; names zero-terminated in a buffer of 256 bytes. */
typedef int (*kel_CNumPinsEx)(double* user);               /* CNumInputsEx, CNumOutputsEx */
typedef void (*kel_CPinName)(int channel, char* name);     /* GetInputName, GetOutputName */
typedef void (*kel_CInitValues)(double* out, double* user);
typedef void (*kel_CConfigure)(double* user);
typedef void (*kel_CStep)(double* in, double* out, double* user);  /* CSimStart, CSimStop, CCalculate */
typedef void (*kel_CStepEx)(double* in, double* out, double* user, char** texts); /* CCalculateEx */

#ifdef __cplusplus
}
#endif

#endif
