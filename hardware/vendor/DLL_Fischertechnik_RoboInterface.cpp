/*
 * Binds the FTLib entry points into one shared table and copes with libraries that export two of
 * them under another name.
 */
#include "hardware/vendor/DLL_Fischertechnik_RoboInterface.h"

#include "platform/devices/VendorLibrary.h"

namespace {
// Looks up the second name only if the first is not found; null when the library has neither.
template <class Fn>
Fn Either(const vendor::TLibrary& l, const char* name, const char* older) {
  Fn f = l.Bind<Fn>(name);
  return f ? f : l.Bind<Fn>(older);
}
}  // namespace

TVendorFamily<TFtLibApi>& FtLibBinding() {
  // The device count and the distance-sensor entry are checked through the binder's own
  // fallback (FirstMissing knows one name only): the list names the entries without one.
  static TVendorFamily<TFtLibApi> b{
      "FTLib.dll",
      {"InitFtLib", "InitFtUsbDeviceList", "GetFtUsbDeviceHandle", "GetFtLongNameStrg", "OpenFtUsbDevice",
       "StartFtTransferArea", "GetFtTransferAreaAddress", "StopFtTransferArea", "CloseFtDevice"},
      [](const vendor::TLibrary& l, TFtLibApi& a) {
        a.InitFtLib = l.Bind<FtVoidFn>("InitFtLib");
        a.InitFtUsbDeviceList = l.Bind<FtVoidFn>("InitFtUsbDeviceList");
        // A library with only GetNumFtUsbDevice fills this field just the same, so callers need
        // not know which name was found.
        a.GetAnzFtUsbDevice = Either<FtVoidFn>(l, "GetAnzFtUsbDevice", "GetNumFtUsbDevice");
        a.GetFtUsbDeviceHandle = l.Bind<FtDeviceHandleFn>("GetFtUsbDeviceHandle");
        a.GetFtLongNameStrg = l.Bind<FtNameFn>("GetFtLongNameStrg");
        a.OpenFtUsbDevice = l.Bind<FtHandleFn>("OpenFtUsbDevice");
        // Neither name is in the list above, so if both are lacking only the null pointer in the
        // table shows it.
        a.SetFtDistanceSensorMode = Either<FtDistanceFn>(l, "SetDistanceSensorMode", "SetFtDistanceSensorMode");
        a.StartFtTransferArea = l.Bind<FtStartAreaFn>("StartFtTransferArea");
        a.GetFtTransferAreaAddress = l.Bind<FtAreaFn>("GetFtTransferAreaAddress");
        a.StopFtTransferArea = l.Bind<FtHandleFn>("StopFtTransferArea");
        a.CloseFtDevice = l.Bind<FtHandleFn>("CloseFtDevice");
      }};
  return b;
}

bool LoadFtLib() { return FtLibBinding().Load(); }

KEL_VENDOR_ENTRIES(FtLibBinding())
