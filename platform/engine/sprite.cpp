/*
 * Computes a sprite's frame from the time since its run began, so a late pulse skips frames and
 * does not slow the animation. play, setSequence and setFrameInSequence only mark where a run
 * starts; the stage's next advanceTo starts the clock. The stage holds plain pointers to its
 * sprites, so attaching and detaching must stay paired.
 */
#include "platform/engine/sprite.hpp"

#include <algorithm>
#include <utility>

#include "platform/engine/stage.hpp"

namespace engine {

std::shared_ptr<Sprite> Sprite::create(SheetPtr sheet, std::vector<SpriteSequence> sequences) {
  return std::shared_ptr<Sprite>(new Sprite(std::move(sheet), std::move(sequences)));
}

Sprite::Sprite(SheetPtr sheet, std::vector<SpriteSequence> sequences)
    : sheet_(std::move(sheet)), sequences_(std::move(sequences)) {
  // sequence() needs at least one entry; an empty or missing sheet still gets a run of one frame.
  if (sequences_.empty()) {
    const int frames = sheet_ ? sheet_->frameCount() : 1;
    sequences_.push_back(SpriteSequence{"default", 1, std::max(frames, 1), 1000, 0});
  }
}

Sprite::~Sprite() {
  if (attachedTo_ != nullptr) attachedTo_->detachSprite(this);
}

port::Size Sprite::size() const {
  const ImageSheet::Frame* frame = sheet_ ? sheet_->frame(sheetFrame()) : nullptr;
  if (frame == nullptr) return {};
  return {static_cast<double>(frame->width), static_cast<double>(frame->height)};
}

void Sprite::play() {
  if (playing_) return;
  if (ended_) frameInSequence_ = 1;
  ended_ = false;
  playing_ = true;
  // Loops count afresh from here: with 4 frames and loopCount 2, resuming at frame 3 leaves 6
  // steps to the end.
  startFrame_ = frameInSequence_;
  playStart_ = -1;
}

void Sprite::pause() { playing_ = false; }

void Sprite::setSequence(const std::string& name) {
  for (std::size_t i = 0; i < sequences_.size(); ++i) {
    if (sequences_[i].name != name) continue;
    current_ = i;
    frameInSequence_ = 1;
    startFrame_ = 1;
    playing_ = false;
    ended_ = false;
    playStart_ = -1;
    return;
  }
}

void Sprite::setFrameInSequence(int frame) {
  // The inner max keeps the upper bound at 1 or more, as std::clamp requires.
  frameInSequence_ = std::clamp(frame, 1, std::max(sequence().count, 1));
  ended_ = false;
  // A sprite that plays goes on from here, its run timed from the next pulse.
  startFrame_ = frameInSequence_;
  playStart_ = -1;
}

void Sprite::advanceTo(port::Millis now) {
  if (!playing_) return;
  if (playStart_ < 0) playStart_ = now;
  const SpriteSequence& seq = sequence();
  const std::int64_t count = std::max(seq.count, 1);
  const port::Millis elapsed = std::max<port::Millis>(now - playStart_, 0);
  // Frames stepped since the run began (a run of no time takes 1 ms).
  const std::int64_t steps = elapsed * count / std::max<port::Millis>(seq.time, 1);
  // With 4 frames in 1000 ms, started at frame 3, 600 ms gives 2 steps and position 4, which wraps
  // to frame 1.
  const std::int64_t position = (startFrame_ - 1) + steps;  // frames from the first of loop 1
  // A counted run rests on its last frame; ended_ makes the next play() start over.
  if (seq.loopCount > 0 && position >= seq.loopCount * count) {
    frameInSequence_ = static_cast<int>(count);
    playing_ = false;
    ended_ = true;
    return;
  }
  frameInSequence_ = static_cast<int>(position % count) + 1;
}

std::string Sprite::describe() const {
  std::string text = sequence().name;
  if (sheet_) {
    if (const ImageSheet::Frame* frame = sheet_->frame(sheetFrame())) {
      if (!frame->name.empty()) text += (text.empty() ? "" : " ") + frame->name;
    }
  }
  return text;
}

void Sprite::onStageChanged(Stage* stage) {
  if (attachedTo_ == stage) return;
  // Leaves the old stage before joining the new one, so that only one stage drives the sprite.
  if (attachedTo_ != nullptr) attachedTo_->detachSprite(this);
  attachedTo_ = stage;
  if (stage != nullptr) stage->attachSprite(this);
}

}  // namespace engine
