/*
 * Gives the ELV converters their own table of D2XX entries and finds a converter by its
 * description. OpenNth asks Matching for the list positions with that description, and Matching
 * reads the whole list anew through Descriptions, so nothing is remembered between calls.
 */
#include "hardware/vendor/DLL_ELV_UAD8.h"

#include <algorithm>

#include "platform/devices/VendorLibrary.h"

TVendorFamily<TUad8Api>& Uad8Binding() {
  // Same library name as in D2xxApi.cpp but a separate table: LoadFTD2XX does not fill this one,
  // LoadUAD8FTD2XX does.
  static TVendorFamily<TUad8Api> b{kD2xxLibrary,
                                   {"FT_Open", "FT_Close", "FT_SetBaudRate", "FT_SetDataCharacteristics", "FT_Write",
                                    "FT_Read", "FT_GetQueueStatus", "FT_ListDevices"},
                                   [](const vendor::TLibrary& l, TUad8Api& a) {
                                     a.Open = l.Bind<FT_OpenFn>("FT_Open");
                                     a.Close = l.Bind<FT_HandleFn>("FT_Close");
                                     a.SetBaudRate = l.Bind<FT_SetBaudRateFn>("FT_SetBaudRate");
                                     a.SetDataCharacteristics =
                                         l.Bind<FT_SetDataCharacteristicsFn>("FT_SetDataCharacteristics");
                                     a.Write = l.Bind<FT_TransferFn>("FT_Write");
                                     a.Read = l.Bind<FT_TransferFn>("FT_Read");
                                     a.GetQueueStatus = l.Bind<FT_GetQueueStatusFn>("FT_GetQueueStatus");
                                     a.ListDevices = l.Bind<FT_ListDevicesFn>("FT_ListDevices");
                                   }};
  return b;
}

bool LoadUAD8FTD2XX() { return Uad8Binding().Load(); }

namespace elvusb {

std::vector<std::string> Descriptions() {
  std::vector<std::string> out;
  const TUad8Api& a = Uad8();
  if (!a.ListDevices) return out;
  std::uint32_t n = 0;
  if (a.ListDevices(&n, nullptr, kFtListNumberOnly) != 0) return out;
  n = std::min<std::uint32_t>(n, 255);
  for (std::uint32_t i = 0; i < n; ++i) {
    // Zeroed anew for each device, so that no text of the previous one can remain.
    char buf[64] = {};
    a.ListDevices(reinterpret_cast<void*>(static_cast<std::uintptr_t>(i)), buf, kFtListByIndex | kFtOpenByDescription);
    // Added whatever the call returned: Matching takes the position in this list as the device
    // index, and leaving one out would shift all that follow.
    out.push_back(DescriptionOf(buf));
  }
  return out;
}

std::vector<std::uint32_t> Matching(const std::string& description) {
  std::vector<std::uint32_t> out;
  const std::vector<std::string> all = Descriptions();
  for (std::uint32_t i = 0; i < all.size(); ++i)
    if (all[i] == description) out.push_back(i);
  return out;
}

FT_HANDLE OpenNth(const std::string& description, int n) {
  if (n <= 0 || !Uad8().Open) return nullptr;
  const std::vector<std::uint32_t> m = Matching(description);
  // The cast is sound because n is at least 1 here.
  if (static_cast<std::size_t>(n) > m.size()) return nullptr;
  FT_HANDLE h = nullptr;
  // With matches at list indexes 0, 2 and 5, n = 2 picks m[1] and opens device 2. The handle
  // starts as null and is the only result the caller gets.
  Uad8().Open(static_cast<std::int32_t>(m[static_cast<std::size_t>(n - 1)]), &h);
  return h;
}

}  // namespace elvusb

KEL_VENDOR_ENTRIES(Uad8Binding())
