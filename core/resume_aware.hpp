#pragma once

namespace core {

// A screen that takes part in a resume from the background.
class ResumeAware {
 public:
  virtual ~ResumeAware() = default;
  // The app came back; the intro video has just been hidden.
  virtual void onResumed() = 0;
  // The resume refreshed the switches and the configuration and then left
  // this screen alone (the user's record is not fetched here).
  virtual void onResumeSettled() = 0;
};

}  // namespace core
