#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/group.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/engine/text.hpp"

namespace core {

// The on-screen console of myprint: 35 lines of 12-point text from the
// top-left corner of the visible area, over a half-transparent black band
// above everything on the stage. A message longer than 45 characters goes on
// over the following lines; when the console is full it scrolls up by one
// line. Consecutive messages alternate between white and yellow.
class DebugConsole {
 public:
  static constexpr std::size_t kLines = 35;
  static constexpr std::size_t kLineLength = 45;  // characters (code points)
  static constexpr double kFontSize = 12;
  static constexpr double kLineHeight = 14;

  explicit DebugConsole(engine::Runtime& runtime);
  DebugConsole(const DebugConsole&) = delete;
  DebugConsole& operator=(const DebugConsole&) = delete;
  ~DebugConsole();

  void write(std::string_view message);

  // The lines shown, top to bottom.
  std::vector<std::string> lines() const;

  // A message cut into console lines.
  static std::vector<std::string> wrap(std::string_view message);

 private:
  struct Line {
    std::string text;
    bool yellow = false;
  };
  void redraw();

  engine::Runtime& runtime_;
  engine::GroupPtr group_;
  std::vector<engine::TextPtr> texts_;
  std::deque<Line> lines_;
  bool nextYellow_ = false;
};

}  // namespace core
