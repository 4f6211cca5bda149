// What outlives a run of the app: a Client signs in through the screens,
// adds a card and visits its lists, then the app exits. On the phone stay
// only the saved login (settings.dat: the user name and the automatic
// sign-in, never the password) and the password in the credential store;
// no session, no card, no list. The next run on the same phone signs in by
// itself from those and reaches the Client's home.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "platform/sim/sim_text_controls.hpp"
#include "tests/integration/live_app.hpp"
#include "tests/integration/live_backend.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using integration::LiveApp;
using nlohmann::json;

// Every file under `folder`, by its path inside it.
std::set<std::string> filesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
    if (entry.is_regular_file(error)) names.insert(std::filesystem::relative(entry.path(), folder).string());
  }
  return names;
}

class AppRestart : public integration::IntegrationTest {
 protected:
  void TearDown() override { run.reset(); }
  sim::SimConfig onThePhone() {
    sim::SimConfig config;
    config.installationId = installationId;  // the same phone every run
    config.root = phone.path();  // kept from one run to the next
    return config;
  }
  json savedLogin() {
    std::ifstream in(phone.path() / "documents" / "settings.dat");
    return in ? json::parse(in, nullptr, false) : json();
  }

  testing_support::TempFolder phone;
  const std::string installationId = integration::LiveBackend::freshInstallationId();
  std::unique_ptr<LiveApp> run;
};

TEST_F(AppRestart, OnlyTheSavedLoginOutlivesARunAndSignsTheNextOneIn) {
  if (IsSkipped()) return;
  integration::Account client = live().makeClient(false);
  run = std::make_unique<LiveApp>(live().settings(), onThePhone());
  ASSERT_TRUE(run->start()) << run->h().dump();
  testing_support::Harness& h = run->h();
  ASSERT_TRUE(run->signIn(client.email, client.password, "showevents")) << h.dump();

  // A card and the lists: what a run holds in memory.
  ASSERT_TRUE(run->choose(4, "payment")) << h.dump();
  ASSERT_TRUE(h.tapId("addCard"));
  ASSERT_TRUE(run->waitFor([&] { return h.driver().overlayName() == "addcard"; }));
  run->pause(700);
  const auto fields = h.ui().controlsOf<sim::SimTextField>();
  ASSERT_GE(fields.size(), 5u);
  const std::string typed[] = {"Ida Client", "4242424242424242", "123", "1231", "90012"};
  for (std::size_t i = 0; i < 5; ++i) ASSERT_TRUE(h.driver().replaceText(*fields[fields.size() - 5 + i], typed[i]));
  ASSERT_TRUE(h.tapId("submit"));
  ASSERT_TRUE(run->waitFor([&] { return h.driver().overlayName().empty() && !run->app().qx().isWaiting(); }));
  ASSERT_EQ(run->app().session().myData.value("last4", ""), "4242") << h.dump();
  ASSERT_TRUE(run->choose(2, "showrating")) << h.dump();
  ASSERT_TRUE(run->choose(1, "showevents")) << h.dump();

  run->device().deliver(port::LifecycleEvent::Suspend);
  run->device().deliver(port::LifecycleEvent::Exit);
  run->pause(300);
  const auto credentials = run->device().credentials().all();
  run.reset();

  EXPECT_EQ(filesIn(phone.path() / "documents"), (std::set<std::string>{"settings.dat"}));
  EXPECT_EQ(savedLogin(), (json{{"username", client.email}, {"autologin", true}}));
  EXPECT_EQ(credentials, (std::map<std::string, std::string>{{client.email, client.password}}))
      << "the password, in the credential store only";

  // The next run on the same phone: its credential store kept the password.
  run = std::make_unique<LiveApp>(live().settings(), onThePhone());
  for (const auto& [account, secret] : credentials) run->device().credentials().store(account, secret);
  ASSERT_TRUE(run->start("showevents")) << "signed in by itself\n" << run->h().dump();
  EXPECT_EQ(run->app().session().myData.value("objectId", ""), client.id);
  EXPECT_EQ(run->app().session().myData.value("last4", ""), "4242") << "the card as the backend keeps it";
  EXPECT_EQ(filesIn(phone.path() / "documents"), (std::set<std::string>{"settings.dat"}));
}

}  // namespace
