#pragma once

#include <array>
#include <string>

#include "backend/result.hpp"
#include "core/app.hpp"
#include "platform/engine/scene.hpp"
#include "platform/engine/shapes.hpp"
#include "platform/engine/text.hpp"
#include "platform/engine/widgets/button.hpp"
#include "platform/engine/widgets/slider.hpp"
#include "platform/engine/widgets/switch_control.hpp"
#include "screens/client/overlay_parents.hpp"

namespace screens {

// The first step of a booking: the kind and number of agents, the rate, the
// date and time (through the date picker) and the address (through the
// address search); set-options checks the form, has the backend test the
// address against the service area and leads on to the event's options, or
// to the out-of-area notice.
class AddEvent final : public engine::Scene, public DateParent, public AddressParent {
 public:
  explicit AddEvent(core::App& app) : app_(app) {}

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;
  void destroy(const engine::SceneEvent& event) override;

  void showdate(const std::string& dateText, const std::string& hoursText) override;
  void gotAddress() override;

  // Set options: the checks in their order, then the service-area test.
  void setOptions();
  // Chooses a kind of agent (1..3); a user's tap also sets the attire.
  void selectKind(int kind, port::Millis animation, bool byUser);
  bool outOfArea() const { return outOfArea_; }

 private:
  void testgeo();
  void onRuntest(const backend::Result& result);
  // Asks the backend for the zone of the address's position and keeps it
  // in setup_Event; `done` learns whether it is known now. An answer for
  // an address since replaced is dropped.
  void askZone(std::function<void(bool known)> done);
  // The zone asked for on set-options, behind the wait overlay.
  void askZoneForOptions();
  // After a failed question to the backend: one silent retry, then the
  // connection alert with RETRY.
  void askAgain(void (AddEvent::*ask)());
  void showDateLine();
  void showOutside();
  void alert(const char* title, const char* text);
  void setAgents(int agents);
  void showRate(int kind);
  void showOrderGroup(int kind);
  void openOverlay(const char* name);

  core::App& app_;
  // The kind shown (module state; the view starts anew at each entry).
  int selected_ = 1;
  bool outOfArea_ = false;

  std::array<engine::ImagePtr, 3> photos_{};
  std::array<engine::SwitchPtr, 3> segments_{};
  std::array<engine::TextPtr, 3> segmentLabels_{};
  engine::GroupPtr orderGroup_;
  engine::ImagePtr unavailable_;
  engine::TextPtr rate_;
  engine::TextPtr agents_;
  engine::TextPtr agentsWord_;
  engine::SliderPtr slider_;
  engine::ButtonPtr addressBox_;
  engine::ButtonPtr dateBox_;
};

}  // namespace screens
