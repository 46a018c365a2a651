#pragma once
// The class registry: stored class names back to objects. Each class file registers its own
// classes (KEL_REGISTER_CLASS); names are compared without regard to case. A name is first
// offered to the legacy hardware name table, which the hardware layer installs.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/Bauteil.h"

using BauteilFactory = std::unique_ptr<TBauteil> (*)();

// The class library's class-not-found error; what() is the German system text (ANSI).
class EClassNotFound : public std::runtime_error {
 public:
  explicit EClassNotFound(const std::string& name);
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
};

// Registering a name that is already known is ignored (the first registration stays).
void RegisterBauteilClass(const char* name, BauteilFactory factory);
// nullptr when the registry does not hold the name.
BauteilFactory FindBauteilClass(std::string_view name);
// The names registered so far, in registration order.
std::vector<std::string> RegisteredBauteilClasses();

// The legacy hardware name table: for an old hardware component class name (or
// "TBTHardware") it creates the hardware component; nullptr for every other name.
using HardwareResolver = std::unique_ptr<TBauteil> (*)(const std::string& name);
void SetHardwareResolver(HardwareResolver r);

// Creates an object from its stored class name: the legacy hardware table first, then the
// registry. Throws EClassNotFound for a name neither knows.
std::unique_ptr<TBauteil> CreateBauteil(const std::string& name);

template <class T>
struct BauteilRegistrar {
  BauteilRegistrar() {
    static_assert(std::is_same_v<typename T::SelfType, T>, "class body lacks KEL_CLASS");
    RegisterBauteilClass(T::StaticClassName(),
                         []() -> std::unique_ptr<TBauteil> { return std::make_unique<T>(); });
  }
};

// One per class, in the class's own .cpp file.
#define KEL_REGISTER_CLASS(T) \
  static const BauteilRegistrar<T> kel_registrar_##T {}
