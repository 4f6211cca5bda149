/*
 * Turns JSON answers about receipts, earnings and payout setup into typed values, or into nothing
 * when they don't hold up. receiptOf and jobOf each read one row, and a single row that fails
 * makes the whole answer fail, so a shortened list never passes for a complete one. An empty list
 * is valid. Dates and amounts stay the texts they came as; hours is the one field read as a
 * number.
 */
#include "core/money_answers.hpp"

#include "core/record_fields.hpp"

namespace core {
namespace {

constexpr std::size_t kMaxText = 200;

// The field when it is a text of 1 to kMaxText characters.
std::optional<std::string> shortText(const nlohmann::json& record, const char* field) {
  std::string text = textOf(record, field);
  // size() counts bytes, so a text with accented letters in UTF-8 reaches the limit with fewer
  // than kMaxText characters.
  if (text.empty() || text.size() > kMaxText) return std::nullopt;
  return text;
}

// An empty text passes, so a receipt without last4 simply keeps it empty.
bool digitsOnly(const std::string& text) {
  return text.find_first_not_of("0123456789") == std::string::npos;
}

std::optional<Receipt> receiptOf(const nlohmann::json& row) {
  if (!row.is_object()) return std::nullopt;
  auto date = shortText(row, "dateText");
  auto event = shortText(row, "event");
  auto amount = shortText(row, "amountText");
  auto state = shortText(row, "state");
  const std::string kind = textOf(row, "kind");
  std::string last4 = textOf(row, "last4");
  if (!date || !event || !amount || !state || (kind != "charge" && kind != "refund")) return std::nullopt;
  // Bad digits cost only themselves, not the receipt: "12345" and "12a4" are both blanked, while
  // "12" stays.
  if (last4.size() > 4 || !digitsOnly(last4)) last4.clear();
  return Receipt{.dateText = std::move(*date),
                 .event = std::move(*event),
                 .amountText = std::move(*amount),
                 .last4 = std::move(last4),
                 .state = std::move(*state),
                 .refund = kind == "refund"};
}

std::optional<EarnedJob> jobOf(const nlohmann::json& row) {
  if (!row.is_object()) return std::nullopt;
  auto date = shortText(row, "dateText");
  auto pay = shortText(row, "payText");
  const std::string state = textOf(row, "state");
  // The fallback of -1 lets the one test for hours <= 0 refuse missing hours together with zero
  // and negative ones.
  const double hours = realOf(row, "hours", -1);
  if (!date || !pay || hours <= 0 || (state != "paid" && state != "pending")) return std::nullopt;
  return EarnedJob{.dateText = std::move(*date), .hours = hours, .payText = std::move(*pay), .paid = state == "paid"};
}

}  // namespace

std::optional<std::vector<Receipt>> receiptsOf(const nlohmann::json& answer) {
  if (!answer.is_array()) return std::nullopt;
  std::vector<Receipt> receipts;
  for (const auto& row : answer) {
    auto receipt = receiptOf(row);
    if (!receipt) return std::nullopt;
    receipts.push_back(std::move(*receipt));
  }
  return receipts;
}

std::optional<Earnings> earningsOf(const nlohmann::json& answer) {
  // The order matters: on a const object operator[] needs the key to exist, so contains has to be
  // asked first.
  if (!answer.is_object() || !answer.contains("jobs") || !answer["jobs"].is_array()) return std::nullopt;
  Earnings earnings;
  for (const auto& row : answer["jobs"]) {
    auto job = jobOf(row);
    if (!job) return std::nullopt;
    earnings.jobs.push_back(std::move(*job));
  }
  auto total = shortText(answer, "weekTotalText");
  auto start = shortText(answer, "weekStartText");
  const std::string account = textOf(answer, "account");
  if (!total || !start) return std::nullopt;
  if (account == "ready") {
    earnings.account = PayoutAccount::Ready;
  } else if (account == "unfinished") {
    earnings.account = PayoutAccount::Unfinished;
  } else if (account == "none") {
    earnings.account = PayoutAccount::None;
  } else {
    // An account state other than these three refuses the whole answer, jobs included, rather than
    // pass for one of them.
    return std::nullopt;
  }
  earnings.weekTotalText = std::move(*total);
  earnings.weekStartText = std::move(*start);
  return earnings;
}

// The address to open for the payout setup, or an empty text when it is missing, longer than 2000
// bytes or not a web address.
std::string payoutSetupUrl(const nlohmann::json& answer) {
  std::string url = textOf(answer, "url");
  if (url.size() > 2000) return {};
  // rfind from position 0 can match only at the very start, which makes it a prefix test. Case
  // counts: a scheme in capitals is refused.
  if (url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0) return url;
  return {};
}

}  // namespace core
