/*
 * Downloads a picture to a file and shows it in an image once the answer is in. loadRemoteImage
 * sends the address that remoteImageUrl makes, which leaves it unchanged if onThisMachine matches.
 */
#include "qxlibs/remote_image.hpp"

#include <memory>
#include <string_view>
#include <utility>

namespace qx {

namespace {

bool onThisMachine(const std::string& url) {
  for (const char* local : {"http://127.0.0.1:", "http://127.0.0.1/", "http://localhost:", "http://localhost/"}) {
    // rfind from position 0 can match only at the start. The ':' or '/' closing each prefix rules
    // out longer host names that merely begin with localhost.
    if (url.rfind(local, 0) == 0) return true;
  }
  return false;
}

}  // namespace

std::string remoteImageUrl(std::string url) {
  if (onThisMachine(url)) return url;
  if (url.find("http") == std::string::npos) url.insert(0, "http:");
  constexpr std::string_view from = "http:";
  constexpr std::string_view to = "https:";
  // The search resumes behind each replacement. An address already in https is unchanged, as
  // "https:" does not contain "http:".
  for (std::size_t at = url.find(from); at != std::string::npos; at = url.find(from, at + to.size())) {
    url.replace(at, from.size(), to);
  }
  return url;
}

void loadRemoteImage(port::HttpClient& http, const engine::ImagePtr& target,
                     const std::filesystem::path& file, const std::string& url, port::Headers headers) {
  if (file.empty()) return;
  port::HttpRequest request;
  request.method = "GET";
  request.url = remoteImageUrl(url);
  request.headers = std::move(headers);
  request.downloadTo = file;
  std::weak_ptr<engine::Image> weak = target;
  http.send(std::move(request), [weak = std::move(weak), file](const port::HttpResponse& response) {
    if (!response.completed() || response.status < 200 || response.status > 299) return;
    if (const engine::ImagePtr image = weak.lock()) {
      image->setFill(engine::ImageFill::fromFile(file));
      image->setVisible(true);
    }
  });
}

}  // namespace qx
