#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/port/image_info.hpp"

namespace web {

// The app's resources as the page has them: served beside it, not in its
// file system. What is known of them without a download is the table of
// image sizes (image-sizes.json, made with the resources and put in the
// resources folder before the app starts).
class ServedResources final : public port::ImageInfo {
 public:
  // `folder` is where the app sees its resources; `urlBase` where the page
  // fetches them ("resources/").
  ServedResources(std::filesystem::path folder, std::string urlBase);

  std::optional<port::PixelSize> pixelSize(const std::filesystem::path& file) const override;

  // The address of a resource file; none for a file outside the resources.
  std::optional<std::string> url(const std::filesystem::path& file) const;
  bool has(const std::filesystem::path& file) const { return pixelSize(file).has_value(); }
  std::size_t imageCount() const { return sizes_.size(); }

 private:
  std::optional<std::string> relative(const std::filesystem::path& file) const;

  std::filesystem::path folder_;
  std::string urlBase_;
  std::map<std::string, port::PixelSize> sizes_;
};

}  // namespace web
