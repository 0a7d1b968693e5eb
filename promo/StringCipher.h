// The cipher of the ad layer's documents and privacy text: Base64 of salt (32 bytes), initialisation vector
// (32 bytes) and Rijndael-256 CBC ciphertext with PKCS#7 padding, keyed by PBKDF2-HMAC-SHA1 of the pass phrase.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace BrindleAdSdk {

class StringCipher {
 public:
  static constexpr int Keysize = 256;
  static constexpr int DerivationIterations = 1000;
  /// Enciphered texts longer than this are refused before any work (a downloaded document is small).
  static constexpr std::size_t kMaxCipherTextBytes = 1 << 20;

  /// Base64 of a fresh random salt and vector and the enciphered UTF-8 bytes; empty when the system's random
  /// source or the cipher fails.
  static std::string Encrypt(std::string_view plainText, std::string_view passPhrase);
  /// The plain text, or "" when anything is wrong (bad Base64, too short, wrong pass phrase, bad padding).
  static std::string Decrypt(std::string_view cipherText, std::string_view passPhrase);
  /// As Decrypt, with the reason in error when it fails (so callers can log what went wrong).
  static std::optional<std::string> TryDecrypt(std::string_view cipherText, std::string_view passPhrase,
                                               std::string* error = nullptr);
};

}  // namespace BrindleAdSdk
