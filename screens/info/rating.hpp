#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "backend/result.hpp"
#include "core/app.hpp"
#include "platform/engine/group.hpp"
#include "platform/engine/scene.hpp"
#include "platform/engine/shapes.hpp"
#include "platform/engine/touch_event.hpp"
#include "platform/engine/widgets/scroll_view.hpp"

namespace screens {

// The guards who worked the opened event (setup_Event), one row of five
// stars per guard with the guard's photo and name. Sliding a finger along a
// row sets its stars; submit sends each guard's stars to the backend, one
// guard after the other, and then takes the event off the rating list. A
// rating the backend refuses is named to the Client; a rating sent is never
// sent again; an event nobody worked has no one to rate and says so.
class Rating final : public engine::Scene {
 public:
  static constexpr const char* kSendingText = " Sending Ratings...";

  explicit Rating(core::App& app) : app_(app) {}

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;
  void destroy(const engine::SceneEvent& event) override;

  // Fetches the event's guards under "Loading Guards", then builds the rows.
  void LoadGuards();
  // One row per guard returned, every rating at 0; then the rows fade in.
  void fill_scroll();
  void emptyScroll();
  // The submit button.
  void submit();

  // The stars of row `row` (1-based); 0 when not rated or no such row.
  int ratingOf(std::size_t row) const;

 private:
  struct Row {
    engine::GroupPtr group;
    engine::ImagePtr box;
    std::vector<engine::ImagePtr> fullStars;
    int rating = 0;
    bool sent = false;  // the backend holds it (or refused it for good)
  };

  void callGetGuards();
  void onGuards(const backend::Result& result);
  Row newRow(std::size_t row, double y);
  void addAvatar(Row& row, std::size_t number, double x, double y);
  void addName(Row& row, std::size_t number, double x, double y);
  // Told that nobody worked the event: the event leaves the list.
  void nobodyToRate();
  bool touchRow(std::size_t row, const engine::TouchEvent& event);
  void setStars(Row& row, int stars);
  // Sends the rating of the first guard not sent yet; the others follow.
  void sendNext();
  void sendRating(std::size_t guard);
  void onRatingSent(std::size_t guard, const backend::Result& result);
  void ratingsDone();
  // The guard's first name, or "This guard" without one.
  std::string nameOf(std::size_t guard) const;

  core::App& app_;
  engine::ScrollViewPtr scroll_;
  core::Record guards_ = core::Record::array();
  std::vector<Row> rows_;
  engine::DisplayPtr tail_;  // the empty line under the last row
};

}  // namespace screens
