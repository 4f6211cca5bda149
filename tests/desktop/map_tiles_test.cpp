/*
 * Tests the map's tile arithmetic, URL templates, tile setting, cache and drawing without any
 * network. FakeHttp stands in for the HTTP client and holds each request open until a test answers
 * it, so a test can look at the map before and after its tiles arrive. Painting is what asks for
 * tiles: a first grab of the widget sends the requests, and a grab after the answers shows the
 * result. Each test declares its FakeHttp ahead of the cache or widget that uses it, so the client
 * outlives them and can still take their cancels.
 */
#include "platform/qt/maps/map_tiles.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <QBuffer>
#include <QImage>

#include "desktop_fixture.hpp"
#include "platform/qt/maps/map_widget.hpp"
#include "platform/qt/settings.hpp"

namespace desktop::testing {
namespace {

port::HttpResponse failure(std::string why) {
  port::HttpResponse response;
  response.transportError = std::move(why);
  return response;
}

// Answers requests when the test says so.
class FakeHttp final : public port::HttpClient {
 public:
  // An empty done marks a request as answered or cancelled. The entry itself stays in the list,
  // because request ids are positions in it.
  struct Sent {
    port::HttpRequest request;
    std::function<void(port::HttpResponse)> done;
  };

  port::RequestId send(port::HttpRequest request,
                       std::function<void(port::HttpResponse)> done) override {
    sent.push_back({std::move(request), std::move(done)});
    // The size after the push serves as the id, so the first request gets 1 and cancel finds it at
    // index 0.
    return sent.size();
  }
  void cancel(port::RequestId id) override {
    // The callback is emptied before it runs, so it runs once even if the request is cancelled
    // again. It is called within cancel itself, and an id that was not handed out makes at()
    // throw.
    if (auto& done = sent.at(id - 1).done) std::exchange(done, nullptr)(failure("cancelled"));
  }
  // Gives the same response to the requests still open. Those already answered are skipped, so a
  // second call reaches only what was sent since the first.
  void answerAll(const port::HttpResponse& response) {
    for (Sent& s : sent) {
      if (s.done) std::exchange(s.done, nullptr)(response);
    }
  }
  std::size_t open() const {
    return static_cast<std::size_t>(std::count_if(sent.begin(), sent.end(), [](const Sent& s) {
      return static_cast<bool>(s.done);
    }));
  }

  std::vector<Sent> sent;
};

// Leaves the folder option unset; the fixture's options() starts from this and adds the folder.
TileCache::Options memoryOnly(std::string urlTemplate, std::size_t capacity = 64) {
  TileCache::Options options;
  options.urlTemplate = std::move(urlTemplate);
  options.capacity = capacity;
  return options;
}

// A whole tile in one colour, encoded as a real PNG so that the cache has to decode it. With a
// single colour, a pixel check does not depend on where in the tile the pixel falls.
port::HttpResponse solidPng(QColor colour) {
  QImage image(kTileSize, kTileSize, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  port::HttpResponse response;
  response.status = 200;
  response.body = bytes.toStdString();
  return response;
}

constexpr const char* kTemplate = "http://127.0.0.1:9/tiles/{z}/{x}/{y}.png";
constexpr double kLaLat = 34.0522;
constexpr double kLaLon = -118.2437;
// These must match what the widget paints, since grabbed pixels are compared with them exactly or,
// for the grid, as a lower bound.
const QColor kGrid(205, 200, 188);
const QColor kLand(236, 232, 222);
const QColor kPin(220, 50, 50);

// Gives each test an empty disk folder. The process id keeps concurrent runs apart, and clearing
// in SetUp as well as TearDown removes what an aborted run with the same id left behind.
class MapTiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("map-tiles-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  TileCache::Options options(std::size_t capacity = 64) const {
    TileCache::Options o = memoryOnly(kTemplate, capacity);
    o.folder = folder_;
    return o;
  }

  std::filesystem::path folder_;
};

// At zoom 14 the world is 16384 tiles wide and high, so 0,0 falls in tile 8192,8192. Longitude
// -118.2437 gives 61.7563 / 360 * 16384 = 2810.6, hence column 2810. Latitudes near the poles are
// held to the first or last row, and longitude 180 wraps round to column 0 instead of giving
// 16384.
TEST(MapTileMath, KnownPlacesAtZoom14) {
  struct Row {
    double lat, lon;
    int x, y;
  };
  for (const Row& r : {Row{0, 0, 8192, 8192}, Row{kLaLat, kLaLon, 2810, 6542},
                       Row{51.5074, -0.1278, 8186, 5448}, Row{-33.8688, 151.2093, 15073, 9831},
                       Row{89.9, -180, 0, 0}, Row{-89.9, 179.9999, 16383, 16383},
                       Row{0, 180, 0, 8192}}) {
    const TileId tile = tileAt(r.lat, r.lon, 14);
    EXPECT_EQ(tile, (TileId{14, r.x, r.y})) << r.lat << "," << r.lon << " gave " << tile.x << ","
                                            << tile.y;
  }
  // The tile holds the place's world pixel.
  const QPointF px = worldPixel(kLaLat, kLaLon, 14);
  EXPECT_EQ(static_cast<int>(px.x()) / kTileSize, 2810);
  EXPECT_EQ(static_cast<int>(px.y()) / kTileSize, 6542);
}

TEST(MapTileMath, TemplatesNeedHttpAndAllThreePlaceholders) {
  EXPECT_EQ(tileUrl("https://t.test/{z}/{x}/{y}.png?k={z}", {14, 2810, 6544}),
            "https://t.test/14/2810/6544.png?k=14");
  EXPECT_TRUE(isUsableTileTemplate("https://t.test/{z}/{x}/{y}.png"));
  EXPECT_TRUE(isUsableTileTemplate(kTemplate));
  std::string why;
  // Each entry breaks one rule or more: empty, no {y}, no {z}, two schemes other than HTTP, and no
  // scheme at all.
  for (const char* bad : {"", "https://t.test/{z}/{x}.png", "https://t.test/{x}/{y}",
                          "ftp://t.test/{z}/{x}/{y}", "file:///tiles/{z}/{x}/{y}.png",
                          "t.test/{z}/{x}/{y}"}) {
    // Cleared each time, so a reason left by the previous template cannot satisfy the check.
    why.clear();
    EXPECT_FALSE(isUsableTileTemplate(bad, &why)) << bad;
    EXPECT_FALSE(why.empty()) << bad;
  }
}

TEST(MapTileSettings, TemplateFromOptionOrEnvironmentAndBadOnesRefused) {
  std::string error;
  // Holds only if the environment variable set further down is not already set for the test
  // process.
  EXPECT_EQ(parseSettings({}, &error).mapTiles, "");
  EXPECT_EQ(parseSettings({"--map-tiles=https://t.test/{z}/{x}/{y}.png"}, &error).mapTiles,
            "https://t.test/{z}/{x}/{y}.png");
  EXPECT_TRUE(error.empty()) << error;
  ::setenv("GUARDAPP_MAP_TILES", "http://127.0.0.1/{z}/{x}/{y}", 1);
  EXPECT_EQ(parseSettings({}, &error).mapTiles, "http://127.0.0.1/{z}/{x}/{y}");
  ::unsetenv("GUARDAPP_MAP_TILES");
  // Refused with the option's name and the reason, never the template,
  // which may carry a tile service's key.
  EXPECT_EQ(parseSettings({"--map-tiles=https://t.test/{z}/{x}.png?key=k3y"}, &error).mapTiles, "");
  EXPECT_NE(error.find("--map-tiles"), std::string::npos) << error;
  EXPECT_NE(error.find("{y}"), std::string::npos) << error;
  EXPECT_EQ(error.find("k3y"), std::string::npos) << error;
}

TEST_F(MapTiles, BadTemplateGivesNoCacheAndTheWidgetDrawsOffline) {
  FakeHttp http;
  // A refused template yields null instead of a cache, and setTiles must accept that null: the
  // widget then paints its plain ground and sends nothing.
  EXPECT_EQ(TileCache::create(http, memoryOnly("https://t.test/{z}/{y}.png")), nullptr);
  EXPECT_EQ(TileCache::create(http, memoryOnly("gopher://t.test/{z}/{x}/{y}")), nullptr);
  MapWidget map;
  map.resize(300, 300);
  map.setTiles(TileCache::create(http, memoryOnly("nope")));
  map.setCenter(kLaLat, kLaLon);
  const QImage shot = map.grab().toImage();
  EXPECT_TRUE(http.sent.empty());
  EXPECT_EQ(shot.pixelColor(5, 5), kLand);
}

TEST_F(MapTiles, LoadedTilesFillTheViewUnderTheMarkers) {
  FakeHttp http;
  MapWidget map;
  map.resize(300, 300);
  map.setTiles(TileCache::create(http, options()));
  map.setCenter(kLaLat, kLaLon);
  const QPointF pin = map.toWidget(kLaLat + 0.001, kLaLon + 0.001);
  map.addMarker({kLaLat + 0.001, kLaLon + 0.001, "Venue", ""});

  (void)map.grab();  // asks for the tiles in view
  ASSERT_FALSE(http.sent.empty());
  EXPECT_LE(http.sent.size(), 9u);  // 300 px spans at most 3 by 3 tiles
  const port::HttpRequest& first = http.sent.front().request;
  EXPECT_EQ(first.method, "GET");
  EXPECT_GT(first.timeoutMs, 0);
  EXPECT_LE(first.timeoutMs, 30000);
  bool centreAsked = false;
  for (const auto& s : http.sent) {
    // Zoom 15 doubles the zoom 14 position: column 2810.6 becomes 5621, and row 6542 becomes
    // 13084.
    centreAsked |= s.request.url == "http://127.0.0.1:9/tiles/15/5621/13084.png";
    EXPECT_NE(s.request.url.find("/15/"), std::string::npos) << s.request.url;
  }
  EXPECT_TRUE(centreAsked);
  ASSERT_TRUE(std::any_of(first.headers.begin(), first.headers.end(), [](const auto& h) {
    return h.first == "User-Agent" && h.second.find("guardapp") != std::string::npos;
  }));

  (void)map.grab();  // tiles on their way are not asked for again
  const std::size_t asked = http.sent.size();
  EXPECT_EQ(http.open(), asked);
  http.answerAll(solidPng(QColor(20, 90, 200)));
  const QImage shot = map.grab().toImage();
  // The two points lie in different tiles, as a vertical tile edge crosses the view near x = 100.
  EXPECT_EQ(shot.pixelColor(40, 40), QColor(20, 90, 200));
  EXPECT_EQ(shot.pixelColor(150, 250), QColor(20, 90, 200));
  // The marker rises from its place, so its red is looked for 18 pixels above.
  EXPECT_EQ(shot.pixelColor(pin.toPoint() + QPoint(0, -18)), kPin);
  int ink = 0;  // the title, in black to the right of the pin
  for (int y = -28; y < -8; ++y) {
    for (int x = 10; x < 60; ++x) ink += shot.pixelColor(pin.toPoint() + QPoint(x, y)).red() < 60;
  }
  EXPECT_GT(ink, 10);
  EXPECT_EQ(http.sent.size(), asked);

  // Kept on disk: a new cache on the same folder needs no request.
  FakeHttp again;
  TileCache disk(again, options());
  // Nothing answers this second client, so a tile returned by the first lookup can only come from
  // the folder.
  EXPECT_NE(disk.tile(tileAt(kLaLat, kLaLon, MapWidget::kZoom)), nullptr);
  EXPECT_TRUE(again.sent.empty());
}

TEST_F(MapTiles, FailingSourceShowsTheGridAndIsNotAskedAgainAtOnce) {
  FakeHttp http;
  MapWidget map;
  map.resize(300, 300);
  map.setTiles(TileCache::create(http, options()));
  map.setCenter(kLaLat, kLaLon);
  (void)map.grab();
  const std::size_t asked = http.sent.size();
  ASSERT_GT(asked, 0u);
  port::HttpResponse notFound;
  notFound.status = 404;
  notFound.body = "no such tile";
  http.answerAll(notFound);
  QImage shot = map.grab().toImage();
  // The repaint after the 404s sends nothing new: a failed tile is not requested again straight
  // away.
  EXPECT_EQ(http.sent.size(), asked);

  // A vertical tile edge crosses the view where the world's x is a multiple of 256.
  const QPointF centre = worldPixel(kLaLat, kLaLon, MapWidget::kZoom);
  // World x of the first tile edge right of the view's left side, turned into a widget x. Here the
  // centre is at about 1439026.1, so the left side is at 1438876.1, the next multiple of 256 is
  // 1438976, and the edge comes out near 99.9.
  const double edge = std::ceil((centre.x() - 150) / kTileSize) * kTileSize - centre.x() + 150;
  ASSERT_LT(edge, 300);
  const int line = static_cast<int>(edge);
  int darkest = 255;
  // The edge falls between whole pixels and its line may be spread over neighbours, so the darkest
  // of three columns is taken.
  for (int x = std::max(line - 1, 0); x <= line + 1; ++x) {
    darkest = std::min(darkest, shot.pixelColor(x, 20).red());
  }
  EXPECT_LT(darkest, kLand.red() - 10);  // the grid line, antialiased
  EXPECT_GE(darkest, kGrid.red());
  EXPECT_EQ(shot.pixelColor(line + 3, 20), kLand);

  // Garbage and transport failures fall back the same way.
  map.setCenter(0, 0);
  (void)map.grab();
  // These tiles were not requested before, so the earlier failures do not hold them back.
  ASSERT_GT(http.open(), 0u);
  http.answerAll(failure("timed out"));
  shot = map.grab().toImage();
  // With 0,0 in the centre, four tiles meet at 150,150, which leaves 20,20 clear of the grid
  // lines.
  EXPECT_EQ(shot.pixelColor(20, 20), kLand);
}

TEST_F(MapTiles, MemoryKeepsTheMostRecentlyUsed) {
  FakeHttp http;
  TileCache cache(http, memoryOnly(kTemplate, 2));
  const TileId a{14, 1, 1}, b{14, 2, 1}, c{14, 3, 1};
  // A first lookup returns null at once and sends the request; the tile is there only after the
  // answer.
  for (const TileId& id : {a, b}) EXPECT_EQ(cache.tile(id), nullptr);
  http.answerAll(solidPng(Qt::green));
  ASSERT_NE(cache.tile(a), nullptr);  // a now the most recent
  // With room for two, loading c pushes out the least recently used. That is b, because a was read
  // just before.
  EXPECT_EQ(cache.tile(c), nullptr);
  http.answerAll(solidPng(Qt::green));
  EXPECT_EQ(cache.inMemory(), 2u);
  EXPECT_NE(cache.tile(a), nullptr);
  EXPECT_NE(cache.tile(c), nullptr);
  const std::size_t asked = http.sent.size();
  EXPECT_EQ(cache.tile(b), nullptr);  // dropped, asked for again
  EXPECT_EQ(http.sent.size(), asked + 1);
}

TEST_F(MapTiles, DestroyingTheCacheCancelsWhatIsOut) {
  FakeHttp http;
  {
    TileCache cache(http, options());
    EXPECT_EQ(cache.tile({14, 1, 1}), nullptr);
    EXPECT_EQ(cache.pending(), 1u);
  }
  // The destructor must cancel open requests; a callback left behind could later run into a cache
  // that is gone.
  EXPECT_EQ(http.open(), 0u);
}

TEST(MapWidgetEase, AnimatedMovesEaseThere) {
  MapWidget map;
  map.setCenter(10, 20);
  map.setCenter(11, 21, true);
  EXPECT_DOUBLE_EQ(map.centerLatitude(), 10);
  // The move has not begun when setCenter returns and needs the event loop to run. The exact
  // comparison requires the animation to end on the target itself, not merely close to it.
  ASSERT_TRUE(processUntil([&] { return map.centerLatitude() == 11; }, 2000));
  EXPECT_DOUBLE_EQ(map.centerLongitude(), 21);
}

}  // namespace
}  // namespace desktop::testing
