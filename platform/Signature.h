#pragma once
// Ed25519 signatures (through OpenSSL): what proves that a download comes from the program's
// maker. The public key is kept in the program's settings; the server only hands out data.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sig {

// 32 key bytes from 64 hex digits (blanks around them ignored); nullopt for anything else.
std::optional<std::vector<std::uint8_t>> PublicKeyFromHex(const std::string& text);
// The 64 signature bytes of a signature file: the raw bytes, or 128 hex digits (a line end
// after them ignored); nullopt for anything else.
std::optional<std::vector<std::uint8_t>> SignatureFromFile(const std::string& content);
// Whether the signature verifies the message under the key.
bool VerifyEd25519(const std::vector<std::uint8_t>& publicKey, const std::vector<std::uint8_t>& message,
                   const std::vector<std::uint8_t>& signature);

}  // namespace sig
