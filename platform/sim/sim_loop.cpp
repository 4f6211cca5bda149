/*
 * Runs posted tasks and 60 Hz frames in order of due time, on a clock that is either virtual or
 * the machine's. advance, runUntilIdle and runUntil each set a deadline and call step until it
 * reports nothing more to do by then, or their own condition holds. A step runs one task or one
 * frame, outside mutex_, so the work may post and cancel freely. tasks_ and dueById_ describe the
 * same waiting tasks and must change together under the lock.
 */
#include "platform/sim/sim_loop.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace sim {
namespace {

constexpr port::Millis kNever = std::numeric_limits<port::Millis>::max();
// More tasks than this at one instant means a task keeps posting itself.
constexpr std::uint64_t kBurstLimit = 1'000'000;

double systemSeconds() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

[[noreturn]] void fatal(const char* message) {
  std::fprintf(stderr, "sim::SimLoop: %s\n", message);
  std::abort();
}

}  // namespace

SimLoop::SimLoop(Mode mode, double startWallClock)
    : mode_(mode), start_(std::chrono::steady_clock::now()) {
  // In virtual mode wallBase_ is the wall time at uptime 0; in real time it is an offset from the
  // system clock, so 0 means no shift.
  wallBase_ = mode == Mode::Virtual ? startWallClock : 0.0;
}

SimLoop::~SimLoop() {
  // Tasks are destroyed outside the lock: their captures may cancel others.
  std::map<Key, port::Task> doomed;
  {
    std::lock_guard lock(mutex_);
    doomed.swap(tasks_);
    dueById_.clear();
  }
}

port::Millis SimLoop::steadyUptime() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now() - start_).count();
}

port::Millis SimLoop::uptimeMs() const {
  return mode_ == Mode::Virtual ? now_.load() : steadyUptime();
}

double SimLoop::wallClock() const {
  if (mode_ == Mode::Virtual) return wallBase_.load() + static_cast<double>(now_.load()) / 1000.0;
  return systemSeconds() + wallBase_.load();
}

void SimLoop::setWallClock(double epochSeconds) {
  if (mode_ == Mode::Virtual) {
    // Subtracts the uptime that wallClock adds back: setting 1000 s at uptime 2500 ms stores
    // 997.5, and wallClock then gives 997.5 + 2.5.
    wallBase_ = epochSeconds - static_cast<double>(now_.load()) / 1000.0;
  } else {
    wallBase_ = epochSeconds - systemSeconds();
  }
}

port::TaskId SimLoop::postAt(port::Millis at, port::Task task) {
  port::TaskId id = 0;
  {
    std::lock_guard lock(mutex_);
    // A time in the past is raised to now, so no task is due before the moment it was posted.
    const port::Millis due = std::max(at, uptimeMs());
    id = nextId_++;
    // Keys order by due time, then by id; ids grow, so tasks due at the same instant run in the
    // order posted.
    tasks_.emplace(Key{due, id}, std::move(task));
    dueById_.emplace(id, due);
  }
  // A real-time step may be sleeping until some later time and has to look at the queue again.
  wake_.notify_all();
  return id;
}

void SimLoop::cancel(port::TaskId id) {
  // Declared outside the lock so the task is destroyed after it is released; its captures may call
  // cancel themselves.
  port::Task doomed;
  {
    std::lock_guard lock(mutex_);
    const auto found = dueById_.find(id);
    // Unknown, finished and currently running tasks all end here, since a step removes a task from
    // both maps before running it.
    if (found == dueById_.end()) return;
    const auto task = tasks_.find(Key{found->second, id});
    doomed = std::move(task->second);
    tasks_.erase(task);
    dueById_.erase(found);
  }
}

std::size_t SimLoop::pendingCount() const {
  std::lock_guard lock(mutex_);
  return tasks_.size();
}

port::Millis SimLoop::nextTaskDue() const {
  std::lock_guard lock(mutex_);
  return tasks_.empty() ? -1 : tasks_.begin()->first.first;
}

port::Millis SimLoop::frameDue(std::uint64_t frame) {
  // Computed from the frame number each time, so rounding doesn't build up: frames 1, 2 and 3 fall
  // at 16, 33 and 50 ms, and frame 60 at exactly 1000.
  return static_cast<port::Millis>(frame * 1000 / 60);
}

void SimLoop::enter() {
  // A nested run would move the clock and take tasks in the middle of the outer step.
  if (running_) fatal("advance, runUntilIdle and runUntil cannot run inside a task");
  running_ = true;
}

void SimLoop::runFrame() {
  ++framesRun_;
  if (frameSink_) frameSink_();
}

bool SimLoop::step(port::Millis deadline) {
  return mode_ == Mode::Virtual ? stepVirtual(deadline) : stepRealTime(deadline);
}

bool SimLoop::stepVirtual(port::Millis deadline) {
  port::Task task;
  {
    std::lock_guard lock(mutex_);
    const port::Millis taskDue = tasks_.empty() ? kNever : tasks_.begin()->first.first;
    const port::Millis nextFrameDue = frameDue(nextFrame_);
    if (std::min(taskDue, nextFrameDue) > deadline) return false;
    // On a tie the task goes first, so a frame sees the work due at its own instant.
    if (taskDue <= nextFrameDue) {
      auto node = tasks_.extract(tasks_.begin());
      dueById_.erase(node.key().second);
      task = std::move(node.mapped());
      // The clock jumps straight to the due time, and never backwards if the task was already
      // overdue.
      now_ = std::max(now_.load(), taskDue);
      // The count starts afresh whenever the due time changes, so only tasks sharing one instant
      // add up towards the limit.
      if (burstAt_ != taskDue) {
        burstAt_ = taskDue;
        burstCount_ = 0;
      }
      if (++burstCount_ > kBurstLimit) fatal("a task keeps posting itself at the same instant");
    } else {
      now_ = nextFrameDue;
      ++nextFrame_;
    }
  }
  if (task) {
    task();
  } else {
    runFrame();
  }
  return true;
}

bool SimLoop::stepRealTime(port::Millis deadline) {
  std::unique_lock lock(mutex_);
  for (;;) {
    const port::Millis now = steadyUptime();
    const port::Millis taskDue = tasks_.empty() ? kNever : tasks_.begin()->first.first;
    const port::Millis nextFrameDue = frameDue(nextFrame_);
    // An overdue frame older than the task goes before it, the same order as in virtual mode.
    if (taskDue <= now && taskDue <= nextFrameDue) {
      auto node = tasks_.extract(tasks_.begin());
      dueById_.erase(node.key().second);
      port::Task task = std::move(node.mapped());
      lock.unlock();
      task();
      return true;
    }
    if (nextFrameDue <= now) {
      // Drop the frames that fell due while something else ran.
      while (frameDue(nextFrame_ + 1) <= now) ++nextFrame_;
      // Steps past the frame about to run. At 100 ms with frame 1 next, the loop above stops at
      // frame 6, due at 100; one frame runs and frame 7, due at 116, is next.
      ++nextFrame_;
      lock.unlock();
      runFrame();
      return true;
    }
    // Checked after the due work, so a deadline of now still runs what is already due.
    if (now >= deadline) return false;
    const port::Millis wakeAt = std::min({taskDue, nextFrameDue, deadline});
    // The wait releases the lock, so other threads can post; after any wake-up the loop reads the
    // clock and queue again.
    wake_.wait_until(lock, start_ + std::chrono::milliseconds(wakeAt));
  }
}

void SimLoop::settleClock(port::Millis deadline) {
  // Covers the stretch after the last event: advancing 10 ms from 0 with nothing due still leaves
  // the clock at 10.
  if (mode_ == Mode::Virtual) now_ = std::max(now_.load(), deadline);
}

void SimLoop::advance(port::Millis ms) {
  enter();
  const port::Millis deadline = uptimeMs() + std::max<port::Millis>(ms, 0);
  while (step(deadline)) {
  }
  settleClock(deadline);
  leave();
}

bool SimLoop::runUntilIdle(port::Millis limitMs) {
  enter();
  const port::Millis deadline = uptimeMs() + std::max<port::Millis>(limitMs, 0);
  bool idle = false;
  for (;;) {
    // Frames aren't counted as pending, so they don't keep the loop busy, though they do run while
    // a later task is awaited.
    if (pendingCount() == 0) {
      idle = true;
      break;
    }
    if (!step(deadline)) {
      settleClock(deadline);
      break;
    }
  }
  leave();
  return idle;
}

bool SimLoop::runUntil(const std::function<bool()>& done, port::Millis timeoutMs) {
  enter();
  const port::Millis deadline = uptimeMs() + std::max<port::Millis>(timeoutMs, 0);
  bool held = done();
  while (!held) {
    if (!step(deadline)) {
      settleClock(deadline);
      // Asked once more because settling the clock may itself have made the condition true.
      held = done();
      break;
    }
    held = done();
  }
  leave();
  return held;
}

}  // namespace sim
