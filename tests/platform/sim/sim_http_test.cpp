/*
 * Checks the simulated HTTP client on a virtual clock, from routing and delays to timeouts,
 * cancelling and downloads. A request goes to a matching route or, if there is none, stays pending
 * until the test answers or fails it by id. The completion runs from the loop and not inside the
 * call, so the tests advance the loop before they expect a response in an Exchange. Errors arrive
 * through the same completion, as a response with transportError set.
 */
#include "platform/sim/sim_http.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/sim_loop.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using sim::SimHttp;

struct Exchange {
  std::optional<port::HttpResponse> response;
  // -1 means not completed; 0 would be a real time, since a route without delay completes at 0.
  port::Millis at = -1;
  std::vector<std::string> progress;
};

struct SimHttpTest : ::testing::Test {
  sim::SimLoop loop{sim::SimLoop::Mode::Virtual, 0};
  // Built from loop, so it has to be declared after it: members are built in this order and
  // destroyed in reverse.
  SimHttp http{loop};

  // Both callbacks hold exchange by reference, so it has to outlive the request. The completion
  // also fails the test if it runs twice, which covers the tests that send through here.
  port::RequestId send(Exchange& exchange, std::string method, std::string url,
                       std::string body = {}, int timeoutMs = 30000) {
    port::HttpRequest request;
    request.method = std::move(method);
    request.url = std::move(url);
    request.body = std::move(body);
    request.timeoutMs = timeoutMs;
    request.onProgress = [&exchange](const port::HttpProgress& p) {
      exchange.progress.push_back(
          (p.direction == port::HttpProgress::Direction::Upload ? "up " : "down ") +
          std::to_string(p.bytesDone) + "/" + std::to_string(p.bytesTotal));
    };
    return http.send(std::move(request), [this, &exchange](port::HttpResponse response) {
      EXPECT_FALSE(exchange.response.has_value()) << "completed twice";
      exchange.response = std::move(response);
      exchange.at = loop.uptimeMs();
    });
  }
};

TEST_F(SimHttpTest, AnswersCannedRoutesByMethodAndPathAfterTheirDelay) {
  http.setDefaultDelay(40);
  http.respondJson("GET", "/api/agents", 200, {{"agents", 3}});
  http.respond("POST", "/api/agents", 201, "made");

  Exchange get;
  Exchange post;
  send(get, "GET", "https://api.example.test/api/agents?page=2");
  send(post, "POST", "https://api.example.test/api/agents", "{\"name\":\"x\"}");
  loop.advance(39);
  EXPECT_FALSE(get.response);  // completion never runs inside send, nor early

  loop.advance(1);
  ASSERT_TRUE(get.response && post.response);
  EXPECT_EQ(get.at, 40);
  EXPECT_EQ(get.response->status, 200);
  EXPECT_EQ(nlohmann::json::parse(get.response->body)["agents"], 3);
  EXPECT_EQ(post.response->status, 201);
  // The posted body is 12 bytes and "made" is 4. The GET has no body, so it reports no upload.
  EXPECT_EQ(post.progress, (std::vector<std::string>{"up 12/12", "down 4/4"}));
  EXPECT_EQ(get.progress, (std::vector<std::string>{"down 12/12"}));

  // Routes and counts go by method and path, so the query ?page=2 does not matter.
  EXPECT_EQ(http.count("GET", "/api/agents"), 1);
  EXPECT_EQ(http.count("POST", "/api/agents"), 1);
  ASSERT_NE(http.last("POST", "/api/agents"), nullptr);
  EXPECT_EQ(http.last("POST", "/api/agents")->request.body, "{\"name\":\"x\"}");
  EXPECT_EQ(http.requests()[0].state, SimHttp::State::Completed);
}

TEST_F(SimHttpTest, LatestRouteWinsAndLimitedRoutesRunOut) {
  http.respond("GET", "/status", 200, "default");
  // The fields after the responder are the delay and the number of uses: this route answers at
  // once, one time.
  http.addRoute({"GET", "/status", {}, [](const port::HttpRequest&) {
                   port::HttpResponse r;
                   r.status = 503;
                   return r;
                 },
                 0, 1});
  // As the newest route it comes first, but its condition turns away the two plain requests; one
  // falls to the 503 route and, with that used up, the next to the 200 one. A use count of 0 sets
  // no limit.
  http.addRoute({"GET", "/status",
                 [](const port::HttpRequest& r) { return r.url.find("probe") != std::string::npos; },
                 [](const port::HttpRequest&) {
                   port::HttpResponse r;
                   r.status = 204;
                   return r;
                 },
                 {}, 0});
  Exchange first, second, probe;
  send(first, "GET", "http://h/status");
  send(second, "GET", "http://h/status");
  send(probe, "GET", "http://h/status?probe=1");
  loop.advance(100);
  EXPECT_EQ(first.response->status, 503);
  EXPECT_EQ(first.at, 0);  // the route's own delay
  EXPECT_EQ(second.response->status, 200);
  EXPECT_EQ(probe.response->status, 204);
}

TEST_F(SimHttpTest, UnroutedRequestsWaitForTheTestToAnswerOrFailThem) {
  Exchange a, b;
  const port::RequestId ida = send(a, "GET", "http://h/slow", {}, 1000);
  const port::RequestId idb = send(b, "PUT", "http://h/other", "x");
  loop.advance(5000);  // no timeout for requests nobody routed
  EXPECT_FALSE(a.response || b.response);
  EXPECT_EQ(http.pending(), (std::vector<port::RequestId>{ida, idb}));

  EXPECT_TRUE(http.answerJson(ida, 200, {{"ok", true}}));
  // A request stops being pending when it is answered, even before its completion has run.
  EXPECT_FALSE(http.answerJson(ida, 500, {}));  // no longer pending
  EXPECT_TRUE(http.fail(idb, "no connection"));
  EXPECT_FALSE(a.response);  // answers arrive on the loop
  loop.advance(0);
  EXPECT_EQ(a.response->status, 200);
  EXPECT_EQ(b.response->transportError, "no connection");
  EXPECT_EQ(http.request(idb)->state, SimHttp::State::Failed);
  EXPECT_TRUE(http.pending().empty());
}

TEST_F(SimHttpTest, FailingAndHangingRoutesEndInTransportErrors) {
  http.failWith("GET", "/down", "no connection");
  http.hang("GET", "/hang");
  // The 5000 ms delay is longer than the request's 1000 ms timeout, so the timeout ends it first.
  http.addRoute({"GET", "/late", {}, [](const port::HttpRequest&) { return port::HttpResponse{}; },
                 5000, 0});
  Exchange down, hang, late, answeredHang;
  send(down, "GET", "http://h/down");
  send(hang, "GET", "http://h/hang", {}, 2500);
  send(late, "GET", "http://h/late", {}, 1000);
  const port::RequestId rescued = send(answeredHang, "GET", "http://h/hang", {}, 2500);
  // A hanging request can still be answered by hand before its timeout.
  EXPECT_TRUE(http.answer(rescued, port::HttpResponse{{}, 200, {}, "saved"}));

  // One ms short of the 2500 ms timeout, to pin the exact moment it fires.
  loop.advance(2499);
  EXPECT_EQ(down.response->transportError, "no connection");
  EXPECT_TRUE(down.progress.empty());
  EXPECT_EQ(late.response->transportError, "timeout");
  EXPECT_EQ(late.at, 1000);
  EXPECT_EQ(answeredHang.response->body, "saved");
  EXPECT_FALSE(hang.response);
  loop.advance(1);
  ASSERT_TRUE(hang.response);
  EXPECT_EQ(hang.response->transportError, "timeout");
  EXPECT_EQ(hang.at, 2500);
}

TEST_F(SimHttpTest, CancelEndsARequestOnceWithACancelledError) {
  http.hang("GET", "/hang");
  Exchange e;
  const port::RequestId id = send(e, "GET", "http://h/hang", {}, 1000);
  http.cancel(id);
  http.cancel(id);
  // Runs past the 1000 ms timeout, which must not complete the cancelled request again.
  loop.advance(2000);
  EXPECT_EQ(e.response->transportError, "cancelled");
  EXPECT_EQ(e.at, 0);
  EXPECT_EQ(http.request(id)->state, SimHttp::State::Cancelled);
}

TEST_F(SimHttpTest, DownloadsWriteTheBodyToTheFileOnlyOnSuccess) {
  const testing_support::TempFolder temp;
  const std::filesystem::path& folder = temp.path();
  http.respond("GET", "/photo.jpg", 200, "JPEGDATA");
  http.failWith("GET", "/broken.jpg", "no connection");

  auto download = [&](const std::string& path, const std::filesystem::path& file) {
    Exchange e;
    port::HttpRequest request;
    request.url = "http://h" + path;
    request.downloadTo = file;
    http.send(std::move(request), [&e](port::HttpResponse r) { e.response = std::move(r); });
    // The completion writes to the local e through a reference, so it has to run before the lambda
    // returns.
    loop.advance(100);
    return e;
  };

  const Exchange ok = download("/photo.jpg", folder / "photo.jpg");
  ASSERT_TRUE(ok.response && ok.response->completed());
  EXPECT_TRUE(ok.response->body.empty());
  std::ifstream in(folder / "photo.jpg", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "JPEGDATA");

  const Exchange failed = download("/broken.jpg", folder / "broken.jpg");
  EXPECT_FALSE(failed.response->completed());
  EXPECT_FALSE(std::filesystem::exists(folder / "broken.jpg"));

  // The folder named missing does not exist and is not created for the download, so the file
  // cannot be written.
  const Exchange unwritable = download("/photo.jpg", folder / "missing" / "photo.jpg");
  EXPECT_EQ(unwritable.response->transportError, "file not writable");
  // Just photo.jpg remains, so neither failed download left a file or folder behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);  // no leftovers
}

TEST(SimHttpPath, TakesThePathOutOfAUrl) {
  EXPECT_EQ(SimHttp::pathOf("https://api.example.test/v1/jobs?x=1#top"), "/v1/jobs");
  // A URL without a path gives the root path.
  EXPECT_EQ(SimHttp::pathOf("https://api.example.test"), "/");
  EXPECT_EQ(SimHttp::pathOf("http://h:8080/a"), "/a");
  EXPECT_EQ(SimHttp::pathOf("/local/path?q"), "/local/path");
}

}  // namespace
