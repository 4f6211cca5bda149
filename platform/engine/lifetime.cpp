#include "platform/engine/lifetime.hpp"

namespace engine {

void Lifetime::end() {
  if (!token_) return;
  token_.reset();
  // Actions may add more (they run at once then) or end nothing further.
  std::vector<std::function<void()>> actions;
  actions.swap(onEnd_);
  for (auto& action : actions) {
    if (action) action();
  }
}

void Lifetime::renew() {
  end();
  token_ = std::make_shared<char>(0);
}

void Lifetime::onEnd(std::function<void()> action) {
  if (!action) return;
  if (!alive()) {
    action();
    return;
  }
  onEnd_.push_back(std::move(action));
}

}  // namespace engine
