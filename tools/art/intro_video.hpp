#pragma once

#include <filesystem>
#include <string>

#include <QImage>

namespace art {

// The intro film: 420 x 610 units, 3 s at 30 frames a second.
inline constexpr int kVideoFrames = 90;
inline constexpr int kVideoFps = 30;

// Frame n of the film at 2 pixels per unit: the emblem drawn in gold on the
// dark ground, then filled, then the tagline.
QImage introFrame(int n);

// Encodes the film with ffmpeg (H.264, yuv420p, fast start) into
// resources/Lumo_intro_2.mp4. False, with a message, when ffmpeg is missing
// or fails.
bool writeIntroVideo(const std::filesystem::path& resources, std::string& error);

}  // namespace art
