// The Client's screens drawn by the desktop device with the art tool's
// resources, a scripted backend answering: the events list, the new event,
// the date picker, the event's details with the language pop-up, the rating
// list and its rows, an event's agents, and the sign-up's consent box. Each
// screen's picture is kept beside the other desktop screenshots, and every
// text on it is legible against what is drawn behind it.

#include <memory>
#include <string>


#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include "core/app.hpp"
#include "app_on_desktop.hpp"
#include "desktop_fixture.hpp"
#include "screens/info/policy_page.hpp"
#include "legibility.hpp"
#include "platform/engine/native_node.hpp"
#include "platform/engine/widgets/scroll_view.hpp"
#include "tests/support/scripted_backend.hpp"

namespace desktop::testing {
namespace {

using nlohmann::json;

const std::filesystem::path kArt = ART_RESOURCE_DIR;
const std::filesystem::path kShots = DESKTOP_TESTS_OUTPUT_DIR;
constexpr double kNow = 1798761600;  // 2027-01-01 00:00 UTC

// Twelve entries: numbers 1 to 11 carry an empty answers array, and number 12 holds the languages.
// Its array mixes types, two numbers first and then nine names, so a reader of it cannot treat
// each element as text.
json questions() {
  json list = json::array();
  for (int i = 1; i <= 11; ++i) list.push_back({{"questionNum", i}, {"answers", json::array()}});
  list.push_back({{"questionNum", 12},
                  {"answers", {0, 280, "English", "Spanish", "Mandarin", "Korean", "Tagalog", "Armenian", "Farsi",
                               "Vietnamese", "Russian"}}});
  return list;
}

// Used in two shapes: event() spreads these fields at the top level of an event, while the set-up
// data in the first test nests them whole under "address".
json address() {
  return {{"streetDetail", "200"}, {"street", "N Spring St"}, {"city", "Los Angeles"}, {"cityDetail", "Downtown"},
          {"region", "CA"},        {"regionDetail", "LA County"}, {"country", "US"}, {"postalCode", "90012"},
          {"name", "City Hall"},   {"latitude", 34.0537},          {"longitude", -118.2428}};
}

json event(const std::string& id, const std::string& status, double seconds) {
  // The address is the base and update() lays the event's own fields over it. The two share no
  // key, so nothing of the address is lost; the coordinates end up twice, flat and inside the
  // GeoPoint under "location".
  json entry = address();
  entry.update({{"objectId", id}, {"status", status}, {"eventSeconds", seconds}, {"eventLength", 4},
                {"numGuards", 2}, {"guardType", 2}, {"baseCost", 55}, {"attire", 1}, {"CPR", "Yes"},
                {"jobType", 2}, {"language", {"English"}}, {"guardsWorked", 2},
                {"location", {{"__type", "GeoPoint"}, {"latitude", 34.0537}, {"longitude", -118.2428}}}});
  return entry;
}

// SetUp brings a signed-in client to the events list, so each test begins there. The helpers then
// work in two ways: moves are posted to the app's loop, clicks go through the real window as mouse
// events. Both end in settle(), so a picture is taken after the fade or pop-up has come to rest.
class ClientScreens : public ::testing::Test, protected AppOnDesktop {
 protected:
  void SetUp() override {
    // A skip here keeps the test body from running, but googletest still calls TearDown, so
    // takeDown() also runs when assemble() was not reached.
    if (!std::filesystem::exists(kArt / "gfx")) GTEST_SKIP() << "the art tool's output is missing in " << kArt;
    Settings settings;
    settings.resources = kArt;
    settings.isSimulator = true;
    // The same record answers signIn and fetchCurrentUser, so both calls tell of one and the same
    // user.
    const json client = {{"objectId", "c1"},   {"UserType", "Client"}, {"firstName", "Ann"},
                         {"lastName", "Lee"},   {"email", "ann@example.test"}, {"stripecard", "card_1"},
                         {"sessionToken", "r:ann"}};
    core::AppOptions options;
    // The client record is captured by value: the factory keeps its own copy and does not depend
    // on this function's local however late it is called.
    options.backendFactory = [client](port::Device& on, backend::BackendConfig) {
      auto fake = std::make_unique<testing_support::ScriptedBackend>(on.loop());
      fake->autoAnswer("queryObjects:questions", {{"results", questions()}});
      // The box has to hold the address used by the events: latitude 34.0537 lies between 33.7 and
      // 34.4, longitude -118.2428 between -118.7 and -117.6. Moving one means moving the other.
      fake->autoAnswer("queryObjects:catchment",
                       {{"results", json::array({{{"top", 34.4}, {"bottom", 33.7}, {"left", -118.7}, {"right", -117.6}}})}});
      fake->autoAnswer("queryObjects:promotions", {{"results", json::array()}});
      fake->autoAnswer("queryObjects:orvikconfig",
                       {{"results", json::array({{{"guard", true}, {"exec", true}, {"armed", true}}})}});
      // The executive price of 55 is the same number as baseCost in event() and cost in the set-up
      // data, both of which go with guardType 2.
      fake->autoAnswer("fetchConfig",
                       {{"params", {{"guardPrice", 35}, {"executivePrice", 55}, {"armedPrice", 65}}}});
      fake->autoAnswer("signIn", client);
      fake->autoAnswer("fetchCurrentUser", client);
      // Event times hang on kNow, which is also sent as servertime, in the last element of the
      // same array as the events. The pending event is 3 * 86400 = 259200 seconds ahead of it and
      // the completed one as far behind, so the list holds one of each whatever day the test runs.
      fake->autoAnswer("callFunction:getEvents",
                       {{"result", json::array({event("e1", "Pending", kNow + 3 * 86400),
                                                event("e2", "Completed", kNow - 3 * 86400),
                                                {{"servertime", kNow}}})}});
      // One rating with a half and one whole, so the rating rows are drawn with both.
      fake->autoAnswer("callFunction:getGuards",
                       {{"result", json::array({{{"objectId", "g1"}, {"firstName", "Bo"}, {"guardRating", 4.5}},
                                                {{"objectId", "g2"}, {"firstName", "Cy"}, {"guardRating", 3}}})}});
      // One moment serves for accepting and checking in. It is 1 hour 58 minutes after the start
      // of e1, which falls on 2027-01-04 at 00:00 UTC.
      const json date = {{"__type", "Date"}, {"iso", "2027-01-04T01:58:00.000Z"}};
      // The two agents differ on purpose in what they carry: g1 has checked in, with a method, a
      // distance and a rating, while g2 has accepted and lacks all of these. The agents screen is
      // therefore drawn both with and without the optional fields.
      fake->autoAnswer("callFunction:getattendance",
                       {{"result",
                         {{"arrivalCode", "042917"},
                          {"agents", json::array({{{"state", "CheckedIn"}, {"acceptedAt", date}, {"checkedInAt", date},
                                                   {"checkInMethod", "position"}, {"checkInDistance", 40},
                                                   {"agent", {{"objectId", "g1"}, {"firstName", "Bo"}, {"guardRating", 4.5}}}},
                                                  {{"state", "Accepted"}, {"acceptedAt", date},
                                                   {"agent", {{"objectId", "g2"}, {"firstName", "Cy"}}}}})}}}});
      return fake;
    };
    assemble("desktop-client", settings, std::move(options));
    // A fatal failure in SetUp keeps the test body from running, so no test starts from a screen
    // other than the events list.
    ASSERT_TRUE(startAndSignIn("ann@example.test", "showevents"));
  }

  void TearDown() override { takeDown(); }

  // As the app's own moves, from a task of the app's loop (whose end wakes
  // the window's frames); then the fade.
  void moveTo(const std::string& screen) {
    device_->loop().post([this, screen] { app_->qx().FadeOut(400, screen); });
    // Waits up to 5 seconds for the scene's name to change. The name alone does not tell that the
    // fade is over, hence the settle() after it.
    ASSERT_TRUE(processUntil([&] { return app_->scenes().currentName() == screen; }, 5000)) << screen;
    settle();
  }
  // The condition is never true, so this runs the event loop for the full 1500 ms, and the false
  // it returns is no failure. The time must stay longer than the 400 given to FadeOut in moveTo().
  void settle() { processUntil([] { return false; }, 1500); }

  // Depth first, a parent before its children, and the first hit wins. An object with the right id
  // that is not shown does not end the search: its children and later siblings are still tried.
  // The pointer belongs to the stage; null means that no shown object has the id.
  engine::DisplayObject* find(engine::DisplayObject& object, const std::string& id) {
    if (object.id() == id && object.isShown()) return &object;
    if (auto* group = dynamic_cast<engine::Group*>(&object)) {
      for (const engine::DisplayPtr& child : group->children()) {
        if (engine::DisplayObject* hit = find(*child, id)) return hit;
      }
    }
    return nullptr;
  }
  // A click on the shown object of that id, as a person's.
  void click(const std::string& id) {
    engine::DisplayObject* target = find(runtime_->stage(), id);
    ASSERT_NE(target, nullptr) << id;
    const port::Point centre = target->contentBounds().center();
    // Bounds are in content units and the mouse event needs the window's logical pixels, so the
    // centre goes through the window's own mapping and the click lands right at any scale.
    const QPoint at = device_->window().contentToWidget().map(QPointF(centre.x, centre.y)).toPoint();
    QTest::mouseClick(&device_->window(), Qt::LeftButton, Qt::NoModifier, at);
    settle();
  }

  // The screen's picture kept, and its texts measured.
  void expectLegible(const std::string& name) {
    // The picture is taken and saved before the texts are measured, and both checks are EXPECTs,
    // so a failing screen still leaves its picture to look at. The name becomes the file name,
    // "addevent" giving client_addevent.png, so each call needs a name of its own.
    const QImage image = device_->window().snapshot();
    EXPECT_TRUE(image.save(QString::fromStdString((kShots / ("client_" + name + ".png")).string())));
    const std::vector<IllegibleText> found = illegibleTexts(device_->window(), runtime_->stage());
    EXPECT_TRUE(found.empty()) << name << ":\n" << describe(found);
  }

};

// One journey through the app with one sign-in. Later steps build on the session data and the
// overlays left by earlier ones, so the order of the blocks matters.
TEST_F(ClientScreens, EveryTextIsLegible) {
  settle();
  expectLegible("showevents");
  moveTo("addevent");
  expectLegible("addevent");
  click("kindEXECUTIVE");
  expectLegible("addevent_executive");
  click("dateBox");
  // Checked before measuring: without the overlay the next call would measure the screen beneath
  // it under the picker's name.
  ASSERT_EQ(app_->scenes().overlayName(), "setdate");
  expectLegible("setdate");

  // A reference into the running app: what is written here is what the next screens read, in place
  // of filling in each form by hand.
  core::Session& s = app_->session();
  s.guard_questions = questions();
  // update() replaces just the keys named here and leaves the rest of what the earlier screens
  // stored.
  s.setup_Event.update({{"guardType", 2}, {"cost", 55}, {"numagents", 2}, {"numhours", 4}, {"lang", {"English"}},
                        {"attire", 1}, {"jobType", 2}, {"cpr", "Yes"}, {"gender", "either"},
                        {"comments", "Side door on Spring St, then ask for the stage manager at the front desk"},
                        {"time", {{"weekday", 4}, {"month", 1}, {"day", 6}, {"hour", 18}, {"minutes", 30}}},
                        {"address", address()}});
  s.updateMode = 0;
  moveTo("eventsetup");
  expectLegible("eventsetup");
  // The comments box in view with the languages' row, as a person scrolls;
  // its widget goes while the pop-up is up and comes back after.
  auto* details = dynamic_cast<engine::ScrollView*>(find(runtime_->stage(), "eventDetails"));
  // The cast of a null pointer is null as well, so this one check covers both a missing object and
  // one of another type.
  ASSERT_NE(details, nullptr);
  device_->loop().post([details] { details->scrollToPosition(-300, 0); });
  settle();
  auto* comments = dynamic_cast<engine::TextBoxNode*>(find(runtime_->stage(), "comments"));
  ASSERT_NE(comments, nullptr);
  // The comments box is a real widget, and a child widget paints above what the window draws
  // itself. A pop-up drawn on the stage could not cover it, so the box has to be hidden while the
  // pop-up is up.
  QWidget* box = widgetOf(comments->control());
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  expectLegible("eventsetup_comments");
  click("addLanguage");
  EXPECT_FALSE(box->isVisible()) << "the comments box above the language pop-up";
  expectLegible("eventsetup_languages");
  click("languagesOk");
  // The same pointer as before the pop-up: the widget is hidden and shown again, not destroyed and
  // rebuilt.
  EXPECT_TRUE(box->isVisible());

  moveTo("showrating");
  expectLegible("showrating");
  // e2 is the second of the scripted events and goes with updateEvent 2; further down e1, the
  // first, goes with 1. The two agents match the two that getGuards answers.
  s.setup_Event.update({{"objectId", "e2"}, {"numagents", 2}});
  s.updateEvent = 2;
  moveTo("rating");
  expectLegible("rating");

  // The card on file, and the overlay that replaces it (its labels on the dark card).
  moveTo("payment");
  expectLegible("payment");
  click("updateCard");
  ASSERT_EQ(app_->scenes().overlayName(), "addcard");
  expectLegible("addcard");
  click("cancel");
  s.setup_Event["objectId"] = "e1";
  s.updateEvent = 1;
  moveTo("agents");
  // A screen still without its code would have fewer texts to measure, so the code must be there
  // first.
  ASSERT_NE(find(runtime_->stage(), "arrivalCode"), nullptr);
  expectLegible("agents");

  // The three policy pages, over the screen that opens them.
  for (const char* policy : {"terms", "privacy", "cancel"}) {
    // The lambda keeps a plain pointer, which is good for a later run because it points to a
    // string literal. The same word is the policy's key and the overlay's name.
    device_->loop().post([this, policy] { screens::showPolicyPage(*app_, policy); });
    settle();
    ASSERT_EQ(app_->scenes().overlayName(), policy);
    expectLegible(std::string("policy_") + policy);
    // Taken down before the next round, so each overlay name checked belongs to the page just
    // opened.
    device_->loop().post([this] { app_->scenes().hideOverlay(); });
    settle();
  }

  moveTo("registerclient");
  // First without a first name: the form says so and stays.
  const char* entries[] = {"", "Lee", "ann@example.test", "long enough 1", "5551234567"};
  // Counts the fields filled so far and pairs the entries with the text fields in the order the
  // stage is walked. It must go back to 0 before each fill; fields beyond the fifth are left as
  // they are.
  std::size_t next = 0;
  // A std::function because the lambda calls itself by name. It captures by reference, so a
  // changed entry or a reset counter is seen by the next pass.
  std::function<void(engine::DisplayObject&)> fill = [&](engine::DisplayObject& object) {
    if (auto* field = dynamic_cast<engine::TextFieldNode*>(&object); field != nullptr && next < std::size(entries)) {
      field->control().setText(entries[next++]);
    }
    if (auto* group = dynamic_cast<engine::Group*>(&object)) {
      for (const engine::DisplayPtr& child : group->children()) fill(*child);
    }
  };
  fill(runtime_->stage());
  click("submit");
  EXPECT_EQ(find(runtime_->stage(), "consent-ok"), nullptr) << "on to the terms without a first name";
  expectLegible("registration_missing_name");
  // Only the first name changes, but the second pass writes all five fields again, from the first
  // on.
  entries[0] = "Ann";
  next = 0;
  fill(runtime_->stage());
  click("submit");
  ASSERT_NE(find(runtime_->stage(), "consent-ok"), nullptr) << "no consent box";
  expectLegible("registration_consent");
}

// Beyond the fields the keyboard reaches what a tap works: the kind
// segments (Space chooses one) and the agents' slider, which the arrows and
// the wheel step an agent at a time (Space does not tap it to its middle).
// Escape closes the side menu.
TEST_F(ClientScreens, TheKeyboardReachesTheKindsAndTheSliderAndEscapeClosesTheMenu) {
  settle();
  DeviceWindow& window = device_->window();
  // A native field has Qt's focus itself and gets the key; with no focused widget the window gets
  // it. The 60 ms let the app act on the key before the next line looks.
  const auto key = [&](Qt::Key k) {
    QWidget* at = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &window;
    QTest::keyClick(at, k);
    processUntil([] { return false; }, 60);
  };
  const auto on = [&] {
    const auto button = window.keyboardButton();
    return button ? button->id() : std::string();
  };
  // Presses Tab until the object is reached, at most 30 times, and not at all if the keyboard is
  // already there. The final comparison tells a hit from running out of presses.
  const auto tabTo = [&](const std::string& id) {
    for (int i = 0; i < 30 && on() != id; ++i) key(Qt::Key_Tab);
    return on() == id;
  };
  const auto agents = [&] { return app_->session().setup_Event.value("numagents", 0); };

  click("menu");
  settle();
  // The offset is 280 with the side menu open and 0 with it closed; checking it here makes sure
  // that Escape has something to close.
  ASSERT_EQ(app_->session().list_offset, 280);
  key(Qt::Key_Escape);
  settle();
  EXPECT_EQ(app_->session().list_offset, 0) << "Escape closes the side menu";

  moveTo("addevent");
  ASSERT_TRUE(tabTo("kindEXECUTIVE"));
  key(Qt::Key_Space);
  settle();
  EXPECT_EQ(app_->session().setup_Event.value("guardType", 0), 2);

  ASSERT_TRUE(tabTo("agentsSlider"));
  EXPECT_TRUE(window.snapshot().save(QString::fromStdString((kShots / "client_addevent_slider_focused.png").string())));
  // Counts are compared with this starting value, so the test does not depend on the screen's
  // default. Two steps right give first + 2, one left gives first + 1, and Space leaves it there.
  const int first = agents();
  key(Qt::Key_Right);
  key(Qt::Key_Right);
  EXPECT_EQ(agents(), first + 2);
  key(Qt::Key_Left);
  EXPECT_EQ(agents(), first + 1);
  key(Qt::Key_Space);
  EXPECT_EQ(agents(), first + 1) << "no tap on the slider's middle";

  engine::DisplayObject* slider = find(runtime_->stage(), "agentsSlider");
  ASSERT_NE(slider, nullptr);
  const port::Point middle = slider->contentBounds().center();
  const QPointF where = window.contentToWidget().map(QPointF(middle.x, middle.y));
  const auto wheel = [&](int notches) {
    // Qt reports 120 per wheel notch in the angle delta, positive when turned away from the
    // person. The pixel delta is left null, as with a plain mouse wheel.
    QWheelEvent event(where, window.mapToGlobal(where), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&window, &event);
    processUntil([] { return false; }, 60);
  };
  // From first + 1, three notches in one event (360) give first + 4; the single notch back then
  // gives first + 3.
  wheel(3);
  EXPECT_EQ(agents(), first + 4) << "a notch away from the person: one agent more";
  wheel(-1);
  EXPECT_EQ(agents(), first + 3);
}

}  // namespace
}  // namespace desktop::testing
