/*
 * Puts the engine's painter interface onto the page's canvas, using the fonts for text, the
 * resources for picture addresses and the pixel density to choose a sheet's variant. The painter
 * keeps no drawing state between calls: clips and masks are handed straight to the library.
 */
#pragma once

#include "platform/engine/painter.hpp"
#include "platform/web/canvas_text_layout.hpp"
#include "platform/web/served_resources.hpp"

namespace web {

// Draws on the page's canvas (2D context) through the device's JavaScript
// library; pictures are fetched as images the first time they are drawn.
class CanvasPainter final : public engine::Painter {
 public:
  CanvasPainter(const CanvasFonts& fonts, const ServedResources& resources, double pixelsPerUnit);

  void drawRect(const engine::Placement& at, const port::Rect& box, const port::Color& fill,
                const port::Color& stroke, double strokeWidth) override;
  void drawPicture(const engine::Placement& at, const port::Rect& box, const std::filesystem::path& file) override;
  void drawFrame(const engine::Placement& at, const port::Rect& box, const engine::ImageSheet* sheet,
                 int frame) override;
  void drawText(const engine::Placement& at, const port::Rect& box, const std::string& text,
                const engine::TextStyle& style) override;
  void pushClip(const engine::Affine& toSurface, const port::Rect& box) override;
  void popClip() override;
  void pushMask(const engine::PixelArea& area) override;
  void popMask(const engine::MaskSpec& mask, const engine::Affine& objectToLayer) override;

 private:
  // Marks the box of a picture without an address or of a frame the sheet lacks.
  void placeholder(const engine::Placement& at, const port::Rect& box);

  // Held by reference, so the fonts and the resources must outlive the painter.
  const CanvasFonts& fonts_;
  const ServedResources& resources_;
  // Set once at construction; another density takes another painter.
  double pixelsPerUnit_;
};

}  // namespace web
