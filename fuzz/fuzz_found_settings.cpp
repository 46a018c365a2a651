// The settings a compile finds in the folder it compiles into (Settings/Devices.ini,
// Settings/WebServer.ini), as the compile classifies them for its question and as the compiled
// program then reads them. The first byte picks the file (bit 0: the device settings, the web
// server's), the rest is the file.
//
// Whatever the bytes, every value the compiled program's own readers would act on - a printer
// port, a serial port, the vendor folder, the servers' address and peers, the exchange folder,
// the web server program - is among the keys the question names, with the value the program
// takes: a file the question passes over as harmless is one the program obeys nowhere.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/FoundSettings.h"
#include "core/Publics.h"
#include "fuzz/common/FuzzCommon.h"
#include "hardware/Io_helpers.h"
#include "hardware/dde/Dde.h"
#include "panel/web/WebLink.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/devices/LocalLink.h"
#include "platform/devices/PrinterDevice.h"
#include "platform/devices/SerialPortList.h"
#include "platform/devices/VendorLibrary.h"

namespace {

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool Named(const std::vector<found::TFoundKey>& keys, const std::string& section, const std::string& key,
           const std::string* value = nullptr) {
  for (const auto& k : keys)
    if (Lower(k.Section) == Lower(section) && Lower(k.Key) == Lower(key) && (!value || k.Value == *value)) return true;
  return false;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool devices = (data[0] & 1) == 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string settings = files::SettingsDir();
  files::RemoveFile(settings + "Devices.ini");
  files::RemoveFile(settings + "WebServer.ini");
  const std::string place = devices ? found::kDevicesPlace : found::kWebServerPlace;
  (void)fuzz::WriteFile("home/" + place, data + 1, size - 1);
  const std::vector<found::TFoundKey> keys = found::ActingKeys(place, text);
  for (const auto& k : keys) Check(!found::KeyText(k).empty());
  if (text.size() > found::kMaxFoundBytes) {
    Check(keys.size() == 1 && keys[0].What == found::Kind::Unread);
    return 0;
  }
  if (!devices) {
    const std::string program = WebServerProgram();
    // The program beside the compiled one is a place of its own, found as a file.
    if (!program.empty() && program != ProgramFolder + "ZEVevAruzuz/ZEVevAruzuz10") Check(Named(keys, "WebServer", "Program", &program));
    Check(keys.size() <= 1);
    return 0;
  }
  for (int n = 1; n <= 3; ++n)
    if (const std::string lpt = LptDevicePath(n); !lpt.empty()) Check(Named(keys, "LPT", "LPT" + std::to_string(n), &lpt));
  for (const auto& [n, path] : serial::ComMap()) Check(Named(keys, "COM", "COM" + std::to_string(n), &path));
  if (!vendor::Folder().empty()) Check(Named(keys, "Vendor", "Folder"));
  const TIniFile ini(DevicesIniPath());
  if (const std::string address = ini.ReadString("TCP", "ServerAddress", "127.0.0.1"); address != "127.0.0.1")
    Check(Named(keys, "TCP", "ServerAddress", &address));
  if (ini.ValueExists("TCP", "AllowedPeers")) Check(Named(keys, "TCP", "AllowedPeers"));
  ApplyLinkFolder();
  if (const std::string link = llink::Folder(); link != llink::DefaultFolder()) Check(Named(keys, "Link", "Folder", &link));
  llink::SetFolder({});
  return 0;
}
