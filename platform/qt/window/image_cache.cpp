/*
 * Turns file paths into decoded images and masks, kept in one map of entries. A lookup passes
 * through lookAt(), which takes the file's stamp and marks a changed entry stale, then store(),
 * which puts in the new image and clears the mark. want() and decodeWanted() do this ahead of the
 * drawing, and what they leave stale is decoded by entry() on first use. Images are handed out as
 * references or pointers into the map, so clear() ends them and a new decode changes what they
 * show.
 */
#include "platform/qt/window/image_cache.hpp"

#include <algorithm>
#include <future>
#include <vector>
#include <system_error>

#include <sys/stat.h>

#include <QString>

namespace desktop {
namespace {

QImage makeMask(const QImage& source) {
  if (source.isNull()) return {};
  // Luminance over an opaque black ground: transparent parts hide too.
  QImage flat(source.size(), QImage::Format_RGB32);
  flat.fill(Qt::black);
  for (int y = 0; y < source.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    auto* out = reinterpret_cast<QRgb*>(flat.scanLine(y));
    // The source must be 32-bit premultiplied, as decodeFile() leaves it. White at half alpha is
    // stored as about 128 a channel, so the plain copy already gives the gray that half shows.
    for (int x = 0; x < source.width(); ++x) out[x] = in[x];  // premultiplied over black
  }
  const QImage gray = flat.convertToFormat(QImage::Format_Grayscale8);
  QImage alpha(gray.size(), QImage::Format_Alpha8);
  for (int y = 0; y < gray.height(); ++y) {
    std::copy_n(gray.constScanLine(y), gray.width(), alpha.scanLine(y));
  }
  return alpha;
}

}  // namespace

// Touches no member, so decodeWanted() can run several of these at once.
QImage ImageCache::decodeFile(const std::string& file) {
  QImage decoded(QString::fromStdString(file));
  if (!decoded.isNull()) decoded = decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return decoded;
}

ImageCache::Entry& ImageCache::lookAt(const std::string& key) {
  Entry& found = entries_[key];
  // frame_ starts at 1 and a new entry at 0, so a new entry always goes on to the stat call.
  if (found.seenInFrame == frame_) return found;
  found.seenInFrame = frame_;

  Stamp stamp;
  struct stat info {};
  if (::stat(key.c_str(), &info) == 0) {
    stamp = {static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
             static_cast<std::int64_t>(info.st_size)};
  }
  if (found.looked && stamp == found.stamp) return found;
  // First looked at, or written anew since: to be decoded (again). A
  // missing file is remembered as such and not tried until it is there.
  found.looked = true;
  found.stamp = stamp;
  // The old image stays in the entry until store() replaces it.
  found.stale = true;
  return found;
}

// The mask was made from the old image, so it is dropped here and made again when next asked for.
void ImageCache::store(Entry& found, QImage image) {
  found.stale = false;
  found.mask = QImage();
  found.maskMade = false;
  found.image = std::move(image);
  // The null image kept for a missing file is no decode and is not counted.
  if (found.stamp.size >= 0) ++decodes_;
}

ImageCache::Entry& ImageCache::entry(const std::filesystem::path& file) {
  const std::string key = file.string();
  Entry& found = lookAt(key);
  if (found.stale) store(found, found.stamp.size >= 0 ? decodeFile(key) : QImage());
  return found;
}

void ImageCache::want(const std::filesystem::path& file) {
  const std::string key = file.string();
  const Entry& found = lookAt(key);
  // A missing file needs no decoding: entry() stores a null image for it.
  if (!found.stale || found.stamp.size < 0) return;
  if (std::find(wanted_.begin(), wanted_.end(), key) == wanted_.end()) wanted_.push_back(key);
}

void ImageCache::want(const engine::ImageSheet& sheet, double pixelsPerUnit) { want(sheetFile(sheet, pixelsPerUnit)); }

void ImageCache::decodeWanted() {
  // A single file gains nothing from a thread; its entry stays stale and entry() decodes it when
  // it is drawn.
  if (wanted_.size() > 1) {
    // Side by side: a screen that first shows three sheets waits for the
    // longest of them, not for all three in turn.
    std::vector<std::future<QImage>> decoding;
    decoding.reserve(wanted_.size());
    for (const std::string& key : wanted_) decoding.push_back(std::async(std::launch::async, decodeFile, key));
    // Only this thread writes to the map; the workers get a copy of the path and return an image.
    for (std::size_t i = 0; i < wanted_.size(); ++i) store(entries_[wanted_[i]], decoding[i].get());
  }
  wanted_.clear();
}

const QImage& ImageCache::image(const std::filesystem::path& file) { return entry(file).image; }

const QImage& ImageCache::mask(const std::filesystem::path& file) {
  Entry& found = entry(file);
  if (!found.maskMade) {
    found.mask = makeMask(found.image);
    found.maskMade = true;
  }
  return found.mask;
}

const std::filesystem::path* ImageCache::variant(const std::filesystem::path& file, const std::string& suffix) {
  Variant& found = variants_[file.string() + '\n' + suffix];
  if (found.seenInFrame != frame_) {
    found.seenInFrame = frame_;
    if (found.file.empty()) found.file = engine::withSuffix(file, suffix);
    // With an error code, a failed check counts as a missing variant instead of throwing.
    std::error_code ec;
    found.exists = std::filesystem::exists(found.file, ec);
  }
  return found.exists ? &found.file : nullptr;
}

std::filesystem::path ImageCache::sheetFile(const engine::ImageSheet& sheet, double pixelsPerUnit) {
  const std::string suffix = engine::resolutionSuffix(pixelsPerUnit);
  if (!suffix.empty()) {
    if (const std::filesystem::path* larger = variant(sheet.file(), suffix)) return *larger;
  }
  return sheet.file();
}

ImageCache::FrameSource ImageCache::frame(const engine::ImageSheet& sheet, int frameNumber,
                                          double pixelsPerUnit) {
  FrameSource source;
  const engine::ImageSheet::Frame* frame = sheet.frame(frameNumber);
  if (frame == nullptr) return source;

  const QImage* picture = nullptr;
  // A variant that exists but cannot be decoded falls through to the base file below.
  if (const std::filesystem::path file = sheetFile(sheet, pixelsPerUnit); file != sheet.file()) {
    const QImage& decoded = image(file);
    if (!decoded.isNull()) picture = &decoded;
  }
  if (picture == nullptr) {
    const QImage& decoded = image(sheet.file());
    if (decoded.isNull()) return source;
    picture = &decoded;
  }
  // The sheet's content size is the base file's; a variant is that many
  // times larger.
  const double scale = sheet.contentWidth() > 0
                           ? static_cast<double>(picture->width()) / sheet.contentWidth()
                           : 1.0;
  // With a content width of 512 and a picture 1024 wide the scale is 2, so a frame at x 10, 32
  // wide, is read at x 20, 64 wide.
  source.image = picture;
  source.rect = QRectF(frame->x * scale, frame->y * scale, frame->width * scale,
                       frame->height * scale);
  return source;
}

void ImageCache::clear() {
  wanted_.clear();
  entries_.clear();
  variants_.clear();
}

}  // namespace desktop
