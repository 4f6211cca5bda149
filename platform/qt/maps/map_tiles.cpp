/*
 * Works out which map tile covers a place, builds its URL and keeps tile images at hand. A lookup
 * goes from memory to the tile's file and then to an HTTP request, whose answer is stored in both
 * places and announced through the callback. The pending and failed tables keep repeated lookups,
 * such as one per repaint, from sending the same request again.
 */
#include "platform/qt/maps/map_tiles.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <system_error>

namespace desktop {
namespace {

constexpr const char* kUserAgent = "guardapp-desktop/1.0 (map tiles)";

// The search resumes after the inserted text, so a replacement that contains `what` is not
// expanded again.
void replaceAll(std::string& text, const std::string& what, const std::string& with) {
  for (std::size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
}

}  // namespace

// Latitude 0, longitude 0 at zoom 15 lies halfway along both axes of 32768 tiles, giving x = y =
// 16384. Latitude is clamped because the projection runs off to infinity at the poles.
TileId tileAt(double latitude, double longitude, int zoom) {
  const int count = 1 << zoom;
  const double lat = std::clamp(latitude, -85.05112878, 85.05112878) * std::numbers::pi / 180;
  double lon = std::fmod(longitude + 180.0, 360.0);
  if (lon < 0) lon += 360.0;
  const double x = lon / 360.0 * count;
  const double y = (1 - std::log(std::tan(lat) + 1 / std::cos(lat)) / std::numbers::pi) / 2 * count;
  // The southern limit projects to about `count`, one past the last row, so the index is clamped
  // as well.
  return {zoom, std::clamp(static_cast<int>(std::floor(x)), 0, count - 1),
          std::clamp(static_cast<int>(std::floor(y)), 0, count - 1)};
}

bool isUsableTileTemplate(const std::string& urlTemplate, std::string* why) {
  auto refuse = [&](const char* reason) {
    if (why != nullptr) *why = reason;
    return false;
  };
  if (urlTemplate.rfind("https://", 0) != 0 && urlTemplate.rfind("http://", 0) != 0) {
    return refuse("map tiles template is not an http or https URL");
  }
  for (const char* placeholder : {"{z}", "{x}", "{y}"}) {
    if (urlTemplate.find(placeholder) == std::string::npos) {
      return refuse("map tiles template lacks one of {z}, {x}, {y}");
    }
  }
  return true;
}

std::string tileUrl(const std::string& urlTemplate, const TileId& tile) {
  std::string url = urlTemplate;
  replaceAll(url, "{z}", std::to_string(tile.z));
  replaceAll(url, "{x}", std::to_string(tile.x));
  replaceAll(url, "{y}", std::to_string(tile.y));
  return url;
}

TileCache::TileCache(port::HttpClient& http, Options options)
    : http_(http), options_(std::move(options)) {
  // tile() reads an image back right after keep(), so there must be room for at least one; a
  // capacity of 0 would evict it at once.
  options_.capacity = std::max<std::size_t>(options_.capacity, 1);
  if (!options_.folder.empty()) {
    // Tiles of different sources do not share a folder.
    options_.folder /= std::to_string(std::hash<std::string>{}(options_.urlTemplate));
    std::error_code ec;
    std::filesystem::create_directories(options_.folder, ec);
    // If the folder cannot be made, the cache goes on in memory only.
    if (ec) options_.folder.clear();
  }
}

// The flag is cleared first, so an answer delivered during or after cancelling does not touch this
// object; the request callbacks hold their own share of it. The table is moved out so that the
// loop walks a map nothing else changes.
TileCache::~TileCache() {
  *alive_ = false;
  const auto pending = std::move(pending_);
  for (const auto& [id, request] : pending) http_.cancel(request);
}

std::unique_ptr<TileCache> TileCache::create(port::HttpClient& http, Options options) {
  std::string why;
  if (!isUsableTileTemplate(options.urlTemplate, &why)) {
    std::fprintf(stderr, "map: %s; drawing the offline map\n", why.c_str());
    return nullptr;
  }
  return std::make_unique<TileCache>(http, std::move(options));
}

std::filesystem::path TileCache::fileOf(const TileId& id) const {
  if (options_.folder.empty()) return {};
  return options_.folder /
         (std::to_string(id.z) + "-" + std::to_string(id.x) + "-" + std::to_string(id.y) + ".tile");
}

const QImage* TileCache::tile(const TileId& id) {
  if (auto found = images_.find(id); found != images_.end()) {
    // splice() moves the list node without invalidating iterators, so the entry's `place` stays
    // correct.
    recent_.splice(recent_.begin(), recent_, found->second.place);
    return &found->second.image;
  }
  // A file that is absent or does not decode falls through to a new fetch.
  if (const std::filesystem::path file = fileOf(id); !file.empty()) {
    QImage image;
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec) &&
        image.load(QString::fromStdString(file.string()))) {
      keep(id, std::move(image));
      // The pointer is good only until the entry is evicted, so callers should use it before
      // asking for further tiles.
      return &images_.at(id).image;
    }
  }
  fetch(id);
  return nullptr;
}

// Puts the tile at the front of the use order and evicts from the back: with a capacity of 64, the
// 65th tile pushes out the one unused for longest.
void TileCache::keep(const TileId& id, QImage image) {
  recent_.push_front(id);
  images_[id] = Entry{std::move(image), recent_.begin()};
  while (images_.size() > options_.capacity) {
    images_.erase(recent_.back());
    recent_.pop_back();
  }
}

void TileCache::fetch(const TileId& id) {
  if (pending_.contains(id)) return;
  if (auto failed = failed_.find(id); failed != failed_.end()) {
    // A steady clock keeps changes to the system time from stretching or cutting the wait.
    if (std::chrono::steady_clock::now() - failed->second < options_.retryAfter) return;
    failed_.erase(failed);
  }
  port::HttpRequest request;
  request.url = tileUrl(options_.urlTemplate, id);
  request.headers = {{"User-Agent", kUserAgent}, {"Accept", "image/png,image/*"}};
  request.timeoutMs = options_.timeoutMs;
  // Marked pending before sending: a client may answer at once.
  pending_[id] = 0;
  const port::RequestId sent =
      http_.send(std::move(request), [this, id, alive = alive_](port::HttpResponse response) {
        if (*alive) arrived(id, response);
      });
  // If the answer came during send(), arrived() has already removed the entry. Adding it again
  // would leave the tile pending for good.
  if (auto still = pending_.find(id); still != pending_.end()) still->second = sent;
}

void TileCache::arrived(const TileId& id, const port::HttpResponse& response) {
  pending_.erase(id);
  QImage image;
  if (!response.completed() || response.status != 200 ||
      !image.loadFromData(reinterpret_cast<const uchar*>(response.body.data()),
                          static_cast<int>(response.body.size()))) {
    // The time is noted before the callback runs, so a lookup made from the callback does not send
    // the request again at once.
    failed_[id] = std::chrono::steady_clock::now();
    if (onLoaded_) onLoaded_();
    return;
  }
  if (const std::filesystem::path file = fileOf(id); !file.empty()) {
    // Written under another name and renamed when complete, so a half-written tile is not found
    // under its final name. The stream is checked after close(), where buffered write errors show
    // up.
    const std::filesystem::path part = file.string() + ".part";
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(response.body.data(), static_cast<std::streamsize>(response.body.size()));
    out.close();
    std::error_code ec;
    if (out) std::filesystem::rename(part, file, ec);
    if (!out || ec) std::filesystem::remove(part, ec);
  }
  keep(id, std::move(image));
  if (onLoaded_) onLoaded_();
}

}  // namespace desktop
