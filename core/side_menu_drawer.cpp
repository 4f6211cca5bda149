/*
 * Builds the side menu that lies beneath the screens and acts on its rows. setup_list makes the
 * display objects anew for a user kind and hands each row its number, counted from 1, as the
 * button's id; side_choice turns that number back into a screen name or a sign-out. The row tables
 * and the screen tables are therefore tied by position. Both the rows and the back key respond
 * only while the session's `list_offset` shows the drawer open.
 */
#include "core/side_menu_drawer.hpp"

#include <charconv>

#include "backend/encoding.hpp"
#include "core/app.hpp"
#include "core/sign_out.hpp"
#include "core/record_fields.hpp"

namespace core {
namespace {

// The order matters: row n opens entry n - 1 of the screen table below. The last row is the
// sign-out and has no screen, so there are seven rows to six screens.
constexpr SideMenuRow kClientRows[] = {
    {"icon_event_up@2x", "SHOW EVENTS"}, {"icon_promo_up@2x", "RATE GUARDS"},
    {"icon_info_up@2x", "INSURANCE"},    {"icon_payment_up@2x", "PAYMENT"},
    {"icon_support_up@2x", "SUPPORT"},   {"icon_info_up@2x", "ABOUT US"},
    {"icon_logout_up@2x", "SIGN OUT"},
};
constexpr const char* kClientScreens[] = {"showevents", "showrating", "insurance", "payment", "support", "about"};

// Nine rows to eight screens, matched by position as for the client.
constexpr SideMenuRow kGuardRows[] = {
    {"icon_event_up@2x", "JOBS AVAILABLE"}, {"icon_accepted_up@2x", "JOBS ACCEPTED"},
    {"icon_payment_up@2x", "EARNINGS"},     {"icon_info_up@2x", "PROFILE"},
    {"icon_promo_up@2x", "PROMOTIONS"},     {"icon_attach_up@2x", "DOCUMENTS"},
    {"icon_support_up@2x", "SUPPORT"},      {"icon_info_up@2x", "ABOUT US"},
    {"icon_logout_up@2x", "SIGN OUT"},
};
// Rows 1 and 2 lead to the job lists only once the guard is approved.
constexpr const char* kGuardScreens[] = {"showjobs",   "accepted", "earnings", "guardprofile", "promotions",
                                         "documents2", "support",  "about"};

constexpr double kAvatarSize = 97;

bool isClient(const std::string& userType) { return userType == "Client"; }

// The row number a row button carries as its id; 0 when it is none.
int rowNumber(const engine::Button& row) {
  const std::string& id = row.id();
  int number = 0;
  const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), number);
  // The whole id must be a number: "3" gives 3, while "3x" and "" give 0, which side_choice turns
  // away.
  return error == std::errc{} && end == id.data() + id.size() ? number : 0;
}

}  // namespace

std::span<const SideMenuRow> sideMenuItems(const std::string& userType) {
  if (isClient(userType)) return kClientRows;
  // Any other user type, an empty one included, gets the guard's rows.
  return kGuardRows;
}

SideMenuDrawer::~SideMenuDrawer() {
  // The drawer's rows call back into this object; they go with it.
  remove();
}

void SideMenuDrawer::setName(const std::string& name) {
  // Before setup_list there is no label and the name is dropped, not kept for later; a rebuilt
  // drawer also starts with an empty name, so this has to be called after each build.
  if (myname_) myname_->setText(name);
}

void SideMenuDrawer::setShown(bool shown) {
  if (main_container_) main_container_->setAlpha(shown ? 1 : 0);
}

void SideMenuDrawer::remove() {
  // The listener is cleared only if a drawer exists, as setup_list sets the two together; a call
  // without one leaves the back key as it is.
  if (main_container_) app_.runtime().setBackListener(nullptr);
  closer_ = nullptr;
  if (main_container_) main_container_->removeSelf();
  main_container_ = nullptr;
  myname_ = nullptr;
  myavatar_ = nullptr;
}

void SideMenuDrawer::setup_list(const std::string& userType) {
  const engine::Display& display = app_.display();
  qx::QX& kit = app_.qx();
  // Also drops the earlier closer, so a rebuild while the drawer is open leaves the back key
  // without effect until setCloser is called again.
  remove();

  auto drawer = display.newContainer(kit.dCW, kit.dCH);
  drawer->setAnchor(0, 0);
  drawer->setPosition(0, 0);
  main_container_ = drawer;

  auto background = display.newImageRect("gfx/bg_sidemenu.png", 420, 610, drawer.get());
  background->setPosition(kit.ScreenCenterX, kit.ScreenCenterY);

  const double nameBoxTop = kit.ScreenCenterY - 90;
  auto nameBox = drawer->insert(kit.qxImageRect(3, kit.ScreenLeft, nameBoxTop, "sidemenu_namebox@2x", 0, 0));

  addAvatar(*drawer, nameBoxTop);

  engine::TextStyle nameStyle;
  nameStyle.font = "Roboto-Thin";
  nameStyle.fontSize = 20;
  nameStyle.color = qx::kAccent;
  myname_ = display.newText("", nameStyle, drawer.get());
  // Centred on the strip that is uncovered when a screen slides by kDrawerOffset, 140 from the
  // left edge.
  myname_->setPosition(kit.ScreenLeft + kDrawerOffset / 2, nameBoxTop + nameBox->height() / 2);

  const auto rows = sideMenuItems(userType);
  for (std::size_t index = 0; index < rows.size(); ++index) {
    // Rows are 35 apart and counted from 1: the first button sits 60 below the top of the name box
    // and its icon 50 below it.
    const double i = static_cast<double>(index + 1);
    kit.buttonWidget2(3, drawer.get(), kit.ScreenLeft, nameBoxTop + 25 + 35 * i, "sidemenu_option_up@2x",
                      "sidemenu_option_pressed@2x",
                      app_.lifetime().guard([this](engine::Button& row) { side_choice(row); }),
                      {.id = std::to_string(index + 1),
                       .label = rows[index].label,
                       .font = "Roboto-Thin",
                       .fontSize = 15,
                       .labelOffset = 50});
    drawer->insert(kit.qxImageRect(3, kit.ScreenLeft + 20, nameBoxTop + 15 + 35 * i, rows[index].icon, 0, 0));
  }

  // Beneath every screen.
  app_.runtime().stage().insertAt(0, drawer);

  // The back key closes the open drawer.
  app_.runtime().setBackListener(app_.lifetime().guard([this] {
    if (app_.session().list_offset < kDrawerOffset || !closer_) return;
    // Works on a copy, because closing clears `closer_` through setCloser, which would otherwise
    // destroy the function while it is still running.
    const std::function<void()> close = closer_;
    close();
  }));
}

void SideMenuDrawer::addAvatar(engine::Group& drawer, double nameBoxTop) {
  const engine::Display& display = app_.display();
  qx::QX& kit = app_.qx();
  const Session& s = app_.session();

  const double centerX = kit.ScreenLeft + kDrawerOffset / 2;
  // Half the picture's height plus 8, so its lower edge ends 8 above the name box.
  const double centerY = nameBoxTop - kAvatarSize / 2 - 8;
  myavatar_ = display.newGroup(&drawer);
  myavatar_->setPosition(centerX, centerY);
  // The mask belongs to the group, so it shapes whatever picture is inside; the frame is added to
  // the drawer instead and stays unmasked.
  myavatar_->setMask({.file = display.resource("gfx/avatar_mask_small.png").string(), .scaleX = 0.5, .scaleY = 0.5});
  auto picture = display.newImageRect("gfx/avatar_default.png", kAvatarSize, kAvatarSize, myavatar_.get());

  // The `contains` test has to come first: the session is const here, and reading a missing key
  // with [] from a const JSON object is undefined.
  const Record& photo = s.myData.is_object() && s.myData.contains("userPhoto") ? s.myData["userPhoto"] : Record{};
  if (backend::isFile(photo) && photo["url"].is_string()) {
    // Without a usable photo this is skipped and the default picture stays.
    kit.LoadRemoteImage(picture, "profilepic.jpg", photo["url"].get<std::string>(), qx::Dir::Documents);
  }

  // The frame is a button, so the picture takes presses, but it leads nowhere.
  kit.buttonWidget(3, &drawer, centerX, centerY, "avatar_frame@2x", "avatar_frame@2x", {}, {.id = "profile"});
}

void SideMenuDrawer::side_choice(engine::Button& row) {
  Session& s = app_.session();
  // Ignores presses unless the drawer is fully open.
  if (s.list_offset < kDrawerOffset) return;

  const int number = rowNumber(row);
  // The user kind is read from the session at the press, not remembered from setup_list, so the
  // drawer must be rebuilt when the kind changes or the numbers would point into the other table.
  const std::string userType = textOf(s.myData, "UserType");
  const auto rows = sideMenuItems(userType);
  if (number < 1 || number > static_cast<int>(rows.size())) return;
  // Must come before the table lookup: a client's row 7 would give index 6, one past the end of
  // six screens.
  if (number == static_cast<int>(rows.size())) {
    signOut(app_);
    return;
  }

  const auto index = static_cast<std::size_t>(number - 1);
  std::string screen = isClient(userType) ? kClientScreens[index] : kGuardScreens[index];
  // A guard not yet approved is sent where its onboarding stands.
  if (!isClient(userType) && number <= 2 && !isBool(s.myData, "Approved", true)) screen = app_.routeHome(s.myData);
  app_.gotoScene(screen);
}

}  // namespace core
