// The device's own call to the card processor's tokenisation address: what
// it sends (form-encoded, with the publishable key) and what it makes of
// each answer: a token, the processor's reason for a refused card, or
// nothing (to be told as a failure to check the details).

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "backend/card_tokens.hpp"
#include "platform/sim/sim_http.hpp"
#include "platform/sim/sim_loop.hpp"

namespace {

using nlohmann::json;

// The value of the request's header of that name, "" without one.
std::string headerOf(const port::HttpRequest& request, const std::string& name) {
  for (const auto& [key, value] : request.headers) {
    if (key == name) return value;
  }
  return {};
}

constexpr const char* kUrl = "https://cards.example.test/v1/tokens";

// The ampersand and the spaces need encoding: left plain, the ampersand would end the name field
// after Ann. The month is a bare number and goes out as 5, not 05.
const backend::TypedCard kCard{"4242 4242 4242 4242", "123", 5, 2031, "Ann & Bo Lee", "90012"};

// loop must stay declared before http, since members are built in that order and http is given the
// loop when it is built.
struct CardTokensTest : ::testing::Test {
  // Sends the request, then runs the loop so that the handler fills got. The handler writes to
  // this local by reference, so the loop has to run before the return. Without an answer the check
  // fails and an empty token goes back, so the caller's own checks still run.
  backend::CardToken ask() {
    std::optional<backend::CardToken> got;
    backend::requestCardToken(http, kUrl, "pk_test_1", kCard, [&](backend::CardToken token) { got = token; });
    loop.runUntilIdle(60000);
    EXPECT_TRUE(got.has_value());
    return got.value_or(backend::CardToken{});
  }
  sim::SimLoop loop{sim::SimLoop::Mode::Virtual, 0};
  sim::SimHttp http{loop};
};

TEST_F(CardTokensTest, SendsTheCardFormEncodedWithThePublishableKey) {
  http.respondJson("POST", "/v1/tokens", 200, {{"id", "tok_1"}, {"object", "token"}});
  EXPECT_EQ(ask().id, "tok_1");
  const auto* sent = http.last("POST", "/v1/tokens");
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->request.url, kUrl);
  EXPECT_EQ(headerOf(sent->request, "Authorization"), "Bearer pk_test_1");
  EXPECT_EQ(headerOf(sent->request, "Content-Type"), "application/x-www-form-urlencoded");
  // %5B and %5D are the brackets in card[number] and the other field names; a space becomes %20,
  // not a plus sign.
  EXPECT_EQ(sent->request.body,
            "card%5Bnumber%5D=4242%204242%204242%204242&card%5Bcvc%5D=123&card%5Bexp_month%5D=5"
            "&card%5Bexp_year%5D=2031&card%5Bname%5D=Ann%20%26%20Bo%20Lee&card%5Baddress_zip%5D=90012");
}

// One row alone yields a refusal text: a 402 whose message is short and on one line. The other
// failures must leave both id and refusal empty, even where the processor sent a message, as with
// the refused key.
TEST_F(CardTokensTest, TellsARefusedCardFromEveryOtherFailure) {
  const json declined = {{"error", {{"type", "card_error"}, {"message", "Your card was declined."}}}};
  const struct {
    const char* what;
    int status;
    std::string body;
    const char* transportError;
    const char* token;
    const char* refusal;
  } cases[] = {
      {"a token", 200, R"({"id":"tok_9"})", "", "tok_9", ""},
      {"a refused card", 402, declined.dump(), "", "", "Your card was declined."},
      {"our key refused", 401, R"({"error":{"message":"Invalid API Key provided: pk_t****"}})", "", "", ""},
      {"the processor failing", 500, R"({"error":{"message":"An error occurred"}})", "", "", ""},
      {"an error page", 402, "<html>busy</html>", "", "", ""},
      {"a 200 without a token", 200, R"({"id":"cus_1"})", "", "", ""},
      {"a token that is no plain name", 200, R"({"id":"tok_1\" OR 1"})", "", "", ""},
      {"a refusal of two lines", 402, R"({"error":{"message":"Declined.\nCall 555"}})", "", "", ""},
      {"a refusal too long to show", 402, json{{"error", {{"message", std::string(301, 'x')}}}}.dump(), "", "", ""},
      {"no connection", 0, "", "offline", "", ""},
  };
  for (const auto& c : cases) {
    // Drops the route of the row before, so that it cannot answer this one.
    http.clearRoutes();
    if (*c.transportError) {
      http.failWith("POST", "/v1/tokens", c.transportError);
    } else {
      http.respond("POST", "/v1/tokens", c.status, c.body, {{"Content-Type", "application/json"}});
    }
    const backend::CardToken token = ask();
    EXPECT_EQ(token.id, c.token) << c.what;
    EXPECT_EQ(token.refusal, c.refusal) << c.what;
    // ok() must hold exactly when the row names a token; a refusal text does not make it true.
    EXPECT_EQ(token.ok(), *c.token != '\0') << c.what;
  }
}

}  // namespace
