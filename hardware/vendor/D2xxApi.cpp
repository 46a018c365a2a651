/*
 * Binds the entry points of FTDI's D2XX library into one process-wide table and builds the device
 * count and description queries on it. LoadFTD2XX fills the table and stamps it with the vendor
 * service's generation, and D2xx hands it out only while that stamp is current. The queries go
 * through D2xx without loading anything, so LoadFTD2XX has to come first. Good answers land in the
 * globals FTCount and FTDescription, failed calls go to ShowFTError.
 */
#include "hardware/vendor/D2xxApi.h"

#include <cstring>

#include "hardware/DeviceReport.h"
#include "hardware/Io_helpers.h"
#include "platform/UiServices.h"
#include "platform/devices/VendorLibrary.h"

std::uint32_t FTCount = 0;
std::string FTDescription;

namespace {
struct Bound {
  TD2xxApi api;
  unsigned generation = ~0u;
};
Bound& B() {
  static Bound b;
  return b;
}
}  // namespace

bool LoadFTD2XX() {
  Bound& b = B();
  // Both tests count: From is null until a load has succeeded, and a changed generation makes the
  // pointers stale even though they are not null.
  if (b.api.From && b.generation == vendor::Generation()) return true;
  // Cleared before the attempt, so that a failed load leaves null pointers and a null From, and
  // the next call tries again.
  b.api = {};
  const vendor::TLibrary* lib = vendor::Load(kD2xxLibrary);
  if (!lib) return false;
  TD2xxApi& a = b.api;
  a.ListDevices = lib->Bind<FT_ListDevicesFn>("FT_ListDevices");
  a.OpenEx = lib->Bind<FT_OpenExFn>("FT_OpenEx");
  a.Close = lib->Bind<FT_HandleFn>("FT_Close");
  a.ResetDevice = lib->Bind<FT_HandleFn>("FT_ResetDevice");
  a.SetTimeouts = lib->Bind<FT_SetTimeoutsFn>("FT_SetTimeouts");
  a.SetBaudRate = lib->Bind<FT_SetBaudRateFn>("FT_SetBaudRate");
  a.SetDataCharacteristics = lib->Bind<FT_SetDataCharacteristicsFn>("FT_SetDataCharacteristics");
  a.Purge = lib->Bind<FT_PurgeFn>("FT_Purge");
  a.Read = lib->Bind<FT_TransferFn>("FT_Read");
  a.Write = lib->Bind<FT_TransferFn>("FT_Write");
  // No Bind result is tested above: true means the library is loaded, not that each entry was
  // found. Callers therefore test the pointer they need, and CheckD2xx names the first gap.
  a.From = lib;
  b.generation = vendor::Generation();
  return true;
}

const TD2xxApi& D2xx() {
  static const TD2xxApi none;
  const Bound& b = B();
  return b.generation == vendor::Generation() ? b.api : none;
}

namespace {
// Has to stay in step with the names bound in LoadFTD2XX, as CheckD2xx looks only for these.
const std::vector<const char*> kD2xxCalls{"FT_ListDevices",  "FT_OpenEx",     "FT_Close",
                                          "FT_ResetDevice",  "FT_SetTimeouts", "FT_SetBaudRate",
                                          "FT_SetDataCharacteristics", "FT_Purge", "FT_Read", "FT_Write"};
}  // namespace

TVendorCheck CheckD2xx() {
  TVendorCheck c;
  c.Library = kD2xxLibrary;
  c.Loaded = LoadFTD2XX();
  if (c.Loaded) c.MissingEntry = static_cast<const vendor::TLibrary*>(B().api.From)->FirstMissing(kD2xxCalls);
  return c;
}

KEL_VENDOR_ENTRIES(RegisterVendorEntries(kD2xxLibrary, kD2xxCalls))

std::string DescriptionOf(const char (&buffer)[64]) {
  // A description that fills all 64 bytes has no terminating zero, so the length is bounded by the
  // buffer.
  return std::string(buffer, strnlen(buffer, sizeof buffer));
}

FT_STATUS FTDeviceCount() {
  const TD2xxApi& a = D2xx();
  // 3 is "Device not opened" in FTStatusText; this way out shows no error box.
  if (!a.ListDevices) return 3;
  std::uint32_t n = 0;
  // With this flag the first argument is the address that receives the count.
  const FT_STATUS s = a.ListDevices(&n, nullptr, kFtListNumberOnly);
  if (s == 0)
    FTCount = n;
  else
    ShowFTError("GetFTDeviceCount", s);
  return s;
}

FT_STATUS FTDeviceDescription(std::uint32_t index) {
  const TD2xxApi& a = D2xx();
  if (!a.ListDevices) return 3;
  char buf[64] = {};
  // Listing by index takes the index itself in the pointer argument, not an address: device 2 goes
  // in as pointer value 2.
  const FT_STATUS s = a.ListDevices(reinterpret_cast<void*>(static_cast<std::uintptr_t>(index)), buf,
                                    kFtListByIndex | kFtOpenByDescription);
  if (s == 0)
    FTDescription = DescriptionOf(buf);
  else
    ShowFTError("GetFTDeviceDescription", s);
  return s;
}

std::string FTStatusText(FT_STATUS status) {
  static const char* const texts[] = {"",
                                      " - Invalid handle...",
                                      " - Device not found...",
                                      " - Device not opened...",
                                      " - General IO error...",
                                      " - Insufficient resources...",
                                      " - Invalid parameter...",
                                      " - Invalid baud rate...",
                                      " Device not opened for erase...",
                                      " Device not opened for write...",
                                      " - Failed to write...",
                                      " - EEPROM read failed...",
                                      " - EEPROM write failed...",
                                      " - EEPROM erase failed...",
                                      " - EEPROM not present...",
                                      " - EEPROM not programmed...",
                                      " - Invalid arguments...",
                                      " - Other error ..."};
  // The table ends at status 17; from 18 on the text is empty and the box shows the function name
  // alone.
  return status < std::size(texts) ? texts[status] : "";
}

void ShowFTError(const std::string& function, FT_STATUS status) {
  if (status == 0) return;
  ReportDevice("", function + FTStatusText(status), true);
}
