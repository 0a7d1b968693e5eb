// PBKDF2 and Base64 come from OpenSSL's libcrypto and the 256-bit-block Rijndael from libmcrypt, which does
// no padding of its own: PKCS#7 is added and checked here.
#include "promo/StringCipher.h"

#include <mcrypt.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace BrindleAdSdk {
namespace {
constexpr std::size_t kBlock = 32;  // Rijndael-256: 32-byte blocks, and a 32-byte key and salt
using Bytes = std::vector<std::uint8_t>;

// A null error drops the reason, so callers needn't test for it first.
std::string fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return {};
}

bool isBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Strict Base64: white space is ignored, anything else must be the alphabet with at most two "=" at the end.
std::optional<Bytes> decodeBase64(std::string_view text, std::string* error) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text)
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') clean += c;
  if (clean.empty() || clean.size() % 4 != 0) {
    fail(error, "not Base64 (length " + std::to_string(clean.size()) + " is not a multiple of 4)");
    return std::nullopt;
  }
  // At most two "=" are counted from the end; a third, or one further forward, is left for the
  // alphabet test below to refuse. The index reported there counts characters after white space is
  // removed.
  std::size_t padding = 0;
  while (padding < 2 && clean[clean.size() - 1 - padding] == '=') ++padding;
  for (std::size_t i = 0; i + padding < clean.size(); ++i)
    if (!isBase64Char(clean[i])) {
      fail(error, "not Base64 (character " + std::to_string(i) + ")");
      return std::nullopt;
    }
  // Every 4 characters give 3 bytes, padding included: "QUI=" decodes to 3 bytes, and dropping its
  // one padding byte leaves 2.
  Bytes out(clean.size() / 4 * 3);
  const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(clean.data()), int(clean.size()));
  if (n < 0) {
    fail(error, "not Base64");
    return std::nullopt;
  }
  // EVP_DecodeBlock counts the padding bytes in its length.
  out.resize(std::size_t(n) - padding);
  return out;
}

std::string encodeBase64(const Bytes& bytes) {
  // The extra byte holds the terminating NUL that EVP_EncodeBlock writes; the resize drops it
  // again. 96 bytes need 128 characters, so 129 are reserved.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), int(bytes.size()));
  out.resize(std::size_t(n));
  return out;
}

// Salt and key must each point to kBlock bytes. Both directions derive the key here, so changing
// the iteration count, hash or sizes makes texts enciphered earlier unreadable.
bool deriveKey(std::string_view pass, const std::uint8_t* salt, std::uint8_t* key) {
  return PKCS5_PBKDF2_HMAC_SHA1(pass.data(), int(pass.size()), salt, int(kBlock), StringCipher::DerivationIterations,
                                int(kBlock), key) == 1;
}

// For modules whose initialisation succeeded: the cipher state is released before the module
// itself is closed.
struct ModuleCloser {
  void operator()(MCRYPT td) const {
    mcrypt_generic_deinit(td);
    mcrypt_module_close(td);
  }
};
using Module = std::unique_ptr<std::remove_pointer_t<MCRYPT>, ModuleCloser>;

// Runs Rijndael-256 CBC over whole blocks in place; false when libmcrypt cannot.
bool rijndael(bool encipher, const std::uint8_t* key, const std::uint8_t* iv, Bytes& data) {
  MCRYPT raw = mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr, const_cast<char*>("cbc"), nullptr);
  if (raw == MCRYPT_FAILED) return false;
  // libmcrypt takes non-const pointers, so it gets copies and the caller's key and vector stay
  // const.
  Bytes k(key, key + kBlock), v(iv, iv + kBlock);
  if (mcrypt_generic_init(raw, k.data(), int(kBlock), v.data()) < 0) {
    // Closed by hand because the owner below would also deinitialise a module that never was
    // initialised.
    mcrypt_module_close(raw);
    return false;
  }
  Module td(raw);
  if (data.empty()) return true;
  const int r = encipher ? mcrypt_generic(td.get(), data.data(), int(data.size()))
                         : mdecrypt_generic(td.get(), data.data(), int(data.size()));
  return r == 0;
}
}  // namespace

std::string StringCipher::Encrypt(std::string_view plainText, std::string_view passPhrase) {
  // The first 32 bytes are the salt and the next 32 the vector, the layout TryDecrypt reads back.
  // Both are fresh on each call, so enciphering the same text twice gives different results.
  Bytes head(2 * kBlock);
  if (RAND_bytes(head.data(), int(head.size())) != 1) return {};
  std::uint8_t key[kBlock];
  if (!deriveKey(passPhrase, head.data(), key)) return {};
  Bytes body(plainText.begin(), plainText.end());
  // Padding is added even to a whole number of blocks, so the last byte is always a count: 5 bytes
  // get 27 more, 32 bytes get 32 more, and empty text becomes one full block.
  const std::size_t pad = kBlock - body.size() % kBlock;
  body.insert(body.end(), pad, std::uint8_t(pad));
  if (!rijndael(true, key, head.data() + kBlock, body)) return {};
  head.insert(head.end(), body.begin(), body.end());
  return encodeBase64(head);
}

std::optional<std::string> StringCipher::TryDecrypt(std::string_view cipherText, std::string_view passPhrase,
                                                    std::string* error) {
  // Measured on the raw text, white space included, before anything is copied. The limit also
  // keeps the later casts to int in range.
  if (cipherText.size() > kMaxCipherTextBytes) {
    fail(error, "too long (" + std::to_string(cipherText.size()) + " bytes, at most " +
                    std::to_string(kMaxCipherTextBytes) + ")");
    return std::nullopt;
  }
  auto bytes = decodeBase64(cipherText, error);
  if (!bytes) return std::nullopt;
  // Salt, vector and at least one cipher block make 96 bytes the minimum, which keeps body.back()
  // below valid. 100 bytes fail, since 36 after the first 64 is not a multiple of 32.
  if (bytes->size() < 3 * kBlock || (bytes->size() - 2 * kBlock) % kBlock != 0) {
    fail(error, "not a whole number of cipher blocks after the salt and vector (" + std::to_string(bytes->size()) +
                    " bytes)");
    return std::nullopt;
  }
  std::uint8_t key[kBlock];
  if (!deriveKey(passPhrase, bytes->data(), key)) {
    fail(error, "key derivation failed");
    return std::nullopt;
  }
  Bytes body(bytes->begin() + 2 * kBlock, bytes->end());
  if (!rijndael(false, key, bytes->data() + kBlock, body)) {
    fail(error, "the cipher module failed");
    return std::nullopt;
  }
  // PKCS#7: the last byte n (1..32) and n bytes of value n. Anything else is a wrong pass phrase or damage.
  const std::uint8_t pad = body.back();
  // A count of at most 32 also keeps the loop inside body, which holds at least one block.
  bool ok = pad >= 1 && pad <= kBlock;
  for (std::size_t i = 0; ok && i < pad; ++i) ok = body[body.size() - 1 - i] == pad;
  if (!ok) {
    fail(error, "bad padding (wrong pass phrase or damaged text)");
    return std::nullopt;
  }
  // A block of nothing but padding leaves an empty string, which is a success here and distinct
  // from nullopt.
  body.resize(body.size() - pad);
  return std::string(body.begin(), body.end());
}

std::string StringCipher::Decrypt(std::string_view cipherText, std::string_view passPhrase) {
  // Empty plain text and failure both come back as ""; use TryDecrypt to tell them apart.
  return TryDecrypt(cipherText, passPhrase).value_or(std::string());
}

}  // namespace BrindleAdSdk
