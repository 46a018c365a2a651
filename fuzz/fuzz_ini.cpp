// INI files: parse, read every section and key, and write a key the file does not have. The
// write must leave every value that was there reading as before (a change rewrites its own
// line only); a difference is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TMemIniFile ini;
  ini.SetText(std::string(reinterpret_cast<const char*>(data), size));
  std::vector<std::string> before;
  for (const std::string& s : ini.ReadSections())
    for (const std::string& v : ini.ReadSectionValues(s)) before.push_back(s + "\n" + v);
  (void)ini.ReadInteger("Sprache", "Sprache", 0);
  (void)ini.ReadFloat("Kelvanto", "Zoom", 1.0);
  (void)ini.ReadBool("Kelvanto", "AutoSave", false);
  const std::string probe = "FuzzProbe\x01";
  if (ini.SectionExists(probe)) return 0;
  try {
    ini.WriteString(probe, "k", "v");
  } catch (const EIniFileException&) {
    return 0;
  }
  TMemIniFile again;
  again.SetText(ini.GetText());
  std::vector<std::string> after;
  for (const std::string& s : again.ReadSections()) {
    if (s == probe) continue;
    for (const std::string& v : again.ReadSectionValues(s)) after.push_back(s + "\n" + v);
  }
  if (after != before) std::abort();
  return 0;
}
