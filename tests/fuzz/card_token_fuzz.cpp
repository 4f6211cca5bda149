// The card processor's answer to the device's tokenisation, as any status
// and body: a token is taken only clean, a refusal only as one short line,
// and never both.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "backend/card_tokens.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  port::HttpResponse response;
  response.status = data[0] % 2 == 0 ? 200 : 402;
  response.body.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  const backend::CardToken token = backend::cardTokenOf(response);
  if (!token.id.empty() && !token.refusal.empty()) std::abort();
  if (!token.id.empty() && (token.id.size() > 255 || token.id.rfind("tok_", 0) != 0 ||
                            token.id.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") !=
                                std::string::npos)) {
    std::abort();
  }
  for (const char c : token.refusal) {
    if (static_cast<unsigned char>(c) < 0x20) std::abort();
  }
  if (token.refusal.size() > 300) std::abort();
  return 0;
}
