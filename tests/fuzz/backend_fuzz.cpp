// The backend's answers as the REST client maps them, and the records the
// app then reads from the result: every operation of the client, answered
// with any status and body (or a failed exchange). Checks the client's
// promises: a sign-up never adopts a session, a query that succeeds has its
// records, and no secret of an answer reaches the diagnostic log.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>
#include <nlohmann/json.hpp>

#include "backend/log_masking.hpp"
#include "backend/parse_rest_client.hpp"
#include "core/home_route.hpp"
#include "core/record_fields.hpp"
#include "core/session.hpp"
#include "core/startup_data.hpp"
#include "platform/port/json_reader.hpp"
#include "platform/sim/sim_http.hpp"
#include "platform/sim/sim_loop.hpp"

namespace {

using nlohmann::json;

constexpr const char* kToken = "r:fuzz-session";
constexpr const char* kSecretMarker = "S3CR3T";

// The documents folder with one picture to upload, made at the first input.
const port::Directories& folder() {
  static const port::Directories dirs = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "backend-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    const std::filesystem::path root = pattern;
    std::ofstream(root / "photo.jpg", std::ios::binary) << "\xff\xd8\xff\xd9";
    std::atexit([] { std::filesystem::remove_all(folder().documents); });
    return port::Directories{root, root, root};
  }();
  return dirs;
}

// A field name whose value the log masks.
bool isSecretName(const std::string& name) {
  json probe = json::object();
  probe[name] = 1;
  return backend::maskSecrets(probe)[name].is_string();
}

// The texts under secret field names anywhere in the answer.
void collectSecrets(const json& value, std::vector<std::string>& out) {
  if (value.is_object()) {
    for (const auto& [name, field] : value.items()) {
      if (isSecretName(name) && field.is_string()) {
        out.push_back(field.get<std::string>());
      } else {
        collectSecrets(field, out);
      }
    }
  } else if (value.is_array()) {
    for (const json& entry : value) collectSecrets(entry, out);
  }
}

// Starts one operation of the client, chosen by the input.
void startOperation(backend::ParseRestClient& client, int which, backend::Handler done) {
  static const char* const kFunctions[] = {"getEvents", "getJobs",        "testgeo",
                                           "newclient", "updatecreditcard", "acceptjob"};
  switch (which) {
    case 0: return client.signIn("ann@example.test", "pw 1", std::move(done));
    case 1: return client.fetchCurrentUser(std::move(done));
    case 2: return client.signUp({{"username", "ann@example.test"}, {"password", "pw 1"}}, std::move(done));
    case 3: return client.saveUser("u1", {{"firstName", "Ann"}}, std::move(done));
    case 4: return client.queryObjects("questions", {.order = "questionNum"}, std::move(done));
    case 5: return client.queryObjects("orvikconfig", {}, std::move(done));
    case 6: return client.saveObject("Events", "e1", {{"cancelled", true}}, std::move(done));
    case 7: return client.storeFile("photo.jpg", std::move(done), [](const backend::Progress&) {});
    case 8: return client.fetchConfig(std::move(done));
    case 9: return client.registerInstallation({{"deviceToken", "t"}}, std::move(done));
    case 10: return client.saveInstallation("i1", {{"badge", 0}}, std::move(done));
    case 11: return client.requestPasswordReset("ann@example.test", std::move(done));
    default:
      return client.callFunction(kFunctions[(which - 12) % 6], {{"cardnum", "4242"}}, std::move(done));
  }
}
constexpr int kOperations = 18;

// What the start-up, the sign-in and the lists read from a result.
void readAsTheAppDoes(const backend::Result& result) {
  core::Session session;
  core::readFeatureSwitches(session, result);
  core::readConfigParams(session, result);
  (void)core::versionGateHolds(session.app_config, 1.52);
  (void)core::routeHome(result.response);
  (void)core::textOf(result.response, "objectId");
  (void)result.errorText();
  (void)result.errorNumber();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const int which = input.ConsumeIntegralInRange(0, kOperations - 1);
  static const int kStatuses[] = {200, 201, 400, 401, 403, 404, 500, 502};
  const int status = input.ConsumeBool() ? input.PickValueInArray(kStatuses) : input.ConsumeIntegral<int>();
  const bool exchangeFails = input.ConsumeProbability<double>() < 0.05;
  const std::string body = input.ConsumeRemainingBytesAsString();

  sim::SimLoop loop(sim::SimLoop::Mode::Virtual, 1.8e9);
  sim::SimHttp http(loop);
  std::vector<std::string> log;
  backend::BackendConfig config{.serverUrl = "https://backend.invalid/parse",
                                .applicationId = "app",
                                .restKey = "rest",
                                .logger = [&log](std::string_view line) { log.emplace_back(line); }};
  backend::ParseRestClient client(http, loop, folder(), config);
  client.setSessionToken(kToken);

  std::optional<backend::Result> got;
  startOperation(client, which, [&got](const backend::Result& result) { got = result; });
  const std::vector<port::RequestId> pending = http.pending();
  if (pending.size() != 1) std::abort();
  const std::size_t sentLines = log.size();
  if (exchangeFails) {
    http.fail(pending.front(), body);
  } else {
    port::HttpResponse response;
    response.status = status;
    response.body = body;
    http.answer(pending.front(), std::move(response));
  }
  loop.runUntilIdle(1000);
  if (!got) std::abort();  // every operation ends in its handler
  readAsTheAppDoes(*got);

  if (which == 2 && client.sessionToken() != kToken) std::abort();  // sign-up keeps the session
  if ((which == 4 || which == 5) && got->ok() && !got->results.is_array()) std::abort();

  // No secret of the answer in what was logged after it, unless the masked
  // answer holds that text anyway. A secret counts when it carries the
  // marker, which the client's own wording never does. (A failed exchange
  // has no answer.)
  if (exchangeFails) return 0;
  const json answer = port::readJson(body);
  std::vector<std::string> secrets;
  collectSecrets(answer, secrets);
  const std::string visible = backend::maskSecrets(answer).dump(-1, ' ', false, json::error_handler_t::replace) +
                              (sentLines > 0 ? log[sentLines - 1] : std::string());
  for (const std::string& secret : secrets) {
    if (secret.find(kSecretMarker) == std::string::npos || visible.find(secret) != std::string::npos) continue;
    for (std::size_t i = sentLines; i < log.size(); ++i) {
      if (log[i].find(secret) != std::string::npos) std::abort();
    }
  }
  return 0;
}
