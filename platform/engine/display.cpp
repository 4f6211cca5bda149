/*
 * Builds display objects in a common order: find the file, size or native control, create the
 * object, position it if coordinates were given, then insert it into the optional parent. File
 * names pass through resource(), and native controls share one helper that wraps them in a node.
 * Display keeps no list of what it makes, so an object without a parent lives only as long as the
 * caller holds the returned pointer.
 */
#include "platform/engine/display.hpp"

#include <utility>

namespace engine {
namespace {

// Passes a null object through untouched, so a factory can hand over whatever create returned. The
// parent and the caller then share the same object.
template <class T>
std::shared_ptr<T> placed(std::shared_ptr<T> object, Group* parent) {
  if (object && parent != nullptr) parent->insert(object);
  return object;
}

// Ownership of the control moves into the node. Without a control nothing is created or inserted,
// so callers of the five native factories below must test the result for null.
template <class Control>
std::shared_ptr<NativeNode<Control>> nativeNode(std::unique_ptr<Control> control, double x,
                                                double y, double width, double height,
                                                const char* kind, Group* parent) {
  if (!control) return nullptr;  // the device has no such control
  auto node = NativeNode<Control>::create(std::move(control), width, height, kind);
  node->setPosition(x, y);
  return placed(std::move(node), parent);
}

}  // namespace

std::filesystem::path Display::resource(const std::filesystem::path& file) const {
  if (file.is_absolute()) return file;
  return device_.directories().resources / file;
}

GroupPtr Display::newGroup(Group* parent) const { return placed(Group::create(), parent); }

ContainerPtr Display::newContainer(double width, double height, Group* parent) const {
  return placed(Container::create(width, height), parent);
}

RectPtr Display::newRect(double x, double y, double width, double height, Group* parent) const {
  auto rect = RectShape::create(width, height);
  // The position is set before insertion, so the rectangle already stands in its place when it
  // joins the parent.
  rect->setPosition(x, y);
  return placed(std::move(rect), parent);
}

// The size comes from the caller, so the file isn't measured here, and an unreadable one doesn't
// lead to the early null of newImage.
ImagePtr Display::newImageRect(const std::filesystem::path& file, double width, double height,
                               Group* parent) const {
  return placed(Image::create(ImageFill::fromFile(resource(file)), width, height), parent);
}

ImagePtr Display::newImage(const std::filesystem::path& file, Group* parent) const {
  // The path is resolved once, so the file that is measured is also the one that fills the image.
  const std::filesystem::path path = resource(file);
  const std::optional<port::PixelSize> pixels = device_.imageInfo().pixelSize(path);
  if (!pixels) return nullptr;
  return placed(Image::create(ImageFill::fromFile(path), pixels->width, pixels->height), parent);
}

ImagePtr Display::newFrame(const SheetPtr& sheet, int frame, Group* parent) const {
  // A null sheet and a frame number the sheet lacks both leave f null. An image is still created
  // and inserted, at 0 by 0, where newImage would return null and leave the parent unchanged.
  const ImageSheet::Frame* f = sheet ? sheet->frame(frame) : nullptr;
  // A frame the sheet lacks shows nothing, at no size.
  const double width = f != nullptr ? f->width : 0;
  const double height = f != nullptr ? f->height : 0;
  return placed(Image::create(ImageFill::fromFrame(sheet, frame), width, height), parent);
}

SpritePtr Display::newSprite(const SheetPtr& sheet, std::vector<SpriteSequence> sequences,
                             Group* parent) const {
  return placed(Sprite::create(sheet, std::move(sequences)), parent);
}

TextPtr Display::newText(std::string text, TextStyle style, Group* parent) const {
  // The device's text measurer goes in with the string and style, since the size of a text depends
  // on how the device lays it out.
  return placed(Text::create(device_.textMeasurer(), std::move(text), std::move(style)), parent);
}

std::shared_ptr<TextFieldNode> Display::newTextField(double x, double y, double width,
                                                     double height, Group* parent) const {
  return nativeNode(device_.nativeUi().createTextField(), x, y, width, height, "textfield", parent);
}

std::shared_ptr<TextBoxNode> Display::newTextBox(double x, double y, double width, double height,
                                                 Group* parent) const {
  return nativeNode(device_.nativeUi().createTextBox(), x, y, width, height, "textbox", parent);
}

std::shared_ptr<WebViewNode> Display::newWebView(double x, double y, double width, double height,
                                                 Group* parent) const {
  return nativeNode(device_.nativeUi().createWebView(), x, y, width, height, "webview", parent);
}

std::shared_ptr<VideoNode> Display::newVideo(double x, double y, double width, double height,
                                             Group* parent) const {
  return nativeNode(device_.nativeUi().createVideoPlayer(), x, y, width, height, "video", parent);
}

std::shared_ptr<MapNode> Display::newMapView(double x, double y, double width, double height,
                                             Group* parent) const {
  return nativeNode(device_.nativeUi().createMapView(), x, y, width, height, "map", parent);
}

}  // namespace engine
