#pragma once

#include <string>

#include "core/constants.hpp"
#include "screens/guard/job_list_screen.hpp"

namespace screens {

// The jobs a guard has accepted, each counting down to its start on the
// device's clock (a job its client cancelled reads "CANCELLED"), with the
// guard's attendance under it once under way; a card opens the job's
// details, where the guard can withdraw. The countdowns
// follow the clock that the jobs on offer started.
class Accepted final : public GuardJobList {
 public:
  explicit Accepted(core::App& app) : GuardJobList(app, JobCardKind::Accepted) {}

  // "Updating Jobs", then the fetch.
  void LoadJobs() override { fetchJobs("Updating Jobs"); }

 private:
  Look look() const override {
    return {"A |2| C |2| C |2| E |2| P |2| T |2| E |2| D |10| J |2| O |2| B |2| S", 8, "no_job_accepted@2x"};
  }
  std::string_view listed() const override { return core::JOB_ACCEPTED; }
  bool opensAvailableJob() const override { return false; }
  void didShow() override;
  // The guard's attendance at the job, in gold under its card.
  double drawUnderCard(int index, double top) override;
};

}  // namespace screens
