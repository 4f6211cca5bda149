// The failure walk: every backend call and picture download the app makes,
// by screen and step, failed in each way the transport can fail, on the
// real REST client over the simulated network. For each the user must be
// left with a way on (an alert with a button, or the screen usable with a
// message), no wait overlay with nothing to press, a RETRY that repeats
// only that call, and what was typed still there. Each call fails twice in
// a row (the first RETRY or second try fails too), then goes through.
// Calls nobody is told of by design (the badge's reset, a picture that
// keeps its placeholder) leave the user where it was. A new screen adds
// its rows to the table of its part of the app (entry, Client,
// information, guard, onboarding, silent); a call made on the way that
// has no row fails the part that made it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/side_menu.hpp"
#include "core/sign_out.hpp"
#include "platform/engine/widgets/scroll_view.hpp"
#include "platform/sim/sim_text_controls.hpp"
#include "tests/core/real_parts.hpp"
#include "tests/screens/client/client_run.hpp"
#include "tests/screens/entry/entry_run.hpp"
#include "tests/screens/guard/guard_run.hpp"

namespace {

using app_testing::AppRun;
using entry_testing::EntryRun;
using nlohmann::json;

// The ways a call can fail on the way to the backend and back.
enum class Fault { Offline, Timeout, ServerError, ParseError, Undecodable, InvalidSession };

struct FaultKind {
  Fault fault;
  const char* name;
};
const FaultKind kFaults[] = {
    {Fault::Offline, "no connection"},       {Fault::Timeout, "timeout"},
    {Fault::ServerError, "HTTP 500"},        {Fault::ParseError, "a Parse error body"},
    {Fault::Undecodable, "undecodable body"}, {Fault::InvalidSession, "invalid session"},
};

sim::SimHttp::Route faultRoute(const std::string& method, const std::string& path, Fault fault, int times,
                               std::function<bool(const port::HttpRequest&)> matches) {
  sim::SimHttp::Route route;
  route.method = method;
  route.path = path;
  route.times = times;
  route.matches = std::move(matches);
  if (fault == Fault::Timeout) return route;  // hangs until the request's timeout
  route.answer = [fault](const port::HttpRequest&) {
    port::HttpResponse response;
    const port::Headers jsonType = {{"Content-Type", "application/json"}};
    switch (fault) {
      case Fault::Offline:
        response.transportError = "The Internet connection appears to be offline.";
        break;
      case Fault::ServerError:
        response.status = 500;
        response.body = "<html><body>Internal Server Error</body></html>";
        break;
      case Fault::ParseError:
        response.status = 400;
        response.headers = jsonType;
        response.body = R"({"code":141,"error":"The service could not do this just now; please try again."})";
        break;
      case Fault::Undecodable:
        response.status = 200;
        response.headers = jsonType;
        response.body = "{\"results\": [";
        break;
      case Fault::InvalidSession:
        response.status = 400;
        response.headers = jsonType;
        response.body = R"({"code":209,"error":"Invalid session token"})";
        break;
      case Fault::Timeout:
        break;
    }
    return response;
  };
  return route;
}

// A file as a record holds it, stored by the walk's backend.
json fileOnRecord(const std::string& name) {
  return {{"__type", "File"}, {"name", name}, {"url", "https://files.test/" + name}};
}

// A backend that answers every call the entry screens and the core make.
void serveEverything(sim::SimHttp& http) {
  const json none = {{"results", json::array()}};
  http.respondJson("GET", "/parse/classes/questions", 200, {{"results", json::array({{{"questionNum", 1}}})}});
  http.respondJson("GET", "/parse/classes/catchment", 200, none);
  http.respondJson("GET", "/parse/classes/promotions", 200, none);
  http.respondJson("GET", "/parse/classes/orvikconfig", 200,
                   {{"results", json::array({{{"guard", true}, {"exec", true}, {"armed", true}}})}});
  http.respondJson("GET", "/parse/config", 200,
                   {{"params",
                     {{"iosversion", 1.0},
                      {"cardTokensUrl", "https://cards.walk.test/v1/tokens"},
                      {"cardPublishableKey", "pk_test_walk"}}}});
  // The card processor's tokenisation, which the device calls itself.
  http.respondJson("POST", "/v1/tokens", 200, {{"id", "tok_walk"}, {"object", "token"}});
  http.respondJson("POST", "/parse/login", 200,
                   {{"objectId", "c1"}, {"UserType", "Client"}, {"username", "ann@example.test"},
                    {"email", "ann@example.test"}, {"sessionToken", "r:ann"}});
  http.respondJson("GET", "/parse/users/me", 200,
                   {{"objectId", "c1"}, {"UserType", "Client"}, {"username", "ann@example.test"}});
  http.respondJson("POST", "/parse/requestPasswordReset", 200, json::object());
  http.respondJson("POST", "/parse/functions/newclient", 200, {{"result", {{"objectId", "c1"}}}});
  http.respondJson("POST", "/parse/functions/clientwelcome", 200, {{"result", "sent"}});
  http.respondJson("POST", "/parse/functions/guardwelcome", 200, {{"result", "sent"}});
  http.respondJson("POST", "/parse/users", 201, {{"objectId", "g1"}, {"createdAt", "2026-01-01T00:00:00.000Z"}});
  http.respondJson("POST", "/parse/installations", 201, {{"objectId", "i1"}});
  http.respondJson("PUT", "/parse/installations/i1", 200, {{"updatedAt", "2026-01-01T00:00:00.000Z"}});
  // The lists and answers of the signed-in screens.
  const json serverTime = {{"servertime", 1'799'179'200}};
  http.respondJson("POST", "/parse/functions/getEvents", 200, {{"result", json::array({serverTime})}});
  http.respondJson("POST", "/parse/functions/getJobs", 200,
                   {{"result", json::array({serverTime, json::array(), json::array()})}});
  http.respondJson("POST", "/parse/functions/testgeo", 200, {{"result", "inside"}});
  http.respondJson("POST", "/parse/functions/placeZone", 200, {{"result", {{"timeZoneName", "America/Los_Angeles"}}}});
  http.respondJson("POST", "/parse/functions/supportemail", 200, {{"result", "sent"}});
  http.respondJson("POST", "/parse/functions/acceptjob", 200, {{"result", "Accepted"}});
  http.respondJson("POST", "/parse/functions/guardacceptemail", 200, {{"result", "sent"}});
  // Attendance: the guard's own record, and the steps' answers.
  const json onTheWay = {{"objectId", "a1"}, {"state", "OnTheWay"}};
  http.respondJson("POST", "/parse/functions/getattendance", 200, {{"result", {{"record", {{"state", "Accepted"}}}}}});
  http.respondJson("POST", "/parse/functions/resendverification", 200, {{"result", "sent"}});
  http.respondJson("POST", "/parse/functions/onmyway", 200, {{"result", onTheWay}});
  http.respondJson("POST", "/parse/functions/stillcoming", 200,
                   {{"result", {{"objectId", "a1"}, {"state", "Accepted"}, {"confirmed", true}}}});
  http.respondJson("POST", "/parse/functions/checkin", 200, {{"result", {{"objectId", "a1"}, {"state", "CheckedIn"}}}});
  http.respondJson("POST", "/parse/functions/checkout", 200, {{"result", {{"objectId", "a1"}, {"state", "CheckedOut"}}}});
  http.respondJson("POST", "/parse/functions/createEvent", 200, {{"result", {{"objectId", "new1"}}}});
  http.respondJson("POST", "/parse/functions/getClosestGuards", 200, {{"result", "ok"}});
  http.respondJson("POST", "/parse/functions/ordercreated", 200, {{"result", "sent"}});
  http.respondJson("PUT", "/parse/classes/ClientEvent/e1", 200, {{"updatedAt", "2026-01-01T00:00:00.000Z"}});
  http.respondJson("POST", "/parse/functions/clientcancel", 200, {{"result", "ok"}});
  http.respondJson("POST", "/parse/functions/updatecreditcard", 200,
                   {{"result",
                     {{"default_source", "card_7"},
                      {"sources", {{"data", {{{"last4", "0005"}, {"exp_month", 12}, {"exp_year", 2031}}}}}}}}});
  http.respondJson("POST", "/parse/functions/getGuards", 200,
                   {{"result", json::array({{{"objectId", "g1"},
                                             {"firstName", "Bo"},
                                             {"userPhoto", fileOnRecord("abc_bo.jpg")}}})}});
  http.respondJson("POST", "/parse/functions/sendratings", 200, {{"result", json::object()}});
  // Money: the Client's receipts, the Guard's earnings and its payout set-up.
  http.respondJson("POST", "/parse/functions/getReceipts", 200, {{"result", json::array()}});
  http.respondJson("POST", "/parse/functions/getEarnings", 200,
                   {{"result",
                     {{"jobs", json::array()},
                      {"weekTotalText", "$0"},
                      {"weekStartText", "Jan 4, 2027"},
                      {"account", "none"}}}});
  http.respondJson("POST", "/parse/functions/payoutSetup", 200,
                   {{"result", {{"url", "https://cards.walk.test/v1/connect/onboarding/link_1"}}}});
  http.respondJson("PUT", "/parse/users/g1", 200, {{"updatedAt", "2026-01-01T00:00:00.000Z"}});
  for (const char* picture : {"guardcardupload.jpg", "profileupload.jpg", "driverupload.jpg", "cprupload.jpg",
                              "lawupload.jpg", "firearmupload.jpg"}) {
    const std::string stored = std::string("abc_") + picture;
    http.respondJson("POST", std::string("/parse/files/") + picture, 201,
                     {{"name", stored}, {"url", "https://files.test/" + stored}});
  }
}

// A guard approved by the administration, as the sign-in answers it.
void signInAsGuard(sim::SimHttp& http) {
  const json guard = {{"objectId", "g1"},         {"UserType", "Guard"},       {"Approved", true},
                      {"username", "bo@example.test"}, {"email", "bo@example.test"}, {"firstName", "Bo"},
                      {"lastName", "Kim"},         {"sessionToken", "r:bo"}};
  http.respondJson("POST", "/parse/login", 200, guard);
  http.respondJson("GET", "/parse/users/me", 200, guard);
}

struct Walk {
  // With `realScreens`, every screen that has landed is the real one;
  // without, the home screens are stand-ins and the walk ends at the
  // entry screens.
  explicit Walk(bool realScreens = false) : entry(options()) {
    serveEverything(http());
    if (realScreens) screens::registerScreens(*entry.run.app);
    // Screens still to come (or, without `realScreens`, the home screens)
    // hide the wait overlay when they are shown, as the real ones do.
    const std::vector<const char*> standIns =
        realScreens ? std::vector<const char*>{}
                    : std::vector<const char*>{"showevents", "showjobs", "thankyou", "approval"};
    for (const char* screen : standIns) {
      testing_support::SceneScript standIn;
      standIn.show = [this](engine::Scene&, const engine::SceneEvent&) { entry.run.app->qx().waitOff(); };
      entry.run.h.addScene(screen, standIn);
    }
  }
  static app_testing::AppOptionsForTest options() {
    app_testing::AppOptionsForTest o;
    o.restBackend = true;
    o.realParts = true;
    return o;
  }
  sim::SimHttp& http() { return entry.run.h.http(); }
  int sent(const std::string& method, const std::string& path) {
    int n = 0;
    for (const auto& record : http().requests()) n += record.request.method == method && record.path == path ? 1 : 0;
    return n;
  }
  AppRun& run() { return entry.run; }
  void settle() { entry.run.h.settle(120'000); }

  EntryRun entry;
};

// What a step's failure must leave.
enum class Outcome {
  Retry,     // the connection-error alert; RETRY repeats that call alone
  Shown,     // the screen stays usable and says what went wrong (a text or an OK alert)
  GoesOn,    // the failure is not the user's concern: the flow goes on to `then`
  Silent,    // by design nobody is told: no alert, no wait, the user stays on `then`
};

struct Step {
  const char* where;
  const char* method;
  const char* path;
  // Drives a fresh app until the call has been made, or, with `trigger`,
  // to just before the action that makes it (the fault is set in between).
  std::function<void(Walk&)> reach;
  Outcome outcome;
  const char* then = nullptr;  // GoesOn: where the user lands; Retry: where the flow ends after RETRY
  bool signedIn = false;       // the call is made for a signed-in user
  // What was typed before the call, as placeholder and text, still there.
  std::vector<std::pair<const char*, const char*>> typed = {};
  std::function<void(Walk&)> trigger = {};
  int failures = 1;                // the call fails this many times in a row (a silent retry first)
  bool connectionAlertOk = false;  // Shown: the connection-error alert with OK only (no RETRY)
  // Retry: the service's own refusal (a Parse error body) is Shown instead,
  // with stillThere checked, as asking again would be refused again.
  bool refusalShown = false;
  bool sameBody = false;  // Retry: RETRY sends the very body that failed (the order attempt's key and all)
  std::function<void(Walk&)> stillThere = {};  // Shown: further checks of what the user had
  // Which of the requests to the path fail, where several go to one.
  std::function<bool(const port::HttpRequest&)> matches = {};
  // Shown: what the user does to send the call again (the trigger unless
  // set); it fails once more, then goes through.
  std::function<void(Walk&)> again = {};
  // Retry: the alert that tells of the call's success, if one does.
  const char* doneAlert = nullptr;
  bool askedOnce = false;  // Shown: the screen asks once, so nothing sends it again
  // Retry: paths the screen reads again by itself meanwhile (a list it
  // keeps up to date, and its pictures).
  std::vector<std::string> polled = {};
};

void startApp(Walk& w) {
  w.run().h.ui().setVideoAutoEnd(50);
  w.run().app->start();
}
void toScreen(Walk& w, const char* screen) {
  startApp(w);
  w.settle();
  ASSERT_EQ(w.run().scene(), "menu");
  ASSERT_TRUE(w.run().h.tapId(std::string(screen) == "forgot" ? "signin" : screen));
  w.settle();
  if (std::string(screen) == "forgot") {
    ASSERT_TRUE(w.run().h.tapId("forgot"));
    w.settle();
  }
  ASSERT_EQ(w.run().scene(), screen);
}
void signInThrough(Walk& w) {
  toScreen(w, "signin");
  w.entry.fill("Email Address", "ann@example.test");
  w.entry.fill("Password", "Pw 1 Secret");
  ASSERT_TRUE(w.run().h.tapId("done"));
}
void registerThrough(Walk& w, const char* screen) {
  toScreen(w, screen);
  const char* values[] = {"Ann", "Lee", "ann@example.test", "12345678", "5551234567"};
  const char* fields[] = {"First Name", "Last Name", "Email Address", "Password", "Mobile Number"};
  for (int i = 0; i < 5; ++i) w.entry.fill(fields[i], values[i]);
  w.entry.press("submit");
  ASSERT_TRUE(w.run().h.tapId("consent-ok"));
}
void submitRegistration(Walk& w) {
  w.entry.press("submit");
  ASSERT_TRUE(w.run().h.tapId("consent-ok"));
}
void signedInOnAbout(Walk& w) {
  signInThrough(w);
  w.settle();
  ASSERT_EQ(w.run().scene(), "showevents");
  w.run().h.scenes().gotoScene("about");
  w.settle();
}
// Signed in once, the device's installation registered (its id known or
// not), and signed out again, on the menu.
void installedAndSignedOut(Walk& w, bool idKnown) {
  if (!idKnown) w.http().respondJson("POST", "/parse/installations", 200, {{"updatedAt", "2026-01-01T00:00:00.000Z"}});
  signInThrough(w);
  w.settle();
  ASSERT_TRUE(w.run().h.device().push().answerRegistration("token-1"));
  w.settle();
  core::signOut(*w.run().app);
  w.settle();
  ASSERT_EQ(w.run().scene(), "menu");
}
void signInAgain(Walk& w) {
  ASSERT_TRUE(w.run().h.tapId("signin"));
  w.settle();
  w.entry.fill("Email Address", "ann@example.test");
  w.entry.fill("Password", "Pw 1 Secret");
  ASSERT_TRUE(w.run().h.tapId("done"));
}
void resume(Walk& w) { w.run().h.device().deliver(port::LifecycleEvent::Resume); }

// Signed in through the sign-in screen, to the home screen (whose own
// list may be the call that fails).
void clientSignIn(Walk& w) {
  signInThrough(w);
  w.settle();
}
void guardSignIn(Walk& w) {
  signInAsGuard(w.http());
  w.run().h.device().setWallClock(guard_testing::kNow);
  signInThrough(w);
  w.settle();
}
// Signed in and on the home screen, its list loaded.
void clientHome(Walk& w) {
  clientSignIn(w);
  ASSERT_EQ(w.run().scene(), "showevents");
}
void guardHome(Walk& w) {
  guardSignIn(w);
  ASSERT_EQ(w.run().scene(), "showjobs");
}
// A screen chosen from the drawer of the home screen (where its own call
// may fail).
void choose(Walk& w, const char* screen) {
  // The open drawer had lifted the home screen's curtain.
  w.run().app->qx().FadeIn(1);
  w.run().step(20);
  w.run().session().list_offset = core::kDrawerOffset;
  ASSERT_TRUE(w.run().app->gotoScene(screen));
  w.settle();
}
void chosen(Walk& w, const char* screen) {
  choose(w, screen);
  ASSERT_EQ(w.run().scene(), screen);
}
void tap(Walk& w, const char* id) {
  ASSERT_TRUE(w.run().h.tapId(id)) << id << "\n" << w.run().h.dump();
}
sim::SimTextBox* supportBox(Walk& w) {
  const auto boxes = w.run().h.ui().controlsOf<sim::SimTextBox>();
  return boxes.size() == 1 ? boxes.front() : nullptr;
}
// A Client with an event to come and one worked by a guard, to rate, on
// the rating screen of that one.
void onRating(Walk& w) {
  using client_testing::kNow;
  w.http().respondJson(
      "POST", "/parse/functions/getEvents", 200,
      {{"result", client_testing::eventList({client_testing::event("e0", kNow + 86400),
                                             client_testing::event("e1", kNow - 86400 * 2,
                                                                   {{"status", "Completed"}, {"numGuards", 1}})})}});
  w.run().h.device().setWallClock(kNow);
  clientHome(w);
  chosen(w, "showrating");
}
void openRating(Walk& w) {
  tap(w, "rate2");
  w.settle();
}

// On the guard's list with one job offered, a day ahead.
void guardWithAJob(Walk& w) {
  w.http().respondJson(
      "POST", "/parse/functions/getJobs", 200,
      {{"result", guard_testing::jobList({guard_testing::job("e1", guard_testing::kNow + guard_testing::kDay)})}});
  guardHome(w);
}
void accept(Walk& w) { tap(w, "accept"); }
// The guard's questions, the one question answered, at the consent box.
void atConsent(Walk& w) {
  guardHome(w);
  core::Session& s = w.run().session();
  s.guard_questions = json::array({{{"questionNum", 1},
                                    {"questionText", "Do you hold a Guard Card?"},
                                    {"answerType", "Choice"},
                                    {"store", "haveGuardCard"},
                                    {"answers", json::array({0, 300, "Yes", "No"})}}});
  s.guard_numquestions = 1;
  s.GuardAddress = {{"latitude", 34.05}, {"longitude", -118.25}, {"streetDetail", "1200"}, {"street", "Main St"},
                    {"city", "Los Angeles"}, {"region", "CA"}, {"postalCode", "90012"}, {"country", "United States"}};
  ASSERT_TRUE(w.run().app->gotoScene("guardquestions"));
  w.settle();
  ASSERT_EQ(w.run().scene(), "guardquestions");
  tap(w, "choice1");
  w.settle();
  tap(w, "next");
  w.settle();
}
// The guard's papers: a guard card only, the profile picture taken, and
// on `screen` (the sign-up's documents past their instructions, or
// documents2 of a guard signed up).
// With `everyPaper`, the guard has all five papers, each on file.
void onDocuments(Walk& w, const char* screen, bool everyPaper = false) {
  guardHome(w);
  json& user = w.run().session().myData;
  user["answeredQuestions"] = true;
  for (const char* store : {"haveGuardCard", "haveDL", "CPR", "LawEnforcement", "FireArm"}) {
    user[store] = everyPaper ? "Yes" : "No";
  }
  user["haveGuardCard"] = "Yes";
  if (everyPaper) {
    const std::pair<const char*, const char*> papers[] = {{"GuardCard", "abc_guardcardimg.jpg"},
                                                         {"Driver", "abc_driverimg.jpg"},
                                                         {"CPRCard", "abc_cprimg.jpg"},
                                                         {"Shield", "abc_lawimg.jpg"},
                                                         {"GunLicense", "abc_firearmimg.jpg"}};
    for (const auto& [field, file] : papers) user[field] = fileOnRecord(file);
  }
  user["userPhoto"] = {
      {"__type", "File"}, {"name", "abc_profilepic.jpg"}, {"url", "https://files.test/abc_profilepic.jpg"}};
  if (std::string(screen) == "documents2") user["uploadedPics"] = true;
  ASSERT_TRUE(w.run().app->gotoScene(screen));
  w.settle();
  ASSERT_EQ(w.run().scene(), screen);
  if (std::string(screen) == "documents") {
    tap(w, "photos-done");
    w.settle();
  }
}
// Touches the row and hands the camera a photo.
void photograph(Walk& w, const char* row) {
  tap(w, row);
  w.run().h.ui().queuePhoto(300, 400);
}
bool bodyHas(const port::HttpRequest& request, const char* field) {
  return request.body.find(std::string("\"") + field + "\"") != std::string::npos;
}
bool savesTheAddress(const port::HttpRequest& request) {
  return request.body.find("\"location\"") != std::string::npos;
}

// On the guard's accepted jobs: one, a day ahead.
void onAccepted(Walk& w) {
  using guard_testing::kNow;
  w.http().respondJson(
      "POST", "/parse/functions/getJobs", 200,
      {{"result", guard_testing::jobList({guard_testing::job("e1", kNow + guard_testing::kDay)}, {"e1"})}});
  guardHome(w);
  ASSERT_TRUE(w.run().app->gotoScene("accepted"));
  w.settle();
  ASSERT_EQ(w.run().scene(), "accepted");
}
// The details of an accepted job starting `fromNow` seconds away, scrolled
// to the attendance under them; the guard's record in `record`.
void onAttendance(Walk& w, std::int64_t fromNow, const json& record) {
  using guard_testing::kNow;
  w.http().respondJson("POST", "/parse/functions/getJobs", 200,
                       {{"result", guard_testing::jobList({guard_testing::job("e1", kNow + fromNow)}, {"e1"})}});
  w.http().respondJson("POST", "/parse/functions/getattendance", 200, {{"result", {{"record", record}}}});
  guardHome(w);
  ASSERT_TRUE(w.run().app->gotoScene("accepted"));
  w.settle();
  tap(w, "jobCard");
  w.settle();
  ASSERT_EQ(w.run().scene(), "jobdetails");
  auto* details = dynamic_cast<engine::ScrollView*>(w.run().h.findId("details").get());
  ASSERT_NE(details, nullptr);
  details->scrollToPosition(-10000, 0);
  w.settle();
}
constexpr const char* kSupportMessage = "Please call me back";

const std::vector<Step>& steps() {
  static const std::vector<Step> kSteps = {
      {"splash: questions", "GET", "/parse/classes/questions", startApp, Outcome::Retry, "menu"},
      {"splash: service area", "GET", "/parse/classes/catchment", startApp, Outcome::Retry, "menu"},
      {"splash: promotions", "GET", "/parse/classes/promotions", startApp, Outcome::Retry, "menu"},
      {"splash: feature switches", "GET", "/parse/classes/orvikconfig", startApp, Outcome::Retry, "menu"},
      {"splash: configuration", "GET", "/parse/config", startApp, Outcome::Retry, "menu"},
      {"splash: automatic sign-in", "POST", "/parse/login",
       [](Walk& w) {
         w.run().saveLogin({{"username", "ann@example.test"}, {"password", "pw 1"}, {"autologin", true}});
         startApp(w);
       },
       Outcome::GoesOn, "menu"},
      {.where = "signin: sign-in",
       .method = "POST",
       .path = "/parse/login",
       .reach = signInThrough,
       .outcome = Outcome::Shown,
       .typed = {{"Email Address", "ann@example.test"}, {"Password", "Pw 1 Secret"}},
       .again = [](Walk& w) { tap(w, "done"); }},
      {.where = "forgot: reset",
       .method = "POST",
       .path = "/parse/requestPasswordReset",
       .reach =
           [](Walk& w) {
             toScreen(w, "forgot");
             w.entry.fill("Email Address", "ann@example.test");
             ASSERT_TRUE(w.run().h.tapId("done"));
           },
       .outcome = Outcome::Shown,
       .typed = {{"Email Address", "ann@example.test"}},
       .again = [](Walk& w) { tap(w, "done"); }},
      {.where = "registerclient: account",
       .method = "POST",
       .path = "/parse/functions/newclient",
       .reach = [](Walk& w) { registerThrough(w, "registerclient"); },
       .outcome = Outcome::Shown,
       .typed = {{"Email Address", "ann@example.test"}, {"Mobile Number", "5551234567"}},
       .again = submitRegistration},
      {.where = "registerclient: welcome e-mail",
       .method = "POST",
       .path = "/parse/functions/clientwelcome",
       .reach = [](Walk& w) { registerThrough(w, "registerclient"); },
       .outcome = Outcome::GoesOn,
       .then = "showevents",
       .signedIn = true},
      {.where = "registerclient: the sign-in after the account",
       .method = "POST",
       .path = "/parse/login",
       .reach = [](Walk& w) { registerThrough(w, "registerclient"); },
       .outcome = Outcome::Retry,
       .then = "showevents",
       .refusalShown = true},
      {.where = "registerguard: account",
       .method = "POST",
       .path = "/parse/users",
       .reach = [](Walk& w) { registerThrough(w, "registerguard"); },
       .outcome = Outcome::Shown,
       .typed = {{"Email Address", "ann@example.test"}, {"Mobile Number", "5551234567"}},
       .again = submitRegistration},
      {.where = "registerguard: welcome e-mail",
       .method = "POST",
       .path = "/parse/functions/guardwelcome",
       .reach = [](Walk& w) { registerThrough(w, "registerguard"); },
       .outcome = Outcome::GoesOn,
       .then = "thankyou",
       .signedIn = true},
      {"device installation", "POST", "/parse/installations",
       [](Walk& w) {
         signInThrough(w);
         w.settle();
       },
       Outcome::GoesOn, "showevents", true, {},
       [](Walk& w) { ASSERT_TRUE(w.run().h.device().push().answerRegistration("token-1")); }},
      {.where = "signin: the device's installation linked",
       .method = "PUT",
       .path = "/parse/installations/i1",
       .reach = [](Walk& w) { installedAndSignedOut(w, true); },
       .outcome = Outcome::Silent,
       .then = "showevents",
       .signedIn = true,
       .trigger = signInAgain},
      {.where = "signin: the device's installation registered again",
       .method = "POST",
       .path = "/parse/installations",
       .reach = [](Walk& w) { installedAndSignedOut(w, false); },
       .outcome = Outcome::Silent,
       .then = "showevents",
       .signedIn = true,
       .trigger = signInAgain},
      {.where = "sign-out: the log-out",
       .method = "POST",
       .path = "/parse/logout",
       .reach = clientHome,
       .outcome = Outcome::Silent,
       .then = "menu",
       .trigger = [](Walk& w) { core::signOut(*w.run().app); }},
      {"resume: feature switches", "GET", "/parse/classes/orvikconfig", signedInOnAbout, Outcome::Retry,
       "showevents", true, {}, resume},
      {"resume: configuration", "GET", "/parse/config", signedInOnAbout, Outcome::Retry, "showevents", true, {},
       resume},
      {"resume: the user", "GET", "/parse/users/me", signedInOnAbout, Outcome::Retry, "showevents", true, {},
       resume},
  };
  return kSteps;
}

// The event's details scrolled to their long buttons.
void toDetailButtons(Walk& w) {
  auto* details = dynamic_cast<engine::ScrollView*>(w.run().h.findId("eventDetails").get());
  ASSERT_NE(details, nullptr);
  details->scrollToPosition(-10000, 0);
  w.run().step(10);
}
// A Client with a card, on the details of a new event a day ahead, downtown.
void onNewEventDetails(Walk& w) {
  w.run().h.device().setWallClock(client_testing::kNow);
  clientHome(w);
  core::Session& s = w.run().session();
  s.myData["stripecard"] = "card_1";
  s.setup_Event.update({{"guardType", 1}, {"cost", 35}, {"numagents", 1}, {"numhours", 3}, {"lang", {"English"}},
                        {"attire", 3}, {"jobType", 2}, {"cpr", "No"}, {"gender", "either"}, {"comments", ""},
                        {"time", {{"weekday", 4}, {"month", 1}, {"day", 6}, {"hour", 18}, {"minutes", 30}}},
                        {"address", {{"streetDetail", "200"}, {"street", "N Spring St"}, {"city", "Los Angeles"},
                                     {"region", "CA"}, {"postalCode", "90012"}, {"latitude", 34.0537},
                                     {"longitude", -118.2428}}}});
  s.updateMode = 0;
  ASSERT_TRUE(w.run().app->gotoScene("eventsetup"));
  w.settle();
  ASSERT_EQ(w.run().scene(), "eventsetup");
  toDetailButtons(w);
}
void placeOrder(Walk& w) { tap(w, "placeOrder"); }
// A Client on its pending event, a day ahead, opened from its list.
void onPendingEvent(Walk& w) {
  using client_testing::kNow;
  w.http().respondJson("POST", "/parse/functions/getEvents", 200,
                       {{"result", client_testing::eventList({client_testing::event("e1", kNow + 90000)})}});
  w.run().h.device().setWallClock(kNow);
  clientHome(w);
  tap(w, "event1");
  w.settle();
  ASSERT_EQ(w.run().scene(), "eventsetup");
  toDetailButtons(w);
}
void cancelThePendingEvent(Walk& w) {
  tap(w, "cancelEvent");
  w.settle();
  ASSERT_TRUE(w.run().h.ui().pressAlertButton("YES"));
}
// The card's five fields, as typed on the add-card overlay.
constexpr const char* kCardTyped[] = {"Ann Lee", "5555555555554444", "321", "1231", "90012"};
std::vector<sim::SimTextField*> cardFields(Walk& w) {
  auto all = w.run().h.ui().controlsOf<sim::SimTextField>();
  if (all.size() > 5) all.erase(all.begin(), all.end() - 5);
  return all;
}
void onAddCard(Walk& w) {
  clientHome(w);
  w.run().session().myData["stripecard"] = "none";
  chosen(w, "payment");
  tap(w, "addCard");
  w.settle();
  ASSERT_EQ(w.run().h.driver().overlayName(), "addcard");
  const auto fields = cardFields(w);
  ASSERT_EQ(fields.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) ASSERT_TRUE(w.run().h.driver().replaceText(*fields[i], kCardTyped[i]));
}

// A card that was not stored: the overlay open with what was typed.
void cardDetailsStay(Walk& w) {
  EXPECT_EQ(w.run().h.driver().overlayName(), "addcard") << "the details stay, to correct";
  const auto fields = cardFields(w);
  ASSERT_EQ(fields.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(fields[i]->text(), kCardTyped[i]) << "what was typed stays";
  EXPECT_EQ(w.run().session().myData.value("stripecard", ""), "none");
}

// On the new-event form: 5 January 2027 at noon, the event a day later, its
// address set, with its zone known or not yet.
void completeForm(Walk& w, bool zoneKnown) {
  clientHome(w);
  tap(w, "newEvent");
  w.settle();
  ASSERT_EQ(w.run().scene(), "addevent");
  w.run().h.device().setWallClock(1'799'179'200);
  json& setup = w.run().session().setup_Event;
  setup["time"] = {{"weekday", 4}, {"month", 1}, {"day", 6}, {"hour", 12}, {"minutes", 0}};
  setup["setuptime"] = 1;
  setup["address"] = {{"streetDetail", "200"}, {"street", "N Spring St"}, {"city", "Los Angeles"},
                      {"region", "CA"},        {"postalCode", "90012"},   {"latitude", 34.0537},
                      {"longitude", -118.2428}};
  setup["setupaddress"] = 1;
  setup["timeZoneName"] = zoneKnown ? json("America/Los_Angeles") : json();
  setup["numagents"] = 1;
}

// A Client on the agents of its event started 15 minutes ago, whose one
// agent is on the way and not yet in.
void onLateAgent(Walk& w) {
  using client_testing::kNow;
  w.run().h.device().setWallClock(kNow);
  w.http().respondJson("POST", "/parse/functions/getEvents", 200,
                       {{"result", client_testing::eventList({client_testing::event(
                                       "e1", kNow - 15 * 60, {{"timeZoneName", "America/Los_Angeles"}})})}});
  const json agent = {{"state", "OnTheWay"},
                      {"agent", {{"objectId", "g2"}, {"firstName", "Cy"}, {"userPhoto", fileOnRecord("abc_cy.jpg")}}}};
  w.http().respondJson("POST", "/parse/functions/getattendance", 200,
                       {{"result", {{"arrivalCode", "042917"}, {"agents", json::array({agent})}}}});
  w.http().respondJson("POST", "/parse/functions/findreplacement", 200, {{"result", "ok"}});
  clientHome(w);
  core::Session& s = w.run().session();
  s.updateMode = 1;
  s.updateEvent = 1;
  s.setup_Event["objectId"] = "e1";
  ASSERT_TRUE(w.run().app->gotoScene("agents"));
  w.settle();
  ASSERT_EQ(w.run().scene(), "agents");
}

// The Client's screens.
const std::vector<Step>& clientSteps() {
  static const std::vector<Step> kSteps = {
      {.where = "showevents: the events",
       .method = "POST",
       .path = "/parse/functions/getEvents",
       .reach = clientSignIn,
       .outcome = Outcome::Retry,
       .then = "showevents",
       .signedIn = true},
      {.where = "agents: the event's agents",
       .method = "POST",
       .path = "/parse/functions/getattendance",
       .reach = clientSignIn,
       .outcome = Outcome::Retry,
       .then = "agents",
       .signedIn = true,
       .trigger =
           [](Walk& w) {
             w.run().session().setup_Event["objectId"] = "e1";
             ASSERT_TRUE(w.run().app->gotoScene("agents"));
           },
       .refusalShown = true},
      {.where = "agents: a replacement for a late agent",
       .method = "POST",
       .path = "/parse/functions/findreplacement",
       .reach = onLateAgent,
       .outcome = Outcome::Retry,
       .then = "agents",
       .signedIn = true,
       .trigger =
           [](Walk& w) {
             tap(w, "findReplacement");
             w.settle();
             ASSERT_TRUE(w.run().h.ui().pressAlertButton("YES"));
           },
       .refusalShown = true,
       .doneAlert = "Find a Replacement",
       .polled = {"/parse/functions/getattendance", "/abc_cy.jpg"}},
      {.where = "payment: the receipts",
       .method = "POST",
       .path = "/parse/functions/getReceipts",
       .reach = clientHome,
       .outcome = Outcome::Retry,
       .then = "payment",
       .signedIn = true,
       .trigger = [](Walk& w) { ASSERT_TRUE(w.run().app->gotoScene("payment")); }},
      {.where = "showevents: the e-mail's link again",
       .method = "POST",
       .path = "/parse/functions/resendverification",
       .reach =
           [](Walk& w) {
             clientSignIn(w);
             w.run().session().myData["emailVerified"] = false;
             ASSERT_TRUE(w.run().app->gotoScene("showevents"));
             w.settle();
           },
       .outcome = Outcome::Retry,
       .then = "showevents",
       .signedIn = true,
       .trigger = [](Walk& w) { ASSERT_TRUE(w.run().h.ui().pressAlertButton("SEND AGAIN")) << w.run().h.dump(); },
       .refusalShown = true,
       .doneAlert = "Confirm Your E-mail",
       .askedOnce = true},
      {.where = "addevent: the address's zone",
       .method = "POST",
       .path = "/parse/functions/placeZone",
       .reach = [](Walk& w) { completeForm(w, false); },
       .outcome = Outcome::Retry,
       .then = "eventsetup",
       .signedIn = true,
       .trigger = [](Walk& w) { tap(w, "setOptions"); },
       .failures = 2},
      {.where = "addevent: the service area",
       .method = "POST",
       .path = "/parse/functions/testgeo",
       .reach = [](Walk& w) { completeForm(w, true); },
       .outcome = Outcome::Retry,
       .then = "eventsetup",
       .signedIn = true,
       .trigger = [](Walk& w) { tap(w, "setOptions"); },
       .failures = 2},
      {.where = "eventsetup: the order's event",
       .method = "POST",
       .path = "/parse/functions/createEvent",
       .reach = onNewEventDetails,
       .outcome = Outcome::Retry,
       .then = "showevents",
       .signedIn = true,
       .trigger = placeOrder,
       .refusalShown = true,
       .sameBody = true,
       .stillThere =
           [](Walk& w) {
             EXPECT_EQ(w.run().scene(), "eventsetup") << "the details stay, to order again";
             EXPECT_EQ(w.run().session().setup_Event.value("numhours", 0), 3);
             EXPECT_NE(w.run().h.driver().findId("placeOrder"), nullptr);
           }},
      {.where = "eventsetup: the order's guards offered",
       .method = "POST",
       .path = "/parse/functions/getClosestGuards",
       .reach = onNewEventDetails,
       .outcome = Outcome::Retry,
       .then = "showevents",
       .signedIn = true,
       .trigger = placeOrder},
      {.where = "eventsetup: the order's e-mail",
       .method = "POST",
       .path = "/parse/functions/ordercreated",
       .reach = onNewEventDetails,
       .outcome = Outcome::Retry,
       .then = "showevents",
       .signedIn = true,
       .trigger = placeOrder},
      {.where = "eventsetup: the cancellation saved",
       .method = "PUT",
       .path = "/parse/classes/ClientEvent/e1",
       .reach = onPendingEvent,
       .outcome = Outcome::Retry,
       .then = "showevents",
       .signedIn = true,
       .trigger = cancelThePendingEvent},
      {.where = "eventsetup: the cancellation's notices",
       .method = "POST",
       .path = "/parse/functions/clientcancel",
       .reach = onPendingEvent,
       .outcome = Outcome::Retry,
       .then = "showevents",
       .signedIn = true,
       .trigger = cancelThePendingEvent},
      {.where = "addcard: the card to the processor",
       .method = "POST",
       .path = "/v1/tokens",
       .reach = onAddCard,
       .outcome = Outcome::Shown,
       // The processor's answer: no session of ours goes with it.
       .signedIn = false,
       .trigger = [](Walk& w) { tap(w, "submit"); },
       .stillThere = cardDetailsStay},
      {.where = "addcard: the card's token",
       .method = "POST",
       .path = "/parse/functions/updatecreditcard",
       .reach = onAddCard,
       .outcome = Outcome::Shown,
       .signedIn = true,
       .trigger = [](Walk& w) { tap(w, "submit"); },
       .stillThere = cardDetailsStay},
  };
  return kSteps;
}

// The information screens of a Client: ratings and support.
const std::vector<Step>& infoSteps() {
  static const std::vector<Step> kSteps = {
      {.where = "showrating: the events to rate",
       .method = "POST",
       .path = "/parse/functions/getEvents",
       .reach = clientHome,
       .outcome = Outcome::Retry,
       .then = "showrating",
       .signedIn = true,
       .trigger =
           [](Walk& w) {
             // The list in memory is out of date, as after an event was rated.
             w.run().session().refresheventdata = true;
             choose(w, "showrating");
           }},
      {.where = "rating: the event's guards",
       .method = "POST",
       .path = "/parse/functions/getGuards",
       .reach = onRating,
       .outcome = Outcome::Retry,
       .then = "rating",
       .signedIn = true,
       .trigger = openRating},
      {.where = "rating: the ratings sent",
       .method = "POST",
       .path = "/parse/functions/sendratings",
       .reach =
           [](Walk& w) {
             onRating(w);
             openRating(w);
             ASSERT_EQ(w.run().scene(), "rating");
             // Four stars on the one guard's row.
             const auto row = w.run().h.findId("row1");
             ASSERT_TRUE(row);
             const port::Point centre = row->contentBounds().center();
             w.run().h.driver().tapAt({centre.x - 60 + 40 * 4 - 20, centre.y});
             w.run().step();
           },
       .outcome = Outcome::Retry,
       .then = "showrating",
       .signedIn = true,
       .trigger = [](Walk& w) { tap(w, "submit"); }},
      {.where = "support: the message",
       .method = "POST",
       .path = "/parse/functions/supportemail",
       .reach =
           [](Walk& w) {
             clientHome(w);
             chosen(w, "support");
             sim::SimTextBox* box = supportBox(w);
             ASSERT_NE(box, nullptr);
             ASSERT_TRUE(w.run().h.driver().focus(*box));
             ASSERT_TRUE(w.run().h.driver().type(*box, kSupportMessage));
             w.run().step();
           },
       .outcome = Outcome::Shown,
       .signedIn = true,
       .trigger = [](Walk& w) { tap(w, "submit"); },
       .connectionAlertOk = true,
       .stillThere =
           [](Walk& w) {
             w.run().step(20);  // a frame places the box
             sim::SimTextBox* box = supportBox(w);
             ASSERT_NE(box, nullptr);
             EXPECT_TRUE(box->isShown());
             EXPECT_EQ(box->text(), kSupportMessage) << "what was typed stays";
           }},
  };
  return kSteps;
}

// The guard's screens.
const std::vector<Step>& guardSteps() {
  static const std::vector<Step> kSteps = {
      {.where = "showjobs: the jobs",
       .method = "POST",
       .path = "/parse/functions/getJobs",
       .reach = guardSignIn,
       .outcome = Outcome::Retry,
       .then = "showjobs",
       .signedIn = true},
      {.where = "showjobs: accept",
       .method = "POST",
       .path = "/parse/functions/acceptjob",
       .reach = guardWithAJob,
       .outcome = Outcome::Retry,
       .then = "accepted",
       .signedIn = true,
       .trigger = accept},
      {.where = "showjobs: the accepted job's e-mail",
       .method = "POST",
       .path = "/parse/functions/guardacceptemail",
       .reach = guardWithAJob,
       .outcome = Outcome::Retry,
       .then = "accepted",
       .signedIn = true,
       .trigger = accept},
      {.where = "showjobs: decline",
       .method = "POST",
       .path = "/parse/functions/acceptjob",
       .reach = guardWithAJob,
       .outcome = Outcome::Retry,
       .then = "showjobs",
       .signedIn = true,
       .trigger =
           [](Walk& w) {
             tap(w, "decline");
             w.settle();
             ASSERT_TRUE(w.run().h.ui().pressAlertButton("DECLINE"));
           }},
      {.where = "earnings: the earnings",
       .method = "POST",
       .path = "/parse/functions/getEarnings",
       .reach = guardSignIn,
       .outcome = Outcome::Retry,
       .then = "earnings",
       .signedIn = true,
       .trigger = [](Walk& w) { ASSERT_TRUE(w.run().app->gotoScene("earnings")); }},
      {.where = "earnings: the payout set-up",
       .method = "POST",
       .path = "/parse/functions/payoutSetup",
       .reach =
           [](Walk& w) {
             guardSignIn(w);
             ASSERT_TRUE(w.run().app->gotoScene("earnings"));
             w.settle();
           },
       .outcome = Outcome::Retry,
       .then = "earnings",
       .signedIn = true,
       .trigger = [](Walk& w) { tap(w, "setupPayouts"); }},
      {.where = "accepted: the jobs",
       .method = "POST",
       .path = "/parse/functions/getJobs",
       .reach = guardHome,
       .outcome = Outcome::Retry,
       .then = "accepted",
       .signedIn = true,
       .trigger =
           [](Walk& w) {
             // The list in memory is out of date, as after a sign-in.
             w.run().session().refresheventdata = true;
             ASSERT_TRUE(w.run().app->gotoScene("accepted"));
           }},
      {.where = "jobdetails: the guard's attendance",
       .method = "POST",
       .path = "/parse/functions/getattendance",
       .reach =
           [](Walk& w) {
             onAccepted(w);
             tap(w, "jobCard");
             w.settle();
           },
       .outcome = Outcome::Retry,
       .then = "jobdetails",
       .signedIn = true,
       .refusalShown = true},
      {.where = "jobdetails: on my way",
       .method = "POST",
       .path = "/parse/functions/onmyway",
       .reach = [](Walk& w) { onAttendance(w, 45 * 60, {{"state", "Accepted"}}); },
       .outcome = Outcome::Retry,
       .then = "jobdetails",
       .signedIn = true,
       .trigger = [](Walk& w) { tap(w, "attendanceStep"); },
       .refusalShown = true},
      {.where = "jobdetails: still coming",
       .method = "POST",
       .path = "/parse/functions/stillcoming",
       .reach =
           [](Walk& w) {
             const json asked = {{"__type", "Date"}, {"iso", "2026-12-31T12:00:00.000Z"}};
             onAttendance(w, 3 * guard_testing::kHour, {{"state", "Accepted"}, {"confirmAskedAt", asked}});
           },
       .outcome = Outcome::Retry,
       .then = "jobdetails",
       .signedIn = true,
       .trigger = [](Walk& w) { ASSERT_TRUE(w.run().h.ui().pressAlertButton("YES")) << w.run().h.dump(); },
       .refusalShown = true,
       .askedOnce = true},
      {.where = "a push: still coming",
       .method = "POST",
       .path = "/parse/functions/stillcoming",
       .reach =
           [](Walk& w) {
             onAccepted(w);
             w.run().h.device().deliverPush({{"custom", "stillcoming"}, {"eventId", "e1"}});
             w.settle();
           },
       .outcome = Outcome::Retry,
       .then = "accepted",
       .signedIn = true,
       .trigger = [](Walk& w) { ASSERT_TRUE(w.run().h.ui().pressAlertButton("YES")) << w.run().h.dump(); },
       .refusalShown = true,
       .askedOnce = true},
      {.where = "jobdetails: check in by position",
       .method = "POST",
       .path = "/parse/functions/checkin",
       .reach =
           [](Walk& w) {
             w.run().h.device().position().setFix({34.0537, -118.2428, 10});
             onAttendance(w, 20 * 60, {{"state", "OnTheWay"}});
           },
       .outcome = Outcome::Retry,
       .then = "jobdetails",
       .signedIn = true,
       .trigger = [](Walk& w) { tap(w, "attendanceStep"); },
       .refusalShown = true,
       .sameBody = true},
      {.where = "jobdetails: check out",
       .method = "POST",
       .path = "/parse/functions/checkout",
       .reach = [](Walk& w) { onAttendance(w, -4 * guard_testing::kHour, {{"state", "CheckedIn"}}); },
       .outcome = Outcome::Retry,
       .then = "jobdetails",
       .signedIn = true,
       .trigger = [](Walk& w) { tap(w, "attendanceStep"); },
       .refusalShown = true},
      {.where = "jobdetails: withdraw",
       .method = "POST",
       .path = "/parse/functions/acceptjob",
       .reach =
           [](Walk& w) {
             onAccepted(w);
             tap(w, "jobCard");
             w.settle();
             ASSERT_EQ(w.run().scene(), "jobdetails");
           },
       .outcome = Outcome::Retry,
       .then = "accepted",
       .signedIn = true,
       .trigger =
           [](Walk& w) {
             tap(w, "cancelJob");
             w.settle();
             ASSERT_TRUE(w.run().h.ui().pressAlertButton("WITHDRAW"));
           }},
  };
  return kSteps;
}

// The guard's onboarding: profile, questions, papers and promotions.
const std::vector<Step>& onboardingSteps() {
  static const std::vector<Step> kSteps = {
      {.where = "guardprofile: the rating",
       .method = "GET",
       .path = "/parse/users/me",
       .reach = guardHome,
       .outcome = Outcome::GoesOn,
       .then = "guardprofile",
       .signedIn = true,
       .trigger = [](Walk& w) { choose(w, "guardprofile"); }},
      {.where = "guardquestions: the answers saved",
       .method = "PUT",
       .path = "/parse/users/g1",
       .reach = atConsent,
       .outcome = Outcome::Retry,
       .then = "documents",
       .signedIn = true,
       .trigger = [](Walk& w) { tap(w, "consent-ok"); },
       .matches = [](const port::HttpRequest& request) { return !savesTheAddress(request); }},
      {.where = "guardquestions: the address saved",
       .method = "PUT",
       .path = "/parse/users/g1",
       .reach = atConsent,
       .outcome = Outcome::Retry,
       .then = "documents",
       .signedIn = true,
       .trigger = [](Walk& w) { tap(w, "consent-ok"); },
       .matches = savesTheAddress},
      {.where = "documents: the guard card uploaded",
       .method = "POST",
       .path = "/parse/files/guardcardupload.jpg",
       .reach = [](Walk& w) { onDocuments(w, "documents"); },
       .outcome = Outcome::Retry,
       .then = "approval",
       .signedIn = true,
       .trigger = [](Walk& w) { photograph(w, "guardcard"); }},
      {.where = "documents: the guard card saved",
       .method = "PUT",
       .path = "/parse/users/g1",
       .reach = [](Walk& w) { onDocuments(w, "documents"); },
       .outcome = Outcome::Retry,
       .then = "approval",
       .signedIn = true,
       .trigger = [](Walk& w) { photograph(w, "guardcard"); },
       .matches = [](const port::HttpRequest& request) { return bodyHas(request, "GuardCard"); }},
      {.where = "documents: every paper there",
       .method = "PUT",
       .path = "/parse/users/g1",
       .reach = [](Walk& w) { onDocuments(w, "documents"); },
       .outcome = Outcome::Retry,
       .then = "approval",
       .signedIn = true,
       .trigger = [](Walk& w) { photograph(w, "guardcard"); },
       .matches = [](const port::HttpRequest& request) { return bodyHas(request, "uploadedPics"); }},
      {.where = "documents2: a new profile picture uploaded",
       .method = "POST",
       .path = "/parse/files/profileupload.jpg",
       .reach = [](Walk& w) { onDocuments(w, "documents2"); },
       .outcome = Outcome::Retry,
       .then = "documents2",
       .signedIn = true,
       .trigger = [](Walk& w) { photograph(w, "profile"); }},
      {.where = "documents2: the new profile picture saved",
       .method = "PUT",
       .path = "/parse/users/g1",
       .reach = [](Walk& w) { onDocuments(w, "documents2"); },
       .outcome = Outcome::Retry,
       .then = "documents2",
       .signedIn = true,
       .trigger = [](Walk& w) { photograph(w, "profile"); },
       .matches = [](const port::HttpRequest& request) { return bodyHas(request, "userPhoto"); }},
      {.where = "documents2: a new driver's licence uploaded",
       .method = "POST",
       .path = "/parse/files/driverupload.jpg",
       .reach = [](Walk& w) { onDocuments(w, "documents2", true); },
       .outcome = Outcome::Retry,
       .then = "approval",
       .signedIn = true,
       .trigger = [](Walk& w) { photograph(w, "driver"); }},
      {.where = "documents2: a new CPR card uploaded",
       .method = "POST",
       .path = "/parse/files/cprupload.jpg",
       .reach = [](Walk& w) { onDocuments(w, "documents2", true); },
       .outcome = Outcome::Retry,
       .then = "approval",
       .signedIn = true,
       .trigger = [](Walk& w) { photograph(w, "cpr"); }},
      {.where = "documents2: a new shield uploaded",
       .method = "POST",
       .path = "/parse/files/lawupload.jpg",
       .reach = [](Walk& w) { onDocuments(w, "documents2", true); },
       .outcome = Outcome::Retry,
       .then = "approval",
       .signedIn = true,
       .trigger = [](Walk& w) { photograph(w, "law"); }},
      {.where = "documents2: a new firearm licence uploaded",
       .method = "POST",
       .path = "/parse/files/firearmupload.jpg",
       .reach = [](Walk& w) { onDocuments(w, "documents2", true); },
       .outcome = Outcome::Retry,
       .then = "approval",
       .signedIn = true,
       .trigger = [](Walk& w) { photograph(w, "firearm"); }},
      {.where = "promotions: reload",
       .method = "GET",
       .path = "/parse/classes/promotions",
       .reach =
           [](Walk& w) {
             guardHome(w);
             chosen(w, "promotions");
             w.run().session().list_offset = 0;
           },
       .outcome = Outcome::Retry,
       .then = "promotions",
       .signedIn = true,
       .trigger = [](Walk& w) { tap(w, "reload"); }},
  };
  return kSteps;
}

// Calls whose failure nobody is told of: the badge's reset, and picture
// downloads that keep their placeholder.
std::vector<Step> silentRows() {
  return {
      {.where = "showjobs: the badge reset",
       .method = "POST",
       .path = "/parse/functions/resetbadge",
       .reach = guardSignIn,
       .outcome = Outcome::Silent,
       .then = "showjobs",
       .signedIn = true},
      {.where = "the drawer and documents2: the guard's own photo",
       .method = "GET",
       .path = "/abc_profilepic.jpg",
       .reach = [](Walk& w) { onDocuments(w, "documents2"); },
       .outcome = Outcome::Silent,
       .then = "documents2"},
      {.where = "rating: the guard's photo",
       .method = "GET",
       .path = "/abc_bo.jpg",
       .reach =
           [](Walk& w) {
             onRating(w);
             openRating(w);
           },
       .outcome = Outcome::Silent,
       .then = "rating"},
      {.where = "promotions: a promotion's picture",
       .method = "GET",
       .path = "/promo1.jpg",
       .reach =
           [](Walk& w) {
             w.http().respondJson(
                 "GET", "/parse/classes/promotions", 200,
                 {{"results", json::array({{{"promoheight", 300}, {"promoimage", fileOnRecord("promo1.jpg")}}})}});
             guardHome(w);
             chosen(w, "promotions");
           },
       .outcome = Outcome::Silent,
       .then = "promotions"},
      {.where = "agents: an agent's photo",
       .method = "GET",
       .path = "/abc_cy.jpg",
       .reach = onLateAgent,
       .outcome = Outcome::Silent,
       .then = "agents"},
      {.where = "a push: the badge reset",
       .method = "POST",
       .path = "/parse/functions/resetbadge",
       .reach = guardHome,
       .outcome = Outcome::Silent,
       .then = "showjobs",
       .signedIn = true,
       .trigger = [](Walk& w) { w.run().h.device().push().deliver(json::object()); }},
  };
}

// Those, and the papers on file, each downloaded for its thumbnail.
const std::vector<Step>& silentSteps() {
  static const std::vector<Step> kSteps = [] {
    std::vector<Step> rows = silentRows();
    for (const char* path : {"/abc_guardcardimg.jpg", "/abc_driverimg.jpg", "/abc_cprimg.jpg", "/abc_lawimg.jpg",
                             "/abc_firearmimg.jpg"}) {
      rows.push_back({.where = "documents2: a paper on file",
                      .method = "GET",
                      .path = path,
                      .reach = [](Walk& w) { onDocuments(w, "documents2", true); },
                      .outcome = Outcome::Silent,
                      .then = "documents2"});
    }
    return rows;
  }();
  return kSteps;
}

// The calls a part of the walk saw, as "METHOD /path".
using Calls = std::set<std::string>;

void walkFrom(Walk& w, const Step& step, const FaultKind& kind);

// A fresh app at the step with its call failing in one way; what the app
// sent on the way goes into `seen`.
void walk(const Step& step, const FaultKind& kind, bool realScreens, Calls& seen) {
  SCOPED_TRACE(std::string(step.where) + ", " + kind.name);
  Walk w(realScreens);
  walkFrom(w, step, kind);
  for (const auto& record : w.http().requests()) seen.insert(record.request.method + " " + record.path);
}

void walkFrom(Walk& w, const Step& step, const FaultKind& kind) {
  // The step's own call fails once; every other call succeeds. A step
  // whose call repeats one made on the way there sets its fault just
  // before its trigger.
  if (!step.trigger) w.http().addRoute(faultRoute(step.method, step.path, kind.fault, step.failures, step.matches));
  step.reach(w);
  if (::testing::Test::HasFatalFailure()) return;
  if (step.trigger) {
    w.http().addRoute(faultRoute(step.method, step.path, kind.fault, step.failures, step.matches));
    step.trigger(w);
  }
  w.settle();
  const int afterFailure = w.sent(step.method, step.path);
  ASSERT_GE(afterFailure, 1) << "the call was made";

  auto& ui = w.run().h.ui();
  const auto* alert = ui.topAlert();

  // An expired session of a signed-in user: signed out, told why.
  if (kind.fault == Fault::InvalidSession && step.signedIn) {
    EXPECT_EQ(w.run().scene(), "menu");
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->spec.title, "Session Expired");
    EXPECT_FALSE(alert->spec.buttons.empty()) << "a way out of the alert";
    EXPECT_FALSE(w.run().app->qx().isWaiting());
    return;
  }

  // An invalid session where none is held is the server's refusal too.
  const bool refused = kind.fault == Fault::ParseError || kind.fault == Fault::InvalidSession;
  const Outcome outcome = step.refusalShown && refused ? Outcome::Shown : step.outcome;
  switch (outcome) {
    case Outcome::Retry: {
      ASSERT_NE(alert, nullptr) << w.run().h.dump();
      EXPECT_EQ(alert->spec.title, "Connection Error");
      // RETRY first (the return key's button), CANCEL beside it where the
      // screen has a way back.
      ASSERT_FALSE(alert->spec.buttons.empty());
      ASSERT_EQ(alert->spec.buttons.front(), "RETRY");
      if (alert->spec.buttons.size() > 1) {
        ASSERT_EQ(alert->spec.buttons, (std::vector<std::string>{"RETRY", "CANCEL"}));
      }
      // Every other call so far, to compare after the RETRY.
      std::map<std::string, int> others;
      const auto counted = [&step](const std::string& path) {
        return path != step.path && std::find(step.polled.begin(), step.polled.end(), path) == step.polled.end();
      };
      for (const auto& record : w.http().requests()) {
        if (counted(record.path)) ++others[record.request.method + " " + record.path];
      }
      const auto bodyOfLast = [&w, &step] {
        std::string body;
        for (const auto& record : w.http().requests()) {
          if (record.request.method == step.method && record.path == step.path) body = record.request.body;
        }
        return body;
      };
      const std::string failedBody = bodyOfLast();
      // The first RETRY fails the same way (RETRY itself asks once): the
      // same alert again.
      w.http().addRoute(faultRoute(step.method, step.path, kind.fault, 1, step.matches));
      ASSERT_TRUE(ui.pressAlertButton("RETRY"));
      w.run().step(1);
      EXPECT_EQ(w.sent(step.method, step.path), afterFailure + 1) << "RETRY sends that call once more";
      w.settle();
      const int afterSecond = w.sent(step.method, step.path);
      const auto* again = ui.topAlert();
      ASSERT_NE(again, nullptr) << "the second failure is told too\n" << w.run().h.dump();
      EXPECT_EQ(again->spec.title, "Connection Error");
      ASSERT_FALSE(again->spec.buttons.empty());
      ASSERT_EQ(again->spec.buttons.front(), "RETRY");
      if (step.sameBody) {
        EXPECT_EQ(bodyOfLast(), failedBody) << "RETRY sends the same request";
      }
      ASSERT_TRUE(ui.pressAlertButton("RETRY"));
      w.run().step(1);
      EXPECT_EQ(w.sent(step.method, step.path), afterSecond + 1) << "RETRY sends that call once more";
      if (step.sameBody) {
        EXPECT_EQ(bodyOfLast(), failedBody) << "RETRY sends the same request";
      }
      std::map<std::string, int> othersNow;
      for (const auto& record : w.http().requests()) {
        if (counted(record.path)) ++othersNow[record.request.method + " " + record.path];
      }
      for (const auto& [call, count] : others) EXPECT_EQ(othersNow[call], count) << call << " was not repeated";
      w.settle();
      if (step.doneAlert != nullptr && ui.topAlert() != nullptr && ui.topAlert()->spec.title == step.doneAlert) {
        ASSERT_TRUE(ui.pressAlertButton(ui.topAlert()->spec.buttons.front()));
        w.settle();
      }
      EXPECT_EQ(ui.topAlert(), nullptr) << "the retried call succeeded";
      EXPECT_EQ(w.run().scene(), step.then);
      EXPECT_FALSE(w.run().app->qx().isWaiting());
      break;
    }
    case Outcome::Shown: {
      const bool alertWithButton = alert != nullptr && !alert->spec.buttons.empty();
      EXPECT_TRUE(alertWithButton || !w.run().app->qx().isWaiting()) << "a way on";
      if (alert != nullptr) {
        if (step.connectionAlertOk) {
          EXPECT_NE(alert->spec.buttons, (std::vector<std::string>{"RETRY"})) << "the user sends again by itself";
        } else {
          EXPECT_NE(alert->spec.title, "Connection Error") << "this step says what went wrong instead";
        }
        ASSERT_TRUE(ui.pressAlertButton(alert->spec.buttons.front()));
        w.settle();
      }
      EXPECT_FALSE(w.run().app->qx().isWaiting()) << "nothing left under the wait overlay";
      for (const auto& [placeholder, text] : step.typed) {
        EXPECT_TRUE(w.entry.fieldShown(placeholder)) << placeholder;
        EXPECT_EQ(w.entry.text(placeholder), text) << "what was typed stays";
      }
      if (step.stillThere) step.stillThere(w);
      if (::testing::Test::HasFatalFailure()) return;
      const auto& sendAgain = step.again ? step.again : step.trigger;
      if (!sendAgain || step.askedOnce) break;
      // Sent again, it fails again, with the same way on; a third time it
      // goes through.
      w.http().addRoute(faultRoute(step.method, step.path, kind.fault, step.failures, step.matches));
      for (const bool fails : {true, false}) {
        SCOPED_TRACE(fails ? "sent again, failing" : "sent a third time");
        const int before = w.sent(step.method, step.path);
        sendAgain(w);
        if (::testing::Test::HasFatalFailure()) return;
        w.settle();
        EXPECT_GT(w.sent(step.method, step.path), before) << "the call was sent again";
        const auto* next = ui.topAlert();
        if (!fails) {
          EXPECT_TRUE(next == nullptr || next->spec.title != "Connection Error") << w.run().h.dump();
          break;
        }
        const bool told = next != nullptr && !next->spec.buttons.empty();
        EXPECT_TRUE(told || !w.run().app->qx().isWaiting()) << "a way on";
        if (next != nullptr) {
          ASSERT_TRUE(ui.pressAlertButton(next->spec.buttons.front()));
          w.settle();
        }
        EXPECT_FALSE(w.run().app->qx().isWaiting()) << "nothing left under the wait overlay";
        if (step.stillThere) step.stillThere(w);
        if (::testing::Test::HasFatalFailure()) return;
      }
      break;
    }
    case Outcome::Silent:
      EXPECT_EQ(alert, nullptr) << "nobody is told\n" << w.run().h.dump();
      EXPECT_FALSE(w.run().app->qx().isWaiting());
      EXPECT_EQ(w.run().scene(), step.then);
      break;
    case Outcome::GoesOn:
      if (alert != nullptr) {
        ASSERT_FALSE(alert->spec.buttons.empty());
        ASSERT_TRUE(ui.pressAlertButton(alert->spec.buttons.front()));
        w.settle();
      }
      EXPECT_EQ(w.run().scene(), step.then) << w.run().h.dump();
      break;
  }
}

// Every call the app made in a part of the walk has a row of its own.
void expectEveryCallHasARow(const Calls& seen) {
  Calls rows;
  for (const auto* table : {&steps(), &clientSteps(), &infoSteps(), &guardSteps(), &onboardingSteps(), &silentSteps()}) {
    for (const Step& step : *table) rows.insert(std::string(step.method) + " " + step.path);
  }
  for (const std::string& call : seen) EXPECT_TRUE(rows.count(call) == 1) << call << " is made but not walked";
}

void walkAll(const std::vector<Step>& table, bool realScreens) {
  Calls seen;
  for (const Step& step : table) {
    for (const FaultKind& kind : kFaults) walk(step, kind, realScreens, seen);
  }
  expectEveryCallHasARow(seen);
}

TEST(FailureWalk, EveryCallFailedEveryWayLeavesAWayOn) {
  walkAll(steps(), false);
  // The size of the walk, for the record.
  RecordProperty("calls", static_cast<int>(steps().size() + clientSteps().size() + infoSteps().size() +
                                           guardSteps().size() + onboardingSteps().size() + silentSteps().size()));
  RecordProperty("faults", static_cast<int>(std::size(kFaults)));
}

TEST(FailureWalk, TheClientsScreens) { walkAll(clientSteps(), true); }

TEST(FailureWalk, TheInformationScreens) { walkAll(infoSteps(), true); }

TEST(FailureWalk, TheGuardsScreens) { walkAll(guardSteps(), true); }

TEST(FailureWalk, TheGuardsOnboarding) { walkAll(onboardingSteps(), true); }

TEST(FailureWalk, TheSilentCalls) { walkAll(silentSteps(), true); }

}  // namespace
