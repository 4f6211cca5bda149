#pragma once

#include <cstddef>

#include "platform/engine/shapes.hpp"
#include "screens/common/client_event_list.hpp"

namespace screens {

// A Client's completed events, waiting for their guards to be rated: one
// card each, and a tap opens the event on the rating screen. The list is
// the one the events list fetched last, fetched here only when
// refresheventdata asks for it.
class ShowRating final : public ClientEventList {
 public:
  explicit ShowRating(core::App& app)
      : ClientEventList(app, {.title = "R |2| A |2| T |2| E |10| G |2| U |2| A |2| R |2| D |2| S",
                              .listId = "ratingList",
                              .opens = "rating"}) {}

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;
  void destroy(const engine::SceneEvent& event) override;

  // Fetches the Client's events under "Loading Events" and lists them.
  void LoadEvents();
  // Draws a card for every completed event of myEventData (or the empty
  // notice), then fades the list in.
  void fill_scroll();

 private:
  void eventsStored() override;
  void fetchAbandoned() override;
  void addCard(std::size_t index, double y);

  engine::ImagePtr noRatings_;
  bool fetching_ = false;
};

}  // namespace screens
