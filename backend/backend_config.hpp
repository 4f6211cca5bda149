#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace backend {

// A line of the diagnostic log; never holds a password, session token or
// card details.
using Logger = std::function<void(std::string_view)>;

// Where the backend is and how to talk to it; all of it comes from settings.
struct BackendConfig {
  std::string serverUrl;      // e.g. "https://host/parse"
  std::string applicationId;
  std::string restKey;
  int timeoutMs = 30000;       // each request must end within this
  int fileTimeoutMs = 120000;  // a file upload must end within this
  Logger logger;               // may be empty
  // The device's own installation id, sent with every request (as the
  // service's own clients do) so that the backend knows the device: it lets
  // a device hand its installation on to the next user signed in on it.
  std::string installationId;  // may be empty
};

}  // namespace backend
