/*
 * Binds the DELIB entry points to typed function pointers in one shared table, which LoadDELIB has
 * the family load and which callers read through Delib.
 */
#include "hardware/vendor/DLL_DEDITEC_DELIB.h"

#include "platform/devices/VendorLibrary.h"

// The static is built at the first call, so the registration at the end of the file and any caller
// get the same finished object, whatever the order of static initialisation.
TVendorFamily<TDelibApi>& DelibBinding() {
  static TVendorFamily<TDelibApi> b{
      "delib.dll",
      {"DapiOpenModule", "DapiCloseModule", "DapiDIGet1", "DapiDIGet8", "DapiDIGet16", "DapiDIGet32",
       "DapiDOReadback32", "DapiDOSet1", "DapiDOSet8", "DapiDOSet16", "DapiDOSet32", "DapiADSetMode", "DapiADGet",
       "DapiADGetVolt", "DapiADGetmA", "DapiDASet", "DapiDASetVolt", "DapiDASetmA", "DapiDASetMode",
       "DapiSpecialCommand"},
      [](const vendor::TLibrary& l, TDelibApi& a) {
        // Each entry stands twice, in the name list above and here, and a new one needs both. The
        // type given to Bind is the only statement of its signature.
        a.OpenModule = l.Bind<DapiOpenFn>("DapiOpenModule");
        a.CloseModule = l.Bind<DapiCloseFn>("DapiCloseModule");
        a.DIGet1 = l.Bind<DapiGetFn>("DapiDIGet1");
        a.DIGet8 = l.Bind<DapiGetFn>("DapiDIGet8");
        a.DIGet16 = l.Bind<DapiGetFn>("DapiDIGet16");
        a.DIGet32 = l.Bind<DapiGetFn>("DapiDIGet32");
        a.DOReadback32 = l.Bind<DapiGetFn>("DapiDOReadback32");
        a.DOSet1 = l.Bind<DapiSetFn>("DapiDOSet1");
        a.DOSet8 = l.Bind<DapiSetFn>("DapiDOSet8");
        a.DOSet16 = l.Bind<DapiSetFn>("DapiDOSet16");
        a.DOSet32 = l.Bind<DapiSetFn>("DapiDOSet32");
        a.ADSetMode = l.Bind<DapiSetFn>("DapiADSetMode");
        a.ADGet = l.Bind<DapiGetFn>("DapiADGet");
        // The Volt and mA entries return a float, ADGet an integer; bound with the wrong type, the
        // call would misread the result.
        a.ADGetVolt = l.Bind<DapiGetFloatFn>("DapiADGetVolt");
        a.ADGetmA = l.Bind<DapiGetFloatFn>("DapiADGetmA");
        a.DASet = l.Bind<DapiSetFn>("DapiDASet");
        a.DASetVolt = l.Bind<DapiSetFloatFn>("DapiDASetVolt");
        a.DASetmA = l.Bind<DapiSetFloatFn>("DapiDASetmA");
        a.DASetMode = l.Bind<DapiSetFn>("DapiDASetMode");
        a.SpecialCommand = l.Bind<DapiSpecialFn>("DapiSpecialCommand");
      }};
  return b;
}

bool LoadDELIB() { return DelibBinding().Load(); }

KEL_VENDOR_ENTRIES(DelibBinding())
