// The app's own screens on a simulated device running in real time, over
// libcurl, against the local backend: a client and a guard sign up, sign out
// through the drawer and sign in again, and a wrong password shows the
// backend's answer under the box.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/url_pieces.hpp"
#include "core/side_menu_drawer.hpp"
#include "core/sign_out.hpp"
#include "tests/integration/live_app.hpp"
#include "tests/integration/live_backend.hpp"

namespace {

using integration::LiveBackend;
using nlohmann::json;

using integration::kHomeScreens;

std::string lowerCased(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

class AppAgainstBackend : public integration::LiveAppTest {
 protected:
  void SetUp() override {
    LiveAppTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    make();
    // Blank stand-ins for the home screens: these tests end where the user lands.
    for (const char* name : kHomeScreens) run->standIn(name);

    ASSERT_FALSE(std::filesystem::exists(documents() / "settings.dat")) << "a fresh device has no saved login";
    app->start();
    ASSERT_TRUE(reach("menu"));
  }

  void TearDown() override {
    // Every account these e-mails made, found with the master key, goes
    // when the test process ends.
    if (!IsSkipped()) {
      for (const std::string& email : emails_) {
        const json found = live().adminRequest(
            "GET", "/users?where=" + backend::percentEncode(json{{"username", lowerCased(email)}}.dump()));
        if (!found.is_object() || !found.contains("results")) continue;
        for (const json& user : found["results"]) live().keepTrackOf("_User", user.value("objectId", ""));
      }
    }
    LiveAppTest::TearDown();
  }

  engine::ContainerPtr drawer() {
    const auto* menu = dynamic_cast<const core::SideMenuDrawer*>(app->sideMenu());
    return menu != nullptr ? menu->drawer() : nullptr;
  }
  std::filesystem::path documents() { return h->device().directories().documents; }

  // Runs until `name` is the screen and, for the app's own screens (the
  // stand-ins lift no curtain), the curtain is up; then lets its fade-ins end.
  ::testing::AssertionResult reach(const std::string& name) {
    const bool standIn = std::find(kHomeScreens.begin(), kHomeScreens.end(), name) != kHomeScreens.end();
    if (!run->waitFor([&] { return run->scene() == name && (standIn || app->qx().curtainAlpha() == 0); })) {
      return ::testing::AssertionFailure() << "on \"" << run->scene() << "\" after " << integration::LiveApp::kWaitMs
                                           << " ms, not on \"" << name << "\"\n"
                                           << h->dump();
    }
    run->pause(600);
    return ::testing::AssertionSuccess();
  }

  std::string freshEmail(const std::string& tag) {
    // Capitals throughout: the app must send and save it lower-cased.
    std::string email = LiveBackend::uniqueEmail(tag);
    for (char& c : email) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    email[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(email[0])));
    emails_.push_back(email);
    return email;
  }

  json settingsFile() {
    std::ifstream in(documents() / "settings.dat");
    return in ? json::parse(in, nullptr, false) : json();
  }

  // From the menu through `screen`'s form, SUBMIT and OK in the consent box.
  void signUp(const std::string& screen, const std::string& email, const std::string& password) {
    ASSERT_TRUE(h->tapId(screen));
    ASSERT_TRUE(reach(screen));
    const std::pair<const char*, std::string> form[] = {{"First Name", "Ann"},
                                                        {"Last Name", "Lee"},
                                                        {"Email Address", email},
                                                        {"Password", password},
                                                        {"Mobile Number", "5551234567"}};
    for (const auto& [placeholder, value] : form) ASSERT_TRUE(h->fillIn(placeholder, value)) << placeholder;
    ASSERT_TRUE(h->tapId("submit"));
    ASSERT_TRUE(run->waitFor([&] { return h->driver().findId("consent-ok") != nullptr; })) << h->dump();
    ASSERT_TRUE(h->tapId("consent-ok"));
  }

  // From the menu through the sign-in screen, DONE pressed.
  void signIn(const std::string& email, const std::string& password) {
    ASSERT_TRUE(h->tapId("signin"));
    ASSERT_TRUE(reach("signin"));
    ASSERT_TRUE(h->fillIn("Email Address", email));
    ASSERT_TRUE(h->fillIn("Password", password));
    ASSERT_TRUE(h->tapId("done"));
  }

  // The saved login after a sign-in or sign-up of `email`.
  void expectSavedLogin(const std::string& email, const std::string& password, bool autologin) {
    const std::string user = lowerCased(email);
    EXPECT_EQ(settingsFile(), (json{{"username", user}, {"autologin", autologin}}))
        << "the user name lower-cased, never the password";
    EXPECT_EQ(h->device().credentials().load(user), password);
  }

  // Registered on `screen`, ends on `home`; signed out by the drawer; signed
  // in again, ends on `home` once more.
  void roundTrip(const std::string& screen, const std::string& userType, const std::string& home) {
    const std::string email = freshEmail(userType);
    const std::string password = "Pw " + userType + " 12345678";
    signUp(screen, email, password);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(reach(home));
    expectSavedLogin(email, password, true);
    const core::Record me = app->session().myData;
    EXPECT_EQ(me.value("username", ""), lowerCased(email));
    EXPECT_EQ(me.value("UserType", ""), userType);
    EXPECT_FALSE(me.value("objectId", "").empty());
    EXPECT_NE(drawer(), nullptr) << "the drawer is built at sign-up";

    core::signOut(*app);
    ASSERT_TRUE(reach("menu"));
    EXPECT_EQ(drawer(), nullptr) << "the drawer goes at sign-out";
    expectSavedLogin(email, password, false);

    signIn(email, password);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(reach(home));
    EXPECT_EQ(app->session().myData.value("objectId", ""), me.value("objectId", "?")) << "the same account";
    expectSavedLogin(email, password, true);
  }

 private:
  std::vector<std::string> emails_;
};

TEST_F(AppAgainstBackend, ClientSignsUpSignsOutAndSignsInAgain) {
  roundTrip("registerclient", "Client", "showevents");
}

TEST_F(AppAgainstBackend, GuardSignsUpSignsOutAndSignsInToTheQuestions) {
  roundTrip("registerguard", "Guard", "thankyou");
  EXPECT_EQ(app->session().myData.value("answeredQuestions", true), false) << "a new guard has answered nothing";
}

TEST_F(AppAgainstBackend, WrongPasswordShowsTheBackendsTextUnderTheBox) {
  integration::Account& client = live().client();
  // What the backend itself answers to that password.
  auto probe = live().newApp();
  const backend::Result refused = live().await(
      [&](const backend::Handler& done) { probe->signIn(client.email, client.password + "x", done); });
  ASSERT_FALSE(refused.ok());
  const std::string answer = refused.errorText();
  ASSERT_FALSE(answer.empty());
  ASSERT_NE(answer, "Invalid login credentials") << "the check needs a text the screen does not show by itself";

  signIn(client.email, client.password + "x");
  ASSERT_TRUE(run->waitFor([&] { return h->shows(answer); })) << "expected \"" << answer << "\"\n" << h->dump();
  EXPECT_EQ(run->scene(), "signin");
  EXPECT_TRUE(run->waitFor([&] { return !app->qx().isWaiting(); })) << "the wait overlay goes";
  EXPECT_FALSE(std::filesystem::exists(documents() / "settings.dat")) << "nothing saved on a refusal";
  EXPECT_TRUE(app->session().myData.is_null() || app->session().myData.empty());
}

}  // namespace
