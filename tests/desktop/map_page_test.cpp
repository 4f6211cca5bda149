// The out-of-area notice's service-area page as the web view runs it, with
// the maps library served by a double that records what the page asks of
// it: the map's centre, zoom and options, and one rectangle per fence with
// its colours and its south-west and north-east corners. The library comes
// from a file, and from an HTTP server as it does for the app.

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "desktop_fixture.hpp"
#include "screens/client/map_view.hpp"

namespace desktop::testing {
namespace {

// The library's double: the constructors the page calls, each recorded.
constexpr const char* kLibraryDouble = R"js(
window.recorded = { maps: [], rectangles: [] };
function LatLng(lat, lng) { this.lat = lat; this.lng = lng; }
function LatLngBounds(sw, ne) { this.sw = sw; this.ne = ne; }
function Map(element, options) {
  recorded.maps.push({ element: element ? element.id : null, options: options });
  this.mapTypes = { set: function () {} };
  this.setMapTypeId = function () {};
}
function Rectangle(options) { recorded.rectangles.push(options); }
window.google = { maps: { LatLng: LatLng, LatLngBounds: LatLngBounds, Map: Map, Rectangle: Rectangle,
                          MapTypeId: { ROADMAP: "roadmap" }, StyledMapType: function () {} } };
)js";


// Answers every request with the library double, and keeps each request's
// first line.
class LibraryServer {
 public:
  LibraryServer() {
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
          if (socket->property("answered").toBool()) return;
          socket->setProperty("answered", true);
          const QByteArray request = socket->readAll();
          requests.push_back(request.left(request.indexOf('\r')).toStdString());
          const QByteArray body(kLibraryDouble);
          socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/javascript\r\nConnection: close\r\nContent-Length: " +
                        QByteArray::number(body.size()) + "\r\n\r\n" + body);
          socket->disconnectFromHost();
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()); }

  std::vector<std::string> requests;

 private:
  QTcpServer server_;
};

class MapPage : public DesktopTest {
 protected:
  void SetUp() override { start(320, 480); }

  // Writes the page for `options`, shows it and answers what the double
  // recorded (null when the library did not load).
  nlohmann::json recordedBy(const screens::MapOptions& options) {
    screens::createMapHtml(options, temp());
    auto web = runtime_->display().newWebView(0, 0, 280, 280, &runtime_->sceneLayer());
    const PageLoad load = loadPage(*web, temp() / "map.html");
    if (!load.crash.empty()) {
      renderCrash_ = load.crash;
      return nullptr;
    }
    if (!load.failure.empty()) {
      ADD_FAILURE() << load.failure;
      return nullptr;
    }
    std::optional<QVariant> answer;
    load.view->page()->runJavaScript("JSON.stringify(window.recorded || null)",
                                [&](const QVariant& result) { answer = result; });
    if (!processUntil([&] { return answer.has_value(); }, 5000)) {
      ADD_FAILURE() << "the page did not answer";
      return nullptr;
    }
    return nlohmann::json::parse(answer->toString().toStdString(), nullptr, false);
  }

  std::string renderCrash_;
};

TEST_F(MapPage, TheServiceAreaPageDrawsTheMapAndOneRectanglePerFence) {
  const std::filesystem::path library = temp() / "library";
  std::filesystem::create_directories(library / "maps" / "api");
  std::ofstream(library / "maps" / "api" / "js") << kLibraryDouble;

  // As the notice fills it; the first record north-first as the backend
  // stores them, the second south-first.
  screens::MapOptions options;
  options.zoomLevel = 9;
  options.lat = 34.042003;
  options.lon = -118.24858;
  options.libraryBase = QUrl::fromLocalFile(QString::fromStdString(library.string())).toString().toStdString();
  options.fences = {screens::fenceOf({{"top", 34.25}, {"left", -118.6}, {"bottom", 33.75}, {"right", -117.9}}),
                    screens::fenceOf({{"top", 33.72}, {"left", -118.43}, {"bottom", 33.94}, {"right", -118.06}})};
  const nlohmann::json recorded = recordedBy(options);
  if (!renderCrash_.empty()) GTEST_SKIP() << "WebEngine cannot run offscreen here: " << renderCrash_;
  ASSERT_TRUE(recorded.is_object()) << "the library double did not load: " << recorded.dump();

  ASSERT_EQ(recorded["maps"].size(), 1u);
  const auto& map = recorded["maps"][0];
  EXPECT_EQ(map["element"], "map_canvas");
  const auto& o = map["options"];
  EXPECT_EQ(o["center"], (nlohmann::json{{"lat", 34.042003}, {"lng", -118.24858}}));
  EXPECT_EQ(o["zoom"], 9);
  EXPECT_EQ(o["disableDoubleClickZoom"], false);
  EXPECT_EQ(o["scrollwheel"], true);
  EXPECT_EQ(o["draggable"], true);
  EXPECT_EQ(o["disableDefaultUI"], true);
  EXPECT_EQ(o["zoomControl"], false);
  EXPECT_EQ(o["mapTypeId"], "roadmap");

  ASSERT_EQ(recorded["rectangles"].size(), 2u);
  const nlohmann::json corners[] = {
      {{"sw", {{"lat", 33.75}, {"lng", -118.6}}}, {"ne", {{"lat", 34.25}, {"lng", -117.9}}}},
      {{"sw", {{"lat", 33.72}, {"lng", -118.43}}}, {"ne", {{"lat", 33.94}, {"lng", -118.06}}}}};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const auto& rectangle = recorded["rectangles"][i];
    EXPECT_EQ(rectangle["strokeColor"], "#FF0000");
    EXPECT_EQ(rectangle["strokeOpacity"], 0.8);
    EXPECT_EQ(rectangle["strokeWeight"], 2);
    EXPECT_EQ(rectangle["fillColor"], "#FF0000");
    EXPECT_EQ(rectangle["fillOpacity"], 0.35);
    EXPECT_TRUE(rectangle.contains("map"));
    EXPECT_EQ(rectangle["bounds"], corners[i]) << "south-west first, north-east second";
  }
}

// The page is a file; its library is on the network, as the backend (or the
// library's own service) serves it.
TEST_F(MapPage, TheServiceAreaPageLoadsItsLibraryOverHttp) {
  LibraryServer server;
  screens::MapOptions options;
  options.libraryBase = server.base();
  options.apiKey = "browser-key";
  options.fences = {screens::fenceOf({{"top", 34.25}, {"left", -118.6}, {"bottom", 33.75}, {"right", -117.9}})};
  const nlohmann::json recorded = recordedBy(options);
  if (!renderCrash_.empty()) GTEST_SKIP() << "WebEngine cannot run offscreen here: " << renderCrash_;
  ASSERT_EQ(server.requests.size(), 1u) << "the page asked nothing of the server";
  EXPECT_EQ(server.requests[0], "GET /maps/api/js?sensor=true&language=&key=browser-key HTTP/1.1");
  ASSERT_TRUE(recorded.is_object()) << "the library did not load from " << server.base();
  EXPECT_EQ(recorded["maps"].size(), 1u);
  EXPECT_EQ(recorded["rectangles"].size(), 1u);
}

}  // namespace
}  // namespace desktop::testing
