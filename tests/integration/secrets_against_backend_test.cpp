// No secret outlives the request that carries it: a Client registers, signs
// out and in again, adds a card and places an order through the app's own
// screens against the local backend, with a distinctive password, card
// number and security code. Then the app's documents and temporary folders,
// its diagnostics, the backend's logs, outbox, pushes, stored files and card
// stand-in, and a dump of its database are searched for the password, the
// session tokens, the card number and the security code. The session table
// is the one place a token belongs: the dump leaves that table's rows out,
// and a second dump of that table alone shows that the tokens searched for
// are the real ones.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/booking_time.hpp"
#include "core/sign_out.hpp"
#include "platform/engine/widgets/scroll_view.hpp"
#include "platform/relay/device_token.hpp"
#include "platform/sim/sim_text_controls.hpp"
#include "tests/integration/live_app.hpp"
#include "tests/integration/live_backend.hpp"
#include "tests/integration/run_program.hpp"

namespace {

using integration::LiveApp;
using nlohmann::json;

std::mt19937_64& randomSource() {
  static std::mt19937_64 source{std::random_device{}()};
  return source;
}

std::string randomDigits(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += static_cast<char>('0' + randomSource()() % 10);
  return out;
}

// A 15-digit American Express-like number that passes the Luhn check: its
// security code has four digits, long enough to search for.
std::string recognisableCardNumber() {
  const std::string body = "37" + randomDigits(12);
  int sum = 0;
  for (std::size_t i = 0; i < body.size(); ++i) {
    int digit = body[body.size() - 1 - i] - '0';
    if (i % 2 == 0) digit = digit * 2 > 9 ? digit * 2 - 9 : digit * 2;
    sum += digit;
  }
  return body + static_cast<char>('0' + (10 - sum % 10) % 10);
}

std::string contentOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every file under the folders (and the files) given, by path.
std::map<std::string, std::string> filesUnder(const std::vector<std::filesystem::path>& places) {
  std::map<std::string, std::string> found;
  for (const auto& place : places) {
    std::error_code error;
    if (std::filesystem::is_regular_file(place, error)) {
      found[place.string()] = contentOf(place);
      continue;
    }
    if (!std::filesystem::is_directory(place, error)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(place, error)) {
      if (entry.is_regular_file(error)) found[entry.path().string()] = contentOf(entry.path());
    }
  }
  return found;
}

// `needle` in `text` with no digit right before or after it: a short code
// is found only as a number of its own, not inside a longer one.
bool holdsAsNumber(const std::string& text, const std::string& needle) {
  for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
    const bool digitBefore = at > 0 && std::isdigit(static_cast<unsigned char>(text[at - 1])) != 0;
    const std::size_t end = at + needle.size();
    const bool digitAfter = end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])) != 0;
    if (!digitBefore && !digitAfter) return true;
  }
  return false;
}

// pg_dump of the backend's database as text (data only), run without a
// shell; `sessionsOnly` dumps the session table alone, else everything but
// its rows. Empty, with `why`, when pg_dump fails.
std::string databaseDump(const integration::BackendSettings& settings, bool sessionsOnly, std::string& why) {
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() / ("secrets_dump_" + std::to_string(::getpid()) + ".sql");
  std::vector<std::string> args = {"/usr/lib/postgresql/15/bin/pg_dump", "-h", "127.0.0.1", "-p",
                                   settings.get("PG_PORT"), "-U", settings.get("PG_USER"), "-d",
                                   settings.get("PG_DATABASE"), "--data-only", "-f", out.string()};
  args.push_back(sessionsOnly ? "--table=public.\"_Session\"" : "--exclude-table-data=public.\"_Session\"");
  // The database password goes to pg_dump in its environment only.
  const int status = integration::runProgram(args, {"PGPASSWORD=" + settings.get("PG_PASSWORD")});
  std::string dump = contentOf(out);
  std::filesystem::remove(out);
  if (status != 0 || dump.empty()) {
    why = "pg_dump failed";
    return {};
  }
  return dump;
}

class SecretsAgainstBackend : public integration::IntegrationTest {
 protected:
  void TearDown() override {
    if (!IsSkipped()) {
      if (!userId_.empty()) live().keepTrackOf("_User", userId_);
      for (const std::string& event : events_) live().keepTrackOf("ClientEvent", event);
    }
    run.reset();
  }

  // Everything the backend keeps on disk besides its database (where the
  // mails and pushes are); what earlier versions kept there too.
  std::vector<std::filesystem::path> backendPlaces() {
    const auto state = live().settings().stateDir();
    return {state / "logs", state / "outbox", state / "pushes.jsonl", state / "files", state / "card-processor.json"};
  }

  std::unique_ptr<LiveApp> run;
  std::string email_;
  std::string userId_;
  std::vector<std::string> events_;
};

TEST_F(SecretsAgainstBackend, RegistrationSignInCardAndOrderLeaveNoSecretBehind) {
  if (IsSkipped()) return;
  const integration::BackendSettings& settings = live().settings();
  std::string why;
  const std::string before = databaseDump(settings, false, why);
  ASSERT_FALSE(before.empty()) << why;

  // The values, chosen so that each is found only where it leaked: a
  // security code that no file and no record holds as a number yet.
  email_ = integration::LiveBackend::uniqueEmail("secrets");
  const std::string password = "Vault-" + randomDigits(6) + "-Kestrel";
  const std::string cardNumber = recognisableCardNumber();
  std::string code;
  {
    std::string everything = before;
    for (const auto& [path, text] : filesUnder(backendPlaces())) everything += "\n" + text;
    do {
      code = randomDigits(4);
    } while (code[0] == '0' || holdsAsNumber(everything, code) || cardNumber.find(code) != std::string::npos);
  }

  // A guard near the event, with a device, so that the order sends a push.
  integration::Account guard = live().makeGuard(true);
  const auto installed = live().await([&](const backend::Handler& done) {
    guard.app->registerInstallation({{"deviceType", "android"}, {"deviceToken", relay::mintDeviceToken()},
                                     {"pushType", "gcm"}, {"GCMSenderId", "123456789012"}, {"user", guard.pointer()}},
                                    done);
  });
  ASSERT_TRUE(installed.ok()) << installed.errorText();
  live().keepTrackOf("_Installation", installed.response.value("objectId", ""));

  run = std::make_unique<LiveApp>(settings);
  ASSERT_TRUE(run->start()) << run->h().dump();
  testing_support::Harness& h = run->h();

  // Registration, then out and in again: two sessions.
  ASSERT_TRUE(run->registerClient(email_, password)) << h.dump();
  // Its owner opens the link of the verification mail: the order's mail then goes to it.
  ASSERT_TRUE(live().confirmAddress(email_));
  userId_ = run->app().session().myData.value("objectId", "");
  std::vector<std::string> tokens = {run->app().backend().sessionToken()};
  core::signOut(run->app());
  ASSERT_TRUE(run->settledOn("menu")) << h.dump();
  ASSERT_TRUE(run->signIn(email_, password, "showevents")) << h.dump();
  tokens.push_back(run->app().backend().sessionToken());
  for (const std::string& token : tokens) ASSERT_FALSE(token.empty());
  ASSERT_NE(tokens[0], tokens[1]);

  // PAYMENT, add a card: name, number, code, expiry, postal code.
  ASSERT_TRUE(run->choose(4, "payment")) << h.dump();
  ASSERT_TRUE(h.tapId("addCard"));
  ASSERT_TRUE(run->waitFor([&] { return h.driver().overlayName() == "addcard"; }));
  run->pause(700);
  const auto fields = h.ui().controlsOf<sim::SimTextField>();
  ASSERT_GE(fields.size(), 5u);
  const std::size_t first = fields.size() - 5;
  const std::string typed[] = {"Sam Vault", cardNumber, code, "1231", "90012"};
  for (std::size_t i = 0; i < 5; ++i) ASSERT_TRUE(h.driver().replaceText(*fields[first + i], typed[i]));
  ASSERT_TRUE(h.tapId("submit"));
  ASSERT_TRUE(run->waitFor([&] { return h.driver().overlayName().empty() && !run->app().qx().isWaiting(); }))
      << h.dump();
  ASSERT_NE(run->app().session().myData.value("stripecard", "none"), "none") << "the card was taken\n" << h.dump();
  EXPECT_EQ(run->app().session().myData.value("last4", ""), cardNumber.substr(cardNumber.size() - 4));

  // An order of one armed guard, two days ahead, downtown; it ends on the list.
  core::Session& s = run->app().session();
  const auto days = core::offeredDays(run->device().calendar(), run->device().loop().wallClock());
  ASSERT_GE(days.size(), 3u);
  s.setup_Event = {{"guardType", integration::kGuardType},
                   {"cost", s.app_config.value("armedPrice", json(65))},
                   {"numagents", 1},
                   {"numhours", 3},
                   {"lang", {"English"}},
                   {"attire", 1},
                   {"jobType", 2},
                   {"cpr", "No"},
                   {"gender", "either"},
                   {"comments", "Side door"},
                   {"time", {{"weekday", days[2].weekday}, {"month", days[2].month}, {"day", days[2].day},
                             {"hour", 18}, {"minutes", 30}}},
                   {"address", {{"streetDetail", "200"}, {"street", "N Spring St"}, {"city", "Los Angeles"},
                                {"cityDetail", "Downtown"}, {"region", "CA"}, {"regionDetail", "Los Angeles County"},
                                {"country", "US"}, {"postalCode", "90012"}, {"name", "City Hall"},
                                {"latitude", integration::kHomeLatitude}, {"longitude", integration::kHomeLongitude}}}};
  s.updateMode = 0;
  run->app().qx().FadeOut(400, "eventsetup");
  ASSERT_TRUE(run->settledOn("eventsetup")) << h.dump();
  auto* details = dynamic_cast<engine::ScrollView*>(h.findId("eventDetails").get());
  ASSERT_NE(details, nullptr);
  details->scrollToPosition(-10000, 0);
  run->pause(100);
  ASSERT_TRUE(h.tapId("placeOrder"));
  ASSERT_TRUE(run->waitFor([&] { return run->app().qx().isWaiting(); }));
  ASSERT_TRUE(run->settledOn("showevents")) << h.dump();
  ASSERT_EQ(live().outbox(email_, "order").size(), 1u) << "the order was placed and confirmed";
  for (const json& event : s.myEventData) {
    if (event.is_object() && event.contains("objectId")) events_.push_back(event.value("objectId", ""));
  }
  ASSERT_FALSE(events_.empty()) << "the new event is listed";
  run->pause(1500);  // the backend's log files are written behind

  const std::map<std::string, std::string> secrets = {{"password", password},
                                                      {"card number", cardNumber},
                                                      {"first session token", tokens[0]},
                                                      {"second session token", tokens[1]}};
  const auto searched = [&](const std::string& where, const std::string& text) {
    for (const auto& [what, secret] : secrets) EXPECT_EQ(text.find(secret), std::string::npos) << what << " in " << where;
    EXPECT_FALSE(holdsAsNumber(text, code)) << "security code in " << where;
  };

  // The app: what it printed, and every file it left.
  std::string diagnostics;
  for (const std::string& line : run->printed()) diagnostics += line + "\n";
  ASSERT_NE(diagnostics.find("updatecreditcard"), std::string::npos) << "the diagnostics show the traffic";
  searched("the app's diagnostics", diagnostics);
  // The card went to the processor from the device; its token to the backend, masked in the log.
  EXPECT_EQ(diagnostics.find("tok_"), std::string::npos) << "the card's token in the app's diagnostics";
  const auto& folders = run->device().directories();
  const auto appFiles = filesUnder({folders.documents, folders.temporary});
  ASSERT_TRUE(appFiles.count((folders.documents / "settings.dat").string())) << "the saved login is searched";
  for (const auto& [path, text] : appFiles) searched(path, text);

  // The backend: every log (the mails, pushes and the card stand-in's store
  // are in the database, searched below).
  const auto backendFiles = filesUnder(backendPlaces());
  const auto has = [&](const std::string& part) {
    for (const auto& [path, text] : backendFiles) {
      if (path.find(part) != std::string::npos) return true;
    }
    return false;
  };
  for (const char* part : {"/logs/parse/", "postgres.log"}) {
    EXPECT_TRUE(has(part)) << part << " is searched";
  }
  for (const auto& [path, text] : backendFiles) searched(path, text);

  // The database, but for the session table's rows.
  const std::string dump = databaseDump(settings, false, why);
  ASSERT_FALSE(dump.empty()) << why;
  EXPECT_NE(dump.find("card_processor."), std::string::npos) << "the card stand-in's store is searched";
  EXPECT_NE(dump.find("app_mail_outbox"), std::string::npos) << "the mails are searched";
  EXPECT_NE(dump.find("app_relay_messages"), std::string::npos) << "the pushes are searched";
  ASSERT_NE(dump.find(email_), std::string::npos) << "the dump holds the new account";
  searched("the database", dump);
  const std::string sessions = databaseDump(settings, true, why);
  ASSERT_FALSE(sessions.empty()) << why;
  EXPECT_NE(sessions.find(tokens[1]), std::string::npos) << "the session table holds the live token";
}

}  // namespace
