#pragma once

#include <filesystem>

namespace port {

// The app's own directories. Files in them are read and written with the
// standard library; the device only says where they are.
struct Directories {
  std::filesystem::path documents;  // kept between runs
  std::filesystem::path temporary;  // may be cleared by the device
  std::filesystem::path resources;  // shipped with the app, read only
};

}  // namespace port
