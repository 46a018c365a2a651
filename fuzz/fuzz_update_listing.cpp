// The update server's folder listing: any bytes, searched for a file name taken from the input.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/UpdateListing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view all(reinterpret_cast<const char*>(data), size);
  // The first line names the file searched for; the rest is the listing.
  const std::size_t nl = all.find('\n');
  const std::string_view name = nl == std::string_view::npos ? all : all.substr(0, nl);
  const std::string_view listing = nl == std::string_view::npos ? std::string_view() : all.substr(nl + 1);
  if (auto e = FindUpdateInListing(listing, name)) {
    if (e->Month < 1 || e->Month > 12 || e->Day < 1 || e->Day > 31 || e->Year < 2000 || e->Year > 2099)
      __builtin_trap();
    (void)UpdateSizeText(e->Size);
  }
  return 0;
}
