/*
 * Wraps OpenSSL's digests, random source and constant-time comparison. A `Digest` is set up by its
 * constructor, fed by any number of updates, then finished once.
 */
#include "base/crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

#include "base/encoding.h"

namespace veltra {

Digest::Digest(Kind kind) : context_(EVP_MD_CTX_new(), EVP_MD_CTX_free) {
  const EVP_MD* method = kind == Kind::Sha256 ? EVP_sha256() : EVP_blake2b512();
  if (!context_ || EVP_DigestInit_ex(context_.get(), method, nullptr) != 1) {
    throw std::runtime_error("digest unavailable");
  }
}

void Digest::update(std::string_view bytes) {
  EVP_DigestUpdate(context_.get(), bytes.data(), bytes.size());
}

std::string Digest::finish() {
  // Room for the largest digest; `size` then tells the real length, 32 bytes for SHA-256 and 64
  // for BLAKE2b-512.
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned size = 0;
  EVP_DigestFinal_ex(context_.get(), digest, &size);
  return {reinterpret_cast<const char*>(digest), size};
}

std::string sha256_hex(std::string_view bytes) {
  Digest digest(Digest::Kind::Sha256);
  digest.update(bytes);
  return to_hex(digest.finish());
}

std::string random_bytes(std::size_t count) {
  std::string bytes(count, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1) {
    throw std::runtime_error("random source unavailable");
  }
  return bytes;
}

std::string uuid_v4() {
  std::string bytes = random_bytes(16);
  // Keeps the low half of the byte: AB becomes 4B, so the third group starts with "4".
  bytes[6] = static_cast<char>((bytes[6] & 0x0F) | 0x40);  // Version.
  bytes[8] = static_cast<char>((bytes[8] & 0x3F) | 0x80);  // Variant.
  std::string text = to_hex(bytes);
  // From the back, so that an insertion does not shift the places still to come: 32 digits become
  // groups of 8, 4, 4, 4 and 12.
  for (const std::size_t at : {20, 16, 12, 8}) text.insert(at, 1, '-');
  return text;
}

bool secrets_equal(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace veltra
