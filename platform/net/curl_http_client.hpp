#pragma once

#include <functional>
#include <memory>

#include "platform/port/event_loop.hpp"
#include "platform/port/http.hpp"

namespace net {

// HTTP over libcurl for devices that run on real time. Transfers run on a
// worker thread of their own; completions and progress are posted to the
// loop, and the worker never touches the app's callbacks. TLS is verified
// against the system's certificates; redirects are not followed.
//
// send and cancel are called on the app thread. The loop must outlive the
// client. Destroying the client aborts what is under way; no completion or
// progress is delivered after that.
class CurlHttpClient final : public port::HttpClient {
 public:
  explicit CurlHttpClient(port::EventLoop& loop);
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;
  ~CurlHttpClient() override;

  port::RequestId send(port::HttpRequest request, std::function<void(port::HttpResponse)> done) override;
  void cancel(port::RequestId id) override;

 private:
  struct Callbacks;
  class Worker;

  port::EventLoop& loop_;
  std::shared_ptr<Callbacks> callbacks_;  // app thread only
  std::unique_ptr<Worker> worker_;
  port::RequestId nextId_ = 1;
};

}  // namespace net
