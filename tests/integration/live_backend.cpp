/*
 * Gives the integration tests one shared connection to the local backend, with ready-made accounts
 * and events, and deletes the records it tracked at the end. The constructor loads the settings
 * and probes the backend's health; a failure is kept as text, which SetUp turns into a skipped or
 * failed test. Requests are asynchronous underneath: each helper starts one and runs the shared
 * loop until the answer or a timeout. Makers note the records they create in made_, and cleanUp
 * walks that list backwards when the instance is deleted after the last test.
 */
#include "tests/integration/live_backend.hpp"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

#include "backend/card_tokens.hpp"

namespace integration {
namespace {

LiveBackend* instance = nullptr;

std::string randomHex(int digits) {
  // Seeded once per process and shared by later calls, so successive ids, addresses and passwords
  // come from one running sequence.
  static std::mt19937_64 source{std::random_device{}()};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < digits; ++i) out += kHex[source() % 16];
  return out;
}

// Paths are appended with their own leading slash, so trailing ones are removed here: "base//"
// becomes "base", and "/health" then joins with a single slash.
std::string trimSlash(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

// Cleans up once every test of the process has run.
class Cleanup final : public ::testing::Environment {
 public:
  void TearDown() override { LiveBackend::shutDown(); }
};
// Registered during static initialisation, before the tests run. GoogleTest takes ownership of the
// environment and deletes it, so nothing here may.
[[maybe_unused]] const auto* const kCleanup = ::testing::AddGlobalTestEnvironment(new Cleanup);

}  // namespace

LiveBackend& LiveBackend::get() {
  // Made on first use, so a process that never asks for the backend sends no health request. There
  // is no lock: the first call must not race with another.
  if (instance == nullptr) instance = new LiveBackend();
  return *instance;
}

void LiveBackend::shutDown() {
  delete instance;
  instance = nullptr;
}

LiveBackend::LiveBackend() : http_(std::make_unique<net::CurlHttpClient>(loop_)) {
  // The process id and random digits keep test processes running side by side out of each other's
  // folder, which the destructor deletes whole.
  documents_ = std::filesystem::temp_directory_path() /
               ("integration_" + std::to_string(::getpid()) + "_" + randomHex(6));
  std::filesystem::create_directories(documents_);

  std::string why;
  auto loaded = loadBackendSettings(why);
  if (!loaded) {
    // The constructor returns normally with the reason stored. Any text in unreachable_ means that
    // the settings or the backend cannot be used, and it also makes the destructor leave out
    // cleanUp.
    unreachable_ = why;
    return;
  }
  settings_ = std::move(*loaded);
  port::HttpRequest health;
  health.url = trimSlash(settings_.get("PARSE_SERVER_URL")) + "/health";
  health.timeoutMs = 5000;
  const auto answer = fetch(health);
  if (!answer.completed() || answer.status != 200) {
    unreachable_ = "the local backend does not answer at " + health.url + " (" +
                   (answer.completed() ? "status " + std::to_string(answer.status) : answer.transportError) +
                   "); start it with server/scripts/start.sh";
  }
}

LiveBackend::~LiveBackend() {
  // cleanUp sends requests, so it must come while http_ and the settings are alive. The accounts
  // go next, because their clients were built over *http_, and only then http_ itself.
  if (unreachable_.empty()) cleanUp();
  clients_.clear();
  guards_.clear();
  http_.reset();
  std::error_code ignored;
  // The error_code overload reports a file system error through its argument instead of throwing,
  // which in a destructor would end the process.
  std::filesystem::remove_all(documents_, ignored);
}

std::unique_ptr<backend::ParseRestClient> LiveBackend::newApp(const std::string& installationId) {
  backend::BackendConfig config;
  config.installationId = installationId;
  config.serverUrl = settings_.get("PARSE_SERVER_URL");
  config.applicationId = settings_.get("PARSE_APP_ID");
  config.restKey = settings_.get("PARSE_REST_KEY");
  config.timeoutMs = 30000;
  // The clients share this object's transport, loop and folder, so none of them may outlive it. A
  // client starts without a session; signIn or setSessionToken gives it one.
  return std::make_unique<backend::ParseRestClient>(*http_, loop_, port::Directories{documents_, documents_, {}},
                                                    std::move(config));
}

backend::Result LiveBackend::await(const std::function<void(const backend::Handler&)>& start,
                                   port::Millis timeoutMs) {
  // The slot is shared with the handler because an answer may come after the timeout, when this
  // frame is gone; it then writes to memory the handler still owns. fetch and cardToken do the
  // same.
  auto out = std::make_shared<std::optional<backend::Result>>();
  start([out](const backend::Result& result) { *out = result; });
  if (!loop_.runUntil([&] { return out->has_value(); }, timeoutMs)) {
    return backend::Result::failure("no answer within " + std::to_string(timeoutMs) + " ms");
  }
  return **out;
}

std::string LiveBackend::cardToken(const std::string& number, int month, int year, const std::string& code) {
  const std::string base = settings_.get("STRIPE_API_URL");
  const std::string url = (!base.empty() && base.back() == '/' ? base.substr(0, base.size() - 1) : base) + "/v1/tokens";
  auto out = std::make_shared<std::optional<backend::CardToken>>();
  backend::requestCardToken(*http_, url, settings_.get("STRIPE_PUBLISHABLE_KEY"),
                            {number, code, month, year, "Ida Client", "90012"},
                            [out](backend::CardToken token) { *out = std::move(token); });
  // A timeout gives an empty token and no test failure here; the caller's next request has to show
  // it.
  if (!loop_.runUntil([&] { return out->has_value(); }, 30000)) return {};
  return (*out)->id;
}

backend::Result LiveBackend::call(Account& who, const std::string& function, const json& params) {
  // The call goes through the account's own client and so carries that account's session: who must
  // have been through signIn, or app is null.
  return await([&](const backend::Handler& done) { who.app->callFunction(function, params, done); });
}

port::HttpResponse LiveBackend::fetch(port::HttpRequest request) {
  // Copied before the request is moved into send. The loop waits 5 seconds longer than the
  // request's own limit, so that the transport can report its timeout first: the health check's
  // 5000 ms gives a wait of up to 10000 ms.
  const int timeoutMs = request.timeoutMs;
  auto out = std::make_shared<std::optional<port::HttpResponse>>();
  http_->send(std::move(request), [out](port::HttpResponse response) { *out = std::move(response); });
  if (!loop_.runUntil([&] { return out->has_value(); }, timeoutMs + 5000)) {
    port::HttpResponse none;
    none.transportError = "no answer";
    return none;
  }
  return **out;
}

std::string LiveBackend::uniqueEmail(const std::string& tag) {
  const auto stamp = std::chrono::system_clock::now().time_since_epoch() / std::chrono::milliseconds(1);
  return tag + "." + std::to_string(stamp) + randomHex(6) + "@integration.guardbooking.localhost";
}

std::string LiveBackend::freshInstallationId() {
  const std::string hex = randomHex(32);
  // Builds the version 4 UUID form, 8-4-4-4-12. Digits 12 and 16 of the random text are passed
  // over, as the fixed 4 (version) and 8 (variant) take their places, leaving 30 random digits.
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-4" + hex.substr(13, 3) + "-8" + hex.substr(17, 3) + "-" +
         hex.substr(20, 12);
}

void LiveBackend::signIn(Account& account) {
  // Replaces any earlier client of the account, so references to the old one end here. Email and
  // password must already be filled in.
  account.app = newApp();
  const auto signedIn = await([&](const backend::Handler& done) {
    account.app->signIn(account.email, account.password, done);
  });
  EXPECT_TRUE(signedIn.ok()) << "signing in " << account.email << ": " << signedIn.errorText();
}

Account LiveBackend::makeClient(bool withCard) {
  Account account;
  account.email = uniqueEmail("client");
  account.password = "pw-" + randomHex(16);
  auto app = newApp();
  const auto made = await([&](const backend::Handler& done) {
    app->callFunction("newclient",
                      {{"username", account.email}, {"password", account.password}, {"firstName", "Ida"},
                       {"lastName", "Client"}, {"mobile", "555-0100"}, {"stripecustomer", "none"},
                       {"stripecard", "none"}},
                      done);
  });
  EXPECT_TRUE(made.ok()) << "newclient: " << made.errorText();
  account.id = made.response["result"].value("objectId", "");
  // Noted as soon as the id is known, so the user is deleted at the end even if a later step
  // fails.
  if (!account.id.empty()) keepTrackOf("_User", account.id);
  EXPECT_TRUE(confirmAddress(account.email)) << account.email;
  signIn(account);
  if (!withCard) return account;
  // Orders need a card on file (the card processor's stand-in keeps it).
  const auto year = std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()))
                        .year();
  // The expiry is December two years ahead, so the card is valid whenever the tests run: in 2030
  // it says 12/2032. Only the token from cardToken goes to the backend here, not the number.
  const auto card = call(account, "updatecreditcard",
                         {{"client", account.id}, {"customer", "none"},
                          {"cardtoken", cardToken("4242424242424242", 12, static_cast<int>(year) + 2)},
                          {"name", "Ida Client"}, {"cardzip", "90012"}});
  EXPECT_TRUE(card.ok()) << "updatecreditcard: " << card.errorText();
  return account;
}

Account LiveBackend::makeGuard(bool approved, const json& answers) {
  Account account;
  account.email = uniqueEmail("guard");
  account.password = "pw-" + randomHex(16);
  auto app = newApp();
  json fields = {
      {"username", account.email}, {"email", account.email}, {"password", account.password},
      {"firstName", "Gus"}, {"lastName", "Guard"}, {"mobile", "555-0200"}, {"UserType", "Guard"},
      {"Approved", false}, {"answeredQuestions", false}, {"uploadedPics", false}, {"guardRating", 0},
      {"totalstars", 0}, {"totalratings", 0}, {"location", backend::geoPoint(kHomeLatitude, kHomeLongitude)},
      {"jobType", kGuardType}, {"CPR", "Yes"}, {"Language", {"English"}}, {"Gender", "Male"},
      {"haveGuardCard", "Yes"}, {"LawEnforcement", "No"}, {"haveDL", "Yes"}, {"FireArm", "Yes"}, {"Suit", "Yes"}};
  // Top-level keys in answers replace the defaults whole, nested objects included. They must leave
  // username, email and password alone, since the account signs in below with the generated ones.
  fields.update(answers);
  const auto made = await([&](const backend::Handler& done) { app->signUp(fields, done); });
  EXPECT_TRUE(made.ok()) << "signing up a guard: " << made.errorText();
  account.id = made.response.value("objectId", "");
  if (!account.id.empty()) keepTrackOf("_User", account.id);
  EXPECT_TRUE(confirmAddress(account.email)) << account.email;
  // A sign-up cannot say its onboarding is done: the guard saves that after.
  signIn(account);
  const auto onboarded = await([&](const backend::Handler& done) {
    account.app->saveUser(account.id, {{"answeredQuestions", true}, {"uploadedPics", true}}, done);
  });
  EXPECT_TRUE(onboarded.ok()) << "saving the guard's onboarding: " << onboarded.errorText();
  if (approved) {
    EXPECT_FALSE(admin("adminApproveGuard", {{"email", account.email}}).is_null());
  }
  signIn(account);
  return account;
}

// Accounts are made on demand up to the index: client(2) on an empty list makes 0, 1 and 2. They
// are shared by the tests of the process, so changes to one carry over. Each is held by pointer,
// which keeps returned references valid while the vector grows. The index must not be negative.
Account& LiveBackend::client(int which) {
  while (static_cast<int>(clients_.size()) <= which) clients_.push_back(std::make_unique<Account>(makeClient()));
  return *clients_[static_cast<std::size_t>(which)];
}

Account& LiveBackend::guard(int which) {
  while (static_cast<int>(guards_.size()) <= which) guards_.push_back(std::make_unique<Account>(makeGuard(true)));
  return *guards_[static_cast<std::size_t>(which)];
}

json LiveBackend::eventParams(const Account& client, const json& overrides) const {
  const auto now = std::chrono::system_clock::now().time_since_epoch() / std::chrono::seconds(1);
  // Integer division drops the seconds: now = 1000000030 plus a day is 1000086430, and / 60 * 60
  // gives 1000086420. eventSeconds and eventDate both come from this value, so an override of one
  // needs the other as well.
  const double start = static_cast<double>((now + 24 * 3600) / 60 * 60);
  json params = {{"client", client.pointer()},
                 {"eventSeconds", start},
                 {"eventDate", backend::date(start)},
                 {"eventLength", 4},
                 {"numGuards", 2},
                 {"guardType", kGuardType},
                 {"jobType", 2},
                 {"attire", 1},
                 {"gender", "either"},
                 {"language", {"English"}},
                 {"CPR", "No"},
                 {"baseCost", 65},
                 {"clientNotes", ""},
                 {"status", "Pending"},
                 {"location", backend::geoPoint(kHomeLatitude, kHomeLongitude)},
                 {"streetDetail", "200"},
                 {"street", "N Spring St"},
                 {"city", "Los Angeles"},
                 {"cityDetail", "Downtown"},
                 {"region", "CA"},
                 {"regionDetail", "California"},
                 {"country", "US"},
                 {"postalCode", "90012"}};
  params.update(overrides);
  return params;
}

std::string LiveBackend::createOfferedEvent(Account& client, const json& overrides) {
  const json params = eventParams(client, overrides);
  const auto made = call(client, "createEvent", params);
  EXPECT_TRUE(made.ok()) << "createEvent: " << made.errorText();
  const std::string id = made.response["result"].value("objectId", "");
  if (id.empty()) return id;
  keepTrackOf("ClientEvent", id);
  // The search reads params, not the defaults, so overrides reach the event and the search alike.
  // CPR is translated on the way: "Yes" stays "Yes", anything else, such as the default "No",
  // becomes an empty string.
  const auto offered = call(client, "getClosestGuards",
                            {{"eventid", backend::pointer("ClientEvent", id)},
                             {"eventLocation", params["location"]},
                             {"eventCPR", params["CPR"] == "Yes" ? "Yes" : ""},
                             {"eventJobType", params["guardType"]},
                             {"eventLang", params["language"]},
                             {"eventGender", params["gender"]}});
  EXPECT_TRUE(offered.ok()) << "getClosestGuards: " << offered.errorText();
  return id;
}

void LiveBackend::keepTrackOf(const std::string& className, const std::string& objectId) {
  // Order matters: cleanUp deletes from the back, so a record must be noted after those it points
  // to.
  made_.emplace_back(className, objectId);
}

json LiveBackend::adminRequest(const std::string& method, const std::string& path, const json& body) {
  port::HttpRequest request;
  request.method = method;
  request.url = trimSlash(settings_.get("PARSE_SERVER_URL")) + path;
  request.headers = {{"X-Parse-Application-Id", settings_.get("PARSE_APP_ID")},
                     {"X-Parse-Master-Key", settings_.get("PARSE_MASTER_KEY")},
                     {"Content-Type", "application/json"}};
  if (!body.is_null()) request.body = body.dump();
  const auto answer = fetch(std::move(request));
  // Any status outside 200 to 299 fails the running test and answers null. A good status with an
  // unparsable body gives a discarded value instead of an exception, so callers check is_object
  // before reading.
  if (!answer.completed() || answer.status < 200 || answer.status >= 300) {
    ADD_FAILURE() << "administration " << method << " " << path << ": "
                  << (answer.completed() ? std::to_string(answer.status) + " " + answer.body : answer.transportError);
    return nullptr;
  }
  return json::parse(answer.body, nullptr, false);
}

json LiveBackend::admin(const std::string& function, const json& params) {
  const json answer = adminRequest("POST", "/functions/" + function, params);
  return answer.is_object() ? answer.value("result", json()) : json();
}

bool LiveBackend::confirmAddress(const std::string& email) {
  const std::vector<json> mails = outbox(email, "verifyemail");
  if (mails.empty()) return false;
  const std::string text = mails.back().value("text", "");
  const auto start = text.find("http");
  if (start == std::string::npos) return false;
  const auto end = text.find_first_of(" \n\r\t", start);
  port::HttpRequest request;
  request.method = "GET";
  // The link runs from the first "http" to the next blank or line break, or to the end of the text
  // when none follows.
  request.url = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  const port::HttpResponse page = fetch(std::move(request));
  if (!page.completed() || page.status >= 400) return false;
  // The link's page tells; the account says for sure.
  const json found = adminRequest("GET", "/users?where=%7B%22email%22%3A%22" + email + "%22%7D");
  if (!found.is_object() || !found.contains("results") || !found["results"].is_array() || found["results"].empty()) {
    return false;
  }
  return found["results"][0].value("emailVerified", false);
}

std::vector<json> LiveBackend::outbox(const std::string& to, const std::string& kind, std::size_t count,
                                      port::Millis timeoutMs) {
  // The outbox is a table of the backend's database, read with the master key.
  const auto deadline = loop_.uptimeMs() + timeoutMs;
  for (;;) {
    std::vector<json> found;
    const json mails = admin("adminMails", {{"to", to}, {"kind", kind}});
    if (mails.is_array()) {
      for (const json& mail : mails) {
        if (mail.is_object()) found.push_back(mail);
      }
    }
    // Checked after a lookup, so the outbox is read at least once even with no time allowed. At
    // the deadline the mails found so far come back, perhaps fewer than count, and the caller has
    // to check.
    if (found.size() >= count || loop_.uptimeMs() > deadline) return found;
    loop_.advance(100);
  }
}

void LiveBackend::cleanUp() {
  // The answer is ignored, unlike in adminRequest, so a record that a test already deleted neither
  // fails anything nor stops the rest.
  const auto remove = [&](const std::string& path) {
    port::HttpRequest request;
    request.method = "DELETE";
    request.url = trimSlash(settings_.get("PARSE_SERVER_URL")) + path;
    request.headers = {{"X-Parse-Application-Id", settings_.get("PARSE_APP_ID")},
                       {"X-Parse-Master-Key", settings_.get("PARSE_MASTER_KEY")}};
    fetch(std::move(request));
  };
  const auto findIds = [&](const std::string& className, const json& where) {
    std::vector<std::string> ids;
    port::HttpRequest request;
    request.url = trimSlash(settings_.get("PARSE_SERVER_URL")) + "/classes/" + className + "?limit=1000&where=";
    // Bytes other than ASCII letters and digits become %XX: '{' is 0x7B, so 7 and 11 pick "7" and
    // "B". The unsigned type keeps bytes from 0x80 up valid for isalnum and as table indexes.
    for (const unsigned char c : where.dump()) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      if (std::isalnum(c) != 0) {
        request.url += static_cast<char>(c);
      } else {
        request.url += '%';
        request.url += kHex[c >> 4];
        request.url += kHex[c & 15];
      }
    }
    request.headers = {{"X-Parse-Application-Id", settings_.get("PARSE_APP_ID")},
                       {"X-Parse-Master-Key", settings_.get("PARSE_MASTER_KEY")}};
    const auto answer = fetch(std::move(request));
    const json body = json::parse(answer.body, nullptr, false);
    if (body.is_object() && body.contains("results")) {
      for (const auto& record : body["results"]) ids.push_back(record.value("objectId", ""));
    }
    return ids;
  };
  // Newest first: events before the users they point to.
  for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
    const auto& [className, id] = *it;
    if (className == "ClientEvent") {
      // These records are not in made_, so they are looked up by their pointer to the event, and
      // that must happen before the event is removed.
      for (const char* owned : {"JobOffer", "Rating"}) {
        for (const auto& child : findIds(owned, {{"event", backend::pointer("ClientEvent", id)}})) {
          remove("/classes/" + std::string(owned) + "/" + child);
        }
      }
      remove("/classes/ClientEvent/" + id);
    } else if (className == "_User") {
      remove("/users/" + id);
    } else if (className == "_Installation") {
      remove("/installations/" + id);
    } else {
      remove("/classes/" + className + "/" + id);
    }
  }
  made_.clear();
}

void IntegrationTest::SetUp() {
  const std::string& why = live().unreachable();
  if (why.empty()) return;
  // The variable is read only when the backend cannot be used, and only the exact value "1" skips.
  // Either way GoogleTest does not run the test's body after this SetUp.
  if (const char* skip = std::getenv("GUARDAPP_SKIP_INTEGRATION"); skip != nullptr && std::string(skip) == "1") {
    GTEST_SKIP() << "GUARDAPP_SKIP_INTEGRATION=1: " << why;
  }
  FAIL() << "The integration tests need the local backend: " << why
         << ". Set GUARDAPP_SKIP_INTEGRATION=1 to skip them.";
}

}  // namespace integration
