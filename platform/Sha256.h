#pragma once
// SHA-256 of bytes, as a lower-case hex text: the fingerprint under which the program
// remembers what a user allowed.
#include <cstddef>
#include <cstdint>
#include <string>

namespace sha256 {

class Hasher {
 public:
  void Add(const void* data, std::size_t n);
  void Add(const std::string& s) { Add(s.data(), s.size()); }
  // The digest as 64 hex digits; the hasher is spent afterwards.
  std::string Hex();

 private:
  void Compress();
  std::uint32_t h_[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  unsigned char block_[64];
  std::size_t used_ = 0;
  std::uint64_t bits_ = 0;
};

std::string Hex(const void* data, std::size_t n);
inline std::string Hex(const std::string& s) { return Hex(s.data(), s.size()); }
// The digest of everything read from an open descriptor (from its current position); "" on a
// read error.
std::string HexOfFd(int fd);

}  // namespace sha256
