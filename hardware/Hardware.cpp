// The hardware layer makes itself known to the core: the legacy component names, the library's
// questions about hardware entries and the manufacturer dialog. Device classes register
// themselves from their own files (KEL_REGISTER_INTERFACE).
#include "core/Bibo.h"
#include "core/Registry.h"
#include "hardware/BT_Hardware.h"
#include "hardware/Dlg_Hersteller40.h"
#include "hardware/IO_srial.h"

namespace {

std::unique_ptr<TBauteil> ResolveLegacy(const std::string& name) { return TBTHardware::CreateFor(name); }

TBiboHardwareInfo Query(const TBauteil& b) {
  TBiboHardwareInfo info;
  auto* h = dynamic_cast<const TBTHardware*>(&b);
  if (!h) return info;
  info.IsHardware = true;
  if (TIOInterface* itf = h->Interface()) {
    info.ListedLast = itf->ListedLast;
    info.InterfaceClass = itf->ClassName();
  }
  return info;
}

std::unique_ptr<TBauteil> CreateForInterface(const std::string& interfaceClass) {
  return TBTHardware::CreateForInterface(interfaceClass);
}

void ShowInfo(TBauteil& b) {
  if (auto* h = dynamic_cast<TBTHardware*>(&b))
    if (TIOInterface* itf = h->Interface()) ShowHerstellerInfo(*itf);
}

std::vector<std::pair<std::string, std::string>> InterfaceCategories() {
  std::vector<std::pair<std::string, std::string>> out;
  for (const TInterfaceClassInfo& i : RegisteredInterfaceClasses()) out.emplace_back(i.Name, i.LibraryFile);
  return out;
}

struct Install {
  Install() {
    SetHardwareResolver(ResolveLegacy);
    SetBiboHardwareHooks({Query, CreateForInterface, ShowInfo, InterfaceCategories, FreeComPortTable});
  }
} install;

}  // namespace
