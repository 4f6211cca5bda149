#include "screens/common/service_refusal.hpp"

#include "core/clean_text.hpp"

namespace screens {
namespace {

constexpr int kConnectionFailed = 100;
constexpr int kTimeout = 124;
constexpr std::size_t kMostBytes = 300;

}  // namespace

std::optional<std::string> serviceRefusal(const backend::Result& result) {
  if (result.ok() || !result.code || *result.code == kConnectionFailed || *result.code == kTimeout) return std::nullopt;
  if (!result.error || !result.error->is_string()) return std::nullopt;
  std::string text = core::cleanText(result.error->get_ref<const std::string&>(), kMostBytes);
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace screens
