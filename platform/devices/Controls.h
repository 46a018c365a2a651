#pragma once
// The control service: a maker's board driver as a control object, created by its class
// identifier (CLSID) and addressed by dispatch identifiers (DISPIDs) with typed arguments and
// results (Smallint, Integer, Single, Double, WordBool, wide string). It stands where the
// maker's own platform hosts an ActiveX control.
//
// Controls come from plug-ins of our own ABI (platform/devices/ControlPlugin.h), loaded through
// the vendor library service (VendorLibrary.h) from [Vendor] Folder only. A family names each
// control class with the plug-in file that serves it:
//   const ctl::TControlClass kMeMADDA{"TmeMADDA", "{5653F80C-...}", "meMADDA.ocx"};
//   std::unique_ptr<ctl::TControl> c = ctl::Create(kMeMADDA);   // nullptr: missing
//   c->Put(1, {ctl::TVariant::Integer(3)});                     // property 1 := 3
//   float v = c->Get(9, {ctl::TVariant::Integer(1)}).AsSingle(); // indexed property 9 (1)
//   c->Call(8);                                                 // method 8
// Without the plug-in, without the class in it, or with a plug-in of another ABI version (one
// line on standard error per plug-in, nothing of it is called) the control is missing, as on a
// machine where the maker's driver is not installed. A call the control fails raises
// TControlError; so does a result of an unexpected or malformed type. All of this runs in the
// GUI thread.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/devices/ControlPlugin.h"

namespace ctl {

// A wide string result longer than this many code units is refused as malformed.
constexpr std::int32_t kMaxResultString = 65536;

class TControlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One typed value. Numbers convert among each other (as the maker's platform does when a
// property is read as another numeric type); a string never converts to a number or back.
class TVariant {
 public:
  TVariant() = default;
  static TVariant Smallint(std::int16_t v);
  static TVariant Integer(std::int32_t v);
  static TVariant Single(float v);
  static TVariant Double(double v);
  static TVariant WordBool(bool v);
  // From a text in memory (Windows-1252), as the program holds its texts.
  static TVariant WString(const std::string& ansi);
  static TVariant WString16(std::u16string s);

  KelVarType Type() const { return type_; }
  std::int32_t AsInteger() const;  // rounded to nearest; out of range raises
  float AsSingle() const;
  double AsDouble() const;
  bool AsBool() const;  // non-zero
  std::string AsString() const;  // Windows-1252; only of a string
  const std::u16string& AsWString() const;
  // For the call log of tests and the error texts: "I4:3", "R4:5", "BOOL:-1", "BSTR:usbbase".
  std::string Describe() const;

  // The value as the plug-in ABI passes it (a string points into this variant).
  KelVariant ToAbi() const;
  // A result read from a plug-in: its type and string length checked; raises TControlError.
  static TVariant FromAbi(const KelVariant& v);

 private:
  double Number() const;
  KelVarType type_ = KEL_VT_EMPTY;
  double num_ = 0;
  std::u16string str_;
};

// A control class: its name (for messages), its CLSID and the plug-in file that serves it, by
// the maker's Windows file name (the vendor library service maps it: "meMADDA.ocx" ->
// "libmemadda.so").
struct TControlClass {
  const char* Name;
  const char* Clsid;
  const char* Plugin;
};

// The entries of a plug-in.
struct TPluginApi {
  KelControlCreateFn Create = nullptr;
  KelControlDestroyFn Destroy = nullptr;
  KelControlInvokeFn Invoke = nullptr;
};

class TControl {
 public:
  TControl(const TControlClass& cls, const TPluginApi& api, KelControl* handle, unsigned generation);
  ~TControl();
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  TVariant Get(std::int32_t dispid, std::initializer_list<TVariant> index = {});
  // The indexes first, the value to set last.
  void Put(std::int32_t dispid, std::initializer_list<TVariant> args);
  TVariant Call(std::int32_t dispid, std::initializer_list<TVariant> args = {});
  // A method with arguments passed by reference: bit i of byRef marks args[i] (numbers only);
  // after the call each of them holds what the control wrote back, of its own type.
  TVariant CallByRef(std::int32_t dispid, std::vector<TVariant>& args, std::uint32_t byRef);
  const TControlClass& Class() const { return cls_; }

 private:
  TVariant Invoke(std::int32_t dispid, KelInvokeKind kind, std::vector<TVariant>& args, std::uint32_t byRef);
  const TControlClass& cls_;
  TPluginApi api_;
  KelControl* handle_;
  unsigned generation_;
};

// A new control of that class; nullptr when it is missing on this machine.
std::unique_ptr<TControl> Create(const TControlClass& cls);

// Tests and the fuzz target: entries that stand for a plug-in of that Windows name (nullptr
// removes them); they are used in place of the vendor folder's file.
void SetPluginForTests(const std::string& plugin, const TPluginApi* api);
// How many plug-ins were refused for their ABI version since the program started.
unsigned AbiRefusals();

}  // namespace ctl
