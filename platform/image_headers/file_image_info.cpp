/*
 * Finds a picture's size from the leading structures of its file, without decoding any pixels. The
 * first two bytes settle whether it is a JPEG; otherwise six more must complete the PNG signature.
 * The reader for that format then continues from the stream's current position, so each step
 * relies on the earlier ones having consumed exactly their own bytes. A short read or an
 * unexpected value ends in an empty result.
 */
#include "platform/image_headers/file_image_info.hpp"

#include <array>
#include <cstdint>
#include <fstream>

namespace image_headers {
namespace {

using Bytes = std::array<unsigned char, 8>;

// `count` is at most 4, or the first bytes would be shifted out. The bytes 01 02 give 258.
std::uint32_t bigEndian(const unsigned char* bytes, int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
  return value;
}

// False also when the file ends before `count` bytes were read.
bool readBytes(std::ifstream& in, unsigned char* into, std::streamsize count) {
  return static_cast<bool>(in.read(reinterpret_cast<char*>(into), count));
}

std::optional<port::PixelSize> pngSize(std::ifstream& in) {
  // After the 8-byte signature: the IHDR chunk's length and type, then width
  // and height, 4 bytes each.
  std::array<unsigned char, 16> ihdr{};
  if (!readBytes(in, ihdr.data(), ihdr.size())) return std::nullopt;
  if (ihdr[4] != 'I' || ihdr[5] != 'H' || ihdr[6] != 'D' || ihdr[7] != 'R') return std::nullopt;
  const std::uint32_t width = bigEndian(&ihdr[8], 4);
  const std::uint32_t height = bigEndian(&ihdr[12], 4);
  // The upper bound keeps both casts to int from changing the value.
  if (width == 0 || height == 0 || width > 0x7fffffff || height > 0x7fffffff) return std::nullopt;
  return port::PixelSize{static_cast<int>(width), static_cast<int>(height)};
}

bool isStartOfFrame(unsigned char marker) {
  // C0 to CF, less DHT (C4), JPG (C8) and DAC (CC).
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Expects the stream just past the FF D8 start marker, then walks from segment to segment until
// one holds the frame's size.
std::optional<port::PixelSize> jpegSize(std::ifstream& in) {
  for (;;) {
    unsigned char byte = 0;
    if (!readBytes(in, &byte, 1)) return std::nullopt;
    if (byte != 0xFF) return std::nullopt;
    // Starts as FF so that the loop reads at least one byte.
    unsigned char marker = 0xFF;
    while (marker == 0xFF) {  // fill bytes
      if (!readBytes(in, &marker, 1)) return std::nullopt;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // end, or scan before a frame
    std::array<unsigned char, 2> lengthBytes{};
    if (!readBytes(in, lengthBytes.data(), 2)) return std::nullopt;
    const std::uint32_t length = bigEndian(lengthBytes.data(), 2);
    // The length counts its own two bytes; a smaller one would wrap around in the subtraction
    // below.
    if (length < 2) return std::nullopt;
    if (isStartOfFrame(marker)) {
      std::array<unsigned char, 5> frame{};  // precision, height, width
      // 7 is the two length bytes plus the five read here.
      if (length < 7 || !readBytes(in, frame.data(), frame.size())) return std::nullopt;
      const auto height = static_cast<int>(bigEndian(&frame[1], 2));
      const auto width = static_cast<int>(bigEndian(&frame[3], 2));
      if (width == 0 || height == 0) return std::nullopt;
      return port::PixelSize{width, height};
    }
    // Skips the rest of the segment: a length of 16 leaves 14 bytes to the next marker.
    if (!in.seekg(length - 2, std::ios::cur)) return std::nullopt;
  }
}

}  // namespace

std::optional<port::PixelSize> FileImageInfo::pixelSize(const std::filesystem::path& file) const {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  Bytes head{};
  if (!readBytes(in, head.data(), 2)) return std::nullopt;
  if (head[0] == 0xFF && head[1] == 0xD8) return jpegSize(in);
  static constexpr Bytes kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Fills in behind the two bytes already read, so the whole signature can be compared at once.
  if (!readBytes(in, head.data() + 2, 6) || head != kPngSignature) return std::nullopt;
  return pngSize(in);
}

}  // namespace image_headers
