/*
 * Runs the curl-backed HTTP client against a real server on the loopback address and checks what
 * reaches the caller: status, headers, body, progress, downloaded files and transport errors. A
 * test builds a request with get() and passes it to send(), whose callbacks write into a shared
 * Outcome; finish() then drives the loop until the completion has arrived. The server answers from
 * its own threads in real time, so the loop runs in real time too, and callbacks are expected on
 * the thread that runs it.
 */
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/curl_http_client.hpp"
#include "platform/sim/sim_loop.hpp"
#include "tests/platform/net/local_http_server.hpp"

namespace {

using net_testing::LocalHttpServer;

// Header names match without regard to case, so "x-test" finds "X-Test". The first match wins, and
// nullopt tells a missing header from one with an empty value.
std::optional<std::string> headerOf(const port::HttpResponse& response, const std::string& name) {
  for (const auto& [key, value] : response.headers) {
    // The lengths are compared first because this form of std::equal reads as many characters from
    // the second range as the first one has.
    if (key.size() == name.size() &&
        std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) { return std::tolower(a) == std::tolower(b); })) {
      return value;
    }
  }
  return std::nullopt;
}

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class CurlHttpClientTest : public ::testing::Test {
 protected:
  CurlHttpClientTest() {
    // The process id keeps test processes running side by side apart, and the counter keeps
    // fixtures within one process apart.
    static std::atomic<int> serial{0};
    folder_ = std::filesystem::temp_directory_path() /
              ("net_test_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    std::filesystem::create_directories(folder_);
  }
  ~CurlHttpClientTest() override {
    // The client goes first, so that it is no longer there to work on downloads when their folder
    // is removed.
    client_.reset();
    // With an error code remove_all reports a failure instead of throwing, which in a destructor
    // would end the process.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // Shared between the test and both callbacks, so a callback that comes late still has somewhere
  // to write. The responses are a list so that a second completion shows up instead of overwriting
  // the first.
  struct Outcome {
    std::vector<port::HttpResponse> responses;
    std::vector<port::HttpProgress> progress;
    bool onAppThread = true;
  };

  // Call it on the thread that runs the loop: the calling thread's id is the one the callbacks are
  // compared with. The returned Outcome is normally still empty and fills while the loop runs.
  std::shared_ptr<Outcome> send(port::HttpRequest request, port::RequestId* id = nullptr) {
    auto outcome = std::make_shared<Outcome>();
    const auto appThread = std::this_thread::get_id();
    request.onProgress = [outcome, appThread](const port::HttpProgress& moved) {
      // Once false, the flag stays false, so a single callback on another thread is enough to fail
      // the check in finish().
      outcome->onAppThread = outcome->onAppThread && std::this_thread::get_id() == appThread;
      outcome->progress.push_back(moved);
    };
    const port::RequestId sent = client_->send(std::move(request), [outcome, appThread](port::HttpResponse response) {
      outcome->onAppThread = outcome->onAppThread && std::this_thread::get_id() == appThread;
      outcome->responses.push_back(std::move(response));
    });
    if (id != nullptr) *id = sent;
    return outcome;
  }

  // Runs the loop until the request ended, then a little longer to catch a
  // second completion.
  port::HttpResponse finish(const std::shared_ptr<Outcome>& outcome, port::Millis limitMs = 10000) {
    EXPECT_TRUE(loop_.runUntil([&] { return !outcome->responses.empty(); }, limitMs));
    loop_.advance(50);
    EXPECT_EQ(outcome->responses.size(), 1u);
    EXPECT_TRUE(outcome->onAppThread);
    // After a time limit without an answer the checks above have already failed; the blank
    // response only keeps front() valid so that the test can go on reporting.
    if (outcome->responses.empty()) outcome->responses.emplace_back();
    return outcome->responses.front();
  }

  static port::HttpRequest get(const std::string& url) {
    port::HttpRequest request;
    request.url = url;
    request.timeoutMs = 5000;
    return request;
  }

  std::filesystem::path folder_;
  LocalHttpServer server_;
  // Declared before the client, which is constructed with a reference to it.
  sim::SimLoop loop_{sim::SimLoop::Mode::RealTime, 0};
  std::unique_ptr<net::CurlHttpClient> client_ = std::make_unique<net::CurlHttpClient>(loop_);
};

TEST_F(CurlHttpClientTest, GetsStatusHeadersAndBody) {
  const port::HttpResponse response = finish(send(get(server_.url("/hello"))));
  ASSERT_TRUE(response.completed()) << response.transportError;
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "hello");
  EXPECT_EQ(headerOf(response, "x-test"), "yes");
}

TEST_F(CurlHttpClientTest, SendsMethodHeadersAndBody) {
  const struct {
    const char* method;
    std::string body;
    // What the server's /echo route sends back: method, Content-Type and X-App on one line, then
    // the body as received. The cases with an empty body show that the method and headers still go
    // out.
    const char* echoed;
  } cases[] = {
      {"POST", R"({"a":1})", "POST application/json 7\n{\"a\":1}"},
      {"PUT", "x", "PUT application/json 7\nx"},
      {"POST", "", "POST application/json 7\n"},
      {"DELETE", "", "DELETE application/json 7\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.body);
    port::HttpRequest request = get(server_.url("/echo"));
    request.method = c.method;
    request.body = c.body;
    request.headers = {{"Content-Type", "application/json"}, {"X-App", "7"}};
    const auto outcome = send(std::move(request));
    const port::HttpResponse response = finish(outcome);
    ASSERT_TRUE(response.completed()) << response.transportError;
    EXPECT_EQ(response.body, c.echoed);
    // Some upload report must reach the full body size, 7 bytes for {"a":1}. An empty body has
    // nothing to report, so it is left out.
    if (!c.body.empty()) {
      bool uploaded = false;
      for (const auto& moved : outcome->progress) {
        uploaded = uploaded || (moved.direction == port::HttpProgress::Direction::Upload &&
                                moved.bytesDone == static_cast<std::int64_t>(c.body.size()));
      }
      EXPECT_TRUE(uploaded);
    }
  }
}

TEST_F(CurlHttpClientTest, EndsWithATransportErrorWhenNoExchangeHappens) {
  // A port nobody listens on.
  int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(probe);
  const std::string closed = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";

  port::HttpRequest slow = get(server_.url("/slow"));
  slow.timeoutMs = 300;
  port::HttpRequest injected = get(server_.url("/hello"));
  // Written out as it stands, this value would end its own header line and start a second header,
  // so the client has to refuse it before sending.
  injected.headers = {{"X-App", "1\r\nX-Evil: 1"}};
  const struct {
    const char* name;
    port::HttpRequest request;
    const char* kind;
  } cases[] = {
      {"timeout", slow, "timeout"},
      {"nobody listening", get(closed), "no connection"},
      {"not http", get("file:///etc/hostname"), "network error"},
      {"header with a line break", injected, "invalid request"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto started = std::chrono::steady_clock::now();
    const port::HttpResponse response = finish(send(c.request));
    EXPECT_FALSE(response.completed());
    // rfind with position 0 matches only at the start, so the error must begin with the kind and
    // may go on with details.
    EXPECT_EQ(response.transportError.rfind(c.kind, 0), 0u) << response.transportError;
    // Three seconds lies well above the 300 ms of the slow case and below the 5000 ms that get()
    // sets, so no case can pass by merely running into the default timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
  }
  // No other case asks this server for /hello, so such an entry could only come from the header
  // case.
  for (const auto& line : server_.seen()) EXPECT_NE(line, "GET /hello") << "the injected request went out";
}

TEST_F(CurlHttpClientTest, DoesNotFollowRedirects) {
  const port::HttpResponse response = finish(send(get(server_.url("/redirect"))));
  EXPECT_EQ(response.status, 302);
  EXPECT_EQ(headerOf(response, "Location"), "/hello");
  // A single entry proves that the client did not ask for /hello after the 302.
  EXPECT_EQ(server_.seen(), std::vector<std::string>{"GET /redirect"});
}

TEST_F(CurlHttpClientTest, DownloadsToAFileOnlyWhenComplete) {
  const std::filesystem::path target = folder_ / "file.bin";
  port::HttpRequest request = get(server_.url("/file"));
  request.downloadTo = target;
  const auto outcome = send(std::move(request));
  const port::HttpResponse response = finish(outcome);
  ASSERT_TRUE(response.completed()) << response.transportError;
  EXPECT_EQ(response.status, 200);
  // The content went to the file, so the body stays empty.
  EXPECT_EQ(response.body, "");
  EXPECT_EQ(readFile(target), LocalHttpServer::fileContent());
  // The last report must show the whole transfer, 200000 of 200000 bytes.
  ASSERT_FALSE(outcome->progress.empty());
  EXPECT_EQ(outcome->progress.back().direction, port::HttpProgress::Direction::Download);
  EXPECT_EQ(outcome->progress.back().bytesDone, static_cast<std::int64_t>(LocalHttpServer::kFileSize));
  EXPECT_EQ(outcome->progress.back().bytesTotal, static_cast<std::int64_t>(LocalHttpServer::kFileSize));

  // An error answer and an unwritable place leave no file behind.
  port::HttpRequest missing = get(server_.url("/missing"));
  missing.downloadTo = folder_ / "missing.bin";
  const port::HttpResponse notFound = finish(send(std::move(missing)));
  EXPECT_EQ(notFound.status, 404);
  // An error answer keeps its text in the body although a download target was given.
  EXPECT_EQ(notFound.body, "nope");

  port::HttpRequest nowhere = get(server_.url("/file"));
  // The parent folder does not exist, so the file cannot be opened.
  nowhere.downloadTo = folder_ / "no-such-folder" / "file.bin";
  const port::HttpResponse unwritable = finish(send(std::move(nowhere)));
  EXPECT_EQ(unwritable.transportError.rfind("file not writable", 0), 0u) << unwritable.transportError;

  port::HttpRequest hanging = get(server_.url("/slow"));
  hanging.timeoutMs = 200;
  hanging.downloadTo = folder_ / "slow.bin";
  EXPECT_FALSE(finish(send(std::move(hanging))).completed());

  // Listing the whole folder also catches partial files left under some other name, which a check
  // of the target paths alone would miss.
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) left.push_back(entry.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"file.bin"});
}

TEST_F(CurlHttpClientTest, CancelEndsTheRequestOnceAsCancelled) {
  port::RequestId id = 0;
  port::HttpRequest request = get(server_.url("/slow"));
  request.downloadTo = folder_ / "slow.bin";
  const auto outcome = send(std::move(request), &id);
  loop_.advance(100);  // under way at the server
  client_->cancel(id);
  // The repeated cancel must not cause a second completion; finish() checks that exactly one
  // arrived.
  client_->cancel(id);
  const port::HttpResponse response = finish(outcome, 1000);
  EXPECT_EQ(response.transportError, "cancelled");
  client_->cancel(id);  // finished: ignored
  loop_.advance(100);
  EXPECT_EQ(outcome->responses.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "slow.bin"));
}

TEST_F(CurlHttpClientTest, DeliversNothingOnceDestroyed) {
  const auto slow = send(get(server_.url("/slow")));
  const auto quick = send(get(server_.url("/hello")));
  // Let the quick answer arrive and be posted, then destroy before it runs.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The server records a request before it answers, so two entries mean that both have arrived.
  // The pause afterwards gives the quick answer time to get back, while the loop stands still and
  // cannot deliver it.
  while (server_.seen().size() < 2 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  client_.reset();
  // Runs whatever is still queued on the loop; a completion that outlived the client would show up
  // here.
  loop_.advance(200);
  EXPECT_TRUE(slow->responses.empty());
  EXPECT_TRUE(quick->responses.empty());
}

}  // namespace
