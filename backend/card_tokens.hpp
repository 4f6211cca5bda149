#pragma once

#include <functional>
#include <string>

#include "platform/port/http.hpp"

namespace backend {

// A card as the Client typed it, for the processor only.
struct TypedCard {
  std::string number;
  std::string securityCode;
  int month = 0;
  int year = 0;
  std::string name;
  std::string postalCode;
};

// The processor's answer to a tokenisation.
struct CardToken {
  std::string id;  // the token, "" when there is none
  // When the processor refused the card: its reason, fit to show the
  // Client ("Your card was declined."). Empty for any other failure (no
  // connection, an answer that cannot be read).
  std::string refusal;

  bool ok() const { return !id.empty(); }
};

// Sends the card straight from the device to the card processor's
// tokenisation address (`tokensUrl`, with its publishable key), form-encoded
// as the processor takes it, so that the card's number and code never pass
// through our backend. `done` runs once, on the app thread. Nothing of the
// request or its answer is logged: the number, the code and the token stay
// out of every log.
port::RequestId requestCardToken(port::HttpClient& http, const std::string& tokensUrl, const std::string& publishableKey,
                                 const TypedCard& card, std::function<void(CardToken)> done);

// The form body of a tokenisation ("card[number]=...&card[cvc]=..."), for tests.
std::string cardTokenForm(const TypedCard& card);

// What an answer of the processor gives: a token only of 5 to 255 letters,
// digits and underscores starting "tok_"; a refusal only as one line of
// printable text of at most 300 bytes. Anything else is neither.
CardToken cardTokenOf(const port::HttpResponse& response);

}  // namespace backend
