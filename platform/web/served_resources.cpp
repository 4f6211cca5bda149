/*
 * Answers for the size and address of resource files that the page serves. The constructor reads
 * the size table once; lookups then turn a path into a name relative to the resources folder,
 * which is both the table's key and the tail of the address. Files outside that folder have no
 * address, and their size comes from their own header.
 */
#include "platform/web/served_resources.hpp"

#include "platform/image_headers/file_image_info.hpp"

#include <fstream>
#include <iterator>
#include <utility>

#include "platform/port/json_reader.hpp"

namespace web {

ServedResources::ServedResources(std::filesystem::path folder, std::string urlBase)
    : folder_(std::move(folder)), urlBase_(std::move(urlBase)) {
  std::ifstream in(folder_ / "image-sizes.json", std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const nlohmann::json table = port::readJson(text);
  // Without a table the object still works: addresses are given, but sizes of resources are
  // unknown.
  if (!table.is_object()) return;
  for (const auto& [name, size] : table.items()) {
    // An entry must be two whole numbers, width and height; others are skipped and the rest kept.
    if (!size.is_array() || size.size() != 2 || !size[0].is_number_integer() || !size[1].is_number_integer()) {
      continue;
    }
    sizes_[name] = {size[0].get<int>(), size[1].get<int>()};
  }
}

std::optional<std::string> ServedResources::relative(const std::filesystem::path& file) const {
  const std::filesystem::path inside = file.lexically_normal().lexically_relative(folder_);
  // With the folder /resources, /resources/img/a.png gives img/a.png, while /documents/p.jpg gives
  // ../documents/p.jpg and counts as outside.
  if (inside.empty() || inside.native().starts_with("..")) return std::nullopt;
  return inside.generic_string();
}

std::optional<port::PixelSize> ServedResources::pixelSize(const std::filesystem::path& file) const {
  const std::optional<std::string> name = relative(file);
  // A file the app wrote (a photo in the documents) is in the page's own
  // file system: its header says its size.
  if (!name) return image_headers::FileImageInfo().pixelSize(file);
  const auto found = sizes_.find(*name);
  if (found == sizes_.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> ServedResources::url(const std::filesystem::path& file) const {
  const std::optional<std::string> name = relative(file);
  if (!name) return std::nullopt;
  return urlBase_ + *name;
}

}  // namespace web
