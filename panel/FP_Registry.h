#pragma once
// Panel element classes by their stored names. Each element class registers itself from its
// own source file; designs create elements from the names stored in files.
#include <functional>
#include <string>
#include <vector>


class QWidget;
class TFP_Element;

// Throws the class library's class-not-found error (EClassNotFound of the class registry).
[[noreturn]] void ThrowElementClassNotFound(const std::string& name);

using TFPElementFactory = std::function<TFP_Element*(QWidget* owner)>;

void RegisterElementClass(const std::string& name, TFPElementFactory factory);
// Names are compared ignoring case ("TPLed" finds TPLED); nullptr when unknown.
const TFPElementFactory* FindElementClass(const std::string& name);
// The registered spelling of a name, or empty when unknown.
std::string RegisteredElementName(const std::string& name);
std::vector<std::string> RegisteredElementClasses();

// One per element class, at namespace scope in the class's source file.
template <class T>
struct TFPElementRegistrar {
  explicit TFPElementRegistrar(const char* name) {
    RegisterElementClass(name, [](QWidget* owner) -> TFP_Element* { return new T(owner); });
  }
};
