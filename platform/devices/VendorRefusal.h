#pragma once
// Why a maker's library could not be loaded, kept by the vendor library service
// (platform/devices/VendorLibrary.cpp) instead of a line on the terminal: the layer above tells
// the user once per run what is missing.
#include <string>

namespace vendor {

// What was looked for and where.
enum class Refusal { None, NoFolder, RelativeFolder, NoSuchFolder, FolderWritable, NoFile, FileWritable, LoadFailed };
struct TRefusal {
  Refusal Why = Refusal::None;
  std::string Folder;  // the vendor folder (with "/"), as configured
  std::string File;    // the Linux file name looked for
  std::string Detail;  // the loader's own words for LoadFailed
};
// The last refusal of a Windows name (Why None once it loaded, or when never tried).
TRefusal LastRefusal(const std::string& windowsName);
// The checks Load makes, without loading: where the library would be and whether it is there.
TRefusal Probe(const std::string& windowsName);
// The folder checks of Probe for a folder a user picks (UTF-8 path): None when it may serve.
Refusal CheckFolder(const std::string& folder);

}  // namespace vendor
