#pragma once

#include <functional>
#include <memory>
#include <string>

#include "backend/result.hpp"
#include "core/app.hpp"
#include "core/attendance.hpp"
#include "platform/engine/group.hpp"
#include "platform/engine/lifetime.hpp"
#include "platform/engine/native_node.hpp"
#include "platform/engine/text.hpp"
#include "platform/engine/widgets/button.hpp"
#include "platform/port/position.hpp"

namespace screens {

// The guard's own attendance on an accepted job's details: a status line
// and the one step the moment allows (ON MY WAY, CHECK IN, CHECK OUT),
// the arrival code's entry when the position cannot check the guard in,
// and the "Still coming?" question while it waits for an answer. The
// position is read only when CHECK IN is pressed.
class AttendancePanel {
 public:
  // Drawn into `parent` with its top at `top`, `width` wide; the callbacks
  // it leaves run only while `lifetime` lasts.
  AttendancePanel(core::App& app, engine::Group& parent, double top, double width, engine::Lifetime& lifetime);

  // Reads the record of the job (the details' setup_Event, with its place
  // and times from `job`) and draws what it allows; again every half
  // minute while the screen stays.
  void start(const core::Record& job);

  // How long a position may take before the code is asked for.
  static constexpr port::Millis kPositionTimeoutMs = 15'000;

  // Told whenever the record is drawn whether the guard has arrived (the
  // details then offer no withdrawal).
  void onArrival(std::function<void(bool arrived)> listener) { arrival_ = std::move(listener); }
  // Told when the panel first offers a step, and when it asks for the
  // arrival code: the screen brings the panel into view.
  void onReveal(std::function<void()> listener) { reveal_ = std::move(listener); }
  // Told when the arrival code's entry opens or closes: it takes the rows
  // above the panel (the details' withdrawal), which the screen then hides,
  // and its button stands where the step's was.
  void onCodeEntry(std::function<void(bool open)> listener) { codeEntry_ = std::move(listener); }

 private:
  void fetch();
  void onRecord(const backend::Result& result);
  void redraw();
  void tick();
  void stepTapped();
  void sendOnMyWay();
  void readPosition();
  void onPosition(const port::PositionReading& reading);
  void sendCheckIn(nlohmann::json params);
  void onCheckIn(const backend::Result& result, const nlohmann::json& params);
  void askForCode(const std::string& why);
  void submitCode();
  void sendCheckOut();
  void askStillComing();
  void sendStillComing(bool coming);
  void showCodeEntry(bool open);
  // The common end of a step: the record answered, or the error's alert.
  void stepAnswered(const backend::Result& result, const char* title, void (AttendancePanel::*retry)());
  nlohmann::json jobParams() const;

  core::App& app_;
  engine::Lifetime& lifetime_;
  engine::GroupPtr group_;
  engine::TextPtr status_;
  engine::ButtonPtr step_;
  engine::GroupPtr codeBox_;
  engine::TextPtr codeWhy_;
  std::shared_ptr<engine::TextFieldNode> codeField_;
  engine::ButtonPtr codeSubmit_;
  std::string jobId_;
  core::JobTimes times_;
  core::Record placeSource_;  // the job's place fields, for its clock
  core::Record record_;       // null until read
  core::GuardStep shown_ = core::GuardStep::None;
  nlohmann::json pendingCheckIn_;
  bool askedStillComing_ = false;
  bool ticking_ = false;
  std::function<void(bool)> arrival_;
  std::function<void()> reveal_;
  std::function<void(bool)> codeEntry_;
  bool revealed_ = false;
};

}  // namespace screens
