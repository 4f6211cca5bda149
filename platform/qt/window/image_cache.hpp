#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include <QImage>
#include <QRectF>

#include "platform/engine/image_sheet.hpp"

namespace desktop {

// Decoded pictures for the renderer, each file decoded once while it stays
// as it was. A file is known by its path together with its modification
// time and size, so a file written anew (the camera's next photo in the
// same file, a download that arrived) is decoded again. A file that cannot
// be read is remembered as a null image, so it is not tried at every frame.
//
// Looking at the files costs a system call each, so it happens at most once
// a frame: beginFrame() starts a new frame, and within it a file already
// looked at is taken as it was.
class ImageCache {
 public:
  // The picture of a file; null when it cannot be read.
  const QImage& image(const std::filesystem::path& file);

  // A mask made from a file: its luminance as alpha (white shows, black
  // hides). Null when the file cannot be read.
  const QImage& mask(const std::filesystem::path& file);

  // Where a sheet frame's pixels are: the "@2x"/"@4x" variant for the density
  // when that file exists (its frame rectangle scaled to it), else the base
  // file. `image` is null when neither can be read or the frame is unknown.
  struct FrameSource {
    const QImage* image = nullptr;
    QRectF rect;
  };
  FrameSource frame(const engine::ImageSheet& sheet, int frameNumber, double pixelsPerUnit);

  // The files are looked at again from now on (once each).
  void beginFrame() { ++frame_; }

  // Before a frame is drawn, the files it will draw: those not yet decoded
  // (or written anew) are decoded together by decodeWanted(), side by side.
  void want(const std::filesystem::path& file);
  void want(const engine::ImageSheet& sheet, double pixelsPerUnit);
  void decodeWanted();

  // How many times a file was decoded (mask making excluded).
  int decodes() const { return decodes_; }

  void clear();

 private:
  // What a file was when it was looked at: its modification time and size.
  struct Stamp {
    std::int64_t modifiedNs = 0;
    std::int64_t size = -1;  // -1: no such file
    bool operator==(const Stamp&) const = default;
  };
  struct Entry {
    Stamp stamp;
    std::uint64_t seenInFrame = 0;
    bool looked = false;
    bool stale = false;  // looked at, not yet decoded as it is now
    QImage image;
    bool maskMade = false;
    QImage mask;
  };
  // The entry of `file`, decoded anew when the file changed since.
  Entry& entry(const std::filesystem::path& file);
  // The entry of `file`, its stamp taken once a frame; stale when the file
  // is to be decoded.
  Entry& lookAt(const std::string& key);
  void store(Entry& found, QImage image);
  static QImage decodeFile(const std::string& file);
  // The file a sheet's frames come from at that density.
  std::filesystem::path sheetFile(const engine::ImageSheet& sheet, double pixelsPerUnit);
  // The "@2x"/"@4x" file for `file`, when it exists (looked at once a frame).
  const std::filesystem::path* variant(const std::filesystem::path& file, const std::string& suffix);

  struct Variant {
    std::uint64_t seenInFrame = 0;
    bool exists = false;
    std::filesystem::path file;
  };

  std::unordered_map<std::string, Entry> entries_;
  std::unordered_map<std::string, Variant> variants_;
  std::vector<std::string> wanted_;
  std::uint64_t frame_ = 1;
  int decodes_ = 0;
};

}  // namespace desktop
