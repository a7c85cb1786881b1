/*
 * Takes the key text and the signature text apart line by line, then has OpenSSL check two Ed25519
 * signatures. Both texts go through the same line splitting and the same record reader, which
 * tells them apart by the algorithm's letters and the size of the value. The format and key id
 * checks come before the cryptography, so an unreadable key, an unreadable signature and a
 * signature by another key each get their own message.
 */
#include "update/minisign.h"

#include <openssl/evp.h>

#include <memory>
#include <vector>

#include "base/encoding.h"
#include "base/text.h"

namespace veltra {
namespace {

constexpr std::size_t kKeyIdSize = 8;
constexpr std::size_t kKeySize = 32;
constexpr std::size_t kSignatureSize = 64;
constexpr std::string_view kTrustedComment = "trusted comment: ";

// The second line of both files: an algorithm's two letters, a key id, then the key or the signature.
struct Record {
  std::string key_id;
  std::string value;
};

std::vector<std::string> lines_of(std::string_view file) {
  // A text that does not decode as base64 as a whole is taken to be the file itself, so both forms
  // end up as the same lines.
  const std::string text = from_base64(trim(file)).value_or(std::string(file));
  std::vector<std::string> lines;
  for (std::string_view line : split(text, '\n')) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace_back(line);
  }
  return lines;
}

std::optional<Record> read_record(const std::vector<std::string>& lines, std::string_view algorithm,
                                  std::size_t size) {
  const auto bytes = lines.size() > 1 ? from_base64(lines[1]) : std::nullopt;
  // The exact size is what makes the fixed cuts below valid: 2 + 8 + 32 = 42 bytes for a key, 2 +
  // 8 + 64 = 74 for a signature.
  if (!bytes || !bytes->starts_with(algorithm) || bytes->size() != algorithm.size() + kKeyIdSize + size) {
    return std::nullopt;
  }
  return Record{bytes->substr(algorithm.size(), kKeyIdSize), bytes->substr(algorithm.size() + kKeyIdSize)};
}

bool ed25519_verifies(std::string_view key, std::string_view signature, std::string_view message) {
  const auto bytes = [](std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
  };
  const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> public_key(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, bytes(key), key.size()), EVP_PKEY_free);
  const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  // A key or context that OpenSSL could not create is null and ends the chain before it is used.
  // No digest is named because Ed25519 does its own hashing.
  return public_key && context &&
         EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, public_key.get()) == 1 &&
         EVP_DigestVerify(context.get(), bytes(signature), signature.size(), bytes(message),
                          message.size()) == 1;
}

}  // namespace

Result<> verify_minisign(std::string_view public_key, std::string_view signature, std::string_view digest) {
  const auto key = read_record(lines_of(public_key), "Ed", kKeySize);
  if (!key) return fail("Clé de mise à jour illisible");

  // "ED" signs the digest. The older "Ed" signs the whole file, which would have to be held in memory.
  const std::vector<std::string> lines = lines_of(signature);
  const auto seal = read_record(lines, "ED", kSignatureSize);
  if (!seal || lines.size() < 4 || !lines[2].starts_with(kTrustedComment)) return fail("Signature illisible");
  if (seal->key_id != key->key_id) return fail("Signature d'une autre clé");

  const std::string comment = lines[2].substr(kTrustedComment.size());
  // The second signature covers the 64 bytes of the first followed by the comment without its
  // prefix, so a comment taken from another signature does not verify here.
  if (!ed25519_verifies(key->value, seal->value, digest) ||
      !ed25519_verifies(key->value, from_base64(lines[3]).value_or(""), seal->value + comment)) {
    return fail("Signature invalide");
  }
  return {};
}

}  // namespace veltra
