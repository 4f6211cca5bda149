#pragma once

#include <chrono>
#include <compare>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <QImage>

#include "platform/port/http.hpp"

namespace desktop {

// One square of a Web Mercator tile pyramid: 2^z by 2^z tiles of 256 pixels.
struct TileId {
  int z = 0;
  int x = 0;
  int y = 0;
  auto operator<=>(const TileId&) const = default;
};

inline constexpr int kTileSize = 256;

// The tile that holds a place at a zoom (latitude clamped to the Mercator
// range, longitude wrapped).
TileId tileAt(double latitude, double longitude, int zoom);

// Whether a tile URL template can be used: http or https, with {z}, {x} and
// {y}. `why` (may be null) receives the reason when not.
bool isUsableTileTemplate(const std::string& urlTemplate, std::string* why = nullptr);

// The template with the tile's numbers in place of its placeholders.
std::string tileUrl(const std::string& urlTemplate, const TileId& tile);

// Map tiles from a URL template, fetched over the device's HTTP client and
// kept in memory (the most recently used `capacity`) and as files in a
// folder. Tiles arrive on the app thread; `onLoaded` runs after each.
class TileCache {
 public:
  struct Options {
    std::string urlTemplate;
    std::filesystem::path folder;  // empty: memory only
    std::size_t capacity = 64;
    int timeoutMs = 15000;
    // A failed tile is not asked for again before this long.
    std::chrono::milliseconds retryAfter{30000};
  };

  TileCache(port::HttpClient& http, Options options);
  TileCache(const TileCache&) = delete;
  TileCache& operator=(const TileCache&) = delete;
  // Cancels the requests still out.
  ~TileCache();

  // A usable cache, else null after one line on stderr saying why.
  static std::unique_ptr<TileCache> create(port::HttpClient& http, Options options);

  // The tile's image when it is at hand; else null, and it is fetched unless
  // it is already on its way or failed lately.
  const QImage* tile(const TileId& id);

  void setOnLoaded(std::function<void()> onLoaded) { onLoaded_ = std::move(onLoaded); }

  std::size_t inMemory() const { return images_.size(); }
  std::size_t pending() const { return pending_.size(); }

 private:
  std::filesystem::path fileOf(const TileId& id) const;
  void keep(const TileId& id, QImage image);
  void fetch(const TileId& id);
  void arrived(const TileId& id, const port::HttpResponse& response);

  port::HttpClient& http_;
  Options options_;
  std::list<TileId> recent_;  // most recently used first
  struct Entry {
    QImage image;
    std::list<TileId>::iterator place;
  };
  std::map<TileId, Entry> images_;
  std::map<TileId, port::RequestId> pending_;
  std::map<TileId, std::chrono::steady_clock::time_point> failed_;
  std::function<void()> onLoaded_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace desktop
