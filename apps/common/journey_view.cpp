/*
 * Turns a step's JSON command into a Target and answers questions about the screen by walking the
 * shown objects of the stage with engine::findShown and a predicate for each question. The
 * functions keep nothing between calls, so each answer is of the moment it is asked. RestWatch is
 * the exception: it compares one look with the last, so its poll() has to be called again and
 * again, kPollMs apart, until it says true, and middle() then gives the point. Session values go
 * out through withoutSecrets first.
 */
#include "common/journey_view.hpp"

#include <cmath>
#include <vector>

#include "backend/secret_fields.hpp"
#include "platform/engine/text.hpp"
#include "platform/engine/tree_search.hpp"

namespace journey {
namespace {

// Looks in a row that must equal the one before. The first sight of an object counts 0, so the
// earliest rest is at the fifth look, 400 ms after the first.
constexpr int kStillPolls = 4;

const engine::Text* asText(const engine::DisplayObject& object) {
  return dynamic_cast<const engine::Text*>(&object);
}

// A session value without its secret fields: they never leave the app.
Json withoutSecrets(const Json& value) {
  // The recursion goes through objects and arrays alike, so a secret key is dropped at whatever
  // depth it stands, together with all that lies under it.
  if (value.is_object()) {
    Json out = Json::object();
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (!backend::isSecretField(it.key())) out[it.key()] = withoutSecrets(it.value());
    }
    return out;
  }
  if (value.is_array()) {
    Json out = Json::array();
    for (const Json& item : value) out.push_back(withoutSecrets(item));
    return out;
  }
  return value;
}

}  // namespace

// A missing key takes its default, but a key of another JSON type (a number as text, say) makes
// value() throw.
Target targetOf(const Json& command) {
  return {command.value("text", ""), command.value("id", ""), command.value("contains", false),
          command.value("near", "")};
}

bool matches(const Target& target, const std::string& shown) {
  // An empty text with contains would be found in every string, so callers rule out the empty text
  // before they ask.
  return target.contains ? shown.find(target.text) != std::string::npos : shown == target.text;
}

engine::DisplayPtr pick(engine::Stage& stage, const Target& target) {
  const std::vector<engine::DisplayPtr> found =
      engine::findShown(stage.shared_from_this(), [&](const engine::DisplayObject& o) {
        // An id decides alone: with id and text both given, the text is not compared.
        if (!target.id.empty()) return o.id() == target.id;
        const engine::Text* t = asText(o);
        if (t == nullptr || target.text.empty()) return false;
        return matches(target, t->text());
      });
  // The last match found counts as the front-most.
  if (found.empty() || target.near.empty()) return found.empty() ? nullptr : found.back();
  const std::vector<engine::DisplayPtr> marks =
      engine::findShown(stage.shared_from_this(), [&](const engine::DisplayObject& o) {
        const engine::Text* t = asText(o);
        // The near text is always matched as a part, whatever the target's contains says, and the
        // last such text is the mark.
        return t != nullptr && t->text().find(target.near) != std::string::npos;
      });
  // A near text that is not shown gives no match at all, rather than some match in the wrong
  // place.
  if (marks.empty()) return nullptr;
  const port::Point mark = marks.back()->contentBounds().center();
  engine::DisplayPtr best;
  double bestDistance = 0;
  for (const engine::DisplayPtr& candidate : found) {
    const port::Point c = candidate->contentBounds().center();
    const double distance = std::hypot(c.x - mark.x, c.y - mark.y);
    // The first candidate is taken whatever its distance; later ones must be strictly nearer, so a
    // tie keeps the earlier. With the mark at (100, 200), candidates at (130, 240) and (100, 230)
    // lie 50 and 30 away, and the second wins.
    if (!best || distance < bestDistance) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return best;
}

bool drawingShows(engine::Stage& stage, const Target& target) {
  // Without a text, an object found by its id is enough, and its alpha is not looked at.
  if (target.text.empty()) return target.id.empty() || pick(stage, target) != nullptr;
  const std::vector<engine::DisplayPtr> found =
      engine::findShown(stage.shared_from_this(), [&](const engine::DisplayObject& o) {
        const engine::Text* t = asText(o);
        // With a text, the target's id and near play no part. The effective alpha is tested on
        // each match, so one visible copy is enough even if another is transparent.
        return t != nullptr && matches(target, t->text()) && o.effectiveAlpha() > 0;
      });
  return !found.empty();
}

bool pictureShown(engine::Stage& stage, const Target& target, const std::string& image) {
  const std::vector<engine::DisplayPtr> found =
      engine::findShown(stage.shared_from_this(), [&](const engine::DisplayObject& o) {
        return (target.id.empty() || o.id() == target.id) && o.describe().find(image) != std::string::npos;
      });
  return !found.empty();
}

bool sceneUp(core::App& app, const std::string& scene) {
  // The name alone is not enough: the curtain must have reached exactly 0 too.
  return scene.empty() || (app.scenes().currentName() == scene && app.qx().curtainAlpha() == 0);
}

std::string waitWords(const Json& command) {
  const std::string scene = command.value("scene", "");
  const Target target = targetOf(command);
  const bool gone = command.value("gone", false);
  const std::string image = command.value("image", "");
  std::string what = scene.empty() ? "" : "scene " + scene;
  // Puts " and " between parts but not before the first, so scene menu with gone and text OK
  // reads: scene menu and no text "OK".
  auto add = [&what](const std::string& words) { what += (what.empty() ? "" : " and ") + words; };
  if (!target.id.empty()) add("id " + target.id);
  if (!target.text.empty()) add(std::string(gone ? "no " : "") + "text \"" + target.text + "\"");
  if (!image.empty()) add(std::string(gone ? "no " : "") + "picture " + image);
  return what;
}

RestWatch::RestWatch(core::App& app, engine::Runtime& runtime, Target target, bool point)
    : app_(app), runtime_(runtime), target_(std::move(target)), point_(point) {}

bool RestWatch::poll() {
  // For a bare point no object is sought, and only the curtain, the overlay and the frames decide.
  const engine::DisplayPtr found = point_ ? nullptr : pick(runtime_.stage(), target_);
  if (!point_ && found == nullptr) return false;
  // A person taps only what they can see, and the stage passes over what
  // is fully transparent: a list that fades in after a pause (the accepted
  // jobs') is waited for, not tapped through.
  if (found && found->effectiveAlpha() <= 0 && !found->isHitTestable()) return false;
  // The curtain must be up and the wait overlay gone (it takes every touch).
  if (app_.qx().curtainAlpha() > 0 || app_.qx().isWaiting()) return false;
  // Counts only looks that got past the checks above, so time spent behind the curtain does not
  // use up the limit. At 100 ms a look, kRestMs is reached after 30 of them.
  atRest_ += kPollMs;
  const port::Rect bounds = found ? found->contentBounds() : port::Rect{};
  // Compares the top left corner and the alpha exactly; one moved look sets the count back to 0.
  const bool same = found.get() == object_ && bounds.xMin == bounds_.xMin && bounds.yMin == bounds_.yMin && found &&
                    found->effectiveAlpha() == alpha_;
  stillPolls_ = same ? stillPolls_ + 1 : 0;
  // Kept only to compare addresses and never followed, as the watch does not hold the object
  // alive.
  object_ = found.get();
  bounds_ = bounds;
  alpha_ = found ? found->effectiveAlpha() : 0;
  const bool still = !runtime_.wantsFrames() && (point_ || stillPolls_ >= kStillPolls);
  // The limit lets a tap through on a screen that goes on animating and would otherwise never be
  // still.
  return still || atRest_ >= kRestMs;
}

bool RestWatch::middle(port::Point& at) const {
  // Picks anew instead of using object_, since the object may have gone or moved since the last
  // poll.
  const engine::DisplayPtr found = pick(runtime_.stage(), target_);
  if (!found) return false;
  at = found->contentBounds().center();
  return true;
}

bool settled(core::App& app, engine::Runtime& runtime) {
  return app.qx().curtainAlpha() == 0 && !runtime.wantsFrames();
}

bool sessionValue(core::App& app, const std::string& key, Json& value, std::string& error) {
  const core::Session& s = app.session();
  // The secrets are taken out before the lookup, so a key that points straight at a secret field
  // finds nothing.
  const Json all = withoutSecrets(Json{{"myData", s.myData},
                                       {"myEventData", s.myEventData},
                                       {"setup_Event", s.setup_Event},
                                       {"updateMode", s.updateMode},
                                       {"updateEvent", s.updateEvent},
                                       {"install_objectId", s.install_objectId ? Json(*s.install_objectId) : Json()}});
  Json::json_pointer pointer;
  try {
    // The key "myData/email" becomes the pointer "/myData/email". A malformed escape, such as a
    // "~" not followed by 0 or 1, throws here.
    pointer = Json::json_pointer("/" + key);
  } catch (const Json::exception&) {
    error = "not a session key: " + key;
    return false;
  }
  // Asked first because at() throws for a missing value; on failure the caller's value stays
  // untouched.
  if (!all.contains(pointer)) {
    error = "no session value " + key;
    return false;
  }
  value = all.at(pointer);
  return true;
}

Json stageDump(core::App& app, engine::Runtime& runtime) {
  Json out;
  out["scene"] = app.scenes().currentName();
  out["overlay"] = app.scenes().overlayName();
  out["curtain"] = app.qx().curtainAlpha();
  out["waiting"] = app.qx().isWaiting();
  Json texts = Json::array();
  Json ids = Json::array();
  const std::vector<engine::DisplayPtr> shown =
      engine::findShown(runtime.stage().shared_from_this(), [](const engine::DisplayObject&) { return true; });
  for (const engine::DisplayPtr& object : shown) {
    const port::Point c = object->contentBounds().center();
    // A text is listed under texts, with its id if it has one, and not again under ids. Objects
    // with neither text nor id are left out.
    if (const engine::Text* t = asText(*object)) {
      Json entry = {{"text", t->text()}, {"at", {std::lround(c.x), std::lround(c.y)}}};
      if (!object->id().empty()) entry["id"] = object->id();
      texts.push_back(std::move(entry));
    } else if (!object->id().empty()) {
      ids.push_back({{"id", object->id()}, {"at", {std::lround(c.x), std::lround(c.y)}}});
    }
  }
  out["texts"] = std::move(texts);
  out["ids"] = std::move(ids);
  return out;
}

}  // namespace journey
