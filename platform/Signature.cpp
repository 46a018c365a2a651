#include "platform/Signature.h"

#include <openssl/evp.h>

#include <cctype>
#include <memory>

namespace sig {

namespace {

std::string Trimmed(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

std::optional<std::vector<std::uint8_t>> FromHex(const std::string& hex, std::size_t bytes) {
  if (hex.size() != 2 * bytes) return std::nullopt;
  std::vector<std::uint8_t> out(bytes);
  for (std::size_t i = 0; i < bytes; ++i) {
    int v = 0;
    for (int k = 0; k < 2; ++k) {
      const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(hex[2 * i + k])));
      if (c >= '0' && c <= '9') v = v * 16 + (c - '0');
      else if (c >= 'a' && c <= 'f') v = v * 16 + (c - 'a' + 10);
      else return std::nullopt;
    }
    out[i] = static_cast<std::uint8_t>(v);
  }
  return out;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> PublicKeyFromHex(const std::string& text) { return FromHex(Trimmed(text), 32); }

std::optional<std::vector<std::uint8_t>> SignatureFromFile(const std::string& content) {
  if (content.size() == 64) return std::vector<std::uint8_t>(content.begin(), content.end());
  return FromHex(Trimmed(content), 64);
}

bool VerifyEd25519(const std::vector<std::uint8_t>& publicKey, const std::vector<std::uint8_t>& message,
                   const std::vector<std::uint8_t>& signature) {
  if (publicKey.size() != 32 || signature.size() != 64) return false;
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey.data(), publicKey.size()), EVP_PKEY_free);
  if (!key) return false;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
  return EVP_DigestVerify(ctx.get(), signature.data(), signature.size(), message.data(), message.size()) == 1;
}

}  // namespace sig
