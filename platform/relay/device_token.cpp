/*
 * Keeps one random token per file: a well-formed first line is returned as it is, anything else is
 * replaced by a newly minted token. The new token is returned whether or not it could be saved.
 */
#include "platform/relay/device_token.hpp"

#include <algorithm>
#include <fstream>
#include <random>
#include <system_error>

namespace relay {
namespace {

constexpr std::size_t kTokenLength = 64;

// Uppercase digits fail too, so a file holding them gets a new token.
bool isToken(const std::string& text) {
  return text.size() == kTokenLength && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

}  // namespace

std::string mintDeviceToken() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::random_device source;
  std::uniform_int_distribution<int> digit(0, 15);
  std::string token;
  token.reserve(kTokenLength);
  for (std::size_t i = 0; i < kTokenLength; ++i) token += kHex[digit(source)];
  return token;
}

std::string keepDeviceToken(const std::filesystem::path& file, bool* kept) {
  std::string token;
  if (std::ifstream in(file); in) std::getline(in, token);
  if (isToken(token)) {
    if (kept != nullptr) *kept = true;
    return token;
  }

  token = mintDeviceToken();
  std::error_code ignored;
  // A failure here needs no check of its own: the staging file then cannot be opened and `written`
  // stays false.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
  // Written beside the file and renamed over it, so a torn write leaves no
  // half token behind.
  auto staging = file;
  // Staying in the same directory keeps the rename within one filesystem.
  staging += ".new";
  bool written = false;
  if (std::ofstream out(staging, std::ios::trunc); out) {
    out << token << '\n';
    // Flushing first brings a write error to light before the rename replaces the old file.
    written = static_cast<bool>(out.flush());
  }
  std::error_code renamed;
  if (written) std::filesystem::rename(staging, file, renamed);
  if (!written || renamed) std::filesystem::remove(staging, ignored);
  if (kept != nullptr) *kept = written && !renamed;
  return token;
}

}  // namespace relay
