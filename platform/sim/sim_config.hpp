#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/port/calendar.hpp"
#include "platform/port/device_info.hpp"

namespace sim {

// How a simulated device starts; most of it can be changed later through
// SimDevice.
struct SimConfig {
  port::ScreenPixels screen{640, 1136};
  std::string platformName = "ios";
  std::string deviceName = "Test Phone";
  std::string architecture = "iPhone10,4";
  bool isSimulator = false;
  // The same for every device made from this configuration, as for one app
  // on one device run after run.
  std::string installationId = "5f0c2b1e-8d3a-4c6b-9e7f-1a2b3c4d5e6f";
  // A phone's keyboard: 216 points of a 568-point screen at two pixels a point.
  port::ScreenKeyboard keyboard{true, 432};

  std::string timeZone = "America/Los_Angeles";
  // The wall clock at start, as local time in `timeZone` (virtual time only).
  port::DateFields startLocal{2027, 1, 5, 12, 0, 0};

  // Holds documents/, tmp/ and resources/. Empty: a fresh temporary folder,
  // removed with the device unless `keepRoot`. A given root is never removed.
  std::filesystem::path root;
  bool keepRoot = false;
  // A real folder of resources instead of root/resources.
  std::filesystem::path resources;

  // The clocks follow the machine's and the loop waits for tasks posted from
  // other threads, so the device can run the app against real services.
  bool realTime = false;

  nlohmann::json launchArguments = nlohmann::json::object();
  bool echoPrints = false;  // print() also writes to stdout
};

}  // namespace sim
