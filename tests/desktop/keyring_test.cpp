// The credential store against a real Secret Service. with_keyring.sh runs
// these in a private D-Bus session with an unlocked keyring of their own
// (the test desktop_tests.keyring); elsewhere they are skipped, so that the
// user's own keyring is never written.

#include <cstdlib>
#include <string>

#include <unistd.h>

#include "desktop_fixture.hpp"
#include "platform/qt/services/keychain_store.hpp"

namespace desktop::testing {
namespace {

class KeyringStore : public DesktopTest {
 protected:
  void SetUp() override {
    if (std::getenv("GUARDAPP_TEST_KEYRING") == nullptr || std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
      GTEST_SKIP() << "needs the private keyring session of tests/desktop/with_keyring.sh "
                      "(ctest runs it as desktop_tests.keyring)";
    }
    start(320, 480);
  }
};

TEST_F(KeyringStore, StoresLoadsAndRemovesASecret) {
  port::CredentialStore& store = device_->credentials();
  const std::string account = "desktop-test-" + std::to_string(::getpid());
  EXPECT_EQ(store.load(account), std::nullopt);

  const std::string secret = "p\xC3\xA4ss w0rd \"quoted\" \xE2\x82\xAC";
  ASSERT_TRUE(store.store(account, secret));
  EXPECT_EQ(store.load(account), secret);
  // Another store (a later run of the app) finds it in the keyring.
  {
    KeychainStore later(false);
    EXPECT_EQ(later.load(account), secret);
  }
  // Storing again replaces it.
  ASSERT_TRUE(store.store(account, "second"));
  EXPECT_EQ(store.load(account), "second");

  EXPECT_TRUE(store.remove(account));
  EXPECT_EQ(store.load(account), std::nullopt);
}

TEST_F(KeyringStore, AccountsAreKeptApart) {
  port::CredentialStore& store = device_->credentials();
  const std::string base = "desktop-test-" + std::to_string(::getpid()) + "-";
  ASSERT_TRUE(store.store(base + "a", "alpha"));
  ASSERT_TRUE(store.store(base + "b", "beta"));
  EXPECT_EQ(store.load(base + "a"), "alpha");
  EXPECT_EQ(store.load(base + "b"), "beta");
  EXPECT_TRUE(store.remove(base + "a"));
  EXPECT_EQ(store.load(base + "a"), std::nullopt);
  EXPECT_EQ(store.load(base + "b"), "beta");
  EXPECT_TRUE(store.remove(base + "b"));
}

// A keyring that cannot be used: none to speak to (a session without a
// D-Bus, as over ssh; ctest's desktop_tests.keyring.Missing) or one that is
// locked with nothing to unlock it (with_keyring.sh --locked;
// desktop_tests.keyring.Locked). The store says no, and finds nothing,
// instead of failing the sign-in: the app then signs in without keeping
// the password and notes it in its diagnostics.
class UnusableKeyring : public DesktopTest {
 protected:
  void SetUp() override {
    const char* state = std::getenv("GUARDAPP_TEST_KEYRING");
    if (state == nullptr || (std::string(state) != "missing" && std::string(state) != "locked")) {
      GTEST_SKIP() << "needs a session without a usable keyring (ctest runs it as desktop_tests.keyring.Missing "
                      "and desktop_tests.keyring.Locked)";
    }
    start(320, 480);
  }
};

TEST_F(UnusableKeyring, RefusesToStoreAndFindsNothing) {
  port::CredentialStore& store = device_->credentials();
  const std::string account = "desktop-test-" + std::to_string(::getpid());
  EXPECT_FALSE(store.store(account, "never kept"));
  EXPECT_EQ(store.load(account), std::nullopt);
}

}  // namespace
}  // namespace desktop::testing
