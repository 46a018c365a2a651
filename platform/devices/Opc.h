#pragma once
// OPC Data Access servers as the OPC client interfaces see them: the servers a host offers, a
// server's item browse, one group of items read from the cache and written as texts. Values
// travel as variant bytes (a 16-bit type, then the value) and are read with ReadVariant.
//
// There is no OPC DA on this platform: the default back end says so and connects to nothing.
// A back end that reaches a server must authenticate its peer; it never turns authentication
// off for the process.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace opc {

// Variant types that matter here.
enum : std::uint16_t {
  VT_EMPTY = 0, VT_I2 = 2, VT_I4 = 3, VT_R4 = 4, VT_R8 = 5, VT_BSTR = 8, VT_BOOL = 11,
  VT_I1 = 16, VT_UI1 = 17, VT_UI2 = 18, VT_UI4 = 19
};

struct TServerKey {
  std::string ProgId, Clsid, Vendor, Description;
};

class TOpcServer {
 public:
  virtual ~TOpcServer() = default;
  // The item ids of the address space as a flat list.
  virtual std::vector<std::string> Browse() = 0;
  // A group's handle; throws when the server refuses it.
  virtual std::uint32_t AddGroup(const std::string& name, int updateRate) = 0;
  virtual void RemoveGroup(std::uint32_t group) = 0;
  // False when the server does not know the item.
  virtual bool AddItem(std::uint32_t group, const std::string& itemId, std::uint32_t& handle, std::uint16_t& canonicalType) = 0;
  // The item's value from the cache as variant bytes; false when the read failed.
  virtual bool Read(std::uint32_t group, std::uint32_t handle, std::vector<std::uint8_t>& variant, std::uint16_t& quality) = 0;
  // Writes a string variant; false when the write failed.
  virtual bool Write(std::uint32_t group, std::uint32_t handle, const std::string& text) = 0;
};

class TOpcBackend {
 public:
  virtual ~TOpcBackend() = default;
  virtual bool Available() const = 0;
  // The server keys of the host's registry in key order (empty host: this computer); false when
  // the host cannot be reached.
  virtual bool ListServers(const std::string& host, std::vector<TServerKey>& keys) = 0;
  // Throws std::runtime_error when the server cannot be created.
  virtual std::unique_ptr<TOpcServer> Connect(const std::string& host, const std::string& progId) = 0;
};

// The installed back end, else the one that reports OPC as not available.
TOpcBackend& Backend();
void SetBackend(TOpcBackend* backend);

// A value from variant bytes as text (numbers as decimal texts, Booleans as -1 and 0, strings
// as they are); false for bytes that are no complete value of a known type.
bool ReadVariant(const std::uint8_t* bytes, std::size_t n, std::string& text, std::uint16_t& type);
std::vector<std::uint8_t> StringVariant(const std::string& text);
std::vector<std::uint8_t> DoubleVariant(double v);
std::vector<std::uint8_t> Int32Variant(std::int32_t v);
// A string's bytes beyond this are refused (a server's text is never that long).
constexpr std::size_t kMaxVariantText = 1 << 20;

// A number as a short decimal text (15 significant digits).
std::string DecimalText(long double v);

}  // namespace opc
