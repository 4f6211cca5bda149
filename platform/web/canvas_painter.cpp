/*
 * Turns the engine's drawing calls into calls of the page's JavaScript library, flattening each
 * placement into six matrix numbers and an alpha. Pictures go by address: drawFrame takes it from
 * the served resources alone, drawPicture also from files the app wrote, and both fall back to a
 * placeholder box. Text is drawn line by line at the reference size of CanvasFonts, with the
 * transform bringing it to the size asked for.
 */
#include "platform/web/canvas_painter.hpp"

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/web/browser_calls.hpp"
#include "platform/web/browser_camera_calls.hpp"

namespace web {

// The placement's transform and alpha, as the library's calls take them.
#define WEB_PLACED(at)                                                                                   \
  (at).toSurface.m11, (at).toSurface.m12, (at).toSurface.m21, (at).toSurface.m22, (at).toSurface.dx, \
      (at).toSurface.dy, (at).alpha

namespace {

// Copies the library's string before freeing it. An empty result means no such file, which
// drawPicture turns into the placeholder.
std::string localPictureUrl(const std::filesystem::path& file) {
  char* made = web_local_picture_url(file.c_str());
  std::string url(made);
  std::free(made);
  return url;
}

}  // namespace

CanvasPainter::CanvasPainter(const CanvasFonts& fonts, const ServedResources& resources, double pixelsPerUnit)
    : fonts_(fonts), resources_(resources), pixelsPerUnit_(pixelsPerUnit) {}

void CanvasPainter::placeholder(const engine::Placement& at, const port::Rect& box) {
  web_draw_placeholder(WEB_PLACED(at), box.xMin, box.yMin, box.width(), box.height());
}

void CanvasPainter::drawRect(const engine::Placement& at, const port::Rect& box, const port::Color& fill,
                             const port::Color& stroke, double strokeWidth) {
  web_draw_rect(WEB_PLACED(at), box.xMin, box.yMin, box.width(), box.height(), fill.r, fill.g, fill.b, fill.a,
                stroke.r, stroke.g, stroke.b, stroke.a, strokeWidth);
}

void CanvasPainter::drawPicture(const engine::Placement& at, const port::Rect& box,
                                const std::filesystem::path& file) {
  std::optional<std::string> url = resources_.url(file);
  if (!url) url = localPictureUrl(file);  // a file the app wrote: a photo, a download
  if (url->empty()) return placeholder(at, box);
  // The zeros stand where drawFrame passes its part of the sheet; here no part is singled out.
  web_draw_image(WEB_PLACED(at), box.xMin, box.yMin, box.width(), box.height(), url->c_str(), 0, 0, 0, 0);
}

void CanvasPainter::drawFrame(const engine::Placement& at, const port::Rect& box, const engine::ImageSheet* sheet,
                              int frameNumber) {
  const engine::ImageSheet::Frame* frame = sheet != nullptr ? sheet->frame(frameNumber) : nullptr;
  if (frame == nullptr) return placeholder(at, box);
  // The variant for this density where the resources have it; the sheet's
  // content size is its base file's, a variant that many times larger.
  std::filesystem::path file = sheet->file();
  const std::string suffix = engine::resolutionSuffix(pixelsPerUnit_);
  // Without a variant among the resources the base file stays, and the size read below is then its
  // own.
  if (!suffix.empty() && resources_.has(engine::withSuffix(file, suffix))) file = engine::withSuffix(file, suffix);
  const std::optional<port::PixelSize> size = resources_.pixelSize(file);
  const std::optional<std::string> url = resources_.url(file);
  if (!size || !url) return placeholder(at, box);
  // Frames are given in the sheet's content units, the library wants pixels of the chosen file.
  // With a content width of 100 and a file 200 pixels wide the scale is 2, so a frame at x 10, 30
  // wide, is read from x 20, 60 wide. The ratio of widths serves both axes; a content width of 0
  // gives 1 rather than a division by zero.
  const double scale = sheet->contentWidth() > 0 ? static_cast<double>(size->width) / sheet->contentWidth() : 1.0;
  web_draw_image(WEB_PLACED(at), box.xMin, box.yMin, box.width(), box.height(), url->c_str(), frame->x * scale,
                 frame->y * scale, frame->width * scale, frame->height * scale);
}

void CanvasPainter::drawText(const engine::Placement& at, const port::Rect& box, const std::string& text,
                             const engine::TextStyle& style) {
  const engine::TextLines layout = fonts_.layout(style.font, style.fontSize, text, style.wrapWidth);
  // A size of zero or less would make the scale zero or negative, and the lines below divide by
  // it.
  if (layout.lines.empty() || style.fontSize <= 0) return;
  const double scale = style.fontSize / CanvasFonts::kReferencePixels;
  // The box's top left, then the reference size scaled to the style's.
  const engine::Placement lines{
      .toSurface = engine::Affine::scaling(scale, scale)
                       .then(engine::Affine::translation(box.xMin, box.yMin))
                       .then(at.toSurface),
      .alpha = at.alpha};
  // The layout is in the style's units, the drawing in reference units, so each length is divided
  // by the scale. At size 20 the scale is 0.2: a box 50 wide becomes 250, an ascent of 16 puts the
  // first baseline at 80.
  const double boxWidth = box.width() / scale;
  double baseline = layout.ascent / scale;
  for (const engine::TextLines::Line& line : layout.lines) {
    const double x = engine::alignedLineStart(style.align, boxWidth, line.width / scale);
    web_draw_text_line(WEB_PLACED(lines), style.font.c_str(), style.color.r, style.color.g, style.color.b,
                       style.color.a, x, baseline, line.text.c_str());
    baseline += layout.lineHeight / scale;
  }
}

void CanvasPainter::pushClip(const engine::Affine& toSurface, const port::Rect& box) {
  web_push_clip(toSurface.m11, toSurface.m12, toSurface.m21, toSurface.m22, toSurface.dx, toSurface.dy, box.xMin,
                box.yMin, box.width(), box.height());
}

void CanvasPainter::popClip() { web_pop_clip(); }

void CanvasPainter::pushMask(const engine::PixelArea& area) {
  web_push_mask(area.x, area.y, area.width, area.height);
}

// A mask file without a served address is passed on as an empty string, so the pop still reaches
// the library and answers its push.
void CanvasPainter::popMask(const engine::MaskSpec& mask, const engine::Affine& objectToLayer) {
  const std::optional<std::string> url = resources_.url(mask.file);
  const engine::Affine& m = objectToLayer;
  web_pop_mask(url.value_or("").c_str(), m.m11, m.m12, m.m21, m.m22, m.dx, m.dy, mask.x, mask.y, mask.scaleX,
               mask.scaleY);
}

#undef WEB_PLACED

}  // namespace web
