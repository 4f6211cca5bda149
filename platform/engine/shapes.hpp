#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/display_object.hpp"
#include "platform/engine/image_sheet.hpp"

namespace engine {

// A filled rectangle.
class RectShape : public DisplayObject {
 public:
  static std::shared_ptr<RectShape> create(double width, double height) {
    return std::shared_ptr<RectShape>(new RectShape(width, height));
  }

  port::Size size() const override { return {width_, height_}; }
  void setSize(double width, double height) { width_ = width; height_ = height; }

  const port::Color& fillColor() const { return fill_; }
  void setFillColor(port::Color color) { fill_ = color; }
  const port::Color& strokeColor() const { return stroke_; }
  double strokeWidth() const { return strokeWidth_; }
  void setStroke(port::Color color, double width) { stroke_ = color; strokeWidth_ = width; }

  const char* kind() const override { return "rect"; }
  std::string describe() const override;

 private:
  RectShape(double width, double height) : width_(width), height_(height) {}
  double width_;
  double height_;
  port::Color fill_{1, 1, 1, 1};
  port::Color stroke_{0, 0, 0, 0};
  double strokeWidth_ = 0;
};

// What a picture shows: an image file, or one frame of an image sheet.
struct ImageFill {
  std::filesystem::path file;  // used when there is no sheet
  SheetPtr sheet;
  int frame = 0;               // 1-based frame number in `sheet`

  static ImageFill fromFile(std::filesystem::path file) { return {std::move(file), nullptr, 0}; }
  static ImageFill fromFrame(SheetPtr sheet, int frame) { return {{}, std::move(sheet), frame}; }
  // The frame's name, or the file's name without its folders.
  std::string name() const;
};

// A picture drawn at a given size.
class Image : public DisplayObject {
 public:
  static std::shared_ptr<Image> create(ImageFill fill, double width, double height) {
    return std::shared_ptr<Image>(new Image(std::move(fill), width, height));
  }

  port::Size size() const override { return {width_, height_}; }
  void setSize(double width, double height) { width_ = width; height_ = height; }

  const ImageFill& fill() const { return fill_; }
  // Shows another picture at the same size.
  void setFill(ImageFill fill) { fill_ = std::move(fill); }

  const char* kind() const override { return "image"; }
  std::string describe() const override { return fill_.name(); }

 private:
  Image(ImageFill fill, double width, double height)
      : fill_(std::move(fill)), width_(width), height_(height) {}
  ImageFill fill_;
  double width_;
  double height_;
};

using RectPtr = std::shared_ptr<RectShape>;
using ImagePtr = std::shared_ptr<Image>;

}  // namespace engine
