/*
 * Implements the device port in memory, so engine code can run without a window, a network or a
 * real clock. FakeDevice owns one of each service and returns references to them from the port's
 * getters; manualLoop() and images() give a test the concrete loop and the image table, which it
 * drives and fills itself. Posted tasks wait in ManualLoop until its clock is moved over them.
 * Frames and touches do not come from the loop: frame() and touch() pass them straight to the host
 * given to setHost(), and do nothing while there is none.
 */
#pragma once

// Small hand-driven stand-ins for the device port, for the engine's own unit
// tests: a loop whose clock moves only when told, a text measurer with a
// simple rule, native controls that record their placements and a device
// made of them.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/port/device.hpp"

namespace engine::test {

// An event loop cranked by hand: tasks run in due order (then posting order)
// as the clock is moved over them.
class ManualLoop final : public port::EventLoop {
 public:
  port::Millis uptimeMs() const override { return now_; }
  // A fixed base plus the uptime in seconds, so 2500 ms of uptime reads 1.7e9 + 2.5 and both
  // clocks move together.
  double wallClock() const override { return 1.7e9 + static_cast<double>(now_) / 1000; }
  port::TaskId postAt(port::Millis at, port::Task task) override {
    // Ids count up from 1. The id is also the second half of the key, so two tasks due at 100 with
    // ids 3 and 4 run in that order.
    const port::TaskId id = nextId_++;
    tasks_.emplace(Key{at, id}, std::move(task));
    return id;
  }
  void cancel(port::TaskId id) override {
    // The map is sorted by due time, so an id has to be searched for. One that already ran or was
    // cancelled is not found, and nothing happens.
    for (auto it = tasks_.begin(); it != tasks_.end(); ++it) {
      if (it->first.second == id) {
        tasks_.erase(it);
        return;
      }
    }
  }

  // Runs every task due up to `until` (also those posted meanwhile), each at
  // its own due time, and leaves the clock at `until`.
  void runUntil(port::Millis until) {
    // The front of the map is read afresh on each pass, because a task may post or cancel others.
    // With `until` at 100, a task at 40 that posts one for 70 gets it run in this call, while one
    // posted for 101 waits.
    while (!tasks_.empty() && tasks_.begin()->first.first <= until) {
      auto it = tasks_.begin();
      // A task posted for a time already past runs at the present time; the clock does not go back
      // for it.
      now_ = std::max(now_, it->first.first);
      port::Task task = std::move(it->second);
      // The entry goes before the call, so the task may post or cancel freely and pending() no
      // longer counts it.
      tasks_.erase(it);
      task();
    }
    now_ = std::max(now_, until);
  }
  void advance(port::Millis ms) { runUntil(now_ + ms); }
  // Moves the clock without running anything: a loop that is late.
  void jumpTo(port::Millis at) { now_ = at; }
  std::size_t pending() const { return tasks_.size(); }

 private:
  using Key = std::pair<port::Millis, port::TaskId>;
  port::Millis now_ = 0;
  port::TaskId nextId_ = 1;
  std::map<Key, port::Task> tasks_;
};

// Every character is half the font size wide, a line is the font size high.
class HalfWidthMeasurer final : public port::TextMeasurer {
 public:
  port::Size measure(const std::string& font, double fontSize, const std::string& text,
                     double wrapWidth) const override {
    ++calls;
    lastFont = font;
    const double width = static_cast<double>(text.size()) * fontSize / 2;
    // A wrap width of zero or less means no wrapping: "hello" at size 10 then measures 25 by 10.
    if (wrapWidth > 0) {
      // Text that fits takes one line, longer text one more than the full widths it fills. Ten
      // characters at size 10 are 50 wide: a wrap width of 60 gives one line, 40 gives 1 + 1 = 2.
      // The width returned is the wrap width even when the text is narrower.
      const double lines = width <= wrapWidth ? 1 : static_cast<int>(width / wrapWidth) + 1;
      return {wrapWidth, lines * fontSize};
    }
    return {width, fontSize};
  }
  // Mutable because measure() is const in the port and still has to note its calls.
  mutable int calls = 0;
  mutable std::string lastFont;
};

// Records what the engine asks of a native control.
template <class Base>
class Recorded : public Base {
 public:
  void place(const port::NativePlacement& placement) override { placements.push_back(placement); }
  // Needs at least one placement: back() on an empty vector is undefined.
  const port::NativePlacement& last() const { return placements.back(); }
  std::vector<port::NativePlacement> placements;
};

// Gives back the text it was set to and drops the other settings. The listener is not kept, so no
// edit event comes from this control.
class FakeTextField final : public Recorded<port::TextField> {
 public:
  void setText(const std::string& text) override { text_ = text; }
  std::string text() const override { return text_; }
  void setPlaceholder(const std::string&) override {}
  void setSecure(bool) override {}
  void setKeyboard(port::KeyboardType) override {}
  void setFontSize(double) override {}
  void setTextColor(port::Color) override {}
  void setAlign(port::TextAlign) override {}
  void setHasBackground(bool) override {}
  void setReturnKey(const std::string&) override {}
  void setFocus(bool) override {}
  void setListener(std::function<void(const port::TextEditEvent&)>) override {}

 private:
  std::string text_;
};

// As with the text field, just the text is remembered, and setText() raises no event.
class FakeTextBox final : public Recorded<port::TextBox> {
 public:
  void setText(const std::string& text) override { text_ = text; }
  std::string text() const override { return text_; }
  void setEditable(bool) override {}
  void setFontSize(double) override {}
  void setTextColor(port::Color) override {}
  void setHasBackground(bool) override {}
  void setFocus(bool) override {}
  void setListener(std::function<void(const port::TextEditEvent&)>) override {}

 private:
  std::string text_;
};

class FakeWebView final : public Recorded<port::WebView> {
 public:
  void loadFile(const std::filesystem::path&) override {}
};

// Playback is not simulated. The listener is dropped, so code that waits for a video event waits
// for good.
class FakeVideo final : public Recorded<port::VideoPlayer> {
 public:
  void load(const std::filesystem::path&) override {}
  void play() override {}
  void pause() override {}
  void setListener(std::function<void(const port::VideoEvent&)>) override {}
};

// FakeNativeUi does not hand this out, as its createMapView() returns null. A test that wants a
// map control makes one itself.
class FakeMap final : public Recorded<port::MapView> {
 public:
  void setCenter(double, double, bool) override {}
  void addMarker(double, double, const std::string&, const std::string&) override {}
  void removeAllMarkers() override {}
};

// Each control made here belongs to the caller and no pointer to it is kept, so a test reads the
// placements through whoever holds the control.
class FakeNativeUi final : public port::NativeUi {
 public:
  std::unique_ptr<port::TextField> createTextField() override {
    return std::make_unique<FakeTextField>();
  }
  std::unique_ptr<port::TextBox> createTextBox() override { return std::make_unique<FakeTextBox>(); }
  std::unique_ptr<port::WebView> createWebView() override { return std::make_unique<FakeWebView>(); }
  std::unique_ptr<port::VideoPlayer> createVideoPlayer() override {
    return std::make_unique<FakeVideo>();
  }
  // A device without maps.
  std::unique_ptr<port::MapView> createMapView() override { return nullptr; }
  // The callback is dropped, so an alert is never answered, and all alerts share the id 0.
  port::AlertId showAlert(const port::AlertSpec&, std::function<void(port::AlertResult)>) override {
    return 0;
  }
  void dismissAlert(port::AlertId) override {}
  void dropKeyboard() override {}
  // Neither this nor captureArea() calls back or writes a file.
  void takePhoto(const std::filesystem::path&, std::function<void(port::CameraResult)>) override {}
  void captureArea(const port::Rect&, const std::filesystem::path&, double,
                   std::function<void(port::CaptureResult)>) override {}
  void openUrl(const std::string&) override {}
  void setStatusBarVisible(bool) override {}
  void setAmbientAudio() override {}
};

// Arguments are ignored: localFields() gives default fields and fromLocalFields() gives 0, so a
// time does not survive the trip there and back.
class FakeCalendar final : public port::Calendar {
 public:
  port::DateFields localFields(std::int64_t) const override { return {}; }
  std::int64_t fromLocalFields(const port::DateFields&) const override { return 0; }
  int utcOffsetSeconds(std::int64_t) const override { return 0; }
  std::string zoneName() const override { return "UTC"; }
};

// A request neither succeeds nor fails: its callback is destroyed uncalled, and each one gets the
// id 0.
class FakeHttp final : public port::HttpClient {
 public:
  port::RequestId send(port::HttpRequest, std::function<void(port::HttpResponse)>) override {
    return 0;
  }
  void cancel(port::RequestId) override {}
};

// Behaves as a store that refuses to save and has nothing to load or remove.
class FakeCredentials final : public port::CredentialStore {
 public:
  bool store(const std::string&, const std::string&) override { return false; }
  std::optional<std::string> load(const std::string&) const override { return std::nullopt; }
  bool remove(const std::string&) override { return false; }
};

// Knows the size of the files it was told about.
class FakeImageInfo final : public port::ImageInfo {
 public:
  std::optional<port::PixelSize> pixelSize(const std::filesystem::path& file) const override {
    // Looks up the path's exact text without reading the disk, so "a/../b.png" and "b.png" are
    // different keys.
    auto it = sizes.find(file.string());
    if (it == sizes.end()) return std::nullopt;
    return it->second;
  }
  std::map<std::string, port::PixelSize> sizes;
};

class FakePush final : public port::PushService {
 public:
  void registerForNotifications() override {}
  void setBadge(int number) override { badge_ = number; }
  int badge() const override { return badge_; }

 private:
  int badge_ = 0;
};

class FakeGeocoder final : public port::Geocoder {
 public:
  void forward(const std::string&, std::function<void(const port::ForwardGeocodeResult&)>) override {}
  void reverse(port::GeoPosition, std::function<void(const port::ReverseGeocodeResult&)>) override {}
};

class FakePrinter final : public port::Printer {
 public:
  void print(std::string_view) override {}
};

class FakeDevice final : public port::Device {
 public:
  // The default screen shows 320 x 480 content at two pixels a unit, with no margin.
  explicit FakeDevice(port::ScreenPixels screen = {640, 960}) : screen_(screen) {}

  port::EventLoop& loop() override { return loop_; }
  const port::Calendar& calendar() const override { return calendar_; }
  const port::TextMeasurer& textMeasurer() const override { return measurer_; }
  port::NativeUi& nativeUi() override { return ui_; }
  port::HttpClient& http() override { return http_; }
  const port::Directories& directories() const override { return directories_; }
  port::CredentialStore& credentials() override { return credentials_; }
  const port::ImageInfo& imageInfo() const override { return imageInfo_; }
  port::PushService& push() override { return push_; }
  port::Geocoder& geocoder() override { return geocoder_; }
  port::Printer& printer() override { return printer_; }
  const port::DeviceInfo& info() const override { return info_; }
  port::ScreenPixels screen() const override { return screen_; }
  nlohmann::json launchArguments() const override { return nlohmann::json::object(); }
  // The host is not owned. It has to be set back to null before it is destroyed, since frame() and
  // touch() call through this pointer.
  void setHost(port::DeviceHost* host) override { host_ = host; }

  port::DeviceHost* host() const { return host_; }
  ManualLoop& manualLoop() { return loop_; }
  FakeImageInfo& images() { return imageInfo_; }
  // Changes what screen() answers from now on; the host is not told.
  void setScreen(port::ScreenPixels screen) { screen_ = screen; }
  void setResources(std::filesystem::path folder) { directories_.resources = std::move(folder); }

  // One frame pulse at the loop's present time.
  void frame() {
    if (host_ != nullptr) host_->onFrame();
  }
  void touch(port::RawTouch::Phase phase, int id, double pixelX, double pixelY) {
    if (host_ != nullptr) host_->onTouch(port::RawTouch{phase, id, pixelX, pixelY});
  }

 private:
  ManualLoop loop_;
  FakeCalendar calendar_;
  HalfWidthMeasurer measurer_;
  FakeNativeUi ui_;
  FakeHttp http_;
  // Plain values: nothing here creates these folders.
  port::Directories directories_{"/data/documents", "/data/tmp", "/app/resources"};
  FakeCredentials credentials_;
  FakeImageInfo imageInfo_;
  FakePush push_;
  FakeGeocoder geocoder_;
  FakePrinter printer_;
  port::DeviceInfo info_{"linux", "test", "x86_64", true, ""};
  port::ScreenPixels screen_;
  port::DeviceHost* host_ = nullptr;
};

}  // namespace engine::test
