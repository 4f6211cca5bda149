/*
 * Turns a failed backend call into alert text, giving nothing unless the error is a string that
 * still holds characters after being cleaned and cut.
 */
#include "screens/common/service_refusal.hpp"

#include "core/clean_text.hpp"

namespace screens {
namespace {

constexpr std::size_t kMostBytes = 300;

}  // namespace

std::optional<std::string> serviceRefusal(const backend::Result& result) {
  if (!result.refusedByService()) return std::nullopt;
  if (!result.error || !result.error->is_string()) return std::nullopt;
  std::string text = core::cleanText(result.error->get_ref<const std::string&>(), kMostBytes);
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace screens
