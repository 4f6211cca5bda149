#pragma once

#include <functional>
#include <utility>

namespace relay {

// The app's badge number, never below zero; the listener hears of every
// change. A notification from the relay raises it by one before the app gets
// it, as a phone's system does.
class Badge {
 public:
  explicit Badge(std::function<void(int)> listener = {}) : listener_(std::move(listener)) {}

  void set(int number);
  void raise() { set(number_ + 1); }
  int number() const { return number_; }
  void setListener(std::function<void(int)> listener) { listener_ = std::move(listener); }

 private:
  int number_ = 0;
  std::function<void(int)> listener_;
};

}  // namespace relay
