/*
 * Edits an event's address on a private copy and hands it over only once it is confirmed. create
 * copies the stored record into working_, and the AddressSearch then works on that member through
 * its record callback. press_done stores the copy and sets confirmed_; when the overlay has
 * finished hiding, hide reads that flag to decide whether to call the parent's gotAddress.
 */
#include "screens/client/locationevent.hpp"

#include "core/record_fields.hpp"
#include "screens/client/overlay_parents.hpp"
#include "screens/common/postal_address.hpp"
#include "screens/common/screen_chrome.hpp"

namespace screens {
namespace {

constexpr port::Millis kSlide = 500;
constexpr port::Millis kFade = 400;
constexpr port::GeoPosition kDefaultCentre{37.331692, -122.030456};

}  // namespace

void LocationEvent::create(const engine::SceneEvent& /*event*/) {
  confirmed_ = false;
  working_ = app_.session().setup_Event.value("address", nlohmann::json::object());
  // A stored value of another kind, such as null or a text, is replaced by an empty object so that
  // parts can be set by key.
  if (!working_.is_object()) working_ = nlohmann::json::object();

  const double top = addScreenChrome(app_, view(), "L |2| O |2| C |2| A |2| T |2| I |2| O |2| N");
  addCornerButton(app_, view(), Corner::TopLeft, 1, "cancel_up@2x", "cancel_down@2x", "cancel",
                  [this] { press_cancel(); });
  done_ = addCornerButton(app_, view(), Corner::TopRight, 1, "done_up@2x", "done_down@2x", "done",
                          [this] { press_done(); });
  done_->setVisible(app_.device().info().isSimulator);

  port::GeoPosition centre = kDefaultCentre;
  // The result is not checked: for a record without a position, centre is left to its default.
  addressPosition(working_, centre);
  search_ = std::make_unique<AddressSearch>(app_, view(), viewLifetime(), top, centre,
                                            AddressSearch::Options{.record = [this]() -> nlohmann::json& {
                                                                     return working_;
                                                                   },
                                                                   .kept = {},
                                                                   .answered = [this] { done_->setVisible(true); }});
}

void LocationEvent::show(const engine::SceneEvent& event) {
  if (event.parent != nullptr) parent_ = event.parent;
  if (event.phase != engine::Phase::Did) return;
  search_->fade(1, kFade);

  const core::Record& setup = app_.session().setup_Event;
  port::GeoPosition confirmed;
  // An address confirmed earlier goes straight back on show, and the return keeps focus from being
  // called.
  if (core::wholeOf(setup, "setupaddress", 0) == 1 && addressPosition(working_, confirmed)) {
    search_->showAgain(confirmed);
    return;
  }
  search_->focus();
  // The development simulator starts from a known address, ready for Done.
  if (app_.device().info().isSimulator && core::wholeOf(setup, "setupaddress", 0) == 0) {
    working_ = simulatorSampleAddress();
  }
}

void LocationEvent::hide(const engine::SceneEvent& event) {
  // Waiting for Did lets the overlay finish leaving first, and clearing the flag keeps a later
  // hide from reporting the same choice again.
  if (event.phase != engine::Phase::Did || !confirmed_) return;
  confirmed_ = false;
  if (auto* parent = dynamic_cast<AddressParent*>(parent_)) parent->gotAddress();
}

void LocationEvent::destroy(const engine::SceneEvent& /*event*/) {
  parent_ = nullptr;
  done_.reset();
  search_.reset();
}

void LocationEvent::search(const std::string& text) { search_->search(text); }

void LocationEvent::press_done() {
  core::Record& setup = app_.session().setup_Event;
  // Stored before close, so the parent finds the new address in the session when gotAddress runs.
  setup["address"] = working_;
  setup["setupaddress"] = 1;
  confirmed_ = true;
  close();
}

void LocationEvent::press_cancel() {
  confirmed_ = false;
  close();
}

void LocationEvent::close() {
  app_.device().nativeUi().dropKeyboard();
  app_.scenes().hideOverlay(engine::SceneEffect::SlideDown, kSlide);
}

}  // namespace screens
