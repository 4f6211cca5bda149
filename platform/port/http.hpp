#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace port {

using Headers = std::vector<std::pair<std::string, std::string>>;
using RequestId = std::uint64_t;

struct HttpProgress {
  enum class Direction { Upload, Download };
  Direction direction = Direction::Download;
  std::int64_t bytesDone = 0;
  std::int64_t bytesTotal = -1;  // -1 when unknown
};

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  Headers headers;
  std::string body;
  // When set, the response body is written to this file (replacing it) and
  // not kept in the response; a failed download leaves no partial file.
  std::optional<std::filesystem::path> downloadTo;
  // The whole exchange must end within this time, else it fails.
  int timeoutMs = 30000;
  // Called on the app thread as bytes move; may be empty.
  std::function<void(const HttpProgress&)> onProgress;
};

struct HttpResponse {
  // Empty when the exchange completed; else why it did not (no connection,
  // timeout, TLS failure, cancelled, file not writable).
  std::string transportError;
  int status = 0;
  Headers headers;
  std::string body;

  bool completed() const { return transportError.empty(); }
  // The first header of that name, compared without regard to case.
  std::optional<std::string> header(const std::string& name) const;
};

// HTTP over the device's network. Every request ends in exactly one call of
// its completion, on the app thread. A seam so that tests script the
// network (answers, failures, delays) while the real transport speaks to the
// backend.
class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual RequestId send(HttpRequest request, std::function<void(HttpResponse)> done) = 0;
  // Ends a request early; its completion runs with a transport error.
  virtual void cancel(RequestId id) = 0;
};

}  // namespace port
