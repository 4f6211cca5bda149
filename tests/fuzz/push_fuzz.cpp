// Push payloads as the app reads them: the whole app started on a simulated
// device, handed the fuzzed payload as the notification that launched it and
// again as one that arrives while it runs (with its own notification
// handling, on an iOS or an Android device). A payload that is not JSON is
// taken as the data text an Android device hands over. Every alert that the
// notification opens is answered with its first button.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>
#include <nlohmann/json.hpp>

#include "core/app.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/port/json_reader.hpp"
#include "platform/sim/sim_device.hpp"

namespace {

using nlohmann::json;

// The device's folders for the whole run, with the intro video the splash
// plays.
const std::filesystem::path& root() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "push-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    const std::filesystem::path made = pattern;
    std::filesystem::create_directories(made / "resources");
    std::ofstream(made / "resources" / "Lumo_intro_2.mp4") << "video";
    std::atexit([] { std::filesystem::remove_all(root()); });
    return made;
  }();
  return folder;
}

core::BuildSettings settings() {
  core::BuildSettings s;
  s.productionMode = false;  // diagnostics on: they print payload-derived text
  s.development = {"https://backend.invalid/parse", "app", "rest"};
  s.pushSenderId = "123456789012";
  return s;
}

// The payload: the JSON the bytes hold, else the bytes as a data text (with
// anything that is not UTF-8 replaced, as a platform's string would be).
json payloadOf(const std::string& bytes) {
  json parsed = port::readJson(bytes);
  if (!parsed.is_discarded()) return parsed;
  return json::parse(json(bytes).dump(-1, ' ', false, json::error_handler_t::replace));
}

// Answers what the notification opened, so that its OK path runs too.
void answerAlerts(sim::SimDevice& device) {
  for (int i = 0; i < 4 && device.nativeUi().topAlert() != nullptr; ++i) {
    device.nativeUi().pressAlertButton(1);
    device.advance(20);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const bool android = input.ConsumeBool();
  const bool atLaunch = input.ConsumeBool();
  const std::string alertText = input.ConsumeRandomLengthString(64);
  const json payload = payloadOf(input.ConsumeRemainingBytesAsString());

  sim::SimConfig config;
  config.root = root();
  config.resources = root() / "resources";
  config.platformName = android ? "android" : "ios";
  if (atLaunch) config.launchArguments = {{"notification", payload}};
  sim::SimDevice device(config);
  device.setContentSize({320, 568});
  engine::Runtime runtime(device, {320, 568});
  {
    core::App app(runtime, {.settings = settings()});
    app.start();
    device.advance(50);
    answerAlerts(device);
    device.deliverPush(payload, alertText);
    device.advance(50);
    answerAlerts(device);
  }
  return 0;
}
