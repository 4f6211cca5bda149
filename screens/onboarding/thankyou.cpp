#include "screens/onboarding/thankyou.hpp"

#include "core/record_fields.hpp"

namespace screens {
namespace {

constexpr double kButtonGap = 24;     // between the picture and the profile button
constexpr double kDocumentsBelow = 50;  // from the profile button to the documents button
constexpr double kNoteGap = 60;       // from the documents button to the note's centre
constexpr double kLabelSize = 12;
constexpr double kLabelInset = 20;

}  // namespace

void Thankyou::create(const engine::SceneEvent& /*event*/) {
  qx::QX& kit = app_.qx();
  const double pictureBottom = buildChrome("W |2| E |2| L |2| C |2| O |2| M |2| E", 7, "thank_you@2x");
  done_ = addHeaderMove("done_up@2x", "done_down@2x", "done", "approval");

  const auto* sheet = kit.mySheetsInfo[7];
  const double boxWidth = sheet != nullptr ? sheet->getFrameWidth("begin_box_up@2x") : 0;
  const double left = kit.ScreenCenterX - boxWidth / 2;
  const double profileY = pictureBottom + kButtonGap;
  kit.buttonWidget2(7, &container(), left, profileY, "begin_box_up@2x", "begin_box_down@2x",
                    [this](engine::Button&) { moveTo("location"); },
                    {.id = "profile", .label = kProfileLabel, .fontSize = kLabelSize, .labelOffset = kLabelInset});
  documents_ = kit.buttonWidget2(
      7, &container(), left, profileY + kDocumentsBelow, "docs_box_up@2x", "docs_box_down@2x",
      [this](engine::Button&) { moveTo("documents"); },
      {.id = "documents", .label = kDocumentsLabel, .fontSize = kLabelSize, .labelOffset = kLabelInset});
  addNote(kNote, profileY + kDocumentsBelow + kNoteGap);

  // Until the arrival has read the flags, neither corner button nor the
  // documents button is offered.
  done_->setVisible(false);
  signOut_->setVisible(false);
  documents_->setVisible(false);
}

void Thankyou::arrived() {
  // An absent flag counts as not true.
  const core::Record& user = app_.session().myData;
  const bool answered = core::isBool(user, "answeredQuestions", true);
  const bool complete = answered && core::isBool(user, "uploadedPics", true);
  signOut_->setVisible(!complete);
  done_->setVisible(complete);
  documents_->setVisible(answered);
}

}  // namespace screens
