/*
 * Trades a typed card for a token at the processor. requestCardToken posts the form built by
 * cardTokenForm, and when the answer arrives cardTokenOf reduces it to a token, a refusal or
 * neither. The answer is treated as unchecked input: each JSON field is tested for presence, type
 * and content before it is used.
 */
#include "backend/card_tokens.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/url_pieces.hpp"

namespace backend {
namespace {

constexpr int kTimeoutMs = 20000;
constexpr std::size_t kLongestToken = 255;
constexpr std::size_t kLongestRefusal = 300;

bool isTokenId(const std::string& id) {
  // More than 4 characters means something must follow the prefix: "tok_" alone fails, "tok_1"
  // passes.
  return id.size() > 4 && id.size() <= kLongestToken && id.rfind("tok_", 0) == 0 &&
         std::all_of(id.begin(), id.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
         });
}

// One line without control characters, not too long to show (the JSON
// reader has already refused text that is not UTF-8).
bool isShowable(const std::string& text) {
  // The limit counts bytes, and a longer text is dropped whole, not cut.
  return !text.empty() && text.size() <= kLongestRefusal &&
         std::none_of(text.begin(), text.end(), [](char c) {
           // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for
           // control characters without this cast.
           const auto byte = static_cast<unsigned char>(c);
           return byte < 0x20 || byte == 0x7f;
         });
}

}  // namespace

// An empty CardToken stands for every failure without words for the Client. A 402 whose
// error.message is showable gives an empty id and that message as refusal.
CardToken cardTokenOf(const port::HttpResponse& response) {
  if (!response.completed()) return {};
  const nlohmann::json body = nlohmann::json::parse(response.body, nullptr, false);
  if (!body.is_object()) return {};
  if (response.status == 200) {
    const auto id = body.find("id");
    if (id != body.end() && id->is_string() && isTokenId(id->get<std::string>())) return {id->get<std::string>(), {}};
    return {};
  }
  // A refused card comes as 402 with the processor's words for the Client;
  // a refused request (a wrong key, say) is ours to fix, not the Client's.
  const auto error = body.find("error");
  if (response.status != 402 || error == body.end() || !error->is_object()) return {};
  const auto message = error->find("message");
  if (message == error->end() || !message->is_string() || !isShowable(message->get<std::string>())) return {};
  return {{}, message->get<std::string>()};
}

std::string cardTokenForm(const TypedCard& card) {
  const std::vector<std::pair<std::string, std::string>> fields = {
      {"card[number]", card.number},
      {"card[cvc]", card.securityCode},
      {"card[exp_month]", std::to_string(card.month)},
      {"card[exp_year]", std::to_string(card.year)},
      {"card[name]", card.name},
      {"card[address_zip]", card.postalCode},
  };
  std::string form;
  for (const auto& [name, value] : fields) {
    // The form is empty only before the first pair, so no '&' leads or trails.
    if (!form.empty()) form += '&';
    form += percentEncode(name) + "=" + percentEncode(value);
  }
  return form;
}

port::RequestId requestCardToken(port::HttpClient& http, const std::string& tokensUrl, const std::string& publishableKey,
                                 const TypedCard& card, std::function<void(CardToken)> done) {
  port::HttpRequest request;
  request.method = "POST";
  request.url = tokensUrl;
  request.headers = {{"Authorization", "Bearer " + publishableKey},
                     {"Content-Type", "application/x-www-form-urlencoded"},
                     {"Accept", "application/json"}};
  request.body = cardTokenForm(card);
  request.timeoutMs = kTimeoutMs;
  // The card is already copied into the body, so the caller's card need not outlive this call.
  return http.send(std::move(request), [done = std::move(done)](port::HttpResponse response) {
    if (done) done(cardTokenOf(response));
  });
}

}  // namespace backend
