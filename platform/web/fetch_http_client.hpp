#pragma once

#include <functional>
#include <map>

#include "platform/port/event_loop.hpp"
#include "platform/port/http.hpp"

namespace web {

// HTTP through the browser's fetch. The page and the backend share one
// origin; the browser keeps its own cookies and cache out of it. Progress
// is not reported yet.
class FetchHttpClient final : public port::HttpClient {
 public:
  explicit FetchHttpClient(port::EventLoop& loop);
  ~FetchHttpClient() override;

  port::RequestId send(port::HttpRequest request, std::function<void(port::HttpResponse)> done) override;
  void cancel(port::RequestId id) override;

  // The browser's answer to request `id` (from the library).
  void finished(port::RequestId id, port::HttpResponse response);

 private:
  struct Pending {
    port::HttpRequest request;
    std::function<void(port::HttpResponse)> done;
  };
  void complete(Pending pending, port::HttpResponse response);

  port::EventLoop& loop_;
  std::map<port::RequestId, Pending> pending_;
  port::RequestId next_ = 1;
};

}  // namespace web
