/*
 * Renders each sheet once per scale into a transparent image and writes it to the file its
 * descriptor names. Frames are painted one after another through paintFrame, each in its own local
 * coordinates. The first unknown frame or failed write stops the run with the reason in error, and
 * files written before that stay on disk.
 */
#include "tools/art/sheet_images.hpp"

#include <QImage>
#include <QPainter>

#include "assets/sheets.hpp"
#include "tools/art/canvas.hpp"
#include "tools/art/frame_art.hpp"

namespace art {

bool writeSheets(const std::filesystem::path& resources, std::string& error) {
  for (const assets::SheetDescriptor& sheet : assets::allSheets()) {
    const assets::SheetRecord& record = sheet.getSheet();
    for (const int scale : kScales) {
      QImage image(record.sheetContentWidth * scale, record.sheetContentHeight * scale,
                   QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::transparent);
      QPainter p(&image);
      for (const assets::SheetFrame& frame : record.frames) {
        // Save and restore keep one frame's transform, clip, pen and brush from reaching the next.
        p.save();
        preparePainter(p, scale);
        // The clip is set before the translation because its rectangle is in sheet coordinates; it
        // keeps art from spilling into neighbouring frames.
        p.setClipRect(QRectF(frame.x, frame.y, frame.width, frame.height));
        p.translate(frame.x, frame.y);
        const bool known = paintFrame(p, frame.name, QSizeF(frame.width, frame.height));
        p.restore();
        if (!known) {
          error = "no art for frame " + frame.name + " of " + sheet.name();
          return false;
        }
      }
      // Painting has to be finished before the image is written.
      p.end();
      const std::filesystem::path file = resources / sheet.imageFile(scale == 1   ? assets::Scale::base
                                                                     : scale == 2 ? assets::Scale::x2
                                                                                  : assets::Scale::x4);
      if (!writeImage(image, file, error)) return false;
    }
  }
  return true;
}

}  // namespace art
