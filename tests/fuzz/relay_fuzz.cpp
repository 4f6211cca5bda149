// The push relay's long-poll answers: the reader alone, and the client over
// a run of polls each answered with any status and body. Checks that the
// reader keeps its messages in seq order and that the client hands each
// message over once, in seq order, and never moves back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "platform/relay/relay_answer.hpp"
#include "platform/relay/relay_client.hpp"
#include "platform/sim/sim_http.hpp"
#include "platform/sim/sim_loop.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::uint64_t since = input.ConsumeBool() ? 0 : input.ConsumeIntegral<std::uint64_t>();

  sim::SimLoop loop(sim::SimLoop::Mode::Virtual, 1.8e9);
  sim::SimHttp http(loop);
  std::optional<relay::RelayClient> client;
  std::uint64_t lastSeen = since;
  client.emplace(http, loop, "https://relay.invalid/push", "ab12", [&](const port::PushEvent& event) {
    if (event.type != port::PushEvent::Type::Remote || !event.payload.is_object()) std::abort();
    if (client->since() <= lastSeen) std::abort();  // once each, in seq order
    lastSeen = client->since();
  }, relay::RelayOptions{.firstBackoffMs = 1, .maxBackoffMs = 4});
  client->start(since);

  for (int poll = 0; poll < 8 && input.remaining_bytes() > 0; ++poll) {
    const bool ok = input.ConsumeBool();
    const std::string body = input.ConsumeRandomLengthString(8192);

    if (const std::optional<relay::RelayAnswer> answer = relay::parseRelayAnswer(body)) {
      for (std::size_t i = 1; i < answer->messages.size(); ++i) {
        if (answer->messages[i - 1].seq > answer->messages[i].seq) std::abort();
      }
    }

    const std::uint64_t before = client->since();
    loop.advance(10);  // past any back-off: the next poll is out
    const auto pending = http.pending();
    if (pending.size() != 1) std::abort();  // exactly one poll at a time
    port::HttpResponse response;
    response.status = ok ? 200 : 503;
    response.body = body;
    http.answer(pending.front(), std::move(response));
    loop.advance(1);
    if (client->since() < before) std::abort();
  }
  client.reset();
  return 0;
}
