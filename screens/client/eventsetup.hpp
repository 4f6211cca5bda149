#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "backend/result.hpp"
#include "core/app.hpp"
#include "core/event_cancellation.hpp"
#include "platform/engine/native_node.hpp"
#include "platform/engine/scene.hpp"
#include "platform/engine/text.hpp"
#include "platform/engine/widgets/button.hpp"
#include "platform/engine/widgets/scroll_view.hpp"
#include "platform/engine/widgets/switch_control.hpp"
#include "screens/client/overlay_parents.hpp"

namespace screens {

// One event in full. For a new event (updateMode 0) the Client sets CPR,
// languages, gender, attire, assignment and a comment, sees the total and
// places the order; an opened event (updateMode 1) is shown read-only, with
// the cancel-event button while it is pending and more than 6 hours away.
class EventSetup final : public engine::Scene, public CardParent {
 public:
  explicit EventSetup(core::App& app) : app_(app) {}

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;
  void destroy(const engine::SceneEvent& event) override;

  void gotcard() override;

  void placeOrder();
  void cancelEvent();
  void openLanguages();
  void closeLanguages();

 private:
  struct Group {
    std::string field;
    std::vector<engine::SwitchPtr> switches;
    double y = 0;     // the row's centre on the content
    double step = 0;  // the distance between two switches
  };
  void buildOptions(engine::Group& content);
  void buildComments();
  void centreShown(Group& group);
  void buildLanguagePopup();
  void showOptions();
  void setCommentsAlpha(double alpha);
  void slideScreen(double y);
  void leave(const char* scene);

  // The order's calls run in the app's order flow; the screen tells how
  // each ends.
  core::OrderFlow::Listener orderListener();
  void orderFailed(core::OrderStep step, const backend::Result& result);
  void createEventFailed(const backend::Result& result);
  void backOnDetails();
  void toEventList();
  // The cancellation: the record's state, then clientcancel.
  void cancelFailed(core::EventCancellation::Step step);
  void cancelDone();

  core::App& app_;
  bool newEvent_ = true;
  std::unique_ptr<core::EventCancellation> cancellation_;

  engine::ScrollViewPtr scroll_;
  engine::TextPtr cprLabel_;
  engine::GroupPtr cprRadios_;
  engine::TextPtr cprCaption_;
  engine::TextPtr languages_;
  engine::ButtonPtr addLanguage_;
  std::array<Group, 4> groups_;  // cpr, gender, attire, jobType
  std::shared_ptr<engine::NativeNodeBase> comments_;
  engine::TextPtr total_;
  engine::TextPtr breakdown_;
  engine::ButtonPtr placeOrder_;
  engine::ButtonPtr cancelEvent_;
  engine::GroupPtr popup_;
  std::vector<std::string> offered_;
  std::vector<engine::SwitchPtr> ticks_;
};

}  // namespace screens
