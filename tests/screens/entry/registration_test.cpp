// The two registration screens: the form's checks, the consent box, the
// keyboard lift, the backends' refusals and the whole way to the next
// screen.

#include <gtest/gtest.h>

#include "screens/entry/registration_checks.hpp"
#include "tests/screens/entry/entry_run.hpp"

namespace {

using app_testing::AppRun;
using app_testing::kClient;
using entry_testing::EntryRun;
using nlohmann::json;

// The defaults pass the checks of both screens and sit on the limits: the password has 8
// characters and the mobile 10, while rows below refuse 7 and 9. The address has capitals so that
// a test can tell the typed text, which stays as it is, from the lower-cased one that goes into
// requests. Change a default and the expected values across the tests change too.
struct Form {
  std::string first = "Ann";
  std::string last = "Lee";
  std::string email = "Ann@Example.TEST";
  std::string password = "12345678";
  std::string mobile = "5551234567";
};

// The placeholder is the key by which a field is looked up, and the order is the order of the
// screen. The return-key test walks the array from one entry to the next, so a swap here changes
// what it expects.
const char* const kPlaceholders[] = {"First Name", "Last Name", "Email Address", "Password", "Mobile Number"};

// One registration screen in an app run of its own, opened from the menu by the constructor. Tests
// that loop over rows build a new one each round, so no typed text, pending request or saved file
// passes from one row to the next.
struct Registration {
  explicit Registration(const std::string& screen) : name(screen) { entry.openFromMenu(screen); }

  void fill(const Form& form) {
    // The values pair with kPlaceholders by index, so both lists need the same order and length. A
    // sixth field means a change to Form, to both lists, to the 5 below and to the 5 in the
    // return-key test.
    const std::string values[] = {form.first, form.last, form.email, form.password, form.mobile};
    for (std::size_t i = 0; i < 5; ++i) entry.fill(kPlaceholders[i], values[i]);
  }
  void submit() { entry.press("submit"); }
  // Judged by whether the box's OK button can be found. The lookup is made anew at each call, so
  // the answer follows the screen as it is now.
  bool consentShown() { return entry.run.h.driver().findId("consent-ok") != nullptr; }
  // The error marks shown, by the field they stand at.
  std::vector<std::string> marks() {
    // This moves the run's clock on by 20 ms before it looks, so a test that counts time exactly
    // has to allow for a call to marks().
    entry.run.step(20);
    std::vector<std::string> at;
    for (const auto& mark : entry.run.h.driver().findAll([](const engine::DisplayObject& object) {
           // A mark is known by the image name in its description. The "error@2x" image that the
           // tests look for separately doesn't contain this text, so it isn't counted as a mark.
           return object.describe().find("error_sign@2x") != std::string::npos;
         })) {
      const double y = mark->contentBounds().center().y;
      for (const char* placeholder : kPlaceholders) {
        const auto* field = entry.field(placeholder);
        // Mark and field are matched by height alone: with a field centred at 200, a mark at 200.4
        // belongs to it and one at 201 doesn't. A mark near no field is left out, two marks at one
        // field give its name twice, and the order is the one in which the marks were found. A
        // field that can't be found is passed over.
        if (field != nullptr && std::abs(field->placement().frame.center().y - y) < 1) at.push_back(placeholder);
      }
    }
    return at;
  }
  // Both halves count: the e-mail field stands for the text fields, which hide behind the consent
  // box and the wait, and the prompt stands for the rest of the form.
  bool formShown() { return entry.fieldShown("Email Address") && entry.run.h.shows(kFormText); }
  // SUBMIT, then OK in the consent box, then the pause before the route.
  void create(const Form& form) {
    // Leaves the route's request pending, ready for the test to answer or fail. A failed ASSERT in
    // here ends this function but not the test that called it, which is why callers assert again
    // on the request itself.
    fill(form);
    submit();
    ASSERT_TRUE(consentShown()) << entry.run.h.dump();
    ASSERT_TRUE(entry.run.h.tapId("consent-ok"));
    // 999 ms and then 1 ms pin the pause to exactly one second: nothing may be pending just before
    // it ends, and the last millisecond makes the request due. Any extra step between OK and this
    // line would spoil the count.
    entry.run.step(999);
    EXPECT_EQ(entry.waitText(), "Creating Account...");
    EXPECT_TRUE(entry.run.fake().pending().empty()) << "the route waits a second";
    entry.run.step(1);
  }
  // The client registers through a backend function and the guard through a plain sign-up. The
  // fake's fail, last and count take the function's name with the "callFunction:" prefix, whereas
  // answerFunction takes it bare, as "newclient".
  const char* route() const { return name == "registerclient" ? "callFunction:newclient" : "signUp"; }

  // The prompt stays up beside an error message: the refusal tests expect formShown() and the
  // message together.
  static constexpr const char* kFormText = "Please enter your name, email, password and mobile number.";
  std::string name;
  EntryRun entry;
};

// Each row changes the good form and names the one field that must be marked, or none. The two
// screens differ in the e-mail rule: "abcd" passes for a client, where 4 characters are enough
// even without an @, but is refused for a guard, whose entry must contain something shaped like an
// address.
TEST(RegistrationChecks, FirstFailingCheckShowsItsMessageAndOneMark) {
  struct Row {
    const char* screen;
    const char* what;
    Form form;
    const char* mark;  // null: every check passes
    const char* message;
  };
  // Starts from a fresh default form each time, so a row differs from a valid form in just the
  // fields its lambda touches.
  const auto with = [](auto change) {
    Form form;
    change(form);
    return form;
  };
  const Row rows[] = {
      {"registerclient", "all good", {}, nullptr, nullptr},
      {"registerclient", "no first name", with([](Form& f) {
         // The last name is blank as well, yet the row expects a mark at First Name alone: this
         // proves that the checks run from the top and stop at the first failure. The next rows
         // break a later field in the same way.
         f.first = "";
         f.last = "";
       }),
       "First Name", "Please enter a first name"},
      {"registerclient", "no last name", with([](Form& f) {
         f.last = "";
         f.email = "";
       }),
       "Last Name", "Please enter a last name"},
      {"registerclient", "e-mail of 3", with([](Form& f) {
         // Three characters, one short of what the client screen takes, so the @ doesn't help.
         f.email = "a@b";
         f.password = "";
       }),
       "Email Address", "Please enter a valid Email Address"},
      {"registerclient", "e-mail of 4 without @", with([](Form& f) { f.email = "abcd"; }), nullptr, nullptr},
      {"registerclient", "password of 7", with([](Form& f) {
         // One character short of the 8 that the default password has; the empty mobile behind it
         // must go unmentioned.
         f.password = "1234567";
         f.mobile = "";
       }),
       "Password", "Password needs to be at least 8 characters in length"},
      {"registerclient", "mobile of 9", with([](Form& f) { f.mobile = "555123456"; }), "Mobile Number",
       "Enter a mobile number including area code"},
      {"registerclient", "mobile of 10 of anything", with([](Form& f) { f.mobile = "(55) 5-12 #"; }), nullptr, nullptr},
      {"registerguard", "no first name", with([](Form& f) {
         f.first = "";
         f.last = "";
       }),
       "First Name", "Please enter a first name"},
      {"registerguard", "a last name of spaces", with([](Form& f) { f.last = "  "; }), "Last Name",
       "Please enter a last name"},
      {"registerclient", "a first name of spaces", with([](Form& f) { f.first = " \t"; }), "First Name",
       "Please enter a first name"},
      {"registerguard", "words around an address", with([](Form& f) { f.email = "me: bo@ex.com please"; }), nullptr,
       nullptr},
      {"registerguard", "e-mail of 4 without @", with([](Form& f) { f.email = "abcd"; }), "Email Address",
       "Please enter a valid Email Address"},
      {"registerguard", "one letter after the dot", with([](Form& f) { f.email = "bo@ex.c"; }), "Email Address",
       "Please enter a valid Email Address"},
      {"registerguard", "nothing between @ and dot", with([](Form& f) { f.email = "bo@.com"; }), "Email Address",
       "Please enter a valid Email Address"},
      {"registerguard", "password of 7", with([](Form& f) { f.password = "1234567"; }), "Password",
       "Password needs to be at least 8 characters in length"},
      {"registerguard", "mobile of 9", with([](Form& f) { f.mobile = "123456789"; }), "Mobile Number",
       "Enter a mobile number including area code"},
      // Control characters the backend would refuse to store.
      {"registerclient", "a NUL in the first name", with([](Form& f) { f.first = std::string("An\0n", 4); }),
       "First Name", "Please use letters, digits and punctuation only"},
      {"registerclient", "an ESC in the last name", with([](Form& f) { f.last = "Lee\x1b[31m"; }), "Last Name",
       "Please use letters, digits and punctuation only"},
      {"registerclient", "a BEL in the mobile", with([](Form& f) { f.mobile = "555-0100\a12"; }), "Mobile Number",
       "Please use letters, digits and punctuation only"},
      {"registerguard", "CR LF after the address", with([](Form& f) { f.email = "bo@ex.com\r\nBcc: x@y.z"; }),
       "Email Address", "Please enter a valid Email Address"},
      {"registerclient", "a right-to-left override", with([](Form& f) { f.first = "Ann\xe2\x80\xae"; }), "First Name",
       "Please use letters, digits and punctuation only"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.screen) + ": " + row.what);
    Registration reg(row.screen);
    // A first failure marks another field; the next SUBMIT leaves one mark.
    reg.fill(with([](Form& f) { f.mobile = ""; }));
    reg.submit();
    reg.fill(row.form);
    // For the rows without a mark this also shows that an earlier failure doesn't block a later,
    // corrected SUBMIT.
    reg.submit();
    // Holds for good forms too, because passing the checks leads to the consent box and no request
    // goes out before its OK.
    EXPECT_TRUE(reg.entry.run.fake().pending().empty()) << "nothing is sent";
    if (row.mark == nullptr) {
      EXPECT_TRUE(reg.consentShown());
      EXPECT_FALSE(reg.entry.fieldShown("Email Address")) << "the fields hide behind the consent box";
      continue;
    }
    EXPECT_FALSE(reg.consentShown());
    EXPECT_TRUE(reg.entry.run.h.shows(row.message));
    EXPECT_NE(reg.entry.run.h.driver().findImage("error@2x"), nullptr);
    // The whole list is compared, so a mark left at Mobile Number from the first SUBMIT would make
    // two entries and fail the row.
    EXPECT_EQ(reg.marks(), (std::vector<std::string>{row.mark}));
  }
}

TEST(RegistrationConsent, CancelKeepsTheTextAndTermsOpensTheOverlay) {
  for (const char* screen : {"registerclient", "registerguard"}) {
    SCOPED_TRACE(screen);
    Registration reg(screen);
    reg.fill({});
    reg.submit();
    ASSERT_TRUE(reg.consentShown());
    EXPECT_TRUE(reg.entry.run.h.shows("Account Signup"));
    EXPECT_TRUE(reg.entry.run.h.shows("By signing up for an account I agree to the Terms & Conditions"));

    // The backdrop takes every touch: SUBMIT beneath it does nothing.
    reg.entry.run.h.driver().tapAt({reg.entry.run.app->qx().ScreenRight - 10, reg.entry.run.app->qx().ScreenTop + 10});
    // Settling first gives a reaction to the tap time to show itself; a check made at once could
    // pass too early.
    reg.entry.run.h.settle();
    EXPECT_TRUE(reg.consentShown());

    // The second round shows that the terms can be opened again after they were closed, with the
    // box still working beneath them.
    for (int round = 0; round < 2; ++round) {
      reg.entry.press("consent-terms");
      EXPECT_EQ(reg.entry.run.h.driver().overlayName(), "terms");
      // The overlay is closed through the scenes and not by a button of its own, so this test
      // doesn't depend on how the terms screen is laid out.
      reg.entry.run.app->scenes().hideOverlay();
      reg.entry.run.h.settle();
      EXPECT_EQ(reg.entry.run.h.driver().overlayName(), "");
      EXPECT_TRUE(reg.consentShown()) << "the consent box stays as it was";
    }

    reg.entry.press("consent-cancel");
    EXPECT_FALSE(reg.consentShown());
    EXPECT_TRUE(reg.formShown());
    EXPECT_EQ(reg.entry.text("Email Address"), "Ann@Example.TEST");
    EXPECT_EQ(reg.entry.text("Password"), "12345678");
    // The count covers the whole test, so neither SUBMIT, the terms nor the cancel may have sent
    // the request.
    EXPECT_EQ(reg.entry.run.fake().count(reg.route()), 0) << "nothing is sent";
  }
}

TEST(RegistrationKeyboard, LowerFieldsLiftTheViewAndTheDrawerGoesTransparent) {
  Registration reg("registerclient");
  auto& run = reg.entry.run;
  // The current scene is asked at each call, so no reference to a view is held while the run moves
  // on.
  const auto viewY = [&] { return run.h.scenes().current()->view().y(); };

  struct Row {
    const char* field;
    double lifted;
  };
  // The upper two fields leave the view at 0, and the lower three move it up by 100, which is a
  // negative y.
  for (const Row row : {Row{"First Name", 0}, Row{"Last Name", 0}, Row{"Email Address", -100}, Row{"Password", -100},
                        Row{"Mobile Number", -100}}) {
    SCOPED_TRACE(row.field);
    // Set again for each row, because a lifted row leaves the drawer hidden and the next check
    // would then start from the wrong state.
    run.sideMenu->shown = true;
    ASSERT_TRUE(run.h.driver().focus(*reg.entry.field(row.field)));
    // The heights are compared exactly, so the slide has to be over by now: 200 ms must cover it,
    // both on the way up and on the way back.
    run.step(200);
    EXPECT_EQ(viewY(), row.lifted);
    EXPECT_EQ(run.sideMenu->shown, row.lifted == 0) << "the drawer hides while the view is lifted";
    ASSERT_TRUE(run.h.driver().endEditing(*reg.entry.field(row.field)));
    run.step(200);
    EXPECT_EQ(viewY(), 0);
    EXPECT_EQ(run.h.ui().keyboard().focused(), nullptr);
  }
  // SUBMIT while lifted brings the view back too.
  ASSERT_TRUE(run.h.driver().focus(*reg.entry.field("Mobile Number")));
  run.step(200);
  // Nothing was typed in this run, so SUBMIT fails its checks, and the view has to come down
  // without the consent box appearing.
  reg.submit();
  EXPECT_EQ(viewY(), 0);
}

TEST(RegistrationKeyboard, TheReturnKeyGoesFieldByFieldAndSubmitsFromTheLast) {
  Registration reg("registerclient");
  auto& run = reg.entry.run;
  const auto viewY = [&] { return run.h.scenes().current()->view().y(); };
  // A good form is needed from the start, or the last return key would end in an error message and
  // not in the consent box.
  reg.fill({});
  // Stops one short of the end, since each round looks at the field after the current one; the
  // last field has its own checks below.
  for (std::size_t i = 0; i + 1 < 5; ++i) {
    SCOPED_TRACE(kPlaceholders[i]);
    EXPECT_EQ(reg.entry.field(kPlaceholders[i])->returnKey(), "next");
    ASSERT_TRUE(run.h.driver().submit(*reg.entry.field(kPlaceholders[i])));
    run.step(200);
    EXPECT_TRUE(reg.entry.field(kPlaceholders[i + 1])->hasFocus());
    // With i = 0 the focus goes to Last Name and the view stays at 0. With i = 1 it goes to Email
    // Address, index 2, and the view must be at -100, where it stays for the rest.
    EXPECT_EQ(viewY(), i + 1 >= 2 ? -100 : 0) << "lifted while a lower field is edited";
    EXPECT_FALSE(reg.consentShown());
  }
  EXPECT_EQ(reg.entry.field("Mobile Number")->returnKey(), "go");
  ASSERT_TRUE(run.h.driver().submit(*reg.entry.field("Mobile Number")));
  run.step(200);
  EXPECT_EQ(viewY(), 0);
  EXPECT_EQ(run.h.ui().keyboard().focused(), nullptr);
  EXPECT_TRUE(reg.consentShown()) << "as SUBMIT";
}

// The function reports its refusal as a value that may be a number or a text, and 202 and "202"
// must be treated alike. Known values become a message at the e-mail field; others, such as 141,
// are shown as they are in an alert.
TEST(RegistrationRefusals, NewclientErrorValues) {
  struct Row {
    json value;
    const char* message;  // with the e-mail mark; null: an alert
  };
  const Row rows[] = {
      {202, "Email registered. Please Sign in or use alternative email"},
      {"202", "Email registered. Please Sign in or use alternative email"},
      {200, "Missing or Invalid Email address"},
      {125, "Missing or Invalid Email address"},
      {141, nullptr},
      {"Stripe is down", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value.dump());
    Registration reg("registerclient");
    // Needed first, because fail() must find a pending request to refuse.
    reg.create({});
    ASSERT_TRUE(reg.entry.run.fake().fail("callFunction:newclient", row.value));
    reg.entry.run.h.settle();
    EXPECT_FALSE(reg.entry.run.app->qx().isWaiting());
    EXPECT_TRUE(reg.formShown());
    EXPECT_EQ(reg.entry.text("Email Address"), "Ann@Example.TEST") << "what was typed stays";
    if (row.message != nullptr) {
      EXPECT_TRUE(reg.entry.run.h.shows(row.message));
      EXPECT_EQ(reg.marks(), (std::vector<std::string>{"Email Address"}));
      EXPECT_TRUE(reg.entry.run.h.ui().alerts().empty());
    } else {
      const auto* alert = reg.entry.run.h.ui().topAlert();
      ASSERT_NE(alert, nullptr);
      EXPECT_EQ(alert->spec.title, "Error");
      // A text is taken as it is, since dump() would put quotes round it; a number such as 141 has
      // to be turned into "141".
      EXPECT_EQ(alert->spec.message, row.value.is_string() ? row.value.get<std::string>() : row.value.dump());
      EXPECT_EQ(alert->spec.buttons, (std::vector<std::string>{"OK"}));
    }
    // A refused account must not be followed by a sign-in, and the login must not reach the disk.
    EXPECT_EQ(reg.entry.run.fake().count("signIn"), 0);
    EXPECT_FALSE(std::filesystem::exists(reg.entry.documents() / "settings.dat")) << "nothing is saved";
  }
}

// This value arrives by the failure path like the refusals, but the flow must go on as after a
// success: the login is saved and the sign-in is sent.
TEST(RegistrationRefusals, NewclientValue5555CountsAsCreated) {
  Registration reg("registerclient");
  reg.create({});
  ASSERT_TRUE(reg.entry.run.fake().fail("callFunction:newclient", 5555));
  // One step and no settle, so that the sign-in can be seen while it is still pending.
  reg.entry.run.step();
  ASSERT_TRUE(reg.entry.run.fake().isPending("signIn"));
  EXPECT_EQ(reg.entry.settingsFile()["username"], "ann@example.test");
}

// Here the code comes apart from the text. The three known codes give the same messages as for a
// client, and another code gives an alert that joins both: 142 becomes "142..refused by the
// server".
TEST(RegistrationRefusals, SignUpErrorCodes) {
  struct Row {
    int code;
    const char* message;  // with the e-mail mark; null: an alert
  };
  for (const Row row : {Row{202, "Email registered. Please Sign in or use alternative email"}, Row{200, "Missing or Invalid Email address"},
                        Row{125, "Missing or Invalid Email address"}, Row{142, nullptr}}) {
    SCOPED_TRACE(row.code);
    Registration reg("registerguard");
    reg.create({});
    ASSERT_TRUE(reg.entry.run.fake().fail("signUp", "refused by the server", row.code));
    reg.entry.run.h.settle();
    EXPECT_FALSE(reg.entry.run.app->qx().isWaiting());
    EXPECT_TRUE(reg.formShown());
    if (row.message != nullptr) {
      EXPECT_TRUE(reg.entry.run.h.shows(row.message));
      EXPECT_EQ(reg.marks(), (std::vector<std::string>{"Email Address"}));
    } else {
      const auto* alert = reg.entry.run.h.ui().topAlert();
      ASSERT_NE(alert, nullptr);
      EXPECT_EQ(alert->spec.title, "Error");
      EXPECT_EQ(alert->spec.message, std::to_string(row.code) + "..refused by the server");
    }
    EXPECT_EQ(reg.entry.run.fake().count("signIn"), 0);
  }
}

TEST(RegistrationComplete, ClientReachesItsEventsList) {
  Registration reg("registerclient");
  auto& run = reg.entry.run;
  reg.create({});
  const auto* call = run.fake().last("callFunction:newclient");
  ASSERT_NE(call, nullptr);
  // The parameters are compared as a whole, so one that is added, dropped or renamed fails the
  // test. The user name is lower-cased; the password goes out as typed.
  EXPECT_EQ(call->params, (json{{"mobile", "5551234567"},
                                {"username", "ann@example.test"},
                                {"firstName", "Ann"},
                                {"lastName", "Lee"},
                                {"password", "12345678"},
                                {"stripecustomer", "none"},
                                {"stripecard", "none"}}));
  ASSERT_TRUE(run.fake().answerFunction("newclient", "created"));
  run.step();
  // The login is split in two: the settings file holds the user name and the autologin flag, and
  // the credential store holds the password under that same lower-cased name. Whole-object
  // equality proves that the password isn't in the file.
  EXPECT_EQ(reg.entry.settingsFile(), (json{{"username", "ann@example.test"}, {"autologin", true}}));
  EXPECT_EQ(reg.entry.storedPassword("ann@example.test"), "12345678");
  ASSERT_NE(run.fake().last("signIn"), nullptr);
  EXPECT_EQ(run.fake().last("signIn")->params, (json{{"username", "ann@example.test"}, {"password", "12345678"}}));

  json user = kClient;
  // Gives the user the registered address, so that the session and the welcome call below agree
  // with the form.
  user["email"] = "ann@example.test";
  ASSERT_TRUE(run.fake().answer("signIn", user));
  run.step();
  EXPECT_EQ(run.session().myData, user);
  EXPECT_EQ(run.notifications->installsLinked, 1);
  ASSERT_NE(run.fake().last("callFunction:clientwelcome"), nullptr);
  EXPECT_EQ(run.fake().last("callFunction:clientwelcome")->params, (json{{"email", "ann@example.test"}}));
  ASSERT_TRUE(run.fake().answerFunction("clientwelcome", "sent"));
  run.h.settle();
  EXPECT_EQ(run.scene(), "showevents");
  // The overlay is down on arrival here, whereas the plain sign-in test expects it to be up still
  // at the same home screen.
  EXPECT_FALSE(run.app->qx().isWaiting());
  EXPECT_TRUE(run.session().refresheventdata);
}

TEST(RegistrationComplete, GuardReachesItsOnboarding) {
  Registration reg("registerguard");
  auto& run = reg.entry.run;
  run.session().profile_edit = true;
  reg.entry.run.h.scenes().gotoScene("registerguard");  // shown again: profile_edit is reset
  run.h.settle();
  EXPECT_FALSE(run.session().profile_edit);
  // Fields not named here keep their defaults, which is where the password and mobile in the
  // expected request come from.
  reg.create({.first = "Bo", .last = "Lee", .email = "Bo@Example.TEST"});
  const auto* call = run.fake().last("signUp");
  ASSERT_NE(call, nullptr);
  // A new guard starts unapproved, without answers or pictures and with all ratings at 0. The
  // address is sent twice, as e-mail and as user name.
  EXPECT_EQ(call->params, (json{{"email", "bo@example.test"},
                                {"username", "bo@example.test"},
                                {"firstName", "Bo"},
                                {"lastName", "Lee"},
                                {"password", "12345678"},
                                {"UserType", "Guard"},
                                {"Approved", false},
                                {"answeredQuestions", false},
                                {"uploadedPics", false},
                                {"guardRating", 0},
                                {"mobile", "5551234567"},
                                {"totalstars", 0},
                                {"totalratings", 0}}));
  // The answer brings back no login data, so what is saved and sent to sign in next has to come
  // from the form.
  ASSERT_TRUE(run.fake().answer("signUp", {{"objectId", "g9"}, {"createdAt", "2024-01-01T00:00:00.000Z"}}));
  run.step();
  // Saved like a client's, so that the next start signs the new guard in.
  EXPECT_EQ(reg.entry.settingsFile(), (json{{"username", "bo@example.test"}, {"autologin", true}}));
  EXPECT_EQ(reg.entry.storedPassword("bo@example.test"), "12345678");
  ASSERT_TRUE(run.fake().answer("signIn", {{"objectId", "g9"}, {"UserType", "Guard"}, {"email", "bo@example.test"}}));
  run.step();
  ASSERT_NE(run.fake().last("callFunction:guardwelcome"), nullptr);
  EXPECT_EQ(run.fake().last("callFunction:guardwelcome")->params, (json{{"email", "bo@example.test"}}));
  ASSERT_TRUE(run.fake().answerFunction("guardwelcome", "sent"));
  run.h.settle();
  EXPECT_EQ(run.scene(), "thankyou");
  EXPECT_TRUE(run.app->qx().isWaiting()) << "the onboarding screen hides the overlay";
  EXPECT_EQ(run.notifications->installsLinked, 1);
}

// Each row starts with the account made and the sign-in pending, plays one kind of trouble, and
// must end on a screen from which the user can go on. A failed welcome e-mail changes nothing
// about the destination; a failed sign-in leads to a retry or to the sign-in screen.
TEST(RegistrationComplete, AfterTheAccountExistsNoFailureLeavesTheUserStuck) {
  struct Row {
    const char* screen;
    const char* what;
    // Takes over with "signIn" pending and may return straight after its last answer or button,
    // since the loop settles the run afterwards.
    std::function<void(AppRun&)> fail;
    const char* endsOn;
  };
  const Row rows[] = {
      {"registerclient", "welcome e-mail fails",
       [](AppRun& r) {
         ASSERT_TRUE(r.fake().answer("signIn", kClient));
         r.step();
         ASSERT_TRUE(r.fake().fail("callFunction:clientwelcome", "mail down"));
       },
       "showevents"},
      {"registerguard", "welcome e-mail fails",
       [](AppRun& r) {
         // A user with no approval or answer fields at all still counts as a new guard and goes to
         // the onboarding.
         ASSERT_TRUE(r.fake().answer("signIn", {{"UserType", "Guard"}}));
         r.step();
         ASSERT_TRUE(r.fake().fail("callFunction:guardwelcome", "mail down"));
       },
       "thankyou"},
      {"registerclient", "sign-in offline, then RETRY",
       [](AppRun& r) {
         // A failure without a code is taken as a lost connection and offers RETRY. The row with
         // code 101 is a refusal, which shows the backend's text with a plain OK.
         ASSERT_TRUE(r.fake().fail("signIn", "offline"));
         r.step();
         EXPECT_FALSE(r.app->qx().isWaiting());
         ASSERT_NE(r.h.ui().topAlert(), nullptr);
         EXPECT_EQ(r.h.ui().topAlert()->spec.title, "Connection Error");
         ASSERT_TRUE(r.h.ui().pressAlertButton("RETRY"));
         r.step();
         // RETRY puts the overlay back and sends a new sign-in, which the next line can answer.
         EXPECT_TRUE(r.app->qx().isWaiting());
         ASSERT_TRUE(r.fake().answer("signIn", kClient));
         r.step();
         ASSERT_TRUE(r.fake().answerFunction("clientwelcome", "sent"));
       },
       "showevents"},
      {"registerguard", "sign-in offline, the alert taken away by a suspend",
       [](AppRun& r) {
         ASSERT_TRUE(r.fake().fail("signIn", "offline"));
         r.step();
         ASSERT_NE(r.h.ui().topAlert(), nullptr);
         r.h.device().deliver(port::LifecycleEvent::Suspend);
         r.step();
         EXPECT_EQ(r.h.ui().topAlert(), nullptr);
         r.h.device().deliver(port::LifecycleEvent::Resume);
         r.step();
         // The resume loads the configuration again in two requests, one after the other, so each
         // is answered and stepped on its own.
         ASSERT_TRUE(r.fake().answerQuery("orvikconfig", json::array({json::object()})));
         r.step();
         ASSERT_TRUE(r.fake().answer("fetchConfig", {{"params", json::object()}}));
         r.step();
         // The resume leaves the screen alone and the RETRY is offered again.
         ASSERT_NE(r.h.ui().topAlert(), nullptr);
         EXPECT_EQ(r.h.ui().topAlert()->spec.title, "Connection Error");
         ASSERT_TRUE(r.h.ui().pressAlertButton("RETRY"));
         r.step();
         ASSERT_TRUE(r.fake().answer("signIn", {{"UserType", "Guard"}}));
         r.step();
         ASSERT_TRUE(r.fake().answerFunction("guardwelcome", "sent"));
       },
       "thankyou"},
      {"registerclient", "sign-in offline, then CANCEL",
       [](AppRun& r) {
         ASSERT_TRUE(r.fake().fail("signIn", "offline"));
         r.step();
         ASSERT_NE(r.h.ui().topAlert(), nullptr);
         EXPECT_EQ(r.h.ui().topAlert()->spec.buttons, (std::vector<std::string>{"RETRY", "CANCEL"}));
         ASSERT_TRUE(r.h.ui().pressAlertButton("CANCEL"));
       },
       "signin"},
      {"registerguard", "sign-in refused",
       [](AppRun& r) {
         ASSERT_TRUE(r.fake().fail("signIn", "Invalid username/password.", 101));
         r.step();
         EXPECT_FALSE(r.app->qx().isWaiting());
         ASSERT_NE(r.h.ui().topAlert(), nullptr);
         EXPECT_EQ(r.h.ui().topAlert()->spec.message, "Invalid username/password.");
         ASSERT_TRUE(r.h.ui().pressAlertButton("OK"));
       },
       "signin"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.screen) + ": " + row.what);
    Registration reg(row.screen);
    reg.create({});
    // An empty object is enough for success: neither screen needs data from this answer.
    ASSERT_TRUE(reg.entry.run.fake().answer(reg.route(), json::object()));
    reg.entry.run.step();
    row.fail(reg.entry.run);
    reg.entry.run.h.settle();
    EXPECT_EQ(reg.entry.run.scene(), row.endsOn);
  }
}

}  // namespace
