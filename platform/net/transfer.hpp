#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <curl/curl.h>

#include "platform/port/http.hpp"

namespace net {

// What the curl thread needs of a request: its data, none of its callbacks.
struct TransferSpec {
  port::RequestId id = 0;
  std::string method;
  std::string url;
  port::Headers headers;
  std::string body;
  std::optional<std::filesystem::path> downloadTo;
  int timeoutMs = 30000;
  bool wantsProgress = false;
};

// One exchange on a curl easy handle. Lives on the curl thread only.
class Transfer {
 public:
  // Called on the curl thread as bytes move (only when progress was asked for).
  using ProgressSink = std::function<void(const port::HttpProgress&)>;

  Transfer(TransferSpec spec, ProgressSink progress);
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer();  // removes a download's temporary file unless it was kept

  port::RequestId id() const { return spec_.id; }
  CURL* handle() const { return easy_; }
  // Why the transfer cannot start; empty when it is ready.
  const std::string& setupError() const { return setupError_; }

  // The response once curl is done with `code`; a download is moved into
  // place only when it completed with a 2xx status.
  port::HttpResponse finish(CURLcode code);

 private:
  static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self);
  static int onProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow);

  void setUp();
  long status() const;
  void report(port::HttpProgress::Direction direction, curl_off_t now, curl_off_t total,
              std::int64_t& lastNow, std::int64_t& lastTotal);
  void dropTemporary();

  TransferSpec spec_;
  ProgressSink progress_;
  CURL* easy_ = nullptr;
  curl_slist* headerList_ = nullptr;
  char errorText_[CURL_ERROR_SIZE] = {};
  std::string setupError_;
  port::HttpResponse response_;
  std::filesystem::path temporary_;
  std::FILE* file_ = nullptr;
  std::int64_t upNow_ = -1, upTotal_ = -1, downNow_ = -1, downTotal_ = -1;
};

}  // namespace net
