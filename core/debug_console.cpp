/*
 * Shows diagnostic messages on the stage as a scrolling block of text lines. The constructor
 * creates a fixed set of text objects once; each write wraps its message, appends the pieces to a
 * bounded queue and copies the queue into those objects. The group belongs to the console and
 * leaves the stage with it.
 */
#include "core/debug_console.hpp"

namespace core {
namespace {

constexpr port::Color kWhite{1, 1, 1, 1};
constexpr port::Color kYellow{1, 1, 0, 1};

// UTF-8 continuation bytes have the form 10xxxxxx; they belong to the character before them and
// must not count as characters.
bool continuesCodePoint(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

DebugConsole::DebugConsole(engine::Runtime& runtime) : runtime_(runtime) {
  const engine::Display& display = runtime_.display();
  const port::Point origin = runtime_.stage().mapping().screenOrigin();
  const port::Size content = runtime_.stage().contentSize();
  group_ = display.newGroup(&runtime_.stage());
  group_->setId("debug-console");
  // The origin is negative where the visible area reaches beyond the content: a content width of
  // 320 with origin -20 gives a band 360 wide.
  const double width = content.width - 2 * origin.x;
  auto band = display.newRect(origin.x, origin.y, width, kLines * kLineHeight, group_.get());
  band->setAnchor(0, 0);
  band->setFillColor({0, 0, 0, 0.5});
  engine::TextStyle style;
  style.fontSize = kFontSize;
  for (std::size_t i = 0; i < kLines; ++i) {
    auto text = display.newText("", style, group_.get());
    text->setAnchor(0, 0);
    text->setPosition(origin.x + 2, origin.y + static_cast<double>(i) * kLineHeight);
    texts_.push_back(std::move(text));
  }
}

DebugConsole::~DebugConsole() { group_->removeSelf(); }

std::vector<std::string> DebugConsole::wrap(std::string_view message) {
  std::vector<std::string> out;
  std::string line;
  std::size_t count = 0;
  for (std::size_t i = 0; i < message.size(); ++i) {
    const char c = message[i];
    if (c == '\n') {
      out.push_back(std::move(line));
      // A moved-from string has no guaranteed content, so it is cleared before reuse.
      line.clear();
      count = 0;
      continue;
    }
    if (!continuesCodePoint(c)) {
      // The break waits for the next character, so 45 characters stay on one line, 46 give lines
      // of 45 and 1, and no multi-byte character is split.
      if (count == kLineLength) {
        out.push_back(std::move(line));
        line.clear();
        count = 0;
      }
      ++count;
    }
    line += c;
  }
  // The rest is added even when empty, so an empty message still takes up one line.
  out.push_back(std::move(line));
  return out;
}

void DebugConsole::write(std::string_view message) {
  // The colour is fixed per message, so all its wrapped pieces share it.
  const bool yellow = nextYellow_;
  nextYellow_ = !nextYellow_;
  for (std::string& text : wrap(message)) {
    lines_.push_back({std::move(text), yellow});
    if (lines_.size() > kLines) lines_.pop_front();
  }
  redraw();
}

std::vector<std::string> DebugConsole::lines() const {
  std::vector<std::string> out;
  for (const Line& line : lines_) out.push_back(line.text);
  return out;
}

void DebugConsole::redraw() {
  for (std::size_t i = 0; i < texts_.size(); ++i) {
    if (i < lines_.size()) {
      texts_[i]->setText(lines_[i].text);
      texts_[i]->setColor(lines_[i].yellow ? kYellow : kWhite);
    } else {
      texts_[i]->setText("");
    }
  }
  group_->toFront();
}

}  // namespace core
