#include "platform/devices/Controls.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <vector>

#include "platform/Ansi.h"
#include "platform/devices/VendorLibrary.h"

namespace ctl {

namespace {

constexpr unsigned kNeverStale = std::numeric_limits<unsigned>::max();

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

struct Plugins {
  unsigned generation = 0;
  std::map<std::string, TPluginApi> loaded;   // lower-case plug-in name
  std::map<std::string, bool> refused;        // refused for this generation (reported once)
  std::map<std::string, TPluginApi> forTests;
  unsigned abiRefusals = 0;
};
Plugins& State() {
  static Plugins p;
  return p;
}

void Log(const std::string& line) { std::fprintf(stderr, "control plug-in: %s\n", line.c_str()); }

// The plug-in's entries, or nullptr when it is missing or refused.
const TPluginApi* Plugin(const std::string& name, unsigned* generation) {
  Plugins& s = State();
  const std::string key = Lower(name);
  if (auto t = s.forTests.find(key); t != s.forTests.end()) {
    *generation = kNeverStale;
    return &t->second;
  }
  if (s.generation != vendor::Generation()) {
    s.loaded.clear();
    s.refused.clear();
    s.generation = vendor::Generation();
  }
  *generation = s.generation;
  if (auto it = s.loaded.find(key); it != s.loaded.end()) return &it->second;
  if (s.refused.count(key)) return nullptr;
  const vendor::TLibrary* lib = vendor::Load(name);
  if (!lib) return nullptr;  // the service logged why; a later call looks again
  const auto* abi = static_cast<const std::uint32_t*>(lib->Entry("KelControlAbi"));
  if (!abi || *abi != KEL_CONTROL_ABI_VERSION) {
    s.refused[key] = true;
    ++s.abiRefusals;
    Log(lib->Path() + ": " +
        (abi ? "ABI version " + std::to_string(*abi) : std::string("no ABI version")) +
        ", this program takes version " + std::to_string(KEL_CONTROL_ABI_VERSION) + "; refused");
    return nullptr;
  }
  TPluginApi api;
  api.Create = lib->Bind<KelControlCreateFn>("KelControlCreate");
  api.Destroy = lib->Bind<KelControlDestroyFn>("KelControlDestroy");
  api.Invoke = lib->Bind<KelControlInvokeFn>("KelControlInvoke");
  if (!api.Create || !api.Destroy || !api.Invoke) {
    s.refused[key] = true;
    Log(lib->Path() + ": lacks KelControlCreate, KelControlDestroy or KelControlInvoke; refused");
    return nullptr;
  }
  return &(s.loaded[key] = api);
}

std::u16string AnsiToUtf16(const std::string& ansi) {
  std::u16string out;
  out.reserve(ansi.size());
  for (unsigned char c : ansi) out.push_back(static_cast<char16_t>(AnsiToCodePoint(c)));
  return out;
}

const char* TypeName(KelVarType t) {
  switch (t) {
    case KEL_VT_EMPTY: return "EMPTY";
    case KEL_VT_SMALLINT: return "I2";
    case KEL_VT_INTEGER: return "I4";
    case KEL_VT_SINGLE: return "R4";
    case KEL_VT_DOUBLE: return "R8";
    case KEL_VT_WSTRING: return "BSTR";
    case KEL_VT_WORDBOOL: return "BOOL";
    case KEL_VT_BYREF: break;  // a flag on a type, never a type of its own
  }
  return "?";
}

}  // namespace

// ---- variants -----------------------------------------------------------------------------------

TVariant TVariant::Smallint(std::int16_t v) {
  TVariant r;
  r.type_ = KEL_VT_SMALLINT;
  r.num_ = v;
  return r;
}
TVariant TVariant::Integer(std::int32_t v) {
  TVariant r;
  r.type_ = KEL_VT_INTEGER;
  r.num_ = v;
  return r;
}
TVariant TVariant::Single(float v) {
  TVariant r;
  r.type_ = KEL_VT_SINGLE;
  r.num_ = v;
  return r;
}
TVariant TVariant::Double(double v) {
  TVariant r;
  r.type_ = KEL_VT_DOUBLE;
  r.num_ = v;
  return r;
}
TVariant TVariant::WordBool(bool v) {
  TVariant r;
  r.type_ = KEL_VT_WORDBOOL;
  r.num_ = v ? -1 : 0;
  return r;
}
TVariant TVariant::WString(const std::string& ansi) { return WString16(AnsiToUtf16(ansi)); }
TVariant TVariant::WString16(std::u16string s) {
  TVariant r;
  r.type_ = KEL_VT_WSTRING;
  r.str_ = std::move(s);
  return r;
}

double TVariant::Number() const {
  if (type_ == KEL_VT_WSTRING || type_ == KEL_VT_EMPTY)
    throw TControlError(std::string("a number was expected, the control gave ") + TypeName(type_));
  return num_;
}

std::int32_t TVariant::AsInteger() const {
  const double d = std::nearbyint(Number());
  if (!(d >= -2147483648.0 && d <= 2147483647.0)) throw TControlError("the control's number is out of range");
  return static_cast<std::int32_t>(d);
}
float TVariant::AsSingle() const { return static_cast<float>(Number()); }
double TVariant::AsDouble() const { return Number(); }
bool TVariant::AsBool() const { return Number() != 0; }

const std::u16string& TVariant::AsWString() const {
  if (type_ != KEL_VT_WSTRING)
    throw TControlError(std::string("a string was expected, the control gave ") + TypeName(type_));
  return str_;
}
std::string TVariant::AsString() const { return Utf16ToAnsi(AsWString()); }

std::string TVariant::Describe() const {
  std::string out = TypeName(type_);
  out += ':';
  if (type_ == KEL_VT_WSTRING) return out + Utf16ToAnsi(str_);
  if (type_ == KEL_VT_EMPTY) return out;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.7g", num_);
  return out + buf;
}

KelVariant TVariant::ToAbi() const {
  KelVariant v{};
  v.type = static_cast<std::uint16_t>(type_);
  switch (type_) {
    case KEL_VT_SMALLINT: v.u.smallint = static_cast<std::int16_t>(num_); break;
    case KEL_VT_INTEGER: v.u.integer = static_cast<std::int32_t>(num_); break;
    case KEL_VT_SINGLE: v.u.single = static_cast<float>(num_); break;
    case KEL_VT_DOUBLE: v.u.dbl = num_; break;
    case KEL_VT_WORDBOOL: v.u.wordbool = num_ != 0 ? -1 : 0; break;
    case KEL_VT_WSTRING:
      v.u.wstring.data = reinterpret_cast<const std::uint16_t*>(str_.data());
      v.u.wstring.length = static_cast<std::int32_t>(str_.size());
      break;
    case KEL_VT_EMPTY:
    case KEL_VT_BYREF: break;
  }
  return v;
}

TVariant TVariant::FromAbi(const KelVariant& v) {
  switch (v.type) {
    case KEL_VT_EMPTY: return TVariant();
    case KEL_VT_SMALLINT: return Smallint(v.u.smallint);
    case KEL_VT_INTEGER: return Integer(v.u.integer);
    case KEL_VT_SINGLE: return Single(v.u.single);
    case KEL_VT_DOUBLE: return Double(v.u.dbl);
    case KEL_VT_WORDBOOL: return WordBool(v.u.wordbool != 0);
    case KEL_VT_WSTRING: {
      const std::int32_t n = v.u.wstring.length;
      if (n < 0 || n > kMaxResultString || (n > 0 && !v.u.wstring.data))
        throw TControlError("the control gave a malformed string");
      std::u16string s(n, u'\0');
      for (std::int32_t i = 0; i < n; ++i) s[static_cast<std::size_t>(i)] = static_cast<char16_t>(v.u.wstring.data[i]);
      return WString16(std::move(s));
    }
    default: break;
  }
  throw TControlError("the control gave a value of unknown type " + std::to_string(v.type));
}

// ---- controls -----------------------------------------------------------------------------------

TControl::TControl(const TControlClass& cls, const TPluginApi& api, KelControl* handle, unsigned generation)
    : cls_(cls), api_(api), handle_(handle), generation_(generation) {}

TControl::~TControl() {
  // A plug-in unloaded since (tests forget every vendor library) has taken its controls along.
  if (generation_ == kNeverStale || generation_ == vendor::Generation()) api_.Destroy(handle_);
}

TVariant TControl::Invoke(std::int32_t dispid, KelInvokeKind kind, std::vector<TVariant>& args, std::uint32_t byRef) {
  if (args.size() > 32 && byRef != 0) throw TControlError(std::string(cls_.Name) + ": too many arguments");
  std::vector<KelVariant> abi;
  abi.reserve(args.size());
  for (std::size_t i = 0; i < args.size(); ++i) {
    KelVariant v = args[i].ToAbi();
    const bool ref = i < 32 && (byRef >> i & 1u) != 0;
    if (ref && (v.type == KEL_VT_WSTRING || v.type == KEL_VT_EMPTY))
      throw TControlError(std::string(cls_.Name) + ": only numbers pass by reference");
    if (ref) v.type = static_cast<std::uint16_t>(v.type | KEL_VT_BYREF);
    abi.push_back(v);
  }
  KelVariant result{};
  char error[512] = {0};
  const std::int32_t rc = api_.Invoke(handle_, dispid, kind, abi.data(), static_cast<std::int32_t>(abi.size()), &result,
                                      error, static_cast<std::int32_t>(sizeof error));
  if (rc != 0) {
    error[sizeof error - 1] = 0;
    throw TControlError(std::string(cls_.Name) + " (" + std::to_string(dispid) + "): " +
                        (error[0] ? Utf8ToAnsi(error) : std::string("error ") + std::to_string(rc)));
  }
  TVariant out = TVariant::FromAbi(result);
  // What came back by reference must keep its type; nothing else is read back.
  for (std::size_t i = 0; i < args.size() && i < 32; ++i) {
    if ((byRef >> i & 1u) == 0) continue;
    KelVariant back = abi[i];
    if (back.type != (args[i].Type() | KEL_VT_BYREF))
      throw TControlError(std::string(cls_.Name) + " (" + std::to_string(dispid) + "): a by-reference argument changed its type");
    back.type = static_cast<std::uint16_t>(args[i].Type());
    args[i] = TVariant::FromAbi(back);
  }
  return out;
}

TVariant TControl::Get(std::int32_t dispid, std::initializer_list<TVariant> index) {
  std::vector<TVariant> a(index);
  return Invoke(dispid, KEL_INVOKE_GET, a, 0);
}
void TControl::Put(std::int32_t dispid, std::initializer_list<TVariant> args) {
  std::vector<TVariant> a(args);
  Invoke(dispid, KEL_INVOKE_PUT, a, 0);
}
TVariant TControl::Call(std::int32_t dispid, std::initializer_list<TVariant> args) {
  std::vector<TVariant> a(args);
  return Invoke(dispid, KEL_INVOKE_METHOD, a, 0);
}
TVariant TControl::CallByRef(std::int32_t dispid, std::vector<TVariant>& args, std::uint32_t byRef) {
  return Invoke(dispid, KEL_INVOKE_METHOD, args, byRef);
}

std::unique_ptr<TControl> Create(const TControlClass& cls) {
  unsigned generation = 0;
  const TPluginApi* api = Plugin(cls.Plugin, &generation);
  if (!api) return nullptr;
  KelControl* h = api->Create(cls.Clsid);
  if (!h) return nullptr;
  return std::make_unique<TControl>(cls, *api, h, generation);
}

void SetPluginForTests(const std::string& plugin, const TPluginApi* api) {
  if (api)
    State().forTests[Lower(plugin)] = *api;
  else
    State().forTests.erase(Lower(plugin));
}

unsigned AbiRefusals() { return State().abiRefusals; }

}  // namespace ctl
