#pragma once

#include <string>
#include <vector>

#include "backend/result.hpp"
#include "core/app.hpp"
#include "core/attendance.hpp"
#include "platform/engine/display_object.hpp"
#include "platform/engine/scene.hpp"
#include "platform/engine/text.hpp"
#include "platform/engine/widgets/scroll_view.hpp"

namespace screens {

// The Client's agents at one of its events: the arrival code its guards
// type when their position cannot check them in, then each agent with
// photo, name and rating and its timeline (accepted, on the way, checked
// in, checked out) at the event's place, and FIND A REPLACEMENT on an
// agent who has not checked in 10 minutes after the start. Opened from the
// event's details, or by an agent's notification (agentsEventId).
class EventAgents final : public engine::Scene {
 public:
  explicit EventAgents(core::App& app) : app_(app) {}

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;

 private:
  void fetch(bool quietly);
  void onAttendance(const backend::Result& result, bool quietly);
  void fill(const core::Record& agents);
  void replaceTapped(const std::string& guardId, const std::string& name);
  void sendReplacement(const std::string& guardId);
  void tick();
  void back();

  core::App& app_;
  std::string eventId_;
  core::Record event_;  // the event's entry of the list, for its place and times
  bool fromNotification_ = false;
  bool ticking_ = false;  // the refresh runs, once per view
  engine::TextPtr code_;
  engine::ScrollViewPtr list_;
  std::vector<engine::DisplayPtr> rows_;
};

}  // namespace screens
