#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/app.hpp"
#include "core/booking_time.hpp"
#include "core/place_clock.hpp"
#include "platform/engine/scene.hpp"
#include "platform/engine/text.hpp"
#include "platform/engine/timers.hpp"
#include "platform/engine/widgets/button.hpp"
#include "platform/engine/widgets/picker_wheel.hpp"
#include "platform/engine/widgets/slider.hpp"

namespace screens {

// The date picker overlay: a day of the next 60 (from 6 hours ahead), a
// start time on the 12-hour clock in quarter hours and a duration of 3 to 8
// hours, all at the event's address (its zone named where the device's clock
// differs; before the address is known a line says that the times are the
// address's). Done checks the 6-hour rule, keeps the choice in setup_Event
// and hands the texts to the screen beneath (showdate); Cancel changes
// nothing.
class SetDate final : public engine::Scene {
 public:
  explicit SetDate(core::App& app) : app_(app) {}

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;
  void destroy(const engine::SceneEvent& event) override;

  void press_done();
  void press_cancel();

 private:
  struct Selection {
    std::size_t day = 0;  // index into the offered days
    int hourLabel = 6;
    int minutes = 0;
    bool pm = true;
  };
  // Reads the wheels and writes the date text into the date box.
  void readWheels();
  std::string dateText() const;
  core::StartFields chosenStart() const;
  void close();

  core::App& app_;
  engine::Scene* parent_ = nullptr;
  // The clock of the event's address, where the wheels' times are; the
  // device's own until the address and its zone are known.
  std::optional<core::PlaceClock> place_;
  std::vector<core::OfferedDay> days_;
  Selection selection_;
  int hours_ = 3;
  engine::TimerHandle readTimer_;
  engine::PickerWheelPtr picker_;
  engine::SliderPtr slider_;
  engine::TextPtr hoursText_;
  engine::ButtonPtr dateBox_;
};

}  // namespace screens
