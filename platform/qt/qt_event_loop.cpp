/*
 * Keeps posted tasks sorted by due time, then id, and runs them on the thread context_ lives on.
 * postAt() stores a task and wakes that thread; rearm() sets the single timer for the earliest
 * entry, and its timeout enters runDue(), which runs what is due and rearms. tasks_ and keys_
 * mirror each other and change together under mutex_, which is released while a task runs so that
 * tasks can post and cancel.
 */
#include "platform/qt/qt_event_loop.hpp"

#include <algorithm>
#include <limits>

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <QTimer>

namespace desktop {

QtEventLoop::QtEventLoop()
    : start_(std::chrono::steady_clock::now()), context_(std::make_unique<QObject>()) {
  timer_ = new QTimer(context_.get());
  timer_->setSingleShot(true);
  timer_->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer_, &QTimer::timeout, context_.get(), [this] { runDue(); });
}

QtEventLoop::~QtEventLoop() = default;

port::Millis QtEventLoop::uptimeMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start_)
      .count();
}

double QtEventLoop::wallClock() const {
  using namespace std::chrono;
  // Counted on the steady clock, so changes to the system time don't show: pinned at 1000, it
  // reads 1002.5 two and a half seconds later.
  if (pinnedClock_) return pinnedClock_->first + duration<double>(steady_clock::now() - pinnedClock_->second).count();
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

void QtEventLoop::pinWallClock(double epochSeconds) { pinnedClock_.emplace(epochSeconds, std::chrono::steady_clock::now()); }

port::TaskId QtEventLoop::postAt(port::Millis at, port::Task task) {
  port::TaskId id = 0;
  {
    std::lock_guard lock(mutex_);
    id = nextId_++;
    Key key{at, id};
    tasks_.emplace(key, std::move(task));
    keys_.emplace(id, key);
  }
  // Outside the lock, because rearm() takes the same non-recursive mutex.
  wake();
  return id;
}

void QtEventLoop::cancel(port::TaskId id) {
  std::lock_guard lock(mutex_);
  auto found = keys_.find(id);
  // A task that has run, is running or was cancelled has no key left, so cancelling it does
  // nothing.
  if (found == keys_.end()) return;
  tasks_.erase(found->second);
  keys_.erase(found);
}

std::size_t QtEventLoop::pending() const {
  std::lock_guard lock(mutex_);
  return tasks_.size();
}

void QtEventLoop::wake() {
  if (QThread::currentThread() == context_->thread()) {
    rearm();
  } else {
    QMetaObject::invokeMethod(context_.get(), [this] { rearm(); }, Qt::QueuedConnection);
  }
}

void QtEventLoop::rearm() {
  port::Millis due = 0;
  {
    std::lock_guard lock(mutex_);
    if (tasks_.empty()) {
      timer_->stop();
      return;
    }
    due = tasks_.begin()->first.first;
  }
  // An overdue task gives 0. A delay too long for the timer's int is cut short; the timer then
  // fires early, runDue() finds nothing due and rearms.
  const port::Millis delay = std::clamp<port::Millis>(due - uptimeMs(), 0,
                                                      std::numeric_limits<int>::max());
  // A timer already set to fire no later keeps going.
  if (timer_->isActive() && timer_->remainingTime() <= delay) return;
  timer_->start(static_cast<int>(delay));
}

void QtEventLoop::runDue() {
  port::TaskId last = 0;
  {
    std::lock_guard lock(mutex_);
    last = nextId_ - 1;
  }
  const port::Millis now = uptimeMs();
  bool ran = false;
  for (;;) {
    port::Task task;
    {
      std::lock_guard lock(mutex_);
      // Finds the first entry that is either not due yet, which ends the loop, or old enough to
      // run; due tasks posted since the start are stepped over. With now = 100 and last = 7, (90,
      // 8) is skipped, (95, 5) runs and (120, 6) stops.
      auto it = std::find_if(tasks_.begin(), tasks_.end(), [&](const auto& entry) {
        return entry.first.first > now || entry.first.second <= last;
      });
      if (it == tasks_.end() || it->first.first > now) break;
      task = std::move(it->second);
      keys_.erase(it->first.second);
      tasks_.erase(it);
    }
    if (task) {
      task();
      ran = true;
    }
  }
  // Tasks stepped over above are already due, so this sets a zero delay for them.
  rearm();
  if (ran && afterTasks_) afterTasks_();
}

}  // namespace desktop
