/*
 * Binds the three Velleman libraries, each into a function table of its own. Every family is a
 * function-local static made on first use and holds the library name, a list of entry names and a
 * binder that fills the table. The load functions at the end work on these same families, and the
 * inline accessors in the header hand out their tables. A table's pointers are null until its
 * binder has run, so loading comes before the first call.
 */
#include "hardware/vendor/DLL_Velleman.h"

#include "platform/devices/VendorLibrary.h"

// The list names eight entries and the binder looks up nine; SetCounterDebounceTime is the one
// left out of the list.
TVendorFamily<TK8055Api>& K8055Binding() {
  static TVendorFamily<TK8055Api> b{"K8055D.dll",
                                    {"OpenDevice", "CloseDevice", "ReadAllAnalog", "ReadAllDigital", "OutputAllAnalog",
                                     "WriteAllDigital", "ReadCounter", "ResetCounter"},
                                    [](const vendor::TLibrary& l, TK8055Api& a) {
                                      // The type given to Bind must match the library's real
                                      // signature, because a lookup by name carries no type and
                                      // the compiler cannot notice a mismatch. Here OpenDevice
                                      // takes an integer, whereas the K8061 entry of the same name
                                      // takes nothing.
                                      a.OpenDevice = l.Bind<VellemanIntFn>("OpenDevice");
                                      a.CloseDevice = l.Bind<VellemanNoArgFn>("CloseDevice");
                                      a.ReadAllAnalog = l.Bind<VellemanTwoPtrFn>("ReadAllAnalog");
                                      a.ReadAllDigital = l.Bind<VellemanNoArgFn>("ReadAllDigital");
                                      a.OutputAllAnalog = l.Bind<VellemanIntIntFn>("OutputAllAnalog");
                                      a.WriteAllDigital = l.Bind<VellemanIntFn>("WriteAllDigital");
                                      a.ReadCounter = l.Bind<VellemanIntFn>("ReadCounter");
                                      a.ResetCounter = l.Bind<VellemanIntFn>("ResetCounter");
                                      a.SetCounterDebounceTime = l.Bind<VellemanIntIntFn>("SetCounterDebounceTime");
                                    }};
  return b;
}

// All seven listed entries are bound. Some names also exist in the K8055 library, which is why the
// two boards have separate tables instead of sharing one.
TVendorFamily<TK8061Api>& K8061Binding() {
  static TVendorFamily<TK8061Api> b{"K8061.dll",
                                    {"OpenDevice", "CloseDevices", "ReadAllAnalog", "ReadAllDigital", "OutputAllAnalog",
                                     "OutputAllDigital", "OutputPWM"},
                                    [](const vendor::TLibrary& l, TK8061Api& a) {
                                      a.OpenDevice = l.Bind<VellemanNoArgFn>("OpenDevice");
                                      a.CloseDevices = l.Bind<VellemanNoArgFn>("CloseDevices");
                                      // The pointer is the address of the first of eight 32-bit
                                      // values, so the caller's buffer must hold all eight, as for
                                      // OutputAllAnalog below.
                                      a.ReadAllAnalog = l.Bind<VellemanIntPtrFn>("ReadAllAnalog");
                                      a.ReadAllDigital = l.Bind<VellemanIntFn>("ReadAllDigital");
                                      a.OutputAllAnalog = l.Bind<VellemanIntPtrFn>("OutputAllAnalog");
                                      a.OutputAllDigital = l.Bind<VellemanIntIntFn>("OutputAllDigital");
                                      a.OutputPWM = l.Bind<VellemanIntIntFn>("OutputPWM");
                                    }};
  return b;
}

// Ten names are listed and twelve are bound; the two extra ones are ClearIOchannel and
// SetIOchannel.
TVendorFamily<TK8DApi>& K8DBinding() {
  static TVendorFamily<TK8DApi> b{"K8D.dll",
                                  {"ReadADchannel", "OutputDACchannel", "OutputDAchannel", "ReadIOchip", "IOoutput",
                                   "ConfigAllIOasOutput", "Start_K8000", "Stop_K8000", "SelectI2CprinterPort",
                                   "SetI2CprinterPortAddress"},
                                  [](const vendor::TLibrary& l, TK8DApi& a) {
                                    a.ReadADchannel = l.Bind<VellemanIntFn>("ReadADchannel");
                                    a.OutputDACchannel = l.Bind<VellemanIntIntFn>("OutputDACchannel");
                                    a.OutputDAchannel = l.Bind<VellemanIntIntFn>("OutputDAchannel");
                                    a.ReadIOchip = l.Bind<VellemanIntFn>("ReadIOchip");
                                    a.IOoutput = l.Bind<VellemanIntIntFn>("IOoutput");
                                    a.ConfigAllIOasOutput = l.Bind<VellemanNoArgFn>("ConfigAllIOasOutput");
                                    a.Start_K8000 = l.Bind<VellemanNoArgFn>("Start_K8000");
                                    a.Stop_K8000 = l.Bind<VellemanNoArgFn>("Stop_K8000");
                                    a.SelectI2CprinterPort = l.Bind<VellemanIntFn>("SelectI2CprinterPort");
                                    a.SetI2CprinterPortAddress = l.Bind<VellemanIntFn>("SetI2CprinterPortAddress");
                                    // This entry and the next are not in the list above, so code
                                    // that starts to call them should add their names there or
                                    // test the pointers for null.
                                    a.ClearIOchannel = l.Bind<VellemanIntFn>("ClearIOchannel");
                                    a.SetIOchannel = l.Bind<VellemanIntFn>("SetIOchannel");
                                  }};
  return b;
}

bool LoadK8055DLL() { return K8055Binding().Load(); }
bool LoadK8061DLL() { return K8061Binding().Load(); }
// Once the library is freed, a function pointer copied out of the K8061 table must not be called;
// fetch it again through K8061() after the next load.
void UnloadK8061DLL() { K8061Binding().Unload(); }
bool LoadK8DDLL() { return K8DBinding().Load(); }

KEL_VENDOR_ENTRIES(K8055Binding(), K8061Binding(), K8DBinding())
