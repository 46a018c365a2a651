#include "hardware/Dlg_Hersteller40.h"
#include "hardware/BoundSeams.h"

#include <memory>

#include "core/FoundSettings.h"
#include "core/Props.h"
#include "hardware/Io_ports.h"
#include "platform/IniFile.h"

namespace {
HerstellerForm& Form() {
  static HerstellerForm f;
  return f;
}
std::unique_ptr<TIniFile>& Links() {
  static std::unique_ptr<TIniFile> ini;
  return ini;
}
}  // namespace

void SetHerstellerForm(HerstellerForm form) { Form() = std::move(form); }
bool HerstellerFormBound() { return static_cast<bool>(Form()); }

void OpenHardwareLinks(const std::string& path) { Links() = std::make_unique<TIniFile>(path); }
void CloseHardwareLinks() { Links().reset(); }
TCustomIniFile* HardwareLinksIni() { return Links().get(); }

void ShowHerstellerInfo(TIOInterface& itf) {
  if (!Form()) return;
  THerstellerSetup s;
  s.Caption = itf.Name;
  const std::string section = itf.ClassName();
  static const char* const keys[3] = {"Link1", "Link2", "Link3"};
  TCustomIniFile* ini = HardwareLinksIni();
  if (ini)
    for (int i = 0; i < 3; ++i) s.Links[static_cast<std::size_t>(i)] = ini->ReadString(section, keys[i], "");
  const int result = Form()(s);
  if (result == mrCancel || !ini) return;
  try {
    for (int i = 0; i < 3; ++i) ini->WriteString(section, keys[i], s.Links[static_cast<std::size_t>(i)]);
    // In a compiled program, links its user chose: the next compile into its folder keeps them.
    found::NoteOwnSetting(found::kLinksPlace);
  } catch (const std::exception&) {
    // A links file that cannot be written loses the edits, nothing else.
  }
}
