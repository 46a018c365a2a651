#include "core/Registry.h"
#include "core/BoundSeams.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

namespace {

std::string Folded(std::string_view s) {
  std::string f(s);
  for (char& c : f) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return f;
}

struct Registry {
  std::unordered_map<std::string, BauteilFactory> byName;  // folded name -> factory
  std::vector<std::string> order;
};

// Built on first use, so registrars of any file may run in any order at start-up.
Registry& TheRegistry() {
  static Registry r;
  return r;
}

HardwareResolver gHardware = nullptr;

}  // namespace

// The core classes live in a static library: without a reference from here, the linker would
// drop the files whose only job at start-up is to register their classes.
namespace kel_anchor {
extern const bool Bauteil, Iobt, GrundBT, Segment, BT_Makro;
}
static void AnchorCoreClasses() {
  static volatile bool sink = kel_anchor::Bauteil && kel_anchor::Iobt && kel_anchor::GrundBT &&
                              kel_anchor::Segment && kel_anchor::BT_Makro;
  (void)sink;
}

EClassNotFound::EClassNotFound(const std::string& name)
    : std::runtime_error("Klasse " + name + " nicht gefunden"), name_(name) {}

void RegisterBauteilClass(const char* name, BauteilFactory factory) {
  Registry& r = TheRegistry();
  if (r.byName.emplace(Folded(name), factory).second) r.order.emplace_back(name);
}

BauteilFactory FindBauteilClass(std::string_view name) {
  AnchorCoreClasses();
  Registry& r = TheRegistry();
  auto it = r.byName.find(Folded(name));
  return it == r.byName.end() ? nullptr : it->second;
}

std::vector<std::string> RegisteredBauteilClasses() {
  AnchorCoreClasses();
  return TheRegistry().order;
}

void SetHardwareResolver(HardwareResolver r) { gHardware = r; }
bool HardwareResolverBound() { return gHardware != nullptr; }

std::unique_ptr<TBauteil> CreateBauteil(const std::string& name) {
  if (gHardware) {
    if (auto hw = gHardware(name)) return hw;
  }
  BauteilFactory f = FindBauteilClass(name);
  if (!f) throw EClassNotFound(name);
  return f();
}
