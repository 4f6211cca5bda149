#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/display_object.hpp"
#include "platform/engine/image_sheet.hpp"
#include "platform/port/event_loop.hpp"

namespace engine {

// A run of consecutive sheet frames played as an animation.
struct SpriteSequence {
  std::string name;
  int start = 1;            // first frame number in the sheet
  int count = 1;
  port::Millis time = 1000; // for the whole run
  int loopCount = 0;        // 0 repeats without end
};

// A picture that steps through the frames of its current sequence while it
// plays, driven by the frame pulse of the stage it is on.
class Sprite : public DisplayObject {
 public:
  // Without sequences the sprite gets one, "default", of every frame of the
  // sheet in a second.
  static std::shared_ptr<Sprite> create(SheetPtr sheet, std::vector<SpriteSequence> sequences);
  ~Sprite() override;

  port::Size size() const override;

  // Plays on from the frame shown (from the first frame once a counted run
  // has ended); the run's clock starts at the next frame pulse.
  void play();
  void pause();
  bool isPlaying() const { return playing_; }
  // Switches to the named sequence at its first frame (paused); an unknown
  // name changes nothing.
  void setSequence(const std::string& name);
  const SpriteSequence& sequence() const { return sequences_.at(current_); }
  // Position within the current sequence, from 1.
  int frameInSequence() const { return frameInSequence_; }
  void setFrameInSequence(int frame);
  // The sheet frame shown now.
  int sheetFrame() const { return sequence().start + frameInSequence_ - 1; }
  const SheetPtr& sheet() const { return sheet_; }

  // Advances the animation to the stage's time; called by the stage.
  void advanceTo(port::Millis now);

  const char* kind() const override { return "sprite"; }
  std::string describe() const override;

 private:
  Sprite(SheetPtr sheet, std::vector<SpriteSequence> sequences);
  void onStageChanged(Stage* stage) override;

  SheetPtr sheet_;
  std::vector<SpriteSequence> sequences_;
  std::size_t current_ = 0;
  int frameInSequence_ = 1;
  bool playing_ = false;
  port::Millis playStart_ = -1;  // stage time the current run began; -1 until the next pulse
  int startFrame_ = 1;
  bool ended_ = false;          // a counted run has played to its end
  Stage* attachedTo_ = nullptr;  // the stage that gives it the frame pulse
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
