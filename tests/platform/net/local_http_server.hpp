#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace net_testing {

// A small HTTP/1.1 server on 127.0.0.1 (a free port) for the transport's
// tests. One thread accepts, one thread serves each connection, every answer
// closes its connection. Routes:
//   /hello     200 "hello" with "X-Test: yes"
//   /echo      200: "<method> <content type> <header X-App>\n<body>"
//   /file      200: kFileSize bytes of a pattern, in pieces
//   /redirect  302 to /hello
//   /slow      no answer until the server stops (at most 10 s)
//   otherwise  404 "nope"
class LocalHttpServer {
 public:
  static constexpr std::size_t kFileSize = 200000;
  static std::string fileContent();

  LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;
  ~LocalHttpServer();

  std::string url(const std::string& path) const;
  // Requests seen so far, as "<method> <path>".
  std::vector<std::string> seen() const;

 private:
  void acceptLoop();
  void serve(int connection);
  void sendAll(int connection, const std::string& data);

  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::condition_variable stopped_;
  std::vector<std::string> seen_;
  std::vector<std::thread> workers_;
  std::thread acceptor_;
};

}  // namespace net_testing
