#pragma once

#include <functional>

#include "platform/port/native_controls.hpp"

namespace web {

// A <video> element of the page, placed over the canvas. It plays muted, as
// browsers let a page play without a gesture.
class HtmlVideoPlayer final : public port::VideoPlayer {
 public:
  // `toPage` maps a rectangle in content units to CSS pixels of the page;
  // `urlOf` a file to its address.
  HtmlVideoPlayer(std::function<port::Rect(const port::Rect&)> toPage,
                  std::function<std::string(const std::filesystem::path&)> urlOf);
  ~HtmlVideoPlayer() override;

  void place(const port::NativePlacement& placement) override;
  void load(const std::filesystem::path& file) override;
  void play() override;
  void pause() override;
  void setListener(std::function<void(const port::VideoEvent&)> listener) override;

  // What the element reported: 0 ready, 1 ended, 2 failed.
  static void reported(int id, int what);

 private:
  int id_;
  std::function<port::Rect(const port::Rect&)> toPage_;
  std::function<std::string(const std::filesystem::path&)> urlOf_;
  std::function<void(const port::VideoEvent&)> listener_;
};

}  // namespace web
