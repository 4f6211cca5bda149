/*
 * Each request lives twice: as a Live entry while it is in flight, and as a Record in the log,
 * which stays for the test to query. send() creates both and picks a route. Whatever ends a
 * request goes through schedule(), which keeps a single finishing task for it, and then
 * complete(), which drops the Live entry, updates the record and calls back. Tasks on the loop
 * capture this along with a weak alive_, which they check first.
 */
#include "platform/sim/sim_http.hpp"

#include <algorithm>

#include "platform/port/whole_file.hpp"

namespace sim {
namespace {

port::HttpResponse transportFailure(std::string error) {
  port::HttpResponse response;
  response.transportError = std::move(error);
  return response;
}

}  // namespace

SimHttp::SimHttp(port::EventLoop& loop) : loop_(loop), alive_(std::make_shared<bool>(true)) {}

// Requests in flight end here without their callbacks. Upload reports have no stored task id, so
// those rely on the alive_ check instead.
SimHttp::~SimHttp() {
  for (const auto& [id, live] : live_) {
    if (live.finish != 0) loop_.cancel(live.finish);
  }
}

std::string SimHttp::pathOf(const std::string& url) {
  std::size_t start = 0;
  const std::size_t scheme = url.find("://");
  if (scheme != std::string::npos) {
    start = url.find('/', scheme + 3);
    if (start == std::string::npos) return "/";
  }
  const std::size_t end = url.find_first_of("?#", start);
  std::string path = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  return path.empty() ? "/" : path;
}

void SimHttp::addRoute(Route route) { routes_.push_back(std::move(route)); }

void SimHttp::respond(const std::string& method, const std::string& path, int status,
                      std::string body, port::Headers headers) {
  port::HttpResponse response;
  response.status = status;
  response.headers = std::move(headers);
  response.body = std::move(body);
  // The response is captured by value and copied out on each call, so one route can answer many
  // requests.
  addRoute({method, path, {}, [response](const port::HttpRequest&) { return response; }, {}, 0});
}

void SimHttp::respondJson(const std::string& method, const std::string& path, int status,
                          const nlohmann::json& body) {
  respond(method, path, status, body.dump(), {{"Content-Type", "application/json"}});
}

void SimHttp::failWith(const std::string& method, const std::string& path,
                       std::string transportError) {
  addRoute({method, path, {},
            [error = std::move(transportError)](const port::HttpRequest&) {
              return transportFailure(error);
            },
            {}, 0});
}

void SimHttp::hang(const std::string& method, const std::string& path) {
  addRoute({method, path, {}, {}, {}, 0});
}

std::optional<SimHttp::Route> SimHttp::take(const port::HttpRequest& request,
                                           const std::string& path) {
  for (auto it = routes_.rbegin(); it != routes_.rend(); ++it) {
    if (!it->method.empty() && it->method != request.method) continue;
    if (it->path != path) continue;
    if (it->matches && !it->matches(request)) continue;
    // Copied before the erase below, which would destroy the original.
    Route route = *it;
    // A route with times 2 drops to 1 and stays, then to 0 and goes; one that starts at 0 is not
    // counted and stays. erase needs a forward iterator, and the base of the next reverse iterator
    // points at this same element.
    if (it->times > 0 && --it->times == 0) routes_.erase(std::next(it).base());
    return route;
  }
  return std::nullopt;
}

port::RequestId SimHttp::send(port::HttpRequest request,
                              std::function<void(port::HttpResponse)> done) {
  const port::RequestId id = nextId_++;
  const port::Millis now = loop_.uptimeMs();
  Live live;
  live.done = std::move(done);
  live.onProgress = std::move(request.onProgress);
  live.downloadTo = request.downloadTo;
  // Cleared before the request is copied, so neither the log nor a route's functions see the
  // callback.
  request.onProgress = nullptr;

  Record record;
  record.id = id;
  record.path = pathOf(request.url);
  record.sentAt = now;
  record.request = request;

  if (!request.body.empty() && live.onProgress) {
    const auto size = static_cast<std::int64_t>(request.body.size());
    // Posted before any finishing task, so that with a delay of 0 the upload report still comes
    // ahead of the completion. The entry is looked up again by id because the request may be over
    // by the time this runs.
    loop_.post([this, alive = std::weak_ptr<bool>(alive_), id, size] {
      if (alive.expired()) return;
      const auto found = live_.find(id);
      if (found == live_.end() || !found->second.onProgress) return;
      const auto report = found->second.onProgress;
      report({port::HttpProgress::Direction::Upload, size, size});
    });
  }

  const std::optional<Route> route = take(request, record.path);
  record.routed = route.has_value();
  // Both entries must be in place before the code below: schedule() needs the Live entry, and a
  // route's answer function can already find its own request in the log.
  log_.push_back(std::move(record));
  live_.emplace(id, std::move(live));

  const port::Millis timeoutAt = now + std::max(request.timeoutMs, 0);
  if (!route) {
    live_[id].answerable = true;
  } else if (!route->answer) {
    // The timeout is scheduled, yet the test may still answer first; that answer then replaces the
    // timeout.
    live_[id].answerable = true;
    schedule(id, timeoutAt, transportFailure("timeout"));
  } else {
    // The answer is made now, during send(), and only its delivery waits. One due exactly at the
    // timeout still counts: with a timeout of 20 ms, a delay of 20 is answered and 21 times out.
    port::HttpResponse response = route->answer(request);
    const port::Millis answerAt = now + route->delayMs.value_or(defaultDelay_);
    if (answerAt > timeoutAt) {
      schedule(id, timeoutAt, transportFailure("timeout"));
    } else {
      schedule(id, answerAt, std::move(response));
    }
  }
  return id;
}

// The request must still be live, as at() throws otherwise. A finish already scheduled is
// cancelled first, so the latest outcome replaces it and the request ends once; 0 means none was
// scheduled.
void SimHttp::schedule(port::RequestId id, port::Millis at, port::HttpResponse response) {
  Live& live = live_.at(id);
  if (live.finish != 0) loop_.cancel(live.finish);
  live.finish = loop_.postAt(at, [this, alive = std::weak_ptr<bool>(alive_), id,
                                  response = std::move(response)]() mutable {
    if (!alive.expired()) complete(id, std::move(response));
  });
}

void SimHttp::complete(port::RequestId id, port::HttpResponse response) {
  const auto found = live_.find(id);
  if (found == live_.end()) return;
  // Taken out of live_ before any callback runs, so a cancel or answer for this id from inside one
  // finds nothing to end twice.
  Live live = std::move(found->second);
  live_.erase(found);

  if (response.completed() && live.downloadTo) {
    if (port::writeWholeFile(*live.downloadTo, response.body)) {
      response.body.clear();
    } else {
      // A failed write turns the completed answer into a failure, which also skips the download
      // report and marks the record Failed.
      response = transportFailure("file not writable");
    }
  }
  if (response.completed() && live.onProgress) {
    const auto size = static_cast<std::int64_t>(response.body.size());
    live.onProgress({port::HttpProgress::Direction::Download, size, size});
  }
  // The record is brought up to date before done runs, so the callback can already read the
  // outcome in the log. Only the error text "cancelled" tells Cancelled from Failed.
  if (Record* record = find(id)) {
    record->state = response.completed()               ? State::Completed
                    : response.transportError == "cancelled" ? State::Cancelled
                                                             : State::Failed;
    record->response = response;
  }
  if (live.done) live.done(std::move(response));
}

// Replaces whatever was scheduled, even an answer already on its way, and the callback still runs,
// with the error "cancelled". Clearing answerable keeps a later answer() from overriding it.
void SimHttp::cancel(port::RequestId id) {
  const auto found = live_.find(id);
  if (found == live_.end()) return;
  found->second.answerable = false;
  schedule(id, loop_.uptimeMs(), transportFailure("cancelled"));
}

// Works once per request: a second call returns false even before the first answer is delivered. A
// request whose route makes an answer is not answerable at all.
bool SimHttp::answer(port::RequestId id, port::HttpResponse response) {
  const auto found = live_.find(id);
  if (found == live_.end() || !found->second.answerable) return false;
  found->second.answerable = false;
  schedule(id, loop_.uptimeMs(), std::move(response));
  return true;
}

bool SimHttp::answerJson(port::RequestId id, int status, const nlohmann::json& body) {
  port::HttpResponse response;
  response.status = status;
  response.headers = {{"Content-Type", "application/json"}};
  response.body = body.dump();
  return answer(id, std::move(response));
}

bool SimHttp::fail(port::RequestId id, std::string transportError) {
  return answer(id, transportFailure(std::move(transportError)));
}

// Ids grow with the log, so a binary search finds a record.
template <class Log>
auto* findRecord(Log& log, port::RequestId id) {
  const auto found = std::lower_bound(log.begin(), log.end(), id,
                                      [](const auto& r, port::RequestId key) { return r.id < key; });
  // lower_bound gives the first id not below the one sought, so an unknown id can land on a
  // neighbour: with ids 1 to 3, 0 lands on 1 and is rejected here.
  return found != log.end() && found->id == id ? &*found : nullptr;
}

SimHttp::Record* SimHttp::find(port::RequestId id) { return findRecord(log_, id); }

const SimHttp::Record* SimHttp::request(port::RequestId id) const { return findRecord(log_, id); }

// Ids come in the order sent, since the map is sorted by id. Requests with an answer or
// cancellation already scheduled are left out.
std::vector<port::RequestId> SimHttp::pending() const {
  std::vector<port::RequestId> ids;
  for (const auto& [id, live] : live_) {
    if (live.answerable) ids.push_back(id);
  }
  return ids;
}

// The pointer leads into the log's vector, so a later send() may invalidate it.
const SimHttp::Record* SimHttp::last(const std::string& method, const std::string& path) const {
  for (auto it = log_.rbegin(); it != log_.rend(); ++it) {
    if (it->request.method == method && it->path == path) return &*it;
  }
  return nullptr;
}

int SimHttp::count(const std::string& method, const std::string& path) const {
  return static_cast<int>(std::count_if(log_.begin(), log_.end(), [&](const Record& r) {
    return r.request.method == method && r.path == path;
  }));
}

}  // namespace sim
