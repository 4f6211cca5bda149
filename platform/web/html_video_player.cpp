/*
 * Drives a page's video element by number and brings its reports back to the player that owns it.
 * The constructor enters the player in a shared map before the element is made, and the destructor
 * takes it out before the element goes, so a report finds a living player or none. Reports arrive
 * through web_video_event and reach the listener within that call.
 */
#include "platform/web/html_video_player.hpp"

#include <map>
#include <utility>

#include <emscripten/emscripten.h>

#include "platform/web/browser_calls.hpp"

namespace web {
namespace {

std::map<int, HtmlVideoPlayer*>& players() {
  static std::map<int, HtmlVideoPlayer*> all;
  return all;
}
int nextId = 1;

}  // namespace

HtmlVideoPlayer::HtmlVideoPlayer(std::function<port::Rect(const port::Rect&)> toPage,
                                 std::function<std::string(const std::filesystem::path&)> urlOf)
    : id_(nextId++), toPage_(std::move(toPage)), urlOf_(std::move(urlOf)) {
  players()[id_] = this;
  web_video_create(id_);
}

HtmlVideoPlayer::~HtmlVideoPlayer() {
  players().erase(id_);
  web_video_destroy(id_);
}

void HtmlVideoPlayer::place(const port::NativePlacement& placement) {
  const port::Rect page = toPage_(placement.frame);
  web_video_place(id_, page.xMin, page.yMin, page.width(), page.height(), placement.alpha,
                  placement.visible ? 1 : 0);
}

void HtmlVideoPlayer::load(const std::filesystem::path& file) {
  const std::string url = urlOf_(file);
  // No address, no load: the listener hears Failed before load returns, and the element is left as
  // it was.
  if (url.empty()) {
    if (listener_) listener_({.phase = port::VideoEvent::Phase::Failed, .errorMessage = "no such video"});
    return;
  }
  web_video_load(id_, url.c_str());
}

void HtmlVideoPlayer::play() { web_video_play(id_); }
void HtmlVideoPlayer::pause() { web_video_pause(id_); }

void HtmlVideoPlayer::setListener(std::function<void(const port::VideoEvent&)> listener) {
  listener_ = std::move(listener);
}

void HtmlVideoPlayer::reported(int id, int what) {
  const auto found = players().find(id);
  // A report may come for a player already destroyed, or before a listener is set; it is dropped.
  if (found == players().end() || !found->second->listener_) return;
  port::VideoEvent event;
  event.phase = what == 0 ? port::VideoEvent::Phase::Ready
                : what == 1 ? port::VideoEvent::Phase::Ended
                            : port::VideoEvent::Phase::Failed;
  if (what == 2) event.errorMessage = "the browser cannot play it";
  found->second->listener_(event);
}

}  // namespace web

extern "C" EMSCRIPTEN_KEEPALIVE void web_video_event(int id, int what) { web::HtmlVideoPlayer::reported(id, what); }
