#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/port/event_loop.hpp"
#include "platform/port/http.hpp"
#include "platform/port/push.hpp"

namespace relay {

struct RelayOptions {
  int waitSeconds = 25;            // how long the relay holds a poll with nothing new
  port::Millis firstBackoffMs = 1000;  // after a failure; doubles per failure in a row
  port::Millis maxBackoffMs = 30000;
  // An empty answer that came back sooner than this is taken as the relay not
  // holding polls, and the next one waits firstBackoffMs, so it cannot spin.
  port::Millis earliestEmptyMs = 1000;
};

// Fetches a device's notifications from the backend's push relay by
// long-polling `GET <relayUrl>/<deviceToken>?since=N&wait=S`. Each new message
// becomes a Remote PushEvent handed to the sink on the app thread, in seq
// order, each once. Failures (no connection, a status other than 200, an
// answer that is not the relay's) are retried after a delay that doubles from
// firstBackoffMs up to maxBackoffMs and returns to the start after a success.
//
// Used on the app thread only. The HTTP client and the loop must outlive it;
// stopping or destroying it cancels the pending poll and retry, and the sink
// is not called after that. The sink may stop or destroy the client.
class RelayClient {
 public:
  using Sink = std::function<void(const port::PushEvent&)>;

  RelayClient(port::HttpClient& http, port::EventLoop& loop, std::string relayUrl,
              std::string deviceToken, Sink sink, RelayOptions options = {});
  RelayClient(const RelayClient&) = delete;
  RelayClient& operator=(const RelayClient&) = delete;
  ~RelayClient();

  // Starts polling from `since` (0: every message kept for the token). Does
  // nothing while running.
  void start(std::uint64_t since = 0);
  void stop();

  bool running() const { return running_; }
  // The seq of the last message handled.
  std::uint64_t since() const { return since_; }
  // Failures in a row since the last good answer.
  int failures() const { return failures_; }
  // The URL of the next poll.
  std::string pollUrl() const;

 private:
  void poll();
  void finished(const port::HttpResponse& response, port::Millis sentAt);
  void retryLater(port::Millis delayMs);
  port::Millis backoffMs() const;

  port::HttpClient& http_;
  port::EventLoop& loop_;
  std::string relayUrl_;
  std::string deviceToken_;
  Sink sink_;
  RelayOptions options_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool running_ = false;
  std::uint64_t round_ = 0;  // grows at each start and stop; older completions are ignored
  std::uint64_t since_ = 0;
  int failures_ = 0;
  port::RequestId request_ = 0;
  bool requestPending_ = false;
  port::TaskId retry_ = 0;
  bool retryPending_ = false;
};

}  // namespace relay
