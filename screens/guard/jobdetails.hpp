#pragma once

#include <array>
#include <memory>

#include "core/app.hpp"
#include "platform/engine/scene.hpp"
#include "platform/engine/widgets/switch_control.hpp"
#include "screens/guard/attendance_panel.hpp"

namespace screens {

// One job's details for a guard: address, start and length, the attire and
// the kind of assignment the client chose, the client's notes and the
// guard's pay. Opened from the jobs on offer (showjobinfo true) it only
// shows them; opened from the accepted jobs it also shows the guard's name
// and, until the job starts, the button to withdraw from it, then the
// guard's attendance (on the way, check-in, check-out).
class JobDetails final : public engine::Scene {
 public:
  explicit JobDetails(core::App& app) : app_(app) {}

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;

 private:
  void cancelTapped(int index);
  // The withdrawal, sent again by RETRY as it was.
  void sendWithdrawal(int index);
  void back();

  core::App& app_;
  std::array<engine::SwitchPtr, 4> attire_{};
  std::array<engine::ImagePtr, 4> assignment_{};
  engine::TextPtr pay_;
  engine::ButtonPtr cancel_;
  engine::TextPtr withdrawLabel_;
  // The withdrawal shows before the start, until the guard arrives, and
  // not while the arrival code's entry takes its rows.
  bool withdrawable_ = false;
  bool arrived_ = false;
  bool codeOpen_ = false;
  void showWithdrawal();
  std::unique_ptr<AttendancePanel> attendance_;
};

}  // namespace screens
