/*
 * Keeps posted tasks in a map sorted by due time and id, with a second map from id to due time so
 * that cancel can rebuild the key. A single browser timeout stands for the earliest task: posting
 * arms it, its firing runs what is due and arms it again for the rest. Times count in milliseconds
 * from construction.
 */
#include "platform/web/browser_event_loop.hpp"

#include <algorithm>
#include <cmath>

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

namespace web {

BrowserEventLoop::BrowserEventLoop(std::function<void()> onTaskRan)
    : startMs_(emscripten_get_now()), onTaskRan_(std::move(onTaskRan)) {}

BrowserEventLoop::~BrowserEventLoop() {
  if (timer_ != 0) emscripten_clear_timeout(timer_);
}

port::Millis BrowserEventLoop::uptimeMs() const {
  return static_cast<port::Millis>(std::floor(emscripten_get_now() - startMs_));
}

double BrowserEventLoop::wallClock() const { return emscripten_date_now() / 1000.0; }

port::TaskId BrowserEventLoop::postAt(port::Millis at, port::Task task) {
  const port::TaskId id = next_++;
  tasks_.emplace(Key{at, id}, std::move(task));
  due_.emplace(id, at);
  arm();
  return id;
}

// The timeout stays set even if it was for this task: it then fires, finds nothing due and arms
// for the next.
void BrowserEventLoop::cancel(port::TaskId id) {
  const auto found = due_.find(id);
  if (found == due_.end()) return;
  tasks_.erase(Key{found->second, id});
  due_.erase(found);
}

void BrowserEventLoop::fire(void* self) {
  auto* loop = static_cast<BrowserEventLoop*>(self);
  loop->timer_ = 0;
  loop->armedFor_ = -1;
  loop->runDue();
}

void BrowserEventLoop::runDue() {
  const port::Millis now = uptimeMs();
  bool ran = false;
  // Only what was due on entry: a task posting another for now lets the
  // browser breathe first.
  const port::TaskId lastId = next_;
  while (!tasks_.empty()) {
    auto first = tasks_.begin();
    if (first->first.first > now) break;
    if (first->first.second >= lastId) break;
    // The task leaves both maps before it runs, so it may freely post or cancel, even its own id.
    port::Task task = std::move(first->second);
    due_.erase(first->first.second);
    tasks_.erase(first);
    task();
    ran = true;
  }
  if (ran && onTaskRan_) onTaskRan_();
  arm();
}

void BrowserEventLoop::arm() {
  if (tasks_.empty()) return;
  const port::Millis first = tasks_.begin()->first.first;
  // Armed for 500, a task at 800 changes nothing, while one at 300 replaces the timeout.
  if (timer_ != 0 && armedFor_ <= first) return;
  if (timer_ != 0) emscripten_clear_timeout(timer_);
  const double delay = std::max<double>(0, static_cast<double>(first) - (emscripten_get_now() - startMs_));
  armedFor_ = first;
  timer_ = emscripten_set_timeout(&BrowserEventLoop::fire, delay, this);
}

}  // namespace web
