/*
 * Draws 24 characters independently from a 64-character alphabet to name one order attempt.
 * isKey() in the pending order's file accepts the same alphabet, so the two must change together.
 */
#include "core/order_key.hpp"

#include <random>

namespace core {

std::string newOrderKey() {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::random_device source;  // the system's random source
  std::uniform_int_distribution<int> pick(0, 63);
  std::string key(24, ' ');
  for (char& c : key) c = kAlphabet[pick(source)];
  return key;
}

}  // namespace core
