/*
 * Answers a test runner's questions about the running app. A JSON command enters as text at
 * web_journey, answer picks the reply by the "do" field, and the reply leaves as JSON text.
 * startJourneyAgent has to run first, since it sets the pointers answer works through. A tap takes
 * several commands that share one watch: "watch" creates it, "poll" asks whether it is ready and
 * "middle" reads its point.
 */
#include "journey_agent.hpp"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <emscripten/emscripten.h>

#include "common/journey_view.hpp"

namespace web_app {
namespace {

using journey::Json;

// Not owned: both objects must outlive the agent. A null agentApp tells web_journey that no agent
// was started.
core::App* agentApp = nullptr;
engine::Runtime* agentRuntime = nullptr;
// Kept between calls; a new "watch" command replaces it, so one target is followed at a time.
std::unique_ptr<journey::RestWatch> watch;

// A content point as CSS pixels of the page (the canvas covers it).
Json onPage(port::Point content) {
  const port::Point pixel = agentRuntime->stage().mapping().contentToPixel(content);
  // Dividing by the ratio gives CSS pixels: pixel 300 at ratio 2 becomes 150.
  const double ratio = emscripten_get_device_pixel_ratio();
  return Json::array({pixel.x / ratio, pixel.y / ratio});
}

Json answer(const Json& command) {
  core::App& app = *agentApp;
  engine::Runtime& runtime = *agentRuntime;
  const std::string what = command.value("do", "");
  const journey::Target target = journey::targetOf(command);
  if (what == "shows") {
    const std::string image = command.value("image", "");
    const bool shows = image.empty() ? journey::drawingShows(runtime.stage(), target)
                                     : journey::pictureShown(runtime.stage(), target, image);
    return {{"ok", true}, {"up", journey::sceneUp(app, command.value("scene", ""))}, {"shows", shows},
            {"scene", app.scenes().currentName()}, {"what", journey::waitWords(command)}};
  }
  if (what == "watch") {
    watch = std::make_unique<journey::RestWatch>(app, runtime, target, command.contains("at"));
    return {{"ok", true}};
  }
  // With no watch begun, ok and ready are both false.
  if (what == "poll") return {{"ok", watch != nullptr}, {"ready", watch != nullptr && watch->poll()}};
  if (what == "middle") {
    port::Point at;
    if (watch == nullptr || !watch->middle(at)) return {{"ok", false}, {"error", "no longer shown"}};
    // The offsets are content units, so they are added before onPage converts the point.
    at.x += command.value("dx", 0.0);
    at.y += command.value("dy", 0.0);
    return {{"ok", true}, {"at", onPage(at)}};
  }
  if (what == "point") {
    const Json& at = command["at"];
    if (!at.is_array() || at.size() != 2 || !at[0].is_number() || !at[1].is_number()) {
      return {{"ok", false}, {"error", "not a point"}};
    }
    return {{"ok", true}, {"at", onPage({at[0].get<double>() + command.value("dx", 0.0),
                                         at[1].get<double>() + command.value("dy", 0.0)})}};
  }
  if (what == "settled") return {{"ok", true}, {"settled", journey::settled(app, runtime)}};
  if (what == "session") {
    Json value;
    std::string error;
    if (!journey::sessionValue(app, command.value("key", ""), value, error)) return {{"ok", false}, {"error", error}};
    return {{"ok", true}, {"value", std::move(value)}};
  }
  if (what == "dump") return {{"ok", true}, {"dump", journey::stageDump(app, runtime)}};
  return {{"ok", false}, {"error", "unknown command: " + command.dump()}};
}

}  // namespace

void startJourneyAgent(core::App& app, engine::Runtime& runtime, bool productionMode) {
  if (productionMode) return;
  agentApp = &app;
  agentRuntime = &runtime;
}

}  // namespace web_app

// The answer to one command (a JSON text), as a JSON text the caller frees;
// without the agent (a production run), an answer saying so.
extern "C" EMSCRIPTEN_KEEPALIVE char* web_journey(const char* commandText) {
  using journey::Json;
  Json reply;
  if (web_app::agentApp == nullptr) {
    reply = {{"ok", false}, {"error", "the journey agent is not in this run"}};
  } else {
    // With exceptions off, text that is not JSON gives a discarded value, which is no object and
    // so ends as "not a command".
    const Json command = Json::parse(commandText, nullptr, false);
    reply = command.is_object() ? web_app::answer(command) : Json{{"ok", false}, {"error", "not a command"}};
  }
  // Invalid UTF-8 in the reply is replaced; the default handler would throw.
  const std::string text = reply.dump(-1, ' ', false, Json::error_handler_t::replace);
  // Allocated with malloc so that the caller can use free; null when memory runs out.
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  if (out != nullptr) std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}
