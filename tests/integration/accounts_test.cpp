/*
 * Runs the account operations against a live backend: sign-up, sign-in, profile changes, the
 * newclient function, welcome mails and password reset. Client calls are asynchronous, so each
 * goes through await, which passes in the handler and gives back the result. Within a test the
 * steps build on each other through the app's session and the account's id and email, so their
 * order matters. Mails are checked by reading the outbox for an address and a kind of mail.
 */
#include <string>
#include <vector>

#include "tests/integration/live_backend.hpp"

namespace integration {
namespace {

class AccountsTest : public IntegrationTest {};

TEST_F(AccountsTest, SignUpSignInTheCurrentUserAndAnInvalidSession) {
  auto app = live().newApp();
  const std::string email = LiveBackend::uniqueEmail("signup");
  const auto made = live().await([&](const backend::Handler& done) {
    app->signUp({{"username", email}, {"email", email}, {"password", "secret-1"}, {"firstName", "Sam"},
                 {"lastName", "Up"}, {"UserType", "Guard"}, {"Approved", false}},
                done);
  });
  ASSERT_TRUE(made.ok()) << made.errorText();
  const std::string id = made.response.value("objectId", "");
  ASSERT_FALSE(id.empty());
  // Done as soon as the id is known, before a later failed assertion can end the test.
  live().keepTrackOf("_User", id);
  EXPECT_TRUE(made.response.contains("createdAt"));
  EXPECT_FALSE(app->signedIn()) << "signing up must not sign in";

  // The wrong password comes before the right one: only while no session exists does signedIn()
  // show that a failed sign-in leaves none behind.
  const auto wrong = live().await([&](const backend::Handler& done) { app->signIn(email, "not-it", done); });
  EXPECT_FALSE(wrong.ok());
  EXPECT_FALSE(app->signedIn());

  const auto in = live().await([&](const backend::Handler& done) { app->signIn(email, "secret-1", done); });
  ASSERT_TRUE(in.ok()) << in.errorText();
  EXPECT_EQ(in.response.value("objectId", ""), id);
  EXPECT_TRUE(app->signedIn());

  const auto saved = live().await([&](const backend::Handler& done) { app->saveUser(id, {{"mobile", "555-0199"}}, done); });
  EXPECT_TRUE(saved.ok()) << saved.errorText();
  // The same call as the accepted one above, on the same account and session, so the refusal is
  // due to the Approved field. The fetch below confirms that the value stayed false.
  const auto self = live().await([&](const backend::Handler& done) { app->saveUser(id, {{"Approved", true}}, done); });
  EXPECT_FALSE(self.ok()) << "a guard approved itself";

  const auto me = live().await([&](const backend::Handler& done) { app->fetchCurrentUser(done); });
  ASSERT_TRUE(me.ok()) << me.errorText();
  EXPECT_EQ(me.response.value("objectId", ""), id);
  EXPECT_EQ(me.response.value("email", ""), email);
  EXPECT_EQ(me.response.value("mobile", ""), "555-0199");
  EXPECT_EQ(me.response.value("UserType", ""), "Guard");
  // The default is true so that a missing field fails the check instead of passing as false.
  EXPECT_EQ(me.response.value("Approved", true), false);

  // Replaces the working session, so the next call fails because of its token alone; 209 is
  // Parse's code for an invalid session token.
  app->setSessionToken("r:0123456789abcdef0123456789abcdef");
  const auto stale = live().await([&](const backend::Handler& done) { app->fetchCurrentUser(done); });
  EXPECT_FALSE(stale.ok());
  EXPECT_EQ(stale.code, 209);
}

TEST_F(AccountsTest, NewClientMakesAClientAndTellsItsFailuresByNumber) {
  Account client = live().makeClient(false);
  const auto me = live().await([&](const backend::Handler& done) { client.app->fetchCurrentUser(done); });
  ASSERT_TRUE(me.ok()) << me.errorText();
  EXPECT_EQ(me.response.value("UserType", ""), "Client");
  EXPECT_EQ(me.response.value("email", ""), client.email);
  EXPECT_EQ(me.response.value("stripecustomer", ""), "none");

  struct Case {
    std::string username;
    long long error;
  };
  // The codes are Parse's own: 202 for a username already taken, here by the client made above,
  // 200 for a missing username and 125 for an invalid email address. "a@b" has an @ but no dot in
  // its domain, and is refused like the text without one.
  const std::vector<Case> cases = {{client.email, 202}, {"", 200}, {"not-an-address", 125}, {"a@b", 125}};
  auto app = live().newApp();
  for (const auto& c : cases) {
    const auto result = live().await([&](const backend::Handler& done) {
      app->callFunction("newclient",
                        {{"username", c.username}, {"password", "secret-2"}, {"firstName", "N"}, {"lastName", "C"},
                         {"mobile", "1"}, {"stripecustomer", "none"}, {"stripecard", "none"}},
                        done);
    });
    EXPECT_FALSE(result.ok()) << c.username;
    EXPECT_EQ(result.errorNumber(), c.error) << c.username << ": " << result.errorText();
  }
}

TEST_F(AccountsTest, WelcomeMailsGoOnceToTheCallerOfTheRightKind) {
  Account& client = live().client();
  Account& guard = live().guard();
  const auto clientWelcome = live().call(client, "clientwelcome", {{"email", client.email}});
  ASSERT_TRUE(clientWelcome.ok()) << clientWelcome.errorText();
  // The repeated call must succeed too, although it sends no second mail.
  EXPECT_EQ(live().call(client, "clientwelcome", {{"email", client.email}}).ok(), true);
  const auto guardWelcome = live().call(guard, "guardwelcome", {{"email", guard.email}});
  ASSERT_TRUE(guardWelcome.ok()) << guardWelcome.errorText();

  EXPECT_EQ(live().outbox(client.email, "clientwelcome").size(), 1u);
  EXPECT_EQ(live().outbox(guard.email, "guardwelcome").size(), 1u);
  // Once only: the second call sent nothing more.
  EXPECT_EQ(live().outbox(client.email, "clientwelcome", 2, 500).size(), 1u);

  // Each call is wrong in one way: first a client asks for the guard's mail at its own address,
  // then for its own kind of mail at another account's address.
  EXPECT_FALSE(live().call(client, "guardwelcome", {{"email", client.email}}).ok());
  EXPECT_FALSE(live().call(client, "clientwelcome", {{"email", guard.email}}).ok());
}

TEST_F(AccountsTest, PasswordResetLandsInTheOutbox) {
  Account& client = live().client();
  auto app = live().newApp();
  // The app is new and never signed in, so the reset has to work without a session.
  const auto reset = live().await([&](const backend::Handler& done) { app->requestPasswordReset(client.email, done); });
  ASSERT_TRUE(reset.ok()) << reset.errorText();
  const auto mails = live().outbox(client.email, "passwordreset");
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_NE(mails[0].value("text", "").find("http"), std::string::npos) << mails[0].dump();
}

}  // namespace
}  // namespace integration
