// A fake control plug-in: serves every class identifier, logs each call by DISPID and answers
// as scripted. One control number per created control ("c1", "c2", ...). Log lines:
//   "create c1 {CLSID}", "destroy c1",
//   "c1 put 1 I4:3", "c1 get 9 I4:1", "c1 call 8" (arguments as TVariant::Describe writes them).
// Script keys (values "I2:n", "I4:n", "R4:x", "R8:x", "BOOL:n", "BSTR:text", ";" between the
// answers of successive calls, the last one stays):
//   "get.<dispid>.<first argument>" before "get.<dispid>": a property's value (I4:0 unless set);
//   "call.<dispid>": a method's result (BOOL:-1 unless set);
//   "ref.<dispid>.<n>": what the n-th argument (from 1), passed by reference, holds afterwards
//   (logged with "&" before its type);
//   "throw.<dispid>": the call fails with this text; "throw.create": no control is made;
//   "bad.<dispid>": a malformed answer ("type" an unknown type, "length" a string too long).
// KEL_FAKE_CONTROL_ABI builds it with another ABI version.
#include <cstring>

#include "FakeKit.h"
#include "platform/devices/ControlPlugin.h"

#ifndef KEL_FAKE_CONTROL_ABI
#define KEL_FAKE_CONTROL_ABI KEL_CONTROL_ABI_VERSION
#endif

struct KelControl {
  int number;
};

namespace {
using namespace fakekit;

int& Made() {
  static int n = 0;
  return n;
}
std::u16string& LastString() {
  static std::u16string s;
  return s;
}

std::string Describe(const KelVariant& v) {
  if (v.type & KEL_VT_BYREF) {
    KelVariant plain = v;
    plain.type = static_cast<std::uint16_t>(v.type & ~KEL_VT_BYREF);
    return "&" + Describe(plain);
  }
  char buf[64];
  switch (v.type) {
    case KEL_VT_SMALLINT: std::snprintf(buf, sizeof buf, "I2:%d", v.u.smallint); break;
    case KEL_VT_INTEGER: std::snprintf(buf, sizeof buf, "I4:%d", v.u.integer); break;
    case KEL_VT_SINGLE: std::snprintf(buf, sizeof buf, "R4:%.7g", static_cast<double>(v.u.single)); break;
    case KEL_VT_DOUBLE: std::snprintf(buf, sizeof buf, "R8:%.7g", v.u.dbl); break;
    case KEL_VT_WORDBOOL: std::snprintf(buf, sizeof buf, "BOOL:%d", v.u.wordbool); break;
    case KEL_VT_WSTRING: {
      std::string s = "BSTR:";
      for (int i = 0; i < v.u.wstring.length; ++i) s += static_cast<char>(v.u.wstring.data[i]);
      return s;
    }
    default: std::snprintf(buf, sizeof buf, "T%d", v.type); break;
  }
  return buf;
}

KelVariant Parse(const std::string& text) {
  KelVariant v{};
  const std::size_t colon = text.find(':');
  const std::string type = text.substr(0, colon), value = colon == std::string::npos ? "" : text.substr(colon + 1);
  if (type == "I2") {
    v.type = KEL_VT_SMALLINT;
    v.u.smallint = static_cast<std::int16_t>(std::strtol(value.c_str(), nullptr, 0));
  } else if (type == "I4") {
    v.type = KEL_VT_INTEGER;
    v.u.integer = static_cast<std::int32_t>(std::strtol(value.c_str(), nullptr, 0));
  } else if (type == "R4") {
    v.type = KEL_VT_SINGLE;
    v.u.single = std::strtof(value.c_str(), nullptr);
  } else if (type == "R8") {
    v.type = KEL_VT_DOUBLE;
    v.u.dbl = std::strtod(value.c_str(), nullptr);
  } else if (type == "BOOL") {
    v.type = KEL_VT_WORDBOOL;
    v.u.wordbool = static_cast<std::int16_t>(std::strtol(value.c_str(), nullptr, 0));
  } else if (type == "BSTR") {
    LastString().assign(value.begin(), value.end());
    v.type = KEL_VT_WSTRING;
    v.u.wstring.data = reinterpret_cast<const std::uint16_t*>(LastString().data());
    v.u.wstring.length = static_cast<std::int32_t>(LastString().size());
  }
  return v;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const std::uint32_t KelControlAbi = KEL_FAKE_CONTROL_ABI;

KEL_FAKE_EXPORT KelControl* KelControlCreate(const char* clsid) {
  if (Has("throw.create")) {
    Call("create refused %s", clsid);
    return nullptr;
  }
  auto* c = new KelControl{++Made()};
  Call("create c%d %s", c->number, clsid);
  return c;
}

KEL_FAKE_EXPORT void KelControlDestroy(KelControl* c) {
  Call("destroy c%d", c->number);
  delete c;
}

KEL_FAKE_EXPORT std::int32_t KelControlInvoke(KelControl* c, std::int32_t dispid, std::int32_t kind, KelVariant* args,
                                              std::int32_t argCount, KelVariant* result, char* error, std::int32_t errorSize) {
  const char* verb = kind == KEL_INVOKE_PUT ? "put" : kind == KEL_INVOKE_GET ? "get" : "call";
  std::string line = "c" + std::to_string(c->number) + " " + verb + " " + std::to_string(dispid);
  for (std::int32_t i = 0; i < argCount; ++i) line += " " + Describe(args[i]);
  Call("%s", line.c_str());
  const std::string id = std::to_string(dispid);
  if (Has("throw." + id)) {
    std::snprintf(error, static_cast<std::size_t>(errorSize), "%s", Text("throw." + id).c_str());
    return 1;
  }
  // By-reference arguments take their scripted values ("ref.<dispid>.<argument number from 1>").
  for (std::int32_t i = 0; i < argCount; ++i) {
    const std::string key = "ref." + id + "." + std::to_string(i + 1);
    if (!(args[i].type & KEL_VT_BYREF) || !Has(key)) continue;
    const KelVariant v = Parse(Pop(key));
    args[i] = v;
    args[i].type = static_cast<std::uint16_t>(v.type | KEL_VT_BYREF);
  }
  *result = KelVariant{};
  if (Has("bad." + id)) {
    if (Text("bad." + id) == "type") {
      result->type = 77;
    } else {
      static const std::uint16_t some[1] = {'x'};
      result->type = KEL_VT_WSTRING;
      result->u.wstring.data = some;
      result->u.wstring.length = 1 << 30;
    }
    return 0;
  }
  if (kind == KEL_INVOKE_GET) {
    std::string key = "get." + id;
    if (argCount > 0) {
      const std::string first = Describe(args[0]);
      const std::string specific = key + "." + first.substr(first.find(':') + 1);
      if (Has(specific)) key = specific;
    }
    *result = Parse(Has(key) ? Pop(key) : "I4:0");
  } else if (kind == KEL_INVOKE_METHOD) {
    *result = Parse(Has("call." + id) ? Pop("call." + id) : "BOOL:-1");
  }
  return 0;
}
