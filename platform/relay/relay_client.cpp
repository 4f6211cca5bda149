/*
 * Runs a long-poll loop: poll() sends a request, finished() hands its messages to the sink, then
 * either polls again at once or sets a timer through retryLater(). While the client runs, a
 * request or a retry is pending, not both. Callbacks carry the round they began in and a shared
 * alive flag, so those from before a stop, restart or destruction do nothing.
 */
#include "platform/relay/relay_client.hpp"

#include <algorithm>
#include <utility>

#include "platform/relay/relay_answer.hpp"

namespace relay {
namespace {

// Percent-encodes all but the unreserved characters of a path piece.
std::string encodePiece(const std::string& piece) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : piece) {
    // Plain char may be signed; a byte such as 0xC3 would then be negative and index outside kHex.
    // Here it gives "%C3".
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
        byte == '-' || byte == '_' || byte == '.' || byte == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}

}  // namespace

RelayClient::RelayClient(port::HttpClient& http, port::EventLoop& loop, std::string relayUrl,
                         std::string deviceToken, Sink sink, RelayOptions options)
    : http_(http),
      loop_(loop),
      relayUrl_(std::move(relayUrl)),
      deviceToken_(std::move(deviceToken)),
      sink_(std::move(sink)),
      options_(options) {
  while (!relayUrl_.empty() && relayUrl_.back() == '/') relayUrl_.pop_back();
  options_.waitSeconds = std::clamp(options_.waitSeconds, 0, 60);
  // At least 1, since doubling 0 would never lengthen the delay.
  options_.firstBackoffMs = std::max<port::Millis>(options_.firstBackoffMs, 1);
  options_.maxBackoffMs = std::max(options_.maxBackoffMs, options_.firstBackoffMs);
}

RelayClient::~RelayClient() {
  *alive_ = false;
  stop();
}

void RelayClient::start(std::uint64_t since) {
  if (running_) return;
  running_ = true;
  ++round_;
  since_ = since;
  failures_ = 0;
  poll();
}

void RelayClient::stop() {
  if (!running_) return;
  running_ = false;
  // Raised before the cancels, so a completion that still arrives is seen as stale.
  ++round_;
  if (retryPending_) loop_.cancel(retry_);
  retryPending_ = false;
  if (requestPending_) {
    requestPending_ = false;
    http_.cancel(request_);
  }
}

std::string RelayClient::pollUrl() const {
  return relayUrl_ + "/" + encodePiece(deviceToken_) + "?since=" + std::to_string(since_) +
         "&wait=" + std::to_string(options_.waitSeconds);
}

void RelayClient::poll() {
  port::HttpRequest request;
  request.method = "GET";
  request.url = pollUrl();
  request.headers = {{"Accept", "application/json"}};
  // Room for the relay's hold and a slow network on top.
  request.timeoutMs = (options_.waitSeconds + 15) * 1000;
  const port::Millis sentAt = loop_.uptimeMs();
  requestPending_ = true;
  request_ = http_.send(std::move(request),
                        [this, alive = alive_, round = round_, sentAt](port::HttpResponse response) {
                          // alive is tested first, through the callback's own shared_ptr; round_
                          // is a member and may be read only while the client exists.
                          if (!*alive || round != round_) return;
                          requestPending_ = false;
                          finished(response, sentAt);
                        });
}

void RelayClient::finished(const port::HttpResponse& response, port::Millis sentAt) {
  const auto answer = response.completed() && response.status == 200
                          ? parseRelayAnswer(response.body)
                          : std::nullopt;
  if (!answer) {
    ++failures_;
    retryLater(backoffMs());
    return;
  }
  failures_ = 0;

  // Local copies, because the sink may destroy the client and its members with it.
  const auto alive = alive_;
  const auto round = round_;
  for (const auto& message : answer->messages) {
    if (message.seq <= since_) continue;  // handled already
    // Moved on before the sink runs, so a sink that stops the client and restarts it from since()
    // does not get this message again.
    since_ = message.seq;
    if (sink_) sink_(message.event);
    if (!*alive || round != round_) return;  // the sink stopped or destroyed the client
  }
  // Takes the larger, so a lower `next` cannot move the position back and fetch handled messages
  // again.
  since_ = std::max(since_, answer->next);

  if (answer->messages.empty() && loop_.uptimeMs() - sentAt < options_.earliestEmptyMs &&
      options_.waitSeconds > 0) {
    // Only a pause, not a failure: failures_ stays 0.
    retryLater(options_.firstBackoffMs);
  } else {
    poll();
  }
}

void RelayClient::retryLater(port::Millis delayMs) {
  retryPending_ = true;
  retry_ = loop_.postAt(loop_.uptimeMs() + delayMs, [this, alive = alive_, round = round_] {
    if (!*alive || round != round_) return;
    retryPending_ = false;
    poll();
  });
}

port::Millis RelayClient::backoffMs() const {
  port::Millis delay = options_.firstBackoffMs;
  // With the default options, failures 1, 2 and 3 wait 1000, 2000 and 4000 ms; the sixth reaches
  // 32000 and is cut to 30000. Doubling ends at the maximum, so a long run of failures does not
  // keep multiplying.
  for (int i = 1; i < failures_ && delay < options_.maxBackoffMs; ++i) delay *= 2;
  return std::min(delay, options_.maxBackoffMs);
}

}  // namespace relay
