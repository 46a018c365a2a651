#include "hardware/net/SnmpBer.h"

namespace snmp {

namespace {

std::string Tlv(int tag, const std::string& content) {
  return std::string(1, static_cast<char>(tag)) + EncodeLength(content.size()) + content;
}

bool EncodeOid(const std::string& text, std::string& out) {
  std::vector<std::uint32_t> arcs;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] < '0' || text[i] > '9') return false;
    std::uint64_t v = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      v = v * 10 + static_cast<std::uint64_t>(text[i] - '0');
      if (v > 0xFFFFFFFFu) return false;
      ++i;
    }
    arcs.push_back(static_cast<std::uint32_t>(v));
    if (i < text.size()) {
      if (text[i] != '.' || i + 1 == text.size()) return false;
      ++i;
    }
  }
  if (arcs.size() < 2 || arcs.size() > kMaxOidArcs || arcs[0] > 2 || (arcs[0] < 2 && arcs[1] > 39)) return false;
  std::string c;
  const auto base128 = [&c](std::uint64_t v) {
    std::string b(1, static_cast<char>(v & 0x7F));
    while (v >>= 7) b.insert(b.begin(), static_cast<char>(0x80 | (v & 0x7F)));
    c += b;
  };
  base128(static_cast<std::uint64_t>(arcs[0]) * 40 + arcs[1]);
  for (std::size_t k = 2; k < arcs.size(); ++k) base128(arcs[k]);
  out = Tlv(kOid, c);
  return true;
}

bool ParseDecimal(const std::string& s, std::int64_t& v) {
  if (s.empty() || s.size() > 11) return false;
  std::size_t i = s[0] == '-' ? 1 : 0;
  if (i == s.size()) return false;
  std::int64_t r = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    r = r * 10 + (s[i] - '0');
  }
  v = s[0] == '-' ? -r : r;
  return v >= INT32_MIN && v <= INT32_MAX;
}

// A reader over the datagram: every read checks the bytes left.
struct Reader {
  const std::uint8_t* p;
  std::size_t n;

  bool Header(int& tag, std::size_t& len) {
    if (n < 2) return false;
    tag = p[0];
    std::size_t l = p[1];
    std::size_t used = 2;
    if (l & 0x80) {
      const std::size_t k = l & 0x7F;
      // Long form of at most two bytes: no message of ours comes near 64 KiB.
      if (k == 0 || k > 2 || n < 2 + k) return false;
      l = 0;
      for (std::size_t i = 0; i < k; ++i) l = (l << 8) | p[2 + i];
      used += k;
    }
    if (l > n - used) return false;
    len = l;
    p += used;
    n -= used;
    return true;
  }
  bool Take(int wantTag, Reader& inner) {
    int tag = 0;
    std::size_t len = 0;
    if (!Header(tag, len) || tag != wantTag) return false;
    inner = {p, len};
    p += len;
    n -= len;
    return true;
  }
  bool Any(int& tag, Reader& inner) {
    std::size_t len = 0;
    if (!Header(tag, len)) return false;
    inner = {p, len};
    p += len;
    n -= len;
    return true;
  }
};

bool SignedOf(const Reader& r, std::int64_t& v, std::size_t maxBytes) {
  if (r.n == 0 || r.n > maxBytes) return false;
  std::int64_t x = (r.p[0] & 0x80) ? -1 : 0;
  for (std::size_t i = 0; i < r.n; ++i) x = static_cast<std::int64_t>((static_cast<std::uint64_t>(x) << 8) | r.p[i]);
  v = x;
  return true;
}

bool UnsignedOf(const Reader& r, std::uint64_t& v, std::size_t maxBytes) {
  if (r.n == 0 || r.n > maxBytes + 1) return false;
  if (r.n == maxBytes + 1 && r.p[0] != 0) return false;
  std::uint64_t x = 0;
  for (std::size_t i = 0; i < r.n; ++i) x = (x << 8) | r.p[i];
  v = x;
  return true;
}

bool Int32Of(Reader& outer, std::int32_t& v) {
  Reader r{};
  std::int64_t x = 0;
  if (!outer.Take(kInteger, r) || !SignedOf(r, x, 4)) return false;
  v = static_cast<std::int32_t>(x);
  return true;
}

bool OidOf(const Reader& r, std::string& text) {
  if (r.n == 0) return false;
  std::string t;
  std::size_t arcs = 0;
  std::uint64_t v = 0;
  bool first = true;
  for (std::size_t i = 0; i < r.n; ++i) {
    if (v == 0 && r.p[i] == 0x80) return false;  // no leading zero groups
    v = (v << 7) | (r.p[i] & 0x7F);
    if (v > 0xFFFFFFFFull * 40) return false;
    if (r.p[i] & 0x80) {
      if (i + 1 == r.n) return false;
      continue;
    }
    if (first) {
      const std::uint64_t a = v < 80 ? v / 40 : 2, b = v - a * 40;
      t = std::to_string(a) + "." + std::to_string(b);
      arcs = 2;
      first = false;
    } else {
      if (v > 0xFFFFFFFFu || ++arcs > kMaxOidArcs) return false;
      t += "." + std::to_string(v);
    }
    v = 0;
  }
  text = std::move(t);
  return true;
}

bool ValueOf(int tag, const Reader& r, std::string& text) {
  std::int64_t s = 0;
  std::uint64_t u = 0;
  switch (tag) {
    case kInteger:
      if (!SignedOf(r, s, 4)) return false;
      text = std::to_string(s);
      return true;
    case kOctetString:
    case kOpaque:
      text.assign(reinterpret_cast<const char*>(r.p), r.n);
      return true;
    case kNull:
      text.clear();
      return r.n == 0;
    case kOid:
      return OidOf(r, text);
    case kIpAddress:
      if (r.n != 4) return false;
      text = std::to_string(r.p[0]) + "." + std::to_string(r.p[1]) + "." + std::to_string(r.p[2]) + "." +
             std::to_string(r.p[3]);
      return true;
    case kCounter32:
    case kGauge32:
    case kTimeTicks:
      if (!UnsignedOf(r, u, 4)) return false;
      text = std::to_string(u);
      return true;
    case kCounter64:
      if (!UnsignedOf(r, u, 8)) return false;
      text = std::to_string(u);
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string EncodeLength(std::size_t n) {
  if (n < 0x80) return std::string(1, static_cast<char>(n));
  if (n <= 0xFF) return std::string{static_cast<char>(0x81), static_cast<char>(n)};
  return std::string{static_cast<char>(0x82), static_cast<char>(n >> 8), static_cast<char>(n & 0xFF)};
}

std::string EncodeInteger(std::int64_t v, int tag) {
  std::string c;
  for (int i = 7; i >= 0; --i) c += static_cast<char>((static_cast<std::uint64_t>(v) >> (8 * i)) & 0xFF);
  // The shortest two's complement form.
  while (c.size() > 1 && ((c[0] == 0 && !(c[1] & 0x80)) || (c[0] == '\xFF' && (c[1] & 0x80)))) c.erase(0, 1);
  return Tlv(tag, c);
}

bool Encode(const TMessage& m, std::string& out) {
  std::string list;
  for (const TBinding& b : m.Bindings) {
    std::string oid, value;
    if (!EncodeOid(b.Oid, oid)) return false;
    if (b.Type == kInteger) {
      std::int64_t v = 0;
      if (!ParseDecimal(b.Value, v)) return false;
      value = EncodeInteger(v);
    } else if (b.Type == kOctetString) {
      value = Tlv(kOctetString, b.Value);
    } else if (b.Type == kNull) {
      value = Tlv(kNull, "");
    } else {
      return false;
    }
    list += Tlv(0x30, oid + value);
  }
  const std::string pdu = Tlv(m.PduType, EncodeInteger(m.RequestId) + EncodeInteger(m.ErrorStatus) +
                                             EncodeInteger(m.ErrorIndex) + Tlv(0x30, list));
  out = Tlv(0x30, EncodeInteger(m.Version) + Tlv(kOctetString, m.Community) + pdu);
  return out.size() <= kMaxDatagram;
}

bool Decode(const std::string& bytes, TMessage& m) {
  if (bytes.empty() || bytes.size() > kMaxDatagram) return false;
  Reader all{reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
  Reader msg{}, community{}, pdu{}, list{};
  // One message filling the datagram exactly: trailing bytes make it no message.
  if (!all.Take(0x30, msg) || all.n != 0) return false;
  TMessage r;
  if (!Int32Of(msg, r.Version) || r.Version != 0) return false;
  if (!msg.Take(kOctetString, community)) return false;
  r.Community.assign(reinterpret_cast<const char*>(community.p), community.n);
  int tag = 0;
  if (!msg.Any(tag, pdu) || msg.n != 0 || tag < kGetRequest || tag > kSetRequest) return false;
  r.PduType = tag;
  if (!Int32Of(pdu, r.RequestId) || !Int32Of(pdu, r.ErrorStatus) || !Int32Of(pdu, r.ErrorIndex)) return false;
  if (!pdu.Take(0x30, list) || pdu.n != 0) return false;
  while (list.n > 0) {
    if (r.Bindings.size() >= kMaxBindings) return false;
    Reader vb{}, oid{}, value{};
    if (!list.Take(0x30, vb) || !vb.Take(kOid, oid)) return false;
    TBinding b;
    if (!OidOf(oid, b.Oid) || !vb.Any(b.Type, value) || vb.n != 0 || !ValueOf(b.Type, value, b.Value)) return false;
    r.Bindings.push_back(std::move(b));
  }
  m = std::move(r);
  return true;
}

}  // namespace snmp
