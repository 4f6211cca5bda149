#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/group.hpp"
#include "platform/engine/image_sheet.hpp"
#include "platform/engine/native_node.hpp"
#include "platform/engine/shapes.hpp"
#include "platform/engine/sprite.hpp"
#include "platform/engine/text.hpp"
#include "platform/port/device.hpp"

namespace engine {

// Makes display objects. Each factory puts the new object into `parent` when
// one is given; relative file names are taken in the resource directory.
class Display {
 public:
  explicit Display(port::Device& device) : device_(device) {}

  GroupPtr newGroup(Group* parent = nullptr) const;
  ContainerPtr newContainer(double width, double height, Group* parent = nullptr) const;
  RectPtr newRect(double x, double y, double width, double height, Group* parent = nullptr) const;
  // A picture of a file at the given size, centred on (0, 0).
  ImagePtr newImageRect(const std::filesystem::path& file, double width, double height,
                        Group* parent = nullptr) const;
  // A picture of a file at its own size (its pixels as content units); null
  // when the device cannot read the file.
  ImagePtr newImage(const std::filesystem::path& file, Group* parent = nullptr) const;
  // A sheet frame at the frame's own size.
  ImagePtr newFrame(const SheetPtr& sheet, int frame, Group* parent = nullptr) const;
  SpritePtr newSprite(const SheetPtr& sheet, std::vector<SpriteSequence> sequences,
                      Group* parent = nullptr) const;
  TextPtr newText(std::string text, TextStyle style, Group* parent = nullptr) const;

  std::shared_ptr<TextFieldNode> newTextField(double x, double y, double width, double height,
                                              Group* parent = nullptr) const;
  std::shared_ptr<TextBoxNode> newTextBox(double x, double y, double width, double height,
                                          Group* parent = nullptr) const;
  std::shared_ptr<WebViewNode> newWebView(double x, double y, double width, double height,
                                          Group* parent = nullptr) const;
  std::shared_ptr<VideoNode> newVideo(double x, double y, double width, double height,
                                      Group* parent = nullptr) const;
  std::shared_ptr<MapNode> newMapView(double x, double y, double width, double height,
                                      Group* parent = nullptr) const;

  // A file name taken in the resource directory unless it is absolute.
  std::filesystem::path resource(const std::filesystem::path& file) const;

 private:
  port::Device& device_;
};

}  // namespace engine
