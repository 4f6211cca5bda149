/*
 * Lays out the registration form and drives its three layers: the form part, the error part and
 * the consent box, which are shown and hidden separately. Fields and marks are both addressed by
 * the position of a Mark, so their order has to agree with that enum. Field events move the focus,
 * lift or lower the whole view and finally call onSubmit. The decisions stay with the owner, which
 * checks the input and reacts to onSubmit and onConsent.
 */
#include "screens/entry/registration_form.hpp"

#include <utility>

#include "screens/common/screen_chrome.hpp"

namespace screens {
namespace {

constexpr port::Millis kSlide = 200;
// How far the view moves up, in the same units as the layout, while a lower field is edited.
constexpr double kLift = 100;
constexpr double kBoxGap = 10;
constexpr port::Color kBlack{0, 0, 0, 1};

// Relies on the enum's declaration order: Email is 2, which must stay the e-mail's place in
// fields_.
std::size_t indexOf(Mark mark) { return static_cast<std::size_t>(mark); }

}  // namespace

RegistrationForm::RegistrationForm(core::App& app, engine::Scene& scene, double top, Options options)
    : app_(app), scene_(scene), options_(std::move(options)) {
  const engine::Display& display = app_.display();
  qx::QX& kit = app_.qx();
  engine::Group& view = scene_.view();
  const double cx = kit.ScreenCenterX;

  formPart_ = display.newGroup(&view);
  engine::Group& form = *formPart_;
  addEntryText(app_, form, "Please enter your name, email, password and mobile number.", 11, cx, top + 18);

  auto nameBox = form.insert(kit.qxImageRect(2, cx, top + 40, "name_thin_box@2x", 0.5, 0));
  // Each box hangs from the one above: if the name box starts at 100 and is 56 high, this one
  // starts at 100 + 56 + 10 = 166.
  auto emailBox =
      form.insert(kit.qxImageRect(2, cx, nameBox->y() + nameBox->height() + kBoxGap, "email_pass_thin_box@2x", 0.5, 0));
  auto mobileBox =
      form.insert(kit.qxImageRect(2, cx, emailBox->y() + emailBox->height() + kBoxGap, "mobile_thin_box@2x", 0.5, 0));
  form.insert(kit.qxImageRect(1, cx, nameBox->y(), "gold_T_00010"));

  // The first two boxes hold two rows each, and these give the row centres: a box at 100 with
  // height 56 has them at 114 and 142.
  const auto upper = [](const engine::ImagePtr& box) { return box->y() + box->height() / 4; };
  const auto lower = [](const engine::ImagePtr& box) { return box->y() + box->height() * 3 / 4; };
  // Same order as Mark; input(), the marks and the return key's path all depend on it.
  fields_ = {
      newEntryField(app_, form, cx, upper(nameBox), {.placeholder = "First Name"}),
      newEntryField(app_, form, cx, lower(nameBox), {.placeholder = "Last Name"}),
      newEntryField(app_, form, cx, upper(emailBox),
                    {.placeholder = "Email Address", .keyboard = port::KeyboardType::Email}),
      newEntryField(app_, form, cx, lower(emailBox), {.placeholder = "Password", .secure = true}),
      newEntryField(app_, form, cx, mobileBox->y() + mobileBox->height() / 2,
                    {.placeholder = "Mobile Number", .keyboard = port::KeyboardType::NumbersAndPunctuation}),
  };
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    fields_[i]->control().setReturnKey(i + 1 < fields_.size() ? "next" : "go");
    // Only indexes 2 to 4 (e-mail, password, mobile) lift the view; the two name fields leave it
    // in place.
    listen(i, i >= indexOf(Mark::Email));
  }

  const double underBoxes = mobileBox->y() + mobileBox->height();
  // The error part stands in the view itself, so that it stays while the
  // form part is hidden behind the consent box.
  errorPicture_ = view.insert(kit.qxImageRect(1, cx, underBoxes + 6, "error@2x", 0.5, 0));
  errorText_ = addEntryText(app_, view, "", 12, cx, errorPicture_->y() + errorPicture_->height() / 2);
  // Needs fields_ filled, since a mark takes its position from its field. Name marks stay null
  // unless the option asks for them.
  for (const Mark mark : {Mark::Email, Mark::Password, Mark::Mobile}) {
    marks_[indexOf(mark)] = addMark(fields_[indexOf(mark)]);
  }
  if (options_.nameMarks) {
    for (const Mark mark : {Mark::FirstName, Mark::LastName}) marks_[indexOf(mark)] = addMark(fields_[indexOf(mark)]);
  }
  // Placed below the error picture even while that is hidden, so the note does not move when an
  // error appears.
  addEntryText(app_, form, options_.note, 12, cx, errorPicture_->y() + errorPicture_->height() + 30, {1, 1, 1, 1}, 280);
  hideError();

  // The consent box, over everything the screen shows; its backdrop takes
  // every touch.
  consent_ = display.newGroup(&view);
  auto backdrop = display.newRect(cx, kit.ScreenCenterY, 840, 1220, consent_.get());
  backdrop->setFillColor(kBlack);
  backdrop->setAlpha(0.5);
  backdrop->setTouchListener([](const engine::TouchEvent&) { return true; });
  backdrop->setModal(true);
  auto box = display.newImageRect("gfx/notification_box.png", 254, 256, consent_.get());
  box->setPosition(cx, kit.ScreenCenterY);
  // Half of the box's height of 256 above its centre, which makes the offsets below distances from
  // the top edge.
  const double boxTop = kit.ScreenCenterY - 128;
  addEntryText(app_, *consent_, "Account Signup", 16, cx, boxTop + 30, qx::kAccentOnCream);
  addEntryText(app_, *consent_, "By signing up for an account I agree to the Terms & Conditions", 14, cx, boxTop + 85,
               kBlack, 240);
  // OK does not close the box by itself; that is left to onConsent, whereas CANCEL switches back
  // to the form right here.
  kit.buttonWidget(7, consent_.get(), cx, boxTop + 150, "okay_up@2x", "okay_down@2x",
                   [this](engine::Button&) {
                     if (options_.onConsent) options_.onConsent();
                   },
                   {.id = "consent-ok"});
  kit.buttonWidget(7, consent_.get(), cx, boxTop + 192, "cancel_btn_up@2x", "cancel_btn_down@2x",
                   [this](engine::Button&) {
                     showConsent(false);
                     showForm(true);
                   },
                   {.id = "consent-cancel"});
  kit.buttonWidget(6, consent_.get(), cx, boxTop + 229, "terms_btn_up@2x", "terms_btn_down@2x",
                   [this](engine::Button&) { openTerms(); }, {.id = "consent-terms"});
  showConsent(false);
}

// The mark's centre stands 20 units past the field's right edge: for a field 220 wide, 130 right
// of its centre.
engine::ImagePtr RegistrationForm::addMark(const FieldPtr& field) {
  auto mark = app_.qx().qxImageRect(1, field->x() + field->width() / 2 + 20, field->y(), "error_sign@2x");
  return scene_.view().insert(mark);
}

FormInput RegistrationForm::input() const {
  return {fields_[0]->control().text(), fields_[1]->control().text(), fields_[2]->control().text(),
          fields_[3]->control().text(), fields_[4]->control().text()};
}

void RegistrationForm::showError(const FormProblem& problem) {
  // Clears the mark of an earlier problem first, so that one mark at most is visible.
  hideError();
  errorPicture_->setVisible(true);
  errorText_->setText(problem.message);
  errorText_->setVisible(true);
  // Without a mark for this field, the message appears alone.
  if (const auto& mark = marks_[indexOf(problem.mark)]) mark->setVisible(true);
}

void RegistrationForm::hideError() {
  errorPicture_->setVisible(false);
  errorText_->setVisible(false);
  for (const auto& mark : marks_) {
    if (mark) mark->setVisible(false);
  }
}

void RegistrationForm::showForm(bool shown) {
  formPart_->setVisible(shown);
  for (const FieldPtr& field : fields_) field->setVisible(shown);
}

void RegistrationForm::showConsent(bool shown) {
  consent_->setVisible(shown);
  if (shown) consent_->toFront();
}

void RegistrationForm::lowerView() {
  app_.device().nativeUi().dropKeyboard();
  slideView(0);
}

// Wires one field's events. Began may lift the view, Submitted passes the focus on or submits, and
// Ended lowers the view unless the focus merely moved to the next field.
void RegistrationForm::listen(std::size_t index, bool lifts) {
  fields_[index]->control().setListener(
      scene_.viewLifetime().guard([this, index, lifts](const port::TextEditEvent& event) {
        using Phase = port::TextEditEvent::Phase;
        // Only a keyboard on the screen covers the lower fields; a desktop's
        // keyboard covers nothing, and the view stays where it is.
        if (event.phase == Phase::Began && lifts && app_.device().screenKeyboard().present) {
          // The drawer beneath would show through the gap the lift opens.
          if (core::SideMenu* menu = app_.sideMenu()) menu->setShown(false);
          slideView(-kLift);
        } else if (event.phase == Phase::Submitted && index + 1 < fields_.size()) {
          // On to the next field; this one's editing ends as that one's begins.
          toNextField_ = true;
          // The flag must be set before this call, because the focus change ends the current
          // field's editing.
          fields_[index + 1]->control().setFocus(true);
        } else if (event.phase == Phase::Submitted) {
          // The view is lowered before the owner hears of the submit, so an error or the consent
          // box appears with the keyboard dropped.
          lowerView();
          if (options_.onSubmit) options_.onSubmit();
        } else if (event.phase == Phase::Ended && !std::exchange(toNextField_, false)) {
          // Reads and clears the flag in one go: the Ended caused by a return key is skipped once,
          // and the next ordinary one lowers the view again.
          lowerView();
        }
      }));
}

void RegistrationForm::slideView(double y) {
  engine::Transitions& transitions = app_.runtime().transitions();
  // A slide still running is stopped first, so that a quick lift and lower do not both move Y; the
  // last call decides where the view ends up.
  transitions.cancel(slide_);
  slide_ = transitions.to(scene_.viewPtr(), {{engine::Prop::Y, y}}, {.time = kSlide});
}

void RegistrationForm::openTerms() {
  if (!app_.scenes().has("terms")) {
    app_.print("no screen named terms");
    return;
  }
  app_.scenes().showOverlay("terms", {.effect = engine::SceneEffect::FromBottom, .time = 500, .isModal = true});
}

}  // namespace screens
