/*
 * Sends requests through the library's fetch calls and hands the answers back on the event loop.
 * Each request waits in a map under its id, which the page gives back to web_http_done; whichever
 * of finished and cancel comes first takes it out, so its callback runs at most once. Headers
 * cross in both directions as text, one "name: value" line each.
 */
#include "platform/web/fetch_http_client.hpp"

#include <cstdio>
#include <string>
#include <utility>

#include <emscripten/emscripten.h>

#include "platform/port/whole_file.hpp"
#include "platform/web/browser_calls.hpp"

namespace web {
namespace {

// The client that the page's answers go to: the latest one made, or null once that one is
// destroyed.
FetchHttpClient* active = nullptr;

// Splits each line at its first ": ", so "a: b: c" gives the name "a" and the value "b: c". Lines
// without one are skipped, and the last line needs no line break.
port::Headers parseHeaders(const std::string& text) {
  port::Headers headers;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (const std::size_t colon = line.find(": "); colon != std::string::npos) {
      headers.emplace_back(line.substr(0, colon), line.substr(colon + 2));
    }
    start = end + 1;
  }
  return headers;
}

}  // namespace

FetchHttpClient::FetchHttpClient(port::EventLoop& loop) : loop_(loop) { active = this; }

FetchHttpClient::~FetchHttpClient() {
  // Requests still waiting are stopped in the page, and their callbacks are not run.
  for (const auto& entry : pending_) web_http_cancel(static_cast<double>(entry.first));
  if (active == this) active = nullptr;
}

port::RequestId FetchHttpClient::send(port::HttpRequest request, std::function<void(port::HttpResponse)> done) {
  const port::RequestId id = next_++;
  std::string headers;
  for (const auto& [name, value] : request.headers) headers += name + ": " + value + "\n";
  // Must come before the move below, which takes away the strings and the body these pointers lead
  // to.
  web_http_send(static_cast<double>(id), request.method.c_str(), request.url.c_str(), headers.c_str(),
                request.body.data(), static_cast<int>(request.body.size()), request.timeoutMs);
  pending_.emplace(id, Pending{std::move(request), std::move(done)});
  return id;
}

void FetchHttpClient::cancel(port::RequestId id) {
  const auto found = pending_.find(id);
  if (found == pending_.end()) return;
  Pending pending = std::move(found->second);
  // Out of the map before the library is told, so an answer that still arrives for this id finds
  // nothing.
  pending_.erase(found);
  web_http_cancel(static_cast<double>(id));
  port::HttpResponse response;
  response.transportError = "cancelled";
  complete(std::move(pending), std::move(response));
}

void FetchHttpClient::finished(port::RequestId id, port::HttpResponse response) {
  const auto found = pending_.find(id);
  if (found == pending_.end()) return;  // cancelled meanwhile: its end ran then
  Pending pending = std::move(found->second);
  pending_.erase(found);
  if (response.completed() && pending.request.downloadTo) {
    if (!port::writeWholeFile(*pending.request.downloadTo, response.body)) {
      // The whole response is replaced, so the status and headers are lost along with the body.
      response = {};
      response.transportError = "file not writable";
    }
    response.body.clear();
  }
  complete(std::move(pending), std::move(response));
}

void FetchHttpClient::complete(Pending pending, port::HttpResponse response) {
  // Always later, from the loop: never inside the caller's own send or cancel.
  loop_.post([done = std::move(pending.done), response = std::move(response)]() mutable {
    if (done) done(std::move(response));
  });
}

}  // namespace web

extern "C" EMSCRIPTEN_KEEPALIVE void web_http_done(double id, int status, const char* error, const char* headers,
                                                   const char* body, int bodyLength) {
  if (web::active == nullptr) return;
  port::HttpResponse response;
  response.transportError = error;
  response.status = status;
  response.headers = web::parseHeaders(headers);
  // Assigned by length, as a body may hold zero bytes.
  response.body.assign(body, static_cast<std::size_t>(bodyLength));
  web::active->finished(static_cast<port::RequestId>(id), std::move(response));
}
