// The card processor's customer record ("updatecreditcard"), as any JSON:
// a card is taken only with a clean id, four digits and an expiry in range.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/card_answer.hpp"
#include "tests/fuzz/checked_answer.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const nlohmann::json result = fuzz_checks::readInput(data, size);
  if (result.is_discarded()) return 0;
  const auto card = core::storedCardOf({{"result", result}}, fuzz_checks::quietNote());
  if (!card) return 0;
  if (card->source.empty() || card->source.size() > 255 || core::hasControlCharacters(card->source)) std::abort();
  if (card->last4.size() != 4 || card->last4.find_first_not_of("0123456789") != std::string::npos) std::abort();
  if (card->month < 1 || card->month > 12 || card->year < 2000 || card->year > 2100) std::abort();
  return 0;
}
