#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The answers of the money functions as the screens draw them: the Client's
// receipts ("getReceipts") and the Guard's earnings ("getEarnings"). Every
// text is checked before it is kept; an answer of another shape is none.
namespace core {

// One charge or refund of a Client's event.
struct Receipt {
  std::string dateText;    // "Jan 12, 2027"
  std::string event;       // "Event of Jan 9, 1:00 PM, 100 Main St"
  std::string amountText;  // "$220.00"
  std::string last4;       // the card charged, "" when unknown
  std::string state;       // "Charged", "Refunded", "Pending"
  bool refund = false;
};

// The receipts, newest first as answered; none when the answer is no list
// of receipts (a row without its date, amount or state spoils it).
std::optional<std::vector<Receipt>> receiptsOf(const nlohmann::json& answer);

// One completed job of a Guard.
struct EarnedJob {
  std::string dateText;  // the event's day at its place
  double hours = 0;
  std::string payText;   // "$165", as the job details write it
  bool paid = false;     // else pending
};

// Where the Guard's payout account stands.
enum class PayoutAccount { None, Unfinished, Ready };

struct Earnings {
  std::vector<EarnedJob> jobs;  // newest first
  std::string weekTotalText;    // "$165"
  std::string weekStartText;    // the Monday the week began, "Jan 4, 2027"
  PayoutAccount account = PayoutAccount::None;
};

std::optional<Earnings> earningsOf(const nlohmann::json& answer);

// The "url" of "payoutSetup"'s answer when it is an http(s) address; else "".
std::string payoutSetupUrl(const nlohmann::json& answer);

}  // namespace core
