#pragma once

#include <array>
#include <memory>
#include <vector>

#include "backend/result.hpp"
#include "platform/engine/native_node.hpp"
#include "platform/engine/widgets/button.hpp"
#include "platform/engine/widgets/switch_control.hpp"
#include "screens/common/drawer_screen.hpp"

namespace screens {

// The sign-up questions, one page each, sliding in from the side; then the
// consent to the background check and the submission, which saves the
// answers and the home address to the guard's record. The answers are held
// in myData under each question's store from the first press, so later
// pages, later visits and the document screens see them before anything is
// saved.
class GuardQuestions final : public DrawerScreen {
 public:
  static constexpr const char* kIneligibleTitle = "Sign up Questions";
  static constexpr const char* kIneligibleText =
      "You need to have a Guard Card or have been (or currently are) in Law Enforcement to complete sign up.";
  static constexpr const char* kMedsCaption = "If the answer is yes then list them below";
  static constexpr const char* kMedsYes = "Yes";  // the answer that opens the notes
  static constexpr const char* kSending = "Sending Data ...";

  explicit GuardQuestions(core::App& app) : DrawerScreen(app) {}

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;

  // Builds the current question's page in the current slot, shifted across
  // by `offset` (0, 320 or -320).
  void displayQuestion(double offset);
  void next();
  void previous();
  // OK in the consent box.
  void submit();

 private:
  int count() const;
  void placeChoices(engine::Group& page, const core::Record& question);
  void checkboxPressed();
  void addNotesField(engine::Group& page);
  // The notes and their caption, shown while the medication answer is yes.
  void showNotes(bool shown);
  void medsAnswered(const std::string& choice);
  void notesEdited(const port::TextEditEvent& event);
  // Slides the page on show off by `shift` and the new one in from the
  // other side.
  void slide(double shift);
  void drawDots();
  void leave();
  void saveAnswers();
  void answersSaved(const backend::Result& result);
  void saveAddress();
  void addressSaved(const backend::Result& result);
  // A failed save: the connection-error alert whose RETRY repeats `retry`.
  void saveFailed(void (GuardQuestions::*retry)());

  engine::ImagePtr avatar_;
  engine::GroupPtr dots_;
  engine::ButtonPtr next_;
  engine::ButtonPtr previous_;
  engine::GroupPtr consent_;
  std::array<engine::GroupPtr, 2> slots_{};
  std::vector<engine::SwitchPtr> checkboxes_;  // of the page being built or on show
  std::shared_ptr<engine::TextFieldNode> notes_;
  engine::TextPtr notesCaption_;
  int slot_ = 0;
  int current_ = 1;
  bool sliding_ = false;
  // The answers as they stood when the visit began (null: none), which
  // cancelling an edit of the profile's answers puts back.
  core::Record answersBefore_ = core::Record::object();
};

}  // namespace screens
