#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/port/event_loop.hpp"
#include "platform/port/http.hpp"

namespace sim {

// A network of canned answers on the virtual clock.
//
// A request is matched against the routes, the latest added first, by
// method, URL path (no scheme, host or query) and the route's own test if it
// has one. A matching route answers after its delay, fails with a transport
// error or hangs; a hanging request, like one answered later than its
// timeoutMs, ends with the transport error "timeout" at its timeout, as the
// real transport does. A request no route matches stays pending, with no
// timeout, until the test answers or fails it by id.
//
// Completions, and the progress calls before them, always run as tasks on
// the loop: an upload report at the start when there is a body, a download
// report before a completed answer. With downloadTo, a completed answer's
// body goes to that file (written whole, then renamed in place); a failure
// writes nothing.
class SimHttp final : public port::HttpClient {
 public:
  struct Route {
    std::string method;  // empty: any
    std::string path;
    std::function<bool(const port::HttpRequest&)> matches;  // optional further test
    // Makes the answer; a response with a transport error fails the request.
    // Empty: the request hangs.
    std::function<port::HttpResponse(const port::HttpRequest&)> answer;
    std::optional<port::Millis> delayMs;  // unset: the default delay
    int times = 0;                        // 0: every time; else drops out after that many
  };

  enum class State { Pending, Completed, Failed, Cancelled };

  struct Record {
    port::RequestId id = 0;
    port::HttpRequest request;  // without its progress callback
    std::string path;
    port::Millis sentAt = 0;
    State state = State::Pending;
    port::HttpResponse response;  // what the app got, once it is over
    bool routed = false;          // a route took it
  };

  explicit SimHttp(port::EventLoop& loop);
  ~SimHttp() override;

  port::RequestId send(port::HttpRequest request,
                       std::function<void(port::HttpResponse)> done) override;
  void cancel(port::RequestId id) override;

  // Routes.
  void addRoute(Route route);
  void respond(const std::string& method, const std::string& path, int status,
               std::string body = {}, port::Headers headers = {});
  // The body as JSON, with a JSON content type.
  void respondJson(const std::string& method, const std::string& path, int status,
                   const nlohmann::json& body);
  void failWith(const std::string& method, const std::string& path, std::string transportError);
  void hang(const std::string& method, const std::string& path);
  void clearRoutes() { routes_.clear(); }
  // The delay of routes that set none; 20 ms unless changed.
  void setDefaultDelay(port::Millis ms) { defaultDelay_ = ms; }

  // Answering what is pending (unrouted or hanging), by id; the completion
  // follows on the loop at once. False when the request is not pending.
  bool answer(port::RequestId id, port::HttpResponse response);
  bool answerJson(port::RequestId id, int status, const nlohmann::json& body);
  bool fail(port::RequestId id, std::string transportError);

  // The log of every request, in the order sent.
  const std::vector<Record>& requests() const { return log_; }
  const Record* request(port::RequestId id) const;
  std::vector<port::RequestId> pending() const;
  // The last request of that method and path, or null.
  const Record* last(const std::string& method, const std::string& path) const;
  int count(const std::string& method, const std::string& path) const;

  // The path of a URL: "https://h/a/b?c" -> "/a/b".
  static std::string pathOf(const std::string& url);

 private:
  struct Live {
    std::function<void(port::HttpResponse)> done;
    std::function<void(const port::HttpProgress&)> onProgress;
    std::optional<std::filesystem::path> downloadTo;
    port::TaskId finish = 0;   // the scheduled answer or timeout
    bool answerable = false;   // unrouted or hanging, and not yet answered
  };
  Record* find(port::RequestId id);
  // The route that takes the request, or null; uses up one of its times.
  std::optional<Route> take(const port::HttpRequest& request, const std::string& path);
  // Ends the request at `at` with `response`.
  void schedule(port::RequestId id, port::Millis at, port::HttpResponse response);
  void complete(port::RequestId id, port::HttpResponse response);

  port::EventLoop& loop_;
  std::shared_ptr<bool> alive_;
  std::vector<Route> routes_;
  port::Millis defaultDelay_ = 20;
  std::vector<Record> log_;
  std::map<port::RequestId, Live> live_;
  port::RequestId nextId_ = 1;
};

}  // namespace sim
