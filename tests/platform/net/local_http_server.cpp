/*
 * Answers test requests over loopback sockets with fixed replies chosen by path. The constructor
 * binds a port and starts the accepting thread, which gives each connection a thread of its own;
 * that thread reads one request, records it, replies and closes. The mutex guards the record of
 * requests and also serves the condition on which the slow route waits. To shut down, the
 * destructor raises the stop flag, wakes the waiting threads and joins them all before it closes
 * the listening socket.
 */
#include "tests/platform/net/local_http_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <stdexcept>

namespace net_testing {

namespace {

// Searches a lower-cased copy but cuts the value from the original, so its case survives;
// lower-casing keeps all offsets equal. The leading line break in the key stops a match inside a
// longer header name. The head must still contain the line break after its last header. A missing
// header gives an empty text.
std::string headerValue(const std::string& head, const std::string& name) {
  std::string lower;
  for (const char c : head) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string key = "\r\n" + name + ":";
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const auto at = lower.find(key);
  if (at == std::string::npos) return {};
  const auto start = head.find_first_not_of(' ', at + key.size());
  const auto end = head.find("\r\n", start);
  return head.substr(start, end - start);
}

// Each extra header must bring its own line break, because the blank line that ends the head
// follows directly.
std::string response(int status, const std::string& reason, const std::string& body,
                     const std::string& extraHeaders = {}) {
  return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

}  // namespace

std::string LocalHttpServer::fileContent() {
  std::string content(kFileSize, '\0');
  // The letters repeat every 26 bytes: byte 25 is 'z', byte 26 is 'a' again. A lost or shifted
  // piece therefore changes the content.
  for (std::size_t i = 0; i < kFileSize; ++i) content[i] = static_cast<char>('a' + i % 26);
  return content;
}

LocalHttpServer::LocalHttpServer() {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free one; getsockname below writes the choice back into
  // address.
  address.sin_port = 0;
  auto* generic = reinterpret_cast<sockaddr*>(&address);
  socklen_t length = sizeof address;
  if (listener_ < 0 || ::bind(listener_, generic, sizeof address) != 0 || ::listen(listener_, 16) != 0 ||
      ::getsockname(listener_, generic, &length) != 0) {
    throw std::runtime_error("test server: cannot listen on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
  // Started last, when the listener is ready for the thread to use.
  acceptor_ = std::thread([this] { acceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() {
  {
    // The flag is atomic, yet it changes under the mutex: otherwise a /slow thread could test it,
    // miss the notification and then sleep out its ten seconds.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stopped_.notify_all();
  // The accepting thread is the only one that adds workers, so once it is joined the list no
  // longer changes and can be walked.
  acceptor_.join();
  for (auto& worker : workers_) worker.join();
  ::close(listener_);
}

std::string LocalHttpServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> LocalHttpServer::seen() const {
  std::lock_guard lock(mutex_);
  return seen_;
}

void LocalHttpServer::acceptLoop() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    // Waits at most 50 ms at a time, so that the loop notices the stop flag even when nobody
    // connects.
    if (::poll(&waiting, 1, 50) <= 0) continue;
    const int connection = ::accept(listener_, nullptr, nullptr);
    if (connection < 0) continue;
    workers_.emplace_back([this, connection] { serve(connection); });
  }
}

void LocalHttpServer::sendAll(int connection, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    // Pieces, so that progress is reported more than once.
    const std::size_t piece = std::min<std::size_t>(data.size() - sent, 16384);
    // Without MSG_NOSIGNAL, writing to a client that has already hung up would raise SIGPIPE and
    // could end the whole test process.
    const ssize_t wrote = ::send(connection, data.data() + sent, piece, MSG_NOSIGNAL);
    if (wrote <= 0) return;
    sent += static_cast<std::size_t>(wrote);
  }
}

void LocalHttpServer::serve(int connection) {
  std::string request;
  char buffer[4096];
  std::size_t headEnd = std::string::npos;
  std::size_t wanted = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline && !stopping_) {
    // The 4 is the blank line's "\r\n\r\n". With the head ending at 100 and a Content-Length of 7,
    // reading stops at 111 bytes.
    if (headEnd != std::string::npos && request.size() >= headEnd + 4 + wanted) break;
    pollfd waiting{connection, POLLIN, 0};
    if (::poll(&waiting, 1, 50) <= 0) continue;
    const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    request.append(buffer, static_cast<std::size_t>(got));
    if (headEnd == std::string::npos && (headEnd = request.find("\r\n\r\n")) != std::string::npos) {
      // The two extra characters keep the last header's line break, which headerValue needs to
      // find the end of the value.
      const std::string length = headerValue(request.substr(0, headEnd + 2), "Content-Length");
      wanted = length.empty() ? 0 : std::stoul(length);
    }
  }
  if (headEnd == std::string::npos) {
    ::close(connection);
    return;
  }
  const std::string head = request.substr(0, headEnd + 2);
  const std::string body = request.substr(headEnd + 4);
  const std::string method = head.substr(0, head.find(' '));
  // For "GET /hello HTTP/1.1" the path starts at 4 and the next space is at 10, which gives the
  // six characters "/hello".
  const auto pathStart = head.find(' ') + 1;
  const std::string path = head.substr(pathStart, head.find(' ', pathStart) - pathStart);
  {
    // Recorded before the reply, so a client that holds its answer finds its request in seen().
    std::lock_guard lock(mutex_);
    seen_.push_back(method + " " + path);
  }

  if (path == "/hello") {
    sendAll(connection, response(200, "OK", "hello", "X-Test: yes\r\n"));
  } else if (path == "/echo") {
    sendAll(connection, response(200, "OK",
                                 method + " " + headerValue(head, "Content-Type") + " " + headerValue(head, "X-App") +
                                     "\n" + body));
  } else if (path == "/file") {
    sendAll(connection, response(200, "OK", fileContent()));
  } else if (path == "/redirect") {
    sendAll(connection, response(302, "Found", "", "Location: /hello\r\n"));
  } else if (path == "/slow") {
    // Waiting releases the mutex, so other connections can still be recorded meanwhile. Nothing is
    // sent; the connection just closes afterwards.
    std::unique_lock lock(mutex_);
    stopped_.wait_for(lock, std::chrono::seconds(10), [this] { return stopping_.load(); });
  } else {
    sendAll(connection, response(404, "Not Found", "nope"));
  }
  ::close(connection);
}

}  // namespace net_testing
