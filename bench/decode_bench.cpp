// How long the backend client takes from a 1000-job "getJobs" answer
// arriving to the caller holding its records: decoding, the result, and the
// log line when a logger listens. Prints one JSON row per case.
//
//   decode_bench [--rounds N]
#include <chrono>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <simdjson.h>

#include "backend/parse_rest_client.hpp"
#include "bench/sample_answers.hpp"
#include "bench/stats.hpp"
#include "core/job_list.hpp"
#include "platform/calendar/zone_calendar.hpp"

namespace {

// Runs posted tasks when asked, in order, on the calling thread.
class InlineLoop final : public port::EventLoop {
 public:
  port::Millis uptimeMs() const override { return 0; }
  double wallClock() const override { return 0; }
  // The due time is ignored: tasks wait in posting order until drain, and the clock above stands
  // still. Ids start at 1.
  port::TaskId postAt(port::Millis, port::Task task) override {
    tasks_.push_back(std::move(task));
    return ++ids_;
  }
  void cancel(port::TaskId) override {}
  void drain() {
    while (!tasks_.empty()) {
      // The task is taken off the queue before it runs, because it may post more tasks and so
      // change the deque. Those run in the same drain, which ends only when the queue is empty.
      port::Task task = std::move(tasks_.front());
      tasks_.pop_front();
      task();
    }
  }

 private:
  std::deque<port::Task> tasks_;
  port::TaskId ids_ = 0;
};

// Keeps each request's completion for the benchmark to call.
class HeldHttp final : public port::HttpClient {
 public:
  port::RequestId send(port::HttpRequest, std::function<void(port::HttpResponse)> done) override {
    // Only the latest completion is kept, so requests must go one at a time: send, then complete.
    // Calling complete before any send would throw std::bad_function_call.
    held_ = std::move(done);
    return ++ids_;
  }
  void cancel(port::RequestId) override {}
  void complete(port::HttpResponse response) { held_(std::move(response)); }

 private:
  std::function<void(port::HttpResponse)> held_;
  port::RequestId ids_ = 0;
};

// Times one answer from arrival to handler. callFunction must have reached HeldHttp::send by the
// time it returns, since complete calls the completion stored there; drain then runs whatever was
// posted to the loop. The handler captures `records` by reference, so it has to run before this
// function returns.
double decodeOnce(backend::ParseRestClient& client, HeldHttp& http, InlineLoop& loop, const std::string& body) {
  std::size_t records = 0;
  client.callFunction("getJobs", {{"ownerId", "u1"}}, [&](const backend::Result& result) {
    // What the jobs list takes: the job records, ahead of the three closing entries.
    const auto list = result.response.find("result");
    // The size test guards the unsigned subtraction below, which would wrap for fewer than three
    // entries. A list of 1003 gives 1000 records.
    if (result.ok() && list != result.response.end() && list->is_array() && list->size() >= 3) {
      records = list->size() - 3;
    }
  });
  port::HttpResponse response;
  response.status = 200;
  response.headers = {{"Content-Type", "application/json; charset=utf-8"}};
  response.body = body;
  // The clock starts after the body has been copied into the response, so that copy is not
  // measured.
  const auto started = std::chrono::steady_clock::now();
  http.complete(std::move(response));
  loop.drain();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  // Also catches a handler that never ran or got a failure, where `records` is still 0. Otherwise
  // a quick failure would count as a fast decode.
  if (records != 1000) {
    std::cerr << "decode_bench: the answer held " << records << " jobs\n";
    std::exit(1);
  }
  return ms;
}

// The jobs list's own path: the answer decoded, kept in the session and
// the list it replaces freed, as the guard's jobs screen takes it.
double storeOnce(backend::ParseRestClient& client, HeldHttp& http, InlineLoop& loop, const std::string& body,
                 core::Session& session, const port::Calendar& calendar) {
  bool stored = false;
  client.callFunctionTaking("getJobs", {{"ownerId", "u1"}}, [&](backend::Result& result) {
    const auto list = result.response.find("result");
    stored =
        result.ok() && list != result.response.end() && core::storeJobList(session, std::move(*list), calendar);
  });
  port::HttpResponse response;
  response.status = 200;
  response.headers = {{"Content-Type", "application/json; charset=utf-8"}};
  response.body = body;
  const auto started = std::chrono::steady_clock::now();
  http.complete(std::move(response));
  loop.drain();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  if (!stored || core::jobCount(session) != 1000) {
    std::cerr << "decode_bench: the jobs list kept " << core::jobCount(session) << " jobs\n";
    std::exit(1);
  }
  return ms;
}

std::vector<double> runStore(int rounds, const std::string& body) {
  InlineLoop loop;
  HeldHttp http;
  backend::BackendConfig config;
  config.serverUrl = "http://127.0.0.1:1/parse";
  config.applicationId = "app";
  config.restKey = "key";
  backend::ParseRestClient client(http, loop, port::Directories{}, config);
  const zones::ZoneCalendar calendar("America/Los_Angeles");
  core::Session session;
  for (int i = 0; i < 5; ++i) storeOnce(client, http, loop, body, session, calendar);  // warm up
  std::vector<double> samples;
  for (int i = 0; i < rounds; ++i) samples.push_back(storeOnce(client, http, loop, body, session, calendar));
  return samples;
}

std::vector<double> run(bool withLogger, int rounds, const std::string& body) {
  // The loop, the HTTP client and the byte count are declared before the client, so they are
  // destroyed after it; the client refers to the first two and the logger writes to the third.
  InlineLoop loop;
  HeldHttp http;
  std::size_t logged = 0;
  backend::BackendConfig config;
  config.serverUrl = "http://127.0.0.1:1/parse";
  config.applicationId = "app";
  config.restKey = "key";
  if (withLogger) config.logger = [&](std::string_view line) { logged += line.size(); };
  backend::ParseRestClient client(http, loop, port::Directories{}, config);
  for (int i = 0; i < 5; ++i) decodeOnce(client, http, loop, body);  // warm up
  std::vector<double> samples;
  for (int i = 0; i < rounds; ++i) samples.push_back(decodeOnce(client, http, loop, body));
  // If the logger received nothing, the row would claim a logging cost that was never measured, so
  // the run ends instead.
  if (withLogger && logged == 0) std::exit(1);
  return samples;
}

// The floor under any decoding into the app's JSON records: the fast
// reader the app reads answers with (port::readJson) reading the text into
// its own document, one parser kept for every round as the app keeps one,
// building none of the app's records.
std::vector<double> readOnly(int rounds, const std::string& body) {
  simdjson::dom::parser parser;
  std::vector<double> samples;
  for (int i = 0; i < rounds + 5; ++i) {
    const auto started = std::chrono::steady_clock::now();
    simdjson::dom::element root;
    if (parser.parse(body.data(), body.size()).get(root) != simdjson::SUCCESS) std::exit(1);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    if (i >= 5) samples.push_back(ms);
  }
  return samples;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 60;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string_view(argv[i]) == "--rounds") rounds = std::max(1, std::atoi(argv[i + 1]));
  }
  const std::string body = bench::jobsAnswer(1000);
  std::cout << bench::row("decode 1000-job getJobs answer (" + std::to_string(body.size() / 1024) +
                              " KiB), no logger",
                          run(false, rounds, body), "<= 5 ms")
                   .dump()
            << "\n";
  std::cout << bench::row("decode 1000-job getJobs answer, logger listening", run(true, rounds, body), "<= 5 ms")
                   .dump()
            << "\n";
  std::cout << bench::row("jobs list path: 1000-job answer decoded, stored, the old list freed",
                          runStore(rounds, body), "<= 5 ms")
                   .dump()
            << "\n";
  std::cout << bench::row("  of which reading the text alone (the app's fast reader, no records)", readOnly(rounds, body), "")
                   .dump()
            << "\n";
  return 0;
}
