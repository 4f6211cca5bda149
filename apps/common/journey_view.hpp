#pragma once

// What a journey's driver (journeys/run.js) asks of the app's screen, the
// same on every device: which shown object a step names, whether a text or
// picture is shown, whether the screen has come to rest for a touch, a
// session value (never a secret field) and the diagnostics of the moment.
// The devices' journey agents (apps/desktop/journey_agent.*, and
// apps/web/journey_agent.* through the page) add only what is the device's
// own: delivering the touch or the key, the native fields and alerts.

#include <string>

#include <nlohmann/json.hpp>

#include "core/app.hpp"
#include "platform/engine/runtime.hpp"

namespace journey {

using Json = nlohmann::json;

// What a step names: a text shown (or a part of it), an object id.
struct Target {
  std::string text;
  std::string id;
  bool contains = false;
  std::string near;  // of several matches, the one nearest this text
};

Target targetOf(const Json& command);

// The match a target means: the front-most, or with `near` the one whose
// middle lies nearest a text shown that holds it. Null for none.
engine::DisplayPtr pick(engine::Stage& stage, const Target& target);

// Whether `shown` is the target's text (or holds it, with `contains`).
bool matches(const Target& target, const std::string& shown);

// A text of the target a person can see on the drawing (a list laid out but
// not yet faded in, its group at alpha 0, does not count); with an empty
// text, the object of the target's id (or nothing asked: true).
bool drawingShows(engine::Stage& stage, const Target& target);
// A picture shown (its file or frame name holds `image`), of the target's
// id when one is named.
bool pictureShown(engine::Stage& stage, const Target& target, const std::string& image);

// The scene named is up and its curtain lifted; an empty name is any.
bool sceneUp(core::App& app, const std::string& scene);

// What a wait names, for its failure ("scene menu and text \"OK\"").
std::string waitWords(const Json& command);

// Whether the target can be touched now as a person would: found, not
// fully transparent (unless hit-testable), the curtain up, the wait
// overlay gone and the target still where it was for a few polls with
// nothing moving (or, after kRestMs of polls, anyway). One per tap; each
// poll() is one look, kPollMs apart.
class RestWatch {
 public:
  static constexpr int kPollMs = 100;
  static constexpr int kRestMs = 3000;

  RestWatch(core::App& app, engine::Runtime& runtime, Target target, bool point);
  bool poll();
  // The point to touch, in content units (the middle of the target); false
  // when it is no longer shown.
  bool middle(port::Point& at) const;

 private:
  core::App& app_;
  engine::Runtime& runtime_;
  Target target_;
  bool point_;
  int atRest_ = 0;
  const engine::DisplayObject* object_ = nullptr;
  port::Rect bounds_;
  double alpha_ = 0;
  int stillPolls_ = 0;
};

// The screen has settled for a picture: no fade or slide running.
bool settled(core::App& app, engine::Runtime& runtime);

// A value of the session ("myData/email"), its secret fields left out;
// false with `error` said when there is none.
bool sessionValue(core::App& app, const std::string& key, Json& value, std::string& error);

// The scene, overlay, curtain, wait overlay and the texts and ids shown
// with their middles (content units): the part of a failure's diagnostics
// every device has.
Json stageDump(core::App& app, engine::Runtime& runtime);

}  // namespace journey
