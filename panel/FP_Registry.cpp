#include "panel/FP_Registry.h"

#include <map>

#include "core/Registry.h"

namespace {
struct NoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
      unsigned char ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
      if (ca >= 'a' && ca <= 'z') ca -= 32;
      if (cb >= 'a' && cb <= 'z') cb -= 32;
      if (ca != cb) return ca < cb;
    }
    return a.size() < b.size();
  }
};
struct Entry {
  std::string name;
  TFPElementFactory factory;
};
// Built on first use, so registrars in any translation unit may run before this one.
std::map<std::string, Entry, NoCaseLess>& Table() {
  static std::map<std::string, Entry, NoCaseLess> t;
  return t;
}
}  // namespace

void RegisterElementClass(const std::string& name, TFPElementFactory factory) {
  // A second registration of a name has no effect, as with the class library's registry.
  Table().emplace(name, Entry{name, std::move(factory)});
}

const TFPElementFactory* FindElementClass(const std::string& name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : &it->second.factory;
}

std::string RegisteredElementName(const std::string& name) {
  auto it = Table().find(name);
  return it == Table().end() ? std::string() : it->second.name;
}

std::vector<std::string> RegisteredElementClasses() {
  std::vector<std::string> v;
  for (auto& [k, e] : Table()) v.push_back(e.name);
  return v;
}

void ThrowElementClassNotFound(const std::string& name) { throw EClassNotFound(name); }
