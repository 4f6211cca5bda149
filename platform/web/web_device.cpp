/*
 * Runs the app on a browser page. Exported C functions find the device through `active` and pass
 * touches, visibility, mirror presses and notification taps to it, which hands them on to the host
 * or the push service. A frame clears the wake flag, lets the host advance, draws the stage on the
 * canvas and brings the accessible mirror in step. The frame pulse stops when nothing moves, so
 * code that changes what is seen must call wake. Stage and host are set after construction and may
 * be null.
 */
#include "platform/web/web_device.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <nlohmann/json.hpp>

#include "platform/engine/render_walk.hpp"
#include "platform/engine/stage_motion.hpp"
#include "platform/engine/widgets/button.hpp"
#include "platform/web/browser_calls.hpp"
#include "platform/web/browser_input_calls.hpp"
#include "platform/web/canvas_painter.hpp"
#include "platform/web/page_geometry.hpp"
#include "platform/web/relay_push_calls.hpp"

namespace web {
namespace {

// The device the exported functions act on; while it is null they do nothing.
WebDevice* active = nullptr;

// The mirror follows a moving screen at most this often; once it rests,
// at once.
constexpr port::Millis kMirrorPauseMs = 150;
// Touches of the mirror's presses, apart from the page's pointers.
constexpr int kFirstMirrorTouch = 1'000'000;

const char* roleName(MirrorEntry::Role role) {
  switch (role) {
    case MirrorEntry::Role::Button:
      return "button";
    case MirrorEntry::Role::Field:
      return "field";
    case MirrorEntry::Role::Heading:
      return "heading";
    case MirrorEntry::Role::Text:
      break;
  }
  return "text";
}

port::Directories pageDirectories() {
  port::Directories dirs{.documents = "/documents", .temporary = "/tmp", .resources = "/resources"};
  std::error_code ignored;
  // The error code keeps a failed creation from throwing while the device is being built.
  std::filesystem::create_directories(dirs.documents, ignored);
  std::filesystem::create_directories(dirs.temporary, ignored);
  return dirs;
}

// The address's query: each parameter a text, but "notification" (the push
// payload that opened the page) the JSON it holds.
nlohmann::json queryArguments() {
  char* text = web_launch_query();
  // Text that does not parse gives a discarded value instead of an exception, and the object check
  // below turns it into an empty query.
  nlohmann::json query = nlohmann::json::parse(text, nullptr, false);
  std::free(text);
  if (!query.is_object()) return nlohmann::json::object();
  if (const auto payload = query.find("notification"); payload != query.end()) {
    nlohmann::json parsed = nlohmann::json::parse(payload->get<std::string>(), nullptr, false);
    if (parsed.is_discarded()) {
      // A payload that is not JSON is taken out, so the app does not get it as plain text.
      query.erase(payload);
    } else {
      *payload = std::move(parsed);
    }
  }
  return query;
}

// One id per installation of the app (here: per browser profile and
// origin), made once and kept in the documents folder, as a phone keeps its
// app's installation id.
std::string keptInstallationId(const std::filesystem::path& documents) {
  const std::filesystem::path file = documents / "installation-id";
  std::string id;
  // A kept id counts only at 36 characters, the length of a written UUID; an empty or cut-off file
  // leads to a new id.
  if (std::ifstream in(file); in >> id && id.size() == 36) return id;
  char* made = web_new_uuid();
  id = made;
  std::free(made);
  std::ofstream(file) << id << '\n';
  return id;
}

std::string relayUrl() {
  char* url = web_push_relay_url();
  std::string text(url);
  std::free(url);
  return text;
}

// The seq crosses to JavaScript as a double, which holds whole numbers exactly up to 2 to the
// power of 53.
RelayPush::Page pushPage() {
  return {.subscribe = [](const std::string& token) { web_push_subscribe(token.c_str()); },
          .showBadge = [](int number) { web_push_set_badge(number); },
          .handled = [](std::uint64_t seq) { web_push_handled(static_cast<double>(seq)); }};
}

// The relay seq a launch argument names, 0 for none.
std::uint64_t seqOf(const nlohmann::json& value) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  if (!value.is_string()) return 0;
  const std::string& text = value.get_ref<const std::string&>();
  // Nineteen digits fit in 64 bits, so the conversion below cannot overflow. "42" gives 42; "-1"
  // and "4x" give 0.
  if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::stoull(text);
}

std::string browserName() {
  char* name = web_browser_name();
  std::string text(name);
  std::free(name);
  return text;
}

}  // namespace

void WebDevice::ConsolePrinter::print(std::string_view line) {
  // A string_view need not end in a zero byte, so its length is passed along.
  std::printf("%.*s\n", static_cast<int>(line.size()), line.data());
  std::fflush(stdout);
}

// Members are built in the order the class declares them, not the order written here: directories_
// must come before resources_ and push_, and loop_ and inputs_ before whatever takes them. The
// callbacks look at stage_ and host_ when they are called, since neither is set yet.
WebDevice::WebDevice()
    : loop_([this] { wake(); }),
      measurer_(fonts_),
      directories_(pageDirectories()),
      resources_(directories_.resources, "resources/"),
      inputs_(
          loop_, [this](const port::Rect& r) { return contentToPage(r); },
          [this] { return stage_ != nullptr ? pagePixelsPerUnit(stage_->mapping(), web_device_pixel_ratio()) : 1.0; }),
      nativeUi_(std::make_unique<WebNativeUi>(
          printer_, [this](const port::Rect& r) { return contentToPage(r); },
          [this](const std::filesystem::path& file) { return urlOf(file); }, inputs_)),
      http_(loop_),
      push_(
          loop_, http_, directories_.documents, relayUrl(),
          [this](const port::PushEvent& event) {
            if (host_ != nullptr) host_->onPush(event);
            wake();
          },
          pushPage()),
      geocoder_(http_) {
  info_.platformName = "web";
  info_.deviceName = browserName();
  info_.architecture = "wasm32";
  info_.installationId = keptInstallationId(directories_.documents);
  launchArguments_ = queryArguments();
  // The launch argument already carries this notification to the app, so its seq is marked before
  // the relay can hand over the same one.
  if (const auto seq = launchArguments_.find("pushSeq"); seq != launchArguments_.end()) {
    push_.launchedWith(seqOf(*seq));
  }
  nativeUi_->drawAreasWith(
      loop_, {.pixelsPerUnit = [this] { return stage_ != nullptr ? stage_->mapping().pixelsPerUnit() : 1.0; },
              .draw = [this](const port::Rect& area, double ppu) { drawArea(area, ppu); }});
  // Set before listening begins, as web_push_tapped drops a tap while no device is active.
  active = this;
  web_push_listen();  // taps that came before reach the app now
  if (resources_.imageCount() == 0) printer_.print("web device: no table of image sizes in the resources");
}

WebDevice::~WebDevice() {
  // A newer device may have taken the place; it is left there.
  if (active == this) active = nullptr;
  // Ends the native controls while the loop and the inputs they were given still exist.
  nativeUi_.reset();
}

port::ScreenPixels WebDevice::screen() const { return {web_screen_width(), web_screen_height()}; }

port::ScreenKeyboard WebDevice::screenKeyboard() const {
  double out[5] = {};
  web_viewport_reading(out);
  const ViewportReading reading{
      .touchScreen = out[0] != 0, .layoutHeight = out[1], .visualHeight = out[2], .visualTop = out[3], .ratio = out[4]};
  const port::ScreenKeyboard keyboard = screenKeyboardOf(reading, lastKeyboardPixels_, screen().height);
  // Only a height really seen is remembered. Storing the estimate would make it pass for a
  // measured height from then on.
  if (keyboardShown(reading)) lastKeyboardPixels_ = keyboard.pixelHeight;
  return keyboard;
}

void WebDevice::setHost(port::DeviceHost* host) { host_ = host; }

void WebDevice::setStage(engine::Stage* stage) {
  stage_ = stage;
  // Fits the new stage to the page's present size before its first frame; a null stage is passed
  // over.
  follow();
  wake();
}

void WebDevice::start() {
  // A second call would listen for input twice and send Start again.
  if (started_) return;
  started_ = true;
  web_listen_for_input();
  // The host hears Start from the loop, after this call has returned, and is looked up only then.
  loop_.post([this] {
    if (host_ != nullptr) host_->onLifecycle(port::LifecycleEvent::Start);
  });
  wake();
}

void WebDevice::wake() {
  // Noted even while frames run or the page is hidden: a running pulse then goes on for another
  // frame. For a hidden page, visibilityChanged calls wake again when it is shown.
  woken_ = true;
  if (framesRunning_ || !visible_) return;
  framesRunning_ = true;
  emscripten_request_animation_frame_loop(&WebDevice::frame, this);
}

int WebDevice::frame(double /*time*/, void* self) {
  auto* device = static_cast<WebDevice*>(self);
  // Cleared before the host runs, so that a wake from within onFrame or the drawing counts towards
  // the next frame.
  device->woken_ = false;
  if (device->host_ != nullptr) device->host_->onFrame();
  device->draw();
  // The pulse rests while nothing moves and nothing came in.
  const bool more = device->visible_ && (device->woken_ || engine::stageMoves(device->host_, device->stage_));
  // Must agree with the value returned: 0 ends the browser's loop, and only a false flag lets wake
  // start a new one.
  device->framesRunning_ = more;
  return more ? 1 : 0;
}

// The stage follows the page's size (a turn of the phone, a resize).
void WebDevice::follow() {
  if (stage_ == nullptr) return;
  engine::ContentMapping mapping = stage_->mapping();
  const port::ScreenPixels now = screen();
  // This runs each frame, so an unchanged size ends it here.
  if (mapping.screen.width == now.width && mapping.screen.height == now.height) return;
  mapping.screen = now;
  stage_->setMapping(mapping);
  // After the new mapping is set, because the elements' places are worked out from it.
  inputs_.replaceAll();
  // Mirror entries hold content units and may compare equal after a resize, though their places on
  // the page have changed.
  mirrorMoved_ = true;
}

void WebDevice::draw() {
  web_screen_begin();
  if (stage_ == nullptr) return;
  // Before the mapping is read, so that this frame is already drawn at the new size.
  follow();
  const engine::ContentMapping& m = stage_->mapping();
  const double ppu = m.pixelsPerUnit();
  const port::Point origin = m.screenOrigin();
  engine::RenderTarget target;
  // Moves the screen's origin to zero, then scales: with origin (-10, -20) and 2 pixels per unit,
  // content (0, 0) lands on pixel (20, 40).
  target.contentToSurface = engine::Affine::translation(-origin.x, -origin.y).then(engine::Affine::scaling(ppu, ppu));
  target.width = m.screen.width;
  target.height = m.screen.height;
  target.visible = {0, 0, static_cast<double>(m.screen.width), static_cast<double>(m.screen.height)};
  CanvasPainter painter(fonts_, resources_, ppu);
  engine::renderTree(*stage_, target, painter);
  mirror();
}

// Draws the same stage once more, but only the part within `area`, whose top-left corner becomes
// the surface's origin. The mirror is not touched.
void WebDevice::drawArea(const port::Rect& area, double pixelsPerUnit) {
  if (stage_ == nullptr) return;
  engine::RenderTarget target;
  target.contentToSurface = engine::Affine::translation(-area.xMin, -area.yMin)
                                .then(engine::Affine::scaling(pixelsPerUnit, pixelsPerUnit));
  // Rounded to whole pixels: 100.3 units at 2 pixels each make 201.
  target.width = static_cast<int>(std::lround(area.width() * pixelsPerUnit));
  target.height = static_cast<int>(std::lround(area.height() * pixelsPerUnit));
  target.visible = {0, 0, static_cast<double>(target.width), static_cast<double>(target.height)};
  CanvasPainter painter(fonts_, resources_, pixelsPerUnit);
  engine::renderTree(*stage_, target, painter);
}

// The mirror in step with the frame just drawn: at once when what it holds
// changed after a pause, else once the pause is over.
void WebDevice::mirror() {
  std::vector<MirrorEntry> now = mirrorOf(*stage_);
  if (now == mirror_ && !mirrorMoved_) {
    // The screen is back to what the mirror shows, so an update still waiting is called off; its
    // task finds the flag false.
    mirrorWaits_ = false;
    return;
  }
  // Replaced on each change, so a waiting update shows the latest state, not the one that started
  // the wait.
  mirrorDue_ = std::move(now);
  const port::Millis at = loop_.uptimeMs();
  // If the mirror was last shown at 1000, a change at 1060 waits until 1150, one at 1100 joins
  // that wait, and one at 1200 is shown at once.
  if (at - mirroredAt_ >= kMirrorPauseMs) {
    showMirror();
    return;
  }
  if (mirrorWaits_) return;
  mirrorWaits_ = true;
  loop_.postAt(mirroredAt_ + kMirrorPauseMs, [this] {
    if (!mirrorWaits_) return;
    mirrorWaits_ = false;
    showMirror();
  });
}

void WebDevice::showMirror() {
  // The stage may have been taken away while the update waited.
  if (stage_ == nullptr) return;
  const engine::ContentMapping& m = stage_->mapping();
  const double ratio = web_device_pixel_ratio();
  nlohmann::json entries = nlohmann::json::array();
  for (const MirrorEntry& entry : mirrorDue_) {
    const port::Rect at = web::contentToPage(m, ratio, entry.frame);
    entries.push_back({{"role", roleName(entry.role)},
                       {"name", entry.name},
                       {"control", entry.control},
                       {"disabled", entry.disabled},
                       {"x", at.xMin},
                       {"y", at.yMin},
                       {"w", at.width()},
                       {"h", at.height()}});
  }
  // Names may hold broken UTF-8; the replace handler puts a substitute character there, where dump
  // would otherwise throw.
  web_mirror_update(entries.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
  // Changes only together with the page's copy, so an index the page sends to pressMirrored refers
  // to this same list.
  mirror_ = mirrorDue_;
  mirrorMoved_ = false;
  mirroredAt_ = loop_.uptimeMs();
}

// Turns a press on a mirror entry into a short touch at the middle of the object, so it takes the
// same path through the host as a finger's.
void WebDevice::pressMirrored(int index) {
  if (stage_ == nullptr || index < 0 || index >= static_cast<int>(mirror_.size())) return;
  // Where it stands now: the mirror may be a moment behind a moving screen.
  const engine::DisplayPtr object = mirror_[static_cast<std::size_t>(index)].object.lock();
  if (object == nullptr || !object->isShown()) return;
  // A disabled button lets a touch through to what lies beneath: none then.
  const auto* button = dynamic_cast<const engine::Button*>(object.get());
  if (button != nullptr && !button->isEnabled()) return;
  const port::Point at = stage_->mapping().contentToPixel(object->contentBounds().center());
  // Ids run from 1,000,000 to 1,999,999 and then start over, so presses close together have
  // different ids.
  const int id = kFirstMirrorTouch + mirrorTouch_++ % kFirstMirrorTouch;
  touched({.phase = port::RawTouch::Phase::Began, .id = id, .pixelX = at.x, .pixelY = at.y});
  touched({.phase = port::RawTouch::Phase::Ended, .id = id, .pixelX = at.x, .pixelY = at.y});
}

port::Rect WebDevice::contentToPage(const port::Rect& content) const {
  // Without a stage there is no mapping, and the rectangle comes back unchanged.
  if (stage_ == nullptr) return content;
  return web::contentToPage(stage_->mapping(), web_device_pixel_ratio(), content);
}

// An empty text stands for a file outside the resources; the video player answers it with Failed.
std::string WebDevice::urlOf(const std::filesystem::path& file) const { return resources_.url(file).value_or(""); }

void WebDevice::touched(const port::RawTouch& touch) {
  if (host_ != nullptr) host_->onTouch(touch);
  wake();
}

void WebDevice::visibilityChanged(bool visible) {
  // Repeated reports of the same state would send the host a second Resume or Suspend.
  if (visible == visible_) return;
  // Set before the host is told, so that a wake from its lifecycle handler goes by the new state.
  visible_ = visible;
  if (host_ != nullptr) {
    host_->onLifecycle(visible ? port::LifecycleEvent::Resume : port::LifecycleEvent::Suspend);
  }
  if (visible) {
    push_.resume();
  } else {
    push_.pause();
  }
  // What the app wrote as it was suspended is kept before the page may go.
  if (!visible) web_documents_sync();
  // Frames stop while the page is hidden, so the pulse has to be started again.
  if (visible) wake();
}

void WebDevice::notificationTapped(const nlohmann::json& tap) {
  // Text that did not parse arrives as a discarded value and ends here too.
  if (!tap.is_object()) return;
  const auto data = tap.find("data");
  const auto alert = tap.find("alert");
  // Missing parts have defaults: an empty object for the data, an empty text for the alert and 0
  // for the seq, which means no relay number.
  push_.tapped(data != tap.end() ? *data : nlohmann::json::object(),
               alert != tap.end() && alert->is_string() ? alert->get<std::string>() : std::string(),
               seqOf(tap.value("seq", nlohmann::json())));
}

}  // namespace web

extern "C" {

EMSCRIPTEN_KEEPALIVE void web_push_tapped(const char* json) {
  if (web::active == nullptr || json == nullptr) return;
  // Parsed without exceptions; notificationTapped sorts out what is not an object.
  web::active->notificationTapped(nlohmann::json::parse(json, nullptr, false));
}

EMSCRIPTEN_KEEPALIVE void web_wake() {
  if (web::active != nullptr) web::active->wake();
}

EMSCRIPTEN_KEEPALIVE void web_touch(int phase, int id, double x, double y) {
  if (web::active == nullptr) return;
  static constexpr port::RawTouch::Phase kPhases[] = {port::RawTouch::Phase::Began, port::RawTouch::Phase::Moved,
                                                      port::RawTouch::Phase::Ended,
                                                      port::RawTouch::Phase::Cancelled};
  // The phase comes from the page as a plain number and indexes the table above, so values outside
  // 0 to 3 are dropped.
  if (phase < 0 || phase > 3) return;
  web::active->touched({.phase = kPhases[phase], .id = id, .pixelX = x, .pixelY = y});
}

EMSCRIPTEN_KEEPALIVE void web_mirror_press(int index) {
  // The index is checked against the list last shown, which may be shorter than the one the person
  // pressed on.
  if (web::active != nullptr) web::active->pressMirrored(index);
}

EMSCRIPTEN_KEEPALIVE void web_visibility(int visible) {
  if (web::active != nullptr) web::active->visibilityChanged(visible != 0);
}

}
