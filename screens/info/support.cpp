#include "screens/info/support.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "core/record_fields.hpp"
#include "screens/common/drawer_screen.hpp"
#include "screens/common/screen_chrome.hpp"
#include "screens/common/service_refusal.hpp"

namespace screens {
namespace {

constexpr double kFrameWidth = 307;
constexpr double kFrameHeight = 120;
constexpr double kBoxWidth = 280;
constexpr double kBoxHeight = 100;
constexpr double kBoxFontSize = 14;

// What "supportemail" takes, in UTF-16 units as the service counts them.
constexpr std::size_t kMostMessageUnits = 10'000;

// The text cut to at most `most` UTF-16 units, at a character's end.
std::string cutToUtf16Units(const std::string& text, std::size_t most) {
  std::size_t units = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const std::size_t cost = length == 4 ? 2 : 1;
    if (units + cost > most) break;
    units += cost;
    i += length;
  }
  return text.substr(0, std::min(i, text.size()));
}


}  // namespace

void Support::create(const engine::SceneEvent& /*event*/) {
  qx::QX& kit = app_.qx();
  engine::Container& content = makeContainer();
  const double top = addScreenChrome(app_, content, "S |2| U |2| P |2| P |2| O |2| R |2| T");
  // The keyboard goes first: it would stay up over the drawer.
  addMenuButton([this] { app_.device().nativeUi().dropKeyboard(); });

  addEntryText(app_, content, "Please Type your Message to support below.", 13, kit.ScreenCenterX, top + 20);

  auto frame = app_.display().newImageRect("gfx/support_textfield.png", kFrameWidth, kFrameHeight, &content);
  frame->setPosition(kit.ScreenCenterX, top + 40 + kFrameHeight / 2);

  // No background of its own, so that the frame shows through; hidden until
  // the screen is in place, as native controls float above every transition.
  message_ = app_.display().newTextBox(frame->x(), frame->y(), kBoxWidth, kBoxHeight, &content);
  port::TextBox& box = message_->control();
  box.setEditable(true);
  box.setHasBackground(false);
  box.setTextColor({1, 1, 1, 1});
  box.setFontSize(kBoxFontSize);
  box.setListener([this](const port::TextEditEvent& event) {
    using Phase = port::TextEditEvent::Phase;
    if (event.phase == Phase::Ended || event.phase == Phase::Submitted) app_.device().nativeUi().dropKeyboard();
    // The box holds no more than the service takes.
    if (event.text.size() > kMostMessageUnits && message_) {
      const std::string cut = cutToUtf16Units(event.text, kMostMessageUnits);
      if (cut.size() < event.text.size()) message_->control().setText(cut);
    }
  });
  message_->setVisible(false);

  const assets::SheetDescriptor* sheet = kit.mySheetsInfo.at(2);
  const double buttonHeight = sheet != nullptr ? sheet->getFrameHeight("submit_up@2x") : 0;
  kit.buttonWidget(2, &content, kit.ScreenCenterX, frame->y() + kFrameHeight / 2 + 20 + buttonHeight / 2,
                   "submit_up@2x", "submit_down@2x", [this](engine::Button&) { sendMessage(); }, {.id = "submit"});
}

void Support::show(const engine::SceneEvent& event) {
  if (event.phase == engine::Phase::Did && message_) message_->setVisible(true);
  DrawerScreen::show(event);
}

void Support::destroy(const engine::SceneEvent& /*event*/) { message_.reset(); }

void Support::sendMessage() {
  if (!message_) return;
  app_.device().nativeUi().dropKeyboard();
  // A message of nothing but blanks would reach the support staff empty.
  const std::string& typed = message_->control().text();
  if (typed.find_first_not_of(" \t\r\n") == std::string::npos) {
    app_.showAlert({"Support Message", "Please type your message first.", {"OK"}});
    return;
  }
  app_.qx().waitOn("Sending Message");
  message_->setVisible(false);

  const core::Record& me = app_.session().myData;
  const core::Record params = {
      {"message", cutToUtf16Units(message_->control().text(), kMostMessageUnits)},
      {"email", core::textOf(me, "email")},
      {"customer", core::textOf(me, "firstName") + " " + core::textOf(me, "lastName")},
  };
  app_.backend().callFunction("supportemail", params,
                              viewLifetime().guard([this](const backend::Result& result) { onSent(result); }));
}

void Support::onSent(const backend::Result& result) {
  app_.qx().waitOff();
  if (!message_) return;
  message_->setVisible(true);
  if (result.ok()) {
    message_->control().setText("");
    app_.showAlert({"Support Message", "Message Sent.", {"OK"}});
  } else if (const std::optional<std::string> refusal = serviceRefusal(result)) {
    // The service's own words (too many messages, a message too long): the
    // message stays in the box.
    app_.showAlert({"Support Message", *refusal, {"OK"}});
  } else {
    // The message stays in the box; the user sends it again with submit.
    app_.showAlert({"Connection Error", "Network error, please check you Internet connection and Retry", {"OK"}});
  }
}

}  // namespace screens
