#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/app.hpp"
#include "platform/engine/scene.hpp"
#include "platform/engine/transitions.hpp"
#include "screens/entry/entry_field.hpp"
#include "screens/entry/registration_checks.hpp"

namespace screens {

// The view the two registration screens share: the form part (text, three
// boxes, five fields, the note), the error part (a picture with a message
// and a mark at each checked field) and the consent box (OK, CANCEL, TERMS),
// with the keyboard lift of the whole view while the lower fields are edited.
// The return key goes from each field to the next, and in the last submits.
class RegistrationForm {
 public:
  struct Options {
    std::string note;                 // under the boxes
    bool nameMarks = false;           // marks at the two name fields too
    std::function<void()> onConsent;  // OK in the consent box
    std::function<void()> onSubmit;   // the return key in the last field, as SUBMIT
  };

  // Builds everything into the scene's view under `top`; the error part and
  // the consent box start hidden.
  RegistrationForm(core::App& app, engine::Scene& scene, double top, Options options);
  RegistrationForm(const RegistrationForm&) = delete;
  RegistrationForm& operator=(const RegistrationForm&) = delete;

  FormInput input() const;
  const std::vector<FieldPtr>& fields() const { return fields_; }

  // The error part with this message and its one mark.
  void showError(const FormProblem& problem);
  void hideError();
  // The form part with its fields.
  void showForm(bool shown);
  // The consent box; CANCEL in it brings the form back.
  void showConsent(bool shown);
  // Drops the keyboard and slides the view back to 0.
  void lowerView();

 private:
  void listen(std::size_t index, bool lifts);
  void slideView(double y);
  void openTerms();
  engine::ImagePtr addMark(const FieldPtr& field);

  core::App& app_;
  engine::Scene& scene_;
  Options options_;
  engine::GroupPtr formPart_;
  std::vector<FieldPtr> fields_;  // first, last, e-mail, password, mobile
  engine::ImagePtr errorPicture_;
  engine::TextPtr errorText_;
  std::array<engine::ImagePtr, 5> marks_{};  // by Mark; null where there is none
  engine::GroupPtr consent_;
  engine::TransitionHandle slide_;
  bool toNextField_ = false;  // the return key moved the focus on: the view stays
};

}  // namespace screens
