// The app's start-up chain over the real transport: the splash's five reads
// (questions, service area, promotions, feature switches, configuration),
// sign-in and the home list's first fetch ("getEvents"), made by the backend
// client. Driven by server/bench/startup-chain.js, which runs the peer
// client's chain in between: each line "round" on stdin runs one chain and
// answers one JSON line on stdout:
//   {"ms": whole chain, "steps": [{"name", "ms", "serverMs"}], "sockets": n}
// `sockets` is how many distinct sockets the process has used so far.
//
// Settings from the environment: BENCH_SERVER_URL, BENCH_APP_ID,
// BENCH_REST_KEY, BENCH_USERNAME, BENCH_PASSWORD.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "backend/encoding.hpp"
#include "backend/parse_rest_client.hpp"
#include "platform/net/curl_http_client.hpp"
#include "platform/sim/sim_loop.hpp"

namespace {

std::string setting(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') {
    std::cerr << "startup_chain_bench: " << name << " is not set\n";
    std::exit(2);
  }
  return value;
}

// The server's own time of the last response (Server-Timing "app;dur=").
class TimedHttp final : public port::HttpClient {
 public:
  explicit TimedHttp(port::HttpClient& inner) : inner_(inner) {}
  port::RequestId send(port::HttpRequest request, std::function<void(port::HttpResponse)> done) override {
    return inner_.send(std::move(request), [this, done = std::move(done)](port::HttpResponse response) {
      lastServerMs = -1;
      if (const auto timing = response.header("Server-Timing")) {
        const auto at = timing->find("dur=");
        if (at != std::string::npos) lastServerMs = std::atof(timing->c_str() + at + 4);
      }
      done(std::move(response));
    });
  }
  void cancel(port::RequestId id) override { inner_.cancel(id); }
  double lastServerMs = -1;

 private:
  port::HttpClient& inner_;
};

// The sockets the process holds now (by inode), added to `seen`.
void noteSockets(std::set<std::string>& seen) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    const auto target = std::filesystem::read_symlink(entry.path(), error);
    if (!error && target.string().rfind("socket:", 0) == 0) seen.insert(target.string());
  }
}

struct Bench {
  sim::SimLoop loop{sim::SimLoop::Mode::RealTime, 0};
  net::CurlHttpClient curl{loop};
  TimedHttp http{curl};
  backend::ParseRestClient client;
  std::set<std::string> sockets;
  std::string username = setting("BENCH_USERNAME");
  std::string password = setting("BENCH_PASSWORD");

  Bench()
      : client(http, loop, port::Directories{},
               [] {
                 backend::BackendConfig config;
                 config.serverUrl = setting("BENCH_SERVER_URL");
                 config.applicationId = setting("BENCH_APP_ID");
                 config.restKey = setting("BENCH_REST_KEY");
                 return config;
               }()) {}

  // Runs one operation to its end; false when it failed.
  bool step(const std::string& name, const std::function<void(backend::Handler)>& start, nlohmann::json& steps,
            backend::Result* out = nullptr) {
    bool done = false;
    bool ok = false;
    const auto started = std::chrono::steady_clock::now();
    start([&](const backend::Result& result) {
      ok = result.ok();
      if (!ok) std::cerr << "startup_chain_bench: " << name << ": " << result.errorText() << "\n";
      if (out != nullptr) *out = result;
      done = true;
    });
    loop.runUntil([&] { return done; }, 30000);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    steps.push_back({{"name", name}, {"ms", ms}, {"serverMs", http.lastServerMs}});
    noteSockets(sockets);
    return done && ok;
  }

  nlohmann::json round() {
    nlohmann::json steps = nlohmann::json::array();
    const auto started = std::chrono::steady_clock::now();
    bool ok = step("questions", [&](auto done) { client.queryObjects("questions", {.order = "questionNum"}, done); },
                   steps) &&
              step("catchment", [&](auto done) { client.queryObjects("catchment", {}, done); }, steps) &&
              step("promotions",
                   [&](auto done) { client.queryObjects("promotions", {.where = {{"promoactive", true}}}, done); },
                   steps) &&
              step("orvikconfig", [&](auto done) { client.queryObjects("orvikconfig", {}, done); }, steps) &&
              step("config", [&](auto done) { client.fetchConfig(done); }, steps);
    backend::Result signedIn;
    ok = ok && step("login", [&](auto done) { client.signIn(username, password, done); }, steps, &signedIn);
    const std::string userId = signedIn.response.value("objectId", std::string());
    ok = ok && step("getEvents",
                    [&](auto done) {
                      client.callFunction("getEvents", {{"ownerId", backend::pointer("_User", userId)}}, done);
                    },
                    steps);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    // The session is ended again (outside the timing), as the peer does.
    if (ok) {
      bool done = false;
      port::HttpRequest logout;
      logout.method = "POST";
      logout.url = setting("BENCH_SERVER_URL") + "/logout";
      logout.headers = {{"X-Parse-Application-Id", setting("BENCH_APP_ID")},
                        {"X-Parse-REST-API-Key", setting("BENCH_REST_KEY")},
                        {"X-Parse-Session-Token", client.sessionToken()}};
      curl.send(std::move(logout), [&](port::HttpResponse) { done = true; });
      loop.runUntil([&] { return done; }, 30000);
      client.setSessionToken("");
    }
    return {{"ok", ok}, {"ms", ms}, {"steps", steps}, {"sockets", sockets.size()}};
  }
};

}  // namespace

int main() {
  Bench bench;
  std::string command;
  while (std::getline(std::cin, command)) {
    if (command == "round") std::cout << bench.round().dump() << std::endl;
    if (command == "quit") break;
  }
  return 0;
}
