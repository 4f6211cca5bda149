#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace port {

// The app's own directories. Files in them are read and written with the
// standard library; the device only says where they are.
struct Directories {
  std::filesystem::path documents;  // kept between runs
  std::filesystem::path temporary;  // may be cleared by the device
  std::filesystem::path resources;  // shipped with the app, read only
};

// The device's protected store for secrets (keychain, keystore, secret
// service), one secret per account name. A seam so that the saved password
// never lies in the app's files: tests keep it in memory, the desktop in
// the desktop's secret service.
class CredentialStore {
 public:
  virtual ~CredentialStore() = default;
  virtual bool store(const std::string& account, const std::string& secret) = 0;
  virtual std::optional<std::string> load(const std::string& account) const = 0;
  virtual bool remove(const std::string& account) = 0;
};

struct PixelSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// Reads what the app needs to know of an image file without drawing it. A
// seam because decoding images is the device's: tests read the simulated
// device's own image files.
class ImageInfo {
 public:
  virtual ~ImageInfo() = default;
  // The picture's size in pixels; none when the file is missing or not an
  // image the device can decode.
  virtual std::optional<PixelSize> pixelSize(const std::filesystem::path& file) const = 0;
};

}  // namespace port
