/*
 * Values cross between a server back end and its callers as packed bytes, and the code here turns
 * them into text and builds them from text or numbers. Reading and building share one layout, a
 * 16-bit type followed directly by the value in the machine's own byte order, so a change to one
 * side must be made to the other. Back ends are reached through a single replaceable pointer, with
 * a built-in one that refuses every connection standing in while none is installed.
 */
#include "platform/devices/Opc.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace opc {

namespace {

class TUnavailable : public TOpcBackend {
 public:
  bool Available() const override { return false; }
  bool ListServers(const std::string&, std::vector<TServerKey>&) override { return false; }
  std::unique_ptr<TOpcServer> Connect(const std::string&, const std::string&) override {
    throw std::runtime_error("OPC Data Access is not available on this platform");
  }
};

// Holds a bare pointer that is never deleted here, so an installed back end must outlive its use.
TOpcBackend*& Installed() {
  static TOpcBackend* b = nullptr;
  return b;
}

template <class T>
bool Take(const std::uint8_t* bytes, std::size_t n, std::size_t& at, T& v) {
  // Since at never passes n, the subtraction cannot wrap; a short read leaves at and v untouched.
  if (n - at < sizeof(T)) return false;
  // Copied rather than cast, because a value after the 2-byte type may be misaligned.
  std::memcpy(&v, bytes + at, sizeof(T));
  at += sizeof(T);
  return true;
}

// Grows the buffer first and copies into it: GCC 12 mistakes a vector insert of a few raw bytes
// for an overflow once it inlines the reallocation.
void PutBytes(std::vector<std::uint8_t>& b, const void* p, std::size_t n) {
  if (n == 0) return;
  const std::size_t at = b.size();
  b.resize(at + n);
  std::memcpy(b.data() + at, p, n);
}

template <class T>
void Put(std::vector<std::uint8_t>& b, T v) {
  PutBytes(b, &v, sizeof(T));
}

}  // namespace

TOpcBackend& Backend() {
  if (Installed()) return *Installed();
  static TUnavailable none;
  return none;
}
// A null pointer brings the unavailable back end back.
void SetBackend(TOpcBackend* backend) { Installed() = backend; }

std::string DecimalText(long double v) {
  if (!std::isfinite(v)) return std::isnan(v) ? "NAN" : v > 0 ? "INF" : "-INF";
  char buf[64];
  // A float is widened first and shows its rounding: 0.1f gives 0.100000001490116.
  std::snprintf(buf, sizeof buf, "%.15Lg", v);
  return buf;
}

bool ReadVariant(const std::uint8_t* bytes, std::size_t n, std::string& text, std::uint16_t& type) {
  std::size_t at = 0;
  // The type is set even when the value after it is then refused.
  if (!Take(bytes, n, at, type)) return false;
  switch (type) {
    case VT_EMPTY: text.clear(); return true;
    case VT_I1: { std::int8_t v; if (!Take(bytes, n, at, v)) return false; text = std::to_string(v); return true; }
    case VT_UI1: { std::uint8_t v; if (!Take(bytes, n, at, v)) return false; text = std::to_string(v); return true; }
    case VT_I2: { std::int16_t v; if (!Take(bytes, n, at, v)) return false; text = std::to_string(v); return true; }
    case VT_UI2: { std::uint16_t v; if (!Take(bytes, n, at, v)) return false; text = std::to_string(v); return true; }
    case VT_I4: { std::int32_t v; if (!Take(bytes, n, at, v)) return false; text = std::to_string(v); return true; }
    case VT_UI4: { std::uint32_t v; if (!Take(bytes, n, at, v)) return false; text = std::to_string(v); return true; }
    case VT_R4: { float v; if (!Take(bytes, n, at, v)) return false; text = DecimalText(v); return true; }
    case VT_R8: { double v; if (!Take(bytes, n, at, v)) return false; text = DecimalText(v); return true; }
    // Any nonzero 16-bit value counts as true, not just -1.
    case VT_BOOL: { std::int16_t v; if (!Take(bytes, n, at, v)) return false; text = v ? "-1" : "0"; return true; }
    case VT_BSTR: {
      std::uint32_t len;
      if (!Take(bytes, n, at, len)) return false;
      // The length must fit the bytes that are there before anything is made of it.
      if (len > kMaxVariantText || len > n - at) return false;
      text.assign(reinterpret_cast<const char*>(bytes + at), len);
      return true;
    }
    default: return false;
  }
}

// The length counts bytes, with no terminator: "AB" makes 2 + 4 + 2 = 8 bytes.
std::vector<std::uint8_t> StringVariant(const std::string& text) {
  std::vector<std::uint8_t> b;
  Put<std::uint16_t>(b, VT_BSTR);
  Put<std::uint32_t>(b, static_cast<std::uint32_t>(text.size()));
  PutBytes(b, text.data(), text.size());
  return b;
}

std::vector<std::uint8_t> DoubleVariant(double v) {
  std::vector<std::uint8_t> b;
  Put<std::uint16_t>(b, VT_R8);
  Put(b, v);
  return b;
}

std::vector<std::uint8_t> Int32Variant(std::int32_t v) {
  std::vector<std::uint8_t> b;
  Put<std::uint16_t>(b, VT_I4);
  Put(b, v);
  return b;
}

}  // namespace opc
