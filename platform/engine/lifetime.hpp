#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Marks how long something lasts (a screen's view, an overlay). Callbacks
// guarded by it do nothing once it has ended, so a network result or timer
// that arrives after its screen was left touches nothing that is gone.
class Lifetime {
 public:
  Lifetime() : token_(std::make_shared<char>(0)) {}
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  ~Lifetime() { end(); }

  bool alive() const { return token_ != nullptr; }

  // Ends it: guarded callbacks stop running and every onEnd action runs once.
  void end();
  // Starts a fresh life after end(); callbacks guarded before stay dead.
  void renew();

  // Runs `action` when this lifetime ends (at once if it already has).
  void onEnd(std::function<void()> action);

  // Wraps `f` so that it runs only while this lifetime lasts.
  template <class F>
  auto guard(F f) const {
    return [weak = std::weak_ptr<char>(token_), f = std::move(f)](auto&&... args) {
      if (weak.lock()) f(std::forward<decltype(args)>(args)...);
    };
  }

 private:
  std::shared_ptr<char> token_;
  std::vector<std::function<void()>> onEnd_;
};

}  // namespace engine
