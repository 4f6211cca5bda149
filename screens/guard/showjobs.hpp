#pragma once

#include <string>

#include "core/job_list.hpp"
#include "screens/guard/job_list_screen.hpp"

namespace screens {

// The jobs on offer to an approved guard: a card for each job it has not
// answered, with decline and accept buttons under it. Accepting keeps to
// one job a day and tells the guard when the job is full; an accepted job
// is confirmed by e-mail and the accepted jobs open.
class ShowJobs final : public GuardJobList {
 public:
  explicit ShowJobs(core::App& app) : GuardJobList(app, JobCardKind::Available) {}

  // "Loading Jobs", then the fetch.
  void LoadJobs() override { fetchJobs("Loading Jobs"); }

 private:
  Look look() const override { return {"J |2| O |2| B |2| S", 4, "no_jobs@2x"}; }
  std::string_view listed() const override { return core::kJobAvailable; }
  bool opensAvailableJob() const override { return true; }
  void didShow() override;
  double drawUnderCard(int index, double top) override;
  void beforeCards() override;
  void afterCards(bool anyCard) override;

  void acceptTapped(int index);
  void declineTapped(int index);
  // The answer to the job, sent again by RETRY as it was.
  void sendAnswer(int index, std::string status);
  void onAnswer(int index, const std::string& status, const backend::Result& result);
  void sendAcceptMail(int index);
  bool jobIsCancelled(int index) const;
};

}  // namespace screens
