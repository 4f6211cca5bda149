#include "screens/onboarding/location.hpp"

#include "screens/common/postal_address.hpp"
#include "screens/common/screen_chrome.hpp"

namespace screens {
namespace {

constexpr port::Millis kFade = 400;
constexpr port::GeoPosition kDefaultCentre{37.331692, -122.030456};
constexpr double kNoteAboveBottom = 36;  // the note's centre
constexpr AddressParts kHomeAddress{.placeName = false, .cityFromDistrict = true};

}  // namespace

void Location::create(const engine::SceneEvent& /*event*/) {
  qx::QX& kit = app_.qx();
  const double top = addScreenChrome(app_, view(), "L |2| O |2| C |2| A |2| T |2| I |2| O |2| N");
  addCornerButton(app_, view(), Corner::TopLeft, 1, "cancel_up@2x", "cancel_down@2x", "cancel",
                  [this] { press_cancel(); });
  done_ = addCornerButton(app_, view(), Corner::TopRight, 1, "done_up@2x", "done_down@2x", "done",
                          [this] { press_done(); });
  done_->setVisible(app_.device().info().isSimulator);

  port::GeoPosition centre = kDefaultCentre;
  addressPosition(app_.session().GuardAddress, centre);
  search_ = std::make_unique<AddressSearch>(
      app_, view(), viewLifetime(), top, centre,
      AddressSearch::Options{.record = [this]() -> nlohmann::json& { return app_.session().GuardAddress; },
                             .kept = kHomeAddress,
                             .answered = [this] { done_->setVisible(true); }});
  addEntryText(app_, view(), kNote, 16, kit.ScreenCenterX, kit.ScreenBottom - kNoteAboveBottom, {1, 1, 1, 1}, 300);
}

void Location::show(const engine::SceneEvent& event) {
  if (event.phase != engine::Phase::Did) return;
  app_.qx().FadeIn(kFade);
  search_->fade(1, kFade);
  core::Record& address = app_.session().GuardAddress;
  // The development simulator starts every visit from a known address. It
  // is set before the lookup below, so that the lookup's answer belongs to
  // the position kept with it.
  if (app_.device().info().isSimulator) address = simulatorSampleAddress(kHomeAddress);
  // An address found earlier in this signed-in period is shown again, DONE
  // with it; the keyboard stays down either way.
  port::GeoPosition found;
  if (addressPosition(address, found)) search_->showAgain(found);
}

void Location::destroy(const engine::SceneEvent& /*event*/) {
  done_.reset();
  search_.reset();
}

void Location::search(const std::string& text) { search_->search(text); }

void Location::press_done() { leave("guardquestions"); }

void Location::press_cancel() {
  app_.device().nativeUi().dropKeyboard();
  leave(app_.session().profile_edit ? "guardprofile" : "thankyou");
}

void Location::leave(const char* target) {
  search_->fade(0, kFade);
  app_.qx().FadeOut(kFade, target);
}

}  // namespace screens
