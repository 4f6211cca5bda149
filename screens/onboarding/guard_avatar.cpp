/*
 * Builds the round avatar with the default picture and returns that picture, which loadGuardPhoto
 * later takes as the target for the guard's own photo.
 */
#include "screens/onboarding/guard_avatar.hpp"

#include <string>

namespace screens {
namespace {

constexpr double kSize = 48;
constexpr double kMaskScale = 0.25;

}  // namespace

engine::ImagePtr addGuardAvatar(core::App& app, engine::Group& group, double x, double y) {
  const engine::Display& display = app.display();
  auto avatar = display.newGroup(&group);
  avatar->setPosition(x, y);
  avatar->setMask(
      {.file = display.resource("gfx/avatar_mask_small.png").string(), .scaleX = kMaskScale, .scaleY = kMaskScale});
  auto picture = display.newImageRect("gfx/avatar_default_small.png", kSize, kSize, avatar.get());
  // The frame goes into `group`, not into the masked `avatar`, so the mask does not clip it.
  group.insert(app.qx().qxImageRect(3, x, y, "avatar_frame_small@2x"));
  return picture;
}

void loadGuardPhoto(core::App& app, const engine::ImagePtr& picture) {
  const core::Record& user = app.session().myData;
  // A record that is not an object yields end(), which the next line treats as having no photo.
  const auto photo = user.is_object() ? user.find("userPhoto") : user.end();
  if (photo == user.end() || !backend::isFile(*photo) || !(*photo)["url"].is_string()) return;
  app.qx().LoadRemoteImage(picture, "profilepic.jpg", (*photo)["url"].get<std::string>(), qx::Dir::Documents);
}

}  // namespace screens
