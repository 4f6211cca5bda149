/*
 * Pairs each single image's file name and size with the function that paints it, and writes them
 * all from that one table. A new image needs just a new row. Painters get the row's size when they
 * run, so one can serve several rows, as the default avatar does at 97 and at 56 units.
 */
#include "tools/art/plain_images.hpp"

#include "tools/art/backgrounds.hpp"
#include "tools/art/emblems.hpp"
#include "tools/art/panels.hpp"
#include "tools/art/portraits.hpp"

namespace art {
namespace {

// Captures the kind by value, because the closure is kept in the static table long after this call
// has returned.
Paint photo(AgentKind kind) {
  return [kind](QPainter& p, const QSizeF& s) { paintAgentPhoto(p, s, kind); };
}
Paint placeholder(Glyph glyph) {
  return [glyph](QPainter& p, const QSizeF& s) { paintPlaceholder(p, s, glyph); };
}

}  // namespace

const std::vector<PlainImage>& plainImages() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<PlainImage> images = {
      {"bg_blur.png", {420, 610}, paintBlurredBackground},
      {"splash_bg.png", {420, 610}, paintSplashBackground},
      {"bg_sidemenu.png", {420, 610}, paintMenuBackground},
      {"notification_box.png", {254, 256}, paintNotificationBox},
      {"credit_card_box.png", {300, 190}, paintCardBox},
      {"event_details_guard_box.png", {320, 607}, paintJobDetailsBox},
      {"order_details_list.png", {320, 760}, paintOrderList},
      {"profile_guard_box.png", {320, 153}, paintProfileCard},
      {"support_textfield.png", {307, 120}, paintMessageField},
      {"photo_directions.png", {299, 329}, paintPhotoDirections},
      {"avatar_mask_small.png", {200, 200}, paintAvatarMask},
      {"avatar_default.png", {97, 97}, paintDefaultAvatar},
      {"avatar_default_small.png", {56, 56}, paintDefaultAvatar},
      {"guard_photo.png", {320, 260}, photo(AgentKind::guard)},
      {"security_photo.png", {320, 260}, photo(AgentKind::executive)},
      {"armed_photo.png", {320, 260}, photo(AgentKind::armed)},
      {"placeholder_pic@2x.png", {46, 46}, placeholder(Glyph::person)},
      {"placeholder_doc@2x.png", {46, 46}, placeholder(Glyph::document)},
      {"placeholder_badge@2x.png", {46, 46}, placeholder(Glyph::badge)},
  };
  return images;
}

bool writePlainImages(const std::filesystem::path& resources, std::string& error) {
  for (const PlainImage& image : plainImages()) {
    // Stops at the first failure, with the message in error. Files written before it stay on disk.
    if (!writeAllScales(resources / "gfx" / image.file, image.size, image.paint, error)) return false;
  }
  return true;
}

}  // namespace art
