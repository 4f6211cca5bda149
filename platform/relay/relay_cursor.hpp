#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace relay {

// Where a relay poll goes on from: the seq of the last notification handled,
// kept in a file together with the device token it belongs to, so that a
// restart does not hand over old notifications again, and a new token starts
// from the beginning.
class RelayCursor {
 public:
  explicit RelayCursor(std::filesystem::path file) : file_(std::move(file)) {}

  // The seq kept for `token`; 0 when none is, or it was kept for another.
  std::uint64_t kept(const std::string& token) const;
  // Keeps `since` for `token`; a file that cannot be written keeps nothing.
  void keep(const std::string& token, std::uint64_t since) const;

 private:
  std::filesystem::path file_;
};

}  // namespace relay
