/*
 * Negative numbers become zero, and the listener runs only after a change.
 */
#include "platform/relay/badge.hpp"

#include <algorithm>

namespace relay {

void Badge::set(int number) {
  number = std::max(0, number);
  if (number == number_) return;
  number_ = number;
  if (listener_) listener_(number_);
}

}  // namespace relay
