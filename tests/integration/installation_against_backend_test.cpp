// The app's push installation against the local backend: one device signed
// in by one user and then, in a later run, by another. The backend files the
// second registration of the device under its existing record and answers as
// for an update (no objectId); the app must take that as the success it is
// and the record must end linked to the user signed in.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "backend/url_pieces.hpp"
#include "platform/relay/device_token.hpp"
#include "tests/integration/live_app.hpp"
#include "tests/integration/live_backend.hpp"

namespace {

using integration::Account;
using nlohmann::json;

// The device of that installation id.
sim::SimConfig deviceOf(const std::string& installationId) {
  sim::SimConfig config;
  config.installationId = installationId;
  return config;
}

// One run of the app on the device, in real time against the local backend,
// the home screens blank stand-ins.
class AppRun {
 public:
  AppRun(const integration::BackendSettings& backendSettings, const std::string& installationId)
      : phone(backendSettings, deviceOf(installationId)) {
    for (const char* name : integration::kHomeScreens) phone.standIn(name);
  }

  bool printed(const std::string& line) {
    const auto& lines = phone.printed();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // Answers to the installation requests so far, as the client logs them.
  int installationAnswers() {
    const auto& lines = phone.printed();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.rfind("backend < ", 0) == 0 && line.find("POST /installations") != std::string::npos;
    }));
  }

  // Signs in as the screens do, and the device reports its push token.
  ::testing::AssertionResult signInAndRegister(const Account& account, const std::string& deviceToken) {
    core::App& app = phone.app();
    bool signedIn = false;
    app.gLoginUser(account.email, account.password, [&](const backend::Result& result) {
      if (!app.gOnLoginUser(result).ok) return;
      app.gRegisterInstall();
      signedIn = true;
    });
    if (!phone.waitFor([&] { return signedIn; })) return ::testing::AssertionFailure() << "no sign-in as " << account.email;
    const int before = installationAnswers();
    if (!phone.device().push().answerRegistration(deviceToken)) {
      return ::testing::AssertionFailure() << "the app asked for no push registration";
    }
    if (!phone.waitFor([&] { return installationAnswers() > before; })) {
      return ::testing::AssertionFailure() << "the installation was not registered";
    }
    // A relink by gRegisterInstall may still be on its way.
    phone.pause(500);
    return ::testing::AssertionSuccess();
  }

  integration::LiveApp phone;
};

class InstallationAgainstBackend : public integration::IntegrationTest {
 protected:
  // The device's installation records, read with the master key.
  json installationsOf(const std::string& installationId) {
    const json found = live().adminRequest(
        "GET", "/installations?where=" + backend::percentEncode(json{{"installationId", installationId}}.dump()));
    return found.is_object() ? found.value("results", json::array()) : json::array();
  }
};

// The cause, at the backend's door: a registration from the same device
// (its installationId, sent as the service's own clients send it) matches
// the existing record and updates it, and an update's answer (200) carries
// no objectId. A registration by the device token alone cannot move another
// user's installation: that would let anyone have someone else's
// notifications relayed to them.
TEST_F(InstallationAgainstBackend, ASecondRegistrationOfADeviceUpdatesItsRecordAndAnswersWithoutAnId) {
  for (const bool fromTheDevice : {false, true}) {
    SCOPED_TRACE(fromTheDevice ? "from the same device" : "by the device token only");
    Account first = live().makeClient();
    Account second = live().makeClient();
    const std::string token = relay::mintDeviceToken();
    const std::string installationId = fromTheDevice ? integration::LiveBackend::freshInstallationId() : std::string();
    json record = {{"deviceType", "ios"}, {"deviceToken", token}, {"badge", 0}};
    if (fromTheDevice) record["installationId"] = installationId;
    const auto onDevice = [&](Account& who) {
      auto client = live().newApp(installationId);
      client->setSessionToken(who.app->sessionToken());
      return client;
    };

    record["user"] = first.pointer();
    auto firstDevice = onDevice(first);
    const auto made = live().await([&](const backend::Handler& done) { firstDevice->registerInstallation(record, done); });
    ASSERT_TRUE(made.ok()) << made.errorText();
    const std::string id = made.response.value("objectId", "");
    ASSERT_FALSE(id.empty()) << made.response.dump();
    live().keepTrackOf("_Installation", id);

    record["user"] = second.pointer();
    auto secondDevice = onDevice(second);
    const auto merged = live().await([&](const backend::Handler& done) { secondDevice->registerInstallation(record, done); });
    const json stored = live().adminRequest("GET", "/installations/" + id);
    if (!fromTheDevice) {
      EXPECT_FALSE(merged.ok()) << "another user's device token stays where it is";
      EXPECT_EQ(stored["user"].value("objectId", ""), first.id) << stored.dump();
      continue;
    }
    ASSERT_TRUE(merged.ok()) << merged.errorText();
    EXPECT_FALSE(merged.response.contains("objectId")) << merged.response.dump();
    EXPECT_TRUE(merged.response.contains("updatedAt")) << merged.response.dump();
    EXPECT_EQ(stored["user"].value("objectId", ""), second.id) << stored.dump();
  }
}

TEST_F(InstallationAgainstBackend, ASecondUserOnTheSameDeviceTakesOverItsInstallation) {
  Account first = live().makeClient();
  Account second = live().makeClient();
  const std::string installationId = integration::LiveBackend::freshInstallationId();
  const std::string deviceToken = relay::mintDeviceToken();

  std::string recordId;
  {
    AppRun run(live().settings(), installationId);
    ASSERT_TRUE(run.phone.start()) << run.phone.h().dump();
    ASSERT_TRUE(run.signInAndRegister(first, deviceToken));
    ASSERT_TRUE(run.phone.app().session().install_objectId.has_value()) << "the first registration makes the record";
    recordId = *run.phone.app().session().install_objectId;
    live().keepTrackOf("_Installation", recordId);
    EXPECT_FALSE(run.printed("Installation error"));
  }
  json records = installationsOf(installationId);
  ASSERT_EQ(records.size(), 1u) << records.dump();
  EXPECT_EQ(records[0]["user"].value("objectId", ""), first.id);

  // The app again, the next day: another user signs in on the same device.
  AppRun run(live().settings(), installationId);
  ASSERT_TRUE(run.phone.start()) << run.phone.h().dump();
  ASSERT_TRUE(run.signInAndRegister(second, deviceToken));
  EXPECT_FALSE(run.printed("Installation error")) << "the backend answered 200 for its existing record";
  records = installationsOf(installationId);
  ASSERT_EQ(records.size(), 1u) << "one record for the device: " << records.dump();
  EXPECT_EQ(records[0].value("objectId", ""), recordId);
  EXPECT_EQ(records[0]["user"].value("objectId", ""), second.id);
  EXPECT_EQ(records[0].value("deviceToken", ""), deviceToken);

  // The first user once more in the same run: the record's id was never
  // answered in this run, and the link is made all the same.
  ASSERT_TRUE(run.signInAndRegister(first, deviceToken));
  EXPECT_FALSE(run.printed("Installation error"));
  records = installationsOf(installationId);
  ASSERT_EQ(records.size(), 1u) << records.dump();
  EXPECT_EQ(records[0]["user"].value("objectId", ""), first.id);
}

}  // namespace
