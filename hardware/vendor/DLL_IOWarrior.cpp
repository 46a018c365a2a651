/*
 * Binds the IO-Warrior calls into one function table and ties a single open device session to the
 * time the library is loaded. The hook after loading opens the devices and keeps the handle in
 * gKept; the hook before unloading closes that same handle. Callers reach the calls through
 * IOWarrior() and must have loaded the library first, since the table's pointers start out null.
 */
#include "hardware/vendor/DLL_IOWarrior.h"

#include "platform/devices/VendorLibrary.h"

namespace {
IowHandle gKept = nullptr;  // what IowKitOpenDevice handed back at load
}

TVendorFamily<TIOWarriorApi>& IOWarriorBinding() {
  // Allocated once on the first call and not deleted, so static destruction at program end cannot
  // take the family away before the last unload.
  static TVendorFamily<TIOWarriorApi>* b = [] {
    auto* f = new TVendorFamily<TIOWarriorApi>{
        "iowkit.dll",
        {"IowKitOpenDevice", "IowKitCloseDevice", "IowKitWrite", "IowKitReadNonBlocking", "IowKitReadImmediate",
         "IowKitGetNumDevs", "IowKitGetDeviceHandle", "IowKitGetProductId", "IowKitSetTimeout"},
        [](const vendor::TLibrary& l, TIOWarriorApi& a) {
          a.OpenDevice = l.Bind<IowOpenFn>("IowKitOpenDevice");
          a.CloseDevice = l.Bind<IowCloseFn>("IowKitCloseDevice");
          a.Write = l.Bind<IowTransferFn>("IowKitWrite");
          a.ReadNonBlocking = l.Bind<IowTransferFn>("IowKitReadNonBlocking");
          a.ReadImmediate = l.Bind<IowReadImmediateFn>("IowKitReadImmediate");
          a.GetNumDevs = l.Bind<IowNumDevsFn>("IowKitGetNumDevs");
          a.GetDeviceHandle = l.Bind<IowDeviceHandleFn>("IowKitGetDeviceHandle");
          a.GetProductId = l.Bind<IowProductIdFn>("IowKitGetProductId");
          a.SetTimeout = l.Bind<IowSetTimeoutFn>("IowKitSetTimeout");
        }};
    // A library without the open and close entries cannot be opened once and closed at the
    // end: it does not count as loaded.
    f->AfterLoad = [f] {
      if (!f->Table().OpenDevice || !f->Table().CloseDevice) return false;
      // The handle is not tested: a null one, as with no device plugged in, still counts as
      // loaded.
      gKept = f->Table().OpenDevice();
      return true;
    };
    f->BeforeUnload = [f] {
      if (f->Table().CloseDevice) f->Table().CloseDevice(gKept);
      // Cleared so that no closed handle stays behind for a later load.
      gKept = nullptr;
    };
    return f;
  }();
  return *b;
}

bool LoadIOWarriorDLL() { return IOWarriorBinding().Load(); }
void UnloadIOWarriorDLL() { IOWarriorBinding().Unload(); }

KEL_VENDOR_ENTRIES(IOWarriorBinding())
