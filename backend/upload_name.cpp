/*
 * Checks a local file name, derives the name to store it under, and picks a media type from its
 * extension. The functions share no state and work byte by byte.
 */
#include "backend/upload_name.hpp"

#include <array>
#include <cctype>
#include <utility>

namespace backend {

bool isLocalFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The explicit length 3 keeps the NUL in the set; without it the view would end after the
  // backslash.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string uploadName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (const char c : name) {
    const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '-' || c == '_';
    // Each byte outside the set is replaced singly, so a two-byte UTF-8 letter becomes "__".
    out += safe ? c : '_';
  }
  if (out.empty()) return "file";
  if (out.front() == '.' || out.front() == '-') out.front() = '_';
  return out;
}

std::string contentTypeFor(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kTypes{{
      {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},
      {"png", "image/png"},
      {"gif", "image/gif"},
      {"webp", "image/webp"},
      {"heic", "image/heic"},
      {"pdf", "application/pdf"},
      {"txt", "text/plain"},
      {"json", "application/json"},
      {"mp4", "video/mp4"},
  }};
  // Only the part after the last dot counts: "a.tar.PNG" gives "png", and "photo." gives an empty
  // extension that matches no entry.
  const auto dot = name.rfind('.');
  if (dot != std::string_view::npos) {
    std::string extension;
    for (const char c : name.substr(dot + 1)) {
      extension += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const auto& [known, type] : kTypes) {
      if (extension == known) return std::string(type);
    }
  }
  return "application/octet-stream";
}

}  // namespace backend
