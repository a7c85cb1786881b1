#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace veltra {

// A digest of bytes that come in pieces.
class Digest {
 public:
  enum class Kind { Sha256, Blake2b512 };

  explicit Digest(Kind kind);
  void update(std::string_view bytes);

  // The raw digest. Call once.
  std::string finish();

 private:
  std::unique_ptr<evp_md_ctx_st, void (*)(evp_md_ctx_st*)> context_;
};

std::string sha256_hex(std::string_view bytes);

// Fit for secrets. Throws when the system has no random source.
std::string random_bytes(std::size_t count);

// Lower case, with its hyphens.
std::string uuid_v4();

// Takes a time that depends on the lengths alone.
bool secrets_equal(std::string_view a, std::string_view b);

}  // namespace veltra
