/*
 * Binds the three EasyBus driver calls into one shared table, loaded by LoadEasyBusDriver and read
 * through EasyBus.
 */
#include "hardware/vendor/DLL_EasyBus.h"

#include "platform/devices/VendorLibrary.h"

TVendorFamily<TEasyBusApi>& EasyBusBinding() {
  // GetType and GetUnit are exported too; nothing here calls them.
  static TVendorFamily<TEasyBusApi> b{"B32E.drv",
                                      {"EBOpenCom", "EBTransmit", "EBCloseCom"},
                                      [](const vendor::TLibrary& l, TEasyBusApi& a) {
                                        a.OpenCom = l.Bind<EBOpenComFn>("EBOpenCom");
                                        // Transmit takes priority, value and integer by pointer,
                                        // address and function by value; the type named here has
                                        // to match that.
                                        a.Transmit = l.Bind<EBTransmitFn>("EBTransmit");
                                        a.CloseCom = l.Bind<EBCloseComFn>("EBCloseCom");
                                      }};
  return b;
}

bool LoadEasyBusDriver() { return EasyBusBinding().Load(); }

KEL_VENDOR_ENTRIES(EasyBusBinding())
