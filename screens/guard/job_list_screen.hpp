#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/event_countdown.hpp"
#include "platform/engine/widgets/scroll_view.hpp"
#include "screens/common/drawer_screen.hpp"
#include "screens/guard/job_card.hpp"

namespace screens {

// What the two lists of a guard's jobs share (showjobs and accepted): the
// header with the menu and reload buttons, the title, the scroll list of
// job cards, the empty-list image, the "getJobs" fetch with its RETRY, the
// minute redraw of the countdowns and the touch that opens a job. Each list
// says which jobs it shows and what it draws under a card.
class GuardJobList : public DrawerScreen, public core::CountdownList, public core::JobsList {
 public:
  GuardJobList(core::App& app, JobCardKind kind) : DrawerScreen(app), kind_(kind) {}

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;

  // The reload button's fetch.
  virtual void LoadJobs() = 0;
  // "Updating Jobs", then the fetch.
  void UpdateJobs() override { fetchJobs("Updating Jobs"); }
  void updateEventTime() override;
  // Builds the list from myEventData (removing the old cards first).
  void fill_scroll();
  // Removes every card and text of the list.
  void emptyScroll();

 protected:
  struct Look {
    std::string title;       // spaced title
    int emptySheet = 4;      // the empty-list image
    std::string emptyFrame;
  };
  virtual Look look() const = 0;
  // The `available` of the jobs this list shows.
  virtual std::string_view listed() const = 0;
  // Draws what stands under the card of job `index` whose top is at `top`;
  // gives its height.
  virtual double drawUnderCard(int /*index*/, double /*top*/) { return 0; }
  // Before and after the cards are drawn.
  virtual void beforeCards() {}
  virtual void afterCards(bool /*anyCard*/) {}
  // Set before a job's details are opened.
  virtual bool opensAvailableJob() const = 0;

  // The wait overlay with the text, then "getJobs".
  void fetchJobs(const std::string& waitText);
  // Show, "did": each list's own steps.
  virtual void didShow() = 0;
  // Runs `step` once the curtain has opened or, when the screen came from
  // the open drawer, closes the drawer and runs it at once unless the list
  // is already on its way in.
  void afterEntering(std::function<void()> step);
  void rebuild() {
    emptyScroll();
    fill_scroll();
  }
  bool menuOpen() const { return app_.session().list_offset > 0; }
  engine::ScrollView& list() const { return *list_; }
  // Inserts into the list and keeps the object for emptyScroll.
  template <class T>
  std::shared_ptr<T> keep(std::shared_ptr<T> object) {
    drawn_.push_back(object);
    return object;
  }
  void connectionErrorThen(std::function<void()> retry);

  JobCardKind kind_;

 private:
  void requestJobs();
  void onJobs(backend::Result& result);
  // After a fetch: opens the details of the job a notification's VIEW asked for.
  void openJobToView();
  engine::TouchListener cardTouch(int index);
  void openJob(int index);

  engine::ScrollViewPtr list_;
  engine::ImagePtr emptyImage_;
  std::vector<engine::DisplayPtr> drawn_;
  std::map<int, EventCard> cards_;  // by job index
  bool filling_ = false;          // the list's fade-in is under way or done
};

}  // namespace screens
