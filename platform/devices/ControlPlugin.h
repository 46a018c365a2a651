#pragma once
/* The plug-in ABI of device controls: what a maker's board driver (on the maker's own platform
 * an ActiveX control) offers us on Linux. A plug-in is a shared library in the vendor folder
 * ([Vendor] Folder of Settings/Devices.ini); it serves one or more control classes, each named
 * by its class identifier (CLSID text in braces, upper case), and every control is addressed by
 * dispatch identifiers (DISPIDs) with typed arguments and one typed result.
 *
 * A plug-in exports, as plain C symbols:
 *   const uint32_t KelControlAbi;          = KEL_CONTROL_ABI_VERSION of the header it was built
 *                                            with; read, never called, before anything else; a
 *                                            plug-in of another version is refused whole
 *   KelControl* KelControlCreate(const char* clsid);     NULL: no such class here (or it failed)
 *   void KelControlDestroy(KelControl* control);
 *   int32_t KelControlInvoke(KelControl* control, int32_t dispid, int32_t kind,
 *                            KelVariant* args, int32_t argCount, KelVariant* result,
 *                            char* error, int32_t errorSize);
 *       returns 0 when the call succeeded; otherwise the call raised an error, whose text
 *       (UTF-8, NUL-terminated, cut to errorSize) the plug-in writes into error.
 *
 * Arguments are in the order of the control's description (the indexes of an indexed property
 * first, the value to set last). A numeric argument whose type carries KEL_VT_BYREF is passed by
 * reference: the plug-in may write a new value of the same type (the flag kept) into it, and
 * the caller reads it back after a call that succeeded; no other argument may be written. A string the caller passes lives for the call only; a string
 * result is the plug-in's, valid until the next call on the same control. All calls come from
 * one thread (the program's GUI thread).
 *
 * C only, so that a plug-in may be written in any language. Keep it binary compatible:
 * a change of layout or meaning raises KEL_CONTROL_ABI_VERSION. */
#include <stdint.h>

#define KEL_CONTROL_ABI_VERSION 2u

#ifdef __cplusplus
extern "C" {
#endif

/* Variant types: the Automation numbers of the same types. */
enum KelVarType {
  KEL_VT_EMPTY = 0,
  KEL_VT_SMALLINT = 2, /* int16 */
  KEL_VT_INTEGER = 3,  /* int32 */
  KEL_VT_SINGLE = 4,   /* float */
  KEL_VT_DOUBLE = 5,   /* double */
  KEL_VT_WSTRING = 8,  /* UTF-16 code units, not NUL-terminated */
  KEL_VT_WORDBOOL = 11, /* int16: 0 false, -1 (any non-zero) true */
  KEL_VT_BYREF = 0x4000 /* flag on a numeric argument: passed by reference */
};

/* Call kinds. */
enum KelInvokeKind { KEL_INVOKE_METHOD = 1, KEL_INVOKE_GET = 2, KEL_INVOKE_PUT = 4 };

typedef struct KelVariant {
  uint16_t type; /* KelVarType */
  uint16_t reserved1;
  uint32_t reserved2;
  union {
    int16_t smallint;
    int32_t integer;
    float single;
    double dbl;
    int16_t wordbool;
    struct {
      const uint16_t* data;
      int32_t length; /* code units */
    } wstring;
  } u;
} KelVariant;

typedef struct KelControl KelControl;

typedef KelControl* (*KelControlCreateFn)(const char* clsid);
typedef void (*KelControlDestroyFn)(KelControl* control);
typedef int32_t (*KelControlInvokeFn)(KelControl* control, int32_t dispid, int32_t kind, KelVariant* args,
                                      int32_t argCount, KelVariant* result, char* error, int32_t errorSize);

#ifdef __cplusplus
}
#endif
