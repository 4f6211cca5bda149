/*
 * Plays both the app and the user against a simulated native UI on a virtual loop. What the test
 * does as the user, such as pressing an alert button or typing, reaches the listener within the
 * call. What the app asks for, such as moving focus, dismissing an alert or capturing an area, is
 * answered when the loop next runs. The fixture writes alert, field and video callbacks into one
 * log, so the tests can compare their order before and after the clock advances.
 */
#include "platform/sim/sim_native_ui.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/image_headers/file_image_info.hpp"
#include "platform/sim/sim_loop.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using Phase = port::TextEditEvent::Phase;

struct SimNativeUiTest : ::testing::Test {
  sim::SimLoop loop{sim::SimLoop::Mode::Virtual, 0};
  // Must stay below loop, which it is built from: members are initialised in the order they are
  // declared.
  sim::SimNativeUi ui{loop};
  std::vector<std::string> log;

  port::AlertId alert(const std::string& title, std::vector<std::string> buttons) {
    return ui.showAlert({title, "msg", std::move(buttons)}, [this, title](port::AlertResult r) {
      // Buttons count from 1, and 0 means closed without a button. Pressing Cancel on the second
      // alert is therefore logged as second:2, and dismissing the first as first:0.
      log.push_back(title + ":" + std::to_string(r.buttonIndex));
    });
  }

  std::unique_ptr<port::TextField> field(const std::string& name) {
    auto made = ui.createTextField();
    // The placeholder doubles as the key by which ui.textField(name) finds the control again.
    made->setPlaceholder(name);
    made->setListener([this, name](const port::TextEditEvent& e) {
      // Indexed by the numeric value of the phase, so this list must keep the order of the enum; a
      // phase added or moved there has to be added or moved here.
      static const char* names[] = {"began", "changed", "ended", "submitted"};
      log.push_back(name + " " + names[static_cast<int>(e.phase)] + " " + e.text);
    });
    return made;
  }
};

TEST_F(SimNativeUiTest, AlertButtonsPressTheTopAlertAndDismissalsAnswerOnTheLoop) {
  const port::AlertId first = alert("first", {"OK", "Cancel"});
  alert("second", {"Retry", "Cancel"});
  ASSERT_EQ(ui.openAlerts().size(), 2u);
  EXPECT_EQ(ui.topAlert()->spec.title, "second");

  EXPECT_FALSE(ui.pressAlertButton("OK"));  // not on the top alert
  EXPECT_TRUE(ui.pressAlertButton("Cancel"));
  EXPECT_EQ(log, std::vector<std::string>{"second:2"});  // at once
  EXPECT_EQ(ui.topAlert()->spec.title, "first");

  ui.dismissAlert(first);
  ui.dismissAlert(first);  // closed already: nothing more
  EXPECT_TRUE(ui.openAlerts().empty());
  EXPECT_EQ(log.size(), 1u);
  loop.advance(0);
  EXPECT_EQ(log, (std::vector<std::string>{"second:2", "first:0"}));
  EXPECT_FALSE(ui.pressAlertButton("OK"));

  // Closed alerts stay on record in the order they were shown, although openAlerts() is empty by
  // now.
  ASSERT_EQ(ui.alerts().size(), 2u);
  EXPECT_EQ(ui.alerts()[0].state, sim::AlertRecord::State::Dismissed);
  EXPECT_EQ(ui.alerts()[1].pressedLabel(), "Cancel");
}

TEST_F(SimNativeUiTest, FocusTheAppMovesIsReportedOnTheLoop) {
  auto email = field("email");
  auto password = field("password");
  email->setFocus(true);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(ui.keyboard().focused(), ui.textField("email"));
  // Focus itself moves at once and only the events wait. The field that loses the focus reports
  // ended before the new one reports began.
  password->setFocus(true);
  loop.advance(0);
  EXPECT_EQ(log, (std::vector<std::string>{"email began ", "email ended ", "password began "}));

  log.clear();
  ui.dropKeyboard();
  EXPECT_EQ(ui.keyboard().focused(), nullptr);
  loop.advance(0);
  EXPECT_EQ(log, std::vector<std::string>{"password ended "});
}

TEST_F(SimNativeUiTest, TypingDeliversEachEventAtOnceAndSurvivesAListenerRemovingTheField) {
  auto email = field("email");
  auto password = field("password");
  sim::Keyboard& keyboard = ui.keyboard();
  // Serials are kept instead of pointers because the password field is destroyed further down;
  // looking up the serial of a destroyed field gives nullptr, where a kept pointer would dangle.
  const int emailSerial = ui.textField("email")->serial();
  const int passwordSerial = ui.textField("password")->serial();

  // Typing first takes the focus, then sends one changed event per character and not per byte: the
  // two bytes C3 A9 are one letter, so three bytes make two events.
  EXPECT_TRUE(keyboard.type(emailSerial, "a\xC3\xA9"));
  EXPECT_TRUE(keyboard.submit(emailSerial));
  // Replaces the text in one step, giving a single changed event for pw where typing it would give
  // two.
  EXPECT_TRUE(keyboard.replaceText(passwordSerial, "pw"));
  EXPECT_EQ(log, (std::vector<std::string>{"email began ", "email changed a",
                                           "email changed a\xC3\xA9", "email submitted a\xC3\xA9",
                                           "email ended a\xC3\xA9", "password began ",
                                           "password changed pw"}));
  EXPECT_EQ(email->text(), "a\xC3\xA9");

  // A listener that removes its own field in the middle of typing.
  password->setListener([&](const port::TextEditEvent&) { password.reset(); });
  // The listener destroys the field on the first event it gets. Typing has to notice this after
  // each event, stop and return false, or it would go on into a destroyed control.
  EXPECT_FALSE(keyboard.type(passwordSerial, "xyz"));
  EXPECT_EQ(ui.control(passwordSerial), nullptr);
  EXPECT_EQ(keyboard.focused(), nullptr);

  auto box = ui.createTextBox();
  const int boxSerial = ui.controlsOf<sim::SimTextBox>().front()->serial();
  // A new text box is read-only and refuses typing until the app makes it editable.
  EXPECT_FALSE(keyboard.type(boxSerial, "read only"));
  box->setEditable(true);
  EXPECT_TRUE(keyboard.type(boxSerial, "ok"));
  EXPECT_EQ(box->text(), "ok");
}

TEST_F(SimNativeUiTest, CameraAnswersServeWaitingRequestsThenLaterOnes) {
  const testing_support::TempFolder temp;
  std::vector<port::CameraResult> results;
  auto take = [&](const char* name) {
    ui.takePhoto(temp / name, [&](port::CameraResult r) { results.push_back(r); });
  };
  take("waiting.jpg");
  EXPECT_TRUE(ui.photoRequestWaiting());
  // Goes to the request that is already waiting, so the cancel queued next is left for the one
  // after it.
  ui.queuePhoto(64, 48);
  ui.queueCameraCancel();  // for the next request
  take("cancelled.jpg");
  loop.advance(0);

  ASSERT_EQ(results.size(), 2u);
  EXPECT_TRUE(results[0].taken);
  EXPECT_EQ(results[0].file, temp / "waiting.jpg");
  EXPECT_EQ(image_headers::FileImageInfo().pixelSize(results[0].file), (port::PixelSize{64, 48}));
  EXPECT_FALSE(results[1].taken);
  // A cancelled request still reports a result but writes no file.
  EXPECT_FALSE(std::filesystem::exists(temp / "cancelled.jpg"));
  EXPECT_EQ(ui.photoRequests(), 2);
}

TEST_F(SimNativeUiTest, CapturesWriteTheAreaAtThePixelDensity) {
  const testing_support::TempFolder temp;
  ui.setPixelsPerUnit(2);
  std::vector<port::CaptureResult> results;
  // The area is given by its edges: 110 - 10 = 100 by 70 - 20 = 50 units, which at 2 pixels per
  // unit makes 200 x 100.
  ui.captureArea({10, 20, 110, 70}, temp / "shot.jpg", 0.8,
                 [&](port::CaptureResult r) { results.push_back(r); });
  // Set after the first capture was asked for, it fails only the second. The outcome is thus
  // settled at the call, although both results arrive on the loop.
  ui.setCaptureFailure("screen locked");
  ui.captureArea({0, 0, 10, 10}, temp / "fail.jpg", 0.8,
                 [&](port::CaptureResult r) { results.push_back(r); });
  EXPECT_TRUE(results.empty());
  loop.advance(0);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_TRUE(results[0].ok);
  EXPECT_EQ(image_headers::FileImageInfo().pixelSize(temp / "shot.jpg"), (port::PixelSize{200, 100}));
  EXPECT_EQ(results[1].error, "screen locked");
  ASSERT_EQ(ui.captures().size(), 2u);
  EXPECT_EQ(ui.captures()[0].pixels, (port::PixelSize{200, 100}));
}

TEST_F(SimNativeUiTest, VideosGetReadyPlayAndEndByThemselvesOrWhenTold) {
  const testing_support::TempFolder temp;
  const auto clip = temp / "intro.mp4";
  { std::ofstream(clip) << "video"; }
  // Counts time spent playing, not time since the load.
  ui.setVideoAutoEnd(3000);
  auto player = ui.createVideoPlayer();
  player->setListener([&](const port::VideoEvent& e) {
    // Also indexed by the enum value and bound to its order.
    static const char* names[] = {"ready", "ended", "failed"};
    log.push_back(std::string(names[static_cast<int>(e.phase)]) + "@" +
                  std::to_string(loop.uptimeMs()) + e.errorMessage);
  });
  auto* sim = ui.controlsOf<sim::SimVideoPlayer>().front();

  player->load(clip);
  loop.advance(100);
  player->play();
  loop.advance(1000);
  player->pause();  // the countdown holds while paused
  loop.advance(5000);
  EXPECT_EQ(sim->playedMs(), 1000);
  player->play();
  loop.advance(2000);
  // 100 ms idle, 1000 playing, 5000 paused and 2000 playing add up to 8100, of which exactly 3000
  // were played.
  EXPECT_EQ(log, (std::vector<std::string>{"ready@0", "ended@8100"}));
  EXPECT_EQ(sim->state(), sim::SimVideoPlayer::State::Ended);

  log.clear();
  player->load(clip);
  loop.advance(0);
  player->play();
  EXPECT_TRUE(sim->fail(" decoder"));  // at once
  // A failed player can no longer finish: the call returns false and no ended event is logged.
  EXPECT_FALSE(sim->finish());
  loop.advance(5000);  // no auto end after a failure
  player->load(temp / "missing.mp4");
  loop.advance(0);
  // The clock runs on from 8100, and the 5000 ms wait takes it to 13100. The message follows the
  // time directly, so the space before decoder comes from the test's own text.
  EXPECT_EQ(log, (std::vector<std::string>{
                     "ready@8100", "failed@8100 decoder",
                     "failed@13100cannot open " + (temp / "missing.mp4").string()}));
}

}  // namespace
