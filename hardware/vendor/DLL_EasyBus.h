#pragma once
// The EasyBus driver library ("B32E.drv", libb32e.so in the vendor folder; VendorBinding.h).
// The library holds one open bus: EBTransmit and EBCloseCom take no port, the last EBOpenCom
// decides which. EBTransmit blocks until the bus command is done.
#include <cstdint>

#include "hardware/vendor/VendorBinding.h"

extern "C" {
using EBOpenComFn = std::int32_t (*)(std::int32_t com, std::int32_t baud, std::int32_t converter);
using EBTransmitFn = std::int32_t (*)(std::int32_t address, std::int32_t function, std::int32_t* priority,
                                      double* value, std::int32_t* integer);
using EBCloseComFn = std::int32_t (*)();
}

struct TEasyBusApi {
  EBOpenComFn OpenCom = nullptr;
  EBTransmitFn Transmit = nullptr;
  EBCloseComFn CloseCom = nullptr;
};

TVendorFamily<TEasyBusApi>& EasyBusBinding();
bool LoadEasyBusDriver();
inline const TEasyBusApi& EasyBus() { return EasyBusBinding().Table(); }
