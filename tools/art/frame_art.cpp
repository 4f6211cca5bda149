/*
 * Turns a frame name into a drawing. The name is cut down to a stem and a state flag, the stem is
 * looked up in a table of painters, and the painter found draws into the given size. The table's
 * entries are mostly closures from small factory functions, which fix the style, glyph and label
 * and leave the QPainter, size and flag for the call. Names starting with "loading_" skip the
 * table, since their last digit is a parameter and not part of a fixed name.
 */
#include "tools/art/frame_art.hpp"

#include <functional>
#include <map>
#include <string>

#include "tools/art/boxes.hpp"
#include "tools/art/buttons.hpp"
#include "tools/art/emblems.hpp"
#include "tools/art/notice_texts.hpp"
#include "tools/art/style.hpp"
#include "tools/art/tiles.hpp"

namespace art {
namespace {

// A frame's name without its resolution tag and state: "done_down@2x" is
// the pressed state of "done".
struct FrameName {
  // The key looked up in the painters table, so it has to match an entry exactly, case included.
  std::string stem;
  // Also stands for the "on" state of switches and segments, as tile, pill and segment pass it on
  // under that meaning.
  bool pressed = false;
};

// Cuts the tail off and reports whether it did. The size test uses <=, so a string that equals the
// tail is left whole: "_up" stays "_up" and gives false, and a stem is never cut down to nothing.
// On false the string is unchanged, which lets parse try one tail after another.
bool strip(std::string& s, std::string_view tail) {
  if (s.size() <= tail.size() || s.compare(s.size() - tail.size(), tail.size(), tail) != 0) return false;
  s.resize(s.size() - tail.size());
  return true;
}

FrameName parse(std::string_view name) {
  FrameName out{std::string(name)};
  // The resolution tag comes last in a name, so it has to go first; otherwise "_down" would not be
  // at the end and would not be recognised. "menu_pressed@2x" becomes "menu_pressed", then "menu"
  // with the flag set.
  strip(out.stem, "@2x");
  if (strip(out.stem, "_down") || strip(out.stem, "_pressed")) {
    out.pressed = true;
  } else if (!strip(out.stem, "_up") && out.stem.ends_with("segment_s")) {
    // Reached when none of the state tails matched; "_up" was already cut by the condition itself
    // and leaves the flag false. "left_segment_s" becomes "left_segment" with the flag set.
    // Testing for the longer "segment_s" keeps other names that happen to end in "_s" intact.
    strip(out.stem, "_s");
    out.pressed = true;
  }
  return out;
}

using Painter = std::function<void(QPainter&, const QSizeF&, bool pressed)>;

// The closure copies the label's pointer, not its text, and the table lives until the program
// ends. Pass string literals here, not the c_str() of a temporary; the same goes for the other
// factories that take text.
Painter button(ButtonStyle style, const char* label, std::optional<Glyph> glyph = std::nullopt) {
  return [=](QPainter& p, const QSizeF& s, bool down) { paintButton(p, s, style, label, down, glyph); };
}
// Size and stroke are set per table entry and do not follow the frame. Entries whose glyph has to
// scale with the frame, such as "list", use a lambda of their own.
Painter icon(Glyph glyph, qreal size, qreal stroke = 1.8) {
  return [=](QPainter& p, const QSizeF& s, bool down) { paintIconButton(p, s, glyph, down, size, stroke); };
}
Painter round(Glyph glyph) {
  return [=](QPainter& p, const QSizeF& s, bool down) { paintRoundButton(p, s, glyph, down); };
}
// The flag is dropped, so an entry box looks the same in both states. To set solid without a
// glyph, std::nullopt has to be passed for the glyph, as "black_box" does.
Painter entry(int rows, std::optional<Glyph> glyph = std::nullopt, bool solid = false) {
  return [=](QPainter& p, const QSizeF& s, bool) { paintEntryBox(p, s, rows, glyph, solid); };
}
// Unlike entry, this passes the flag on, so a row can show that it is pressed.
Painter row(std::optional<Glyph> leading = std::nullopt) {
  return [=](QPainter& p, const QSizeF& s, bool down) { paintRowBox(p, s, down, leading); };
}
// Wraps a painting function that needs nothing but the size. It takes a plain function pointer, so
// a lambda with captures does not fit and goes into the table directly.
Painter plain(void (*paint)(QPainter&, const QSizeF&)) {
  return [=](QPainter& p, const QSizeF& s, bool) { paint(p, s); };
}
Painter tile(TilePicture picture, const char* label) {
  return [=](QPainter& p, const QSizeF& s, bool on) { paintChoiceTile(p, s, picture, label, on); };
}
Painter pill(TilePicture picture, const char* label) {
  return [=](QPainter& p, const QSizeF& s, bool on) { paintChoicePill(p, s, picture, label, on); };
}
Painter status(const char* label, Glyph glyph, bool filled = false) {
  return [=](QPainter& p, const QSizeF& s, bool) { paintPill(p, s, label, glyph, filled); };
}
// The place tells paintSegment which part of the control it draws; the flag comes from the "_s"
// tail as well as from "_down" and "_pressed".
Painter segment(SegmentPlace place) {
  return [=](QPainter& p, const QSizeF& s, bool on) { paintSegment(p, s, place, on); };
}
Painter empty(Glyph glyph, const char* title, const char* line) {
  return [=](QPainter& p, const QSizeF& s, bool) { paintEmptyState(p, s, glyph, title, line); };
}
// The fill is one less than the number in the frame's name: "star_1" passes 0 and "star_3" passes
// 2.
Painter star(int fill) {
  return [=](QPainter& p, const QSizeF& s, bool) { paintStar(p, s, fill); };
}
// The step is not checked here; paintFrame lets through 0 to 7.
Painter spinner(int step) {
  return [=](QPainter& p, const QSizeF& s, bool) { paintSpinner(p, s, step); };
}
// Kind and name are independent arguments, so a new card needs both set to match.
Painter card(AgentKind kind, const char* name) {
  return [=](QPainter& p, const QSizeF& s, bool) { paintEventCard(p, s, kind, name); };
}
Painter placeholder(Glyph glyph) {
  return [=](QPainter& p, const QSizeF& s, bool) { paintPlaceholder(p, s, glyph); };
}

// The table is built on the first call and shared by reference afterwards. Write keys without
// "@2x", "_up", "_down" or "_pressed": parse removes those tails before the lookup, so a key
// ending in one could not be found. A key listed twice keeps one of its entries without any
// warning.
const std::map<std::string, Painter, std::less<>>& painters() {
  using S = ButtonStyle;
  static const std::map<std::string, Painter, std::less<>> table = {
      // header buttons
      {"back", button(S::header, "BACK", Glyph::chevronLeft)},
      {"cancel", button(S::header, "CANCEL")},
      {"done", button(S::header, "DONE")},
      {"edit", button(S::header, "EDIT")},
      {"skip", button(S::header, "SKIP")},
      {"update", button(S::header, "UPDATE")},
      {"signout", button(S::header, "SIGN OUT")},
      {"submit_corner", button(S::header, "SUBMIT")},
      {"menu", icon(Glyph::menu, 22, 2)},
      {"reload", icon(Glyph::reload, 21, 2)},
      {"list", [](QPainter& p, const QSizeF& s, bool down) {
         // The glyph takes half of the frame's shorter side, so a 44 by 30 frame gets a size of
         // 15.
         paintIconButton(p, s, Glyph::list, down, std::min(s.width(), s.height()) * 0.5, 2);
       }},
      {"back_btn", [](QPainter& p, const QSizeF& s, bool down) {
         // One name serves two looks, told apart by width alone. A frame 12 wide and 20 high gets
         // a bare chevron of size 20, while one 40 wide gets the round button. A width of exactly
         // 20 counts as round.
         if (s.width() < 20) {
           paintIconButton(p, s, Glyph::chevronLeft, down, s.height(), 2.6);
         } else {
           paintRoundButton(p, s, Glyph::chevronLeft, down);
         }
       }},
      {"cam_switch", icon(Glyph::cameraSwitch, 22, 1.6)},
      // filled gold buttons
      {"sign_in", button(S::primary, "SIGN IN")},
      {"hire", button(S::primary, "HIRE", Glyph::shieldCheck)},
      {"serve", button(S::secondary, "SERVE", Glyph::badge)},
      {"submit", button(S::primary, "SUBMIT")},
      {"new_event", button(S::primary, "NEW EVENT", Glyph::plus)},
      {"place_order", button(S::primary, "PLACE ORDER")},
      {"accept", button(S::primary, "ACCEPT")},
      {"update_btn", button(S::primary, "UPDATE")},
      {"addcard__long_btn", button(S::primary, "ADD CARD", Glyph::card)},
      {"okay", button(S::primary, "OKAY")},
      {"retry", button(S::primary, "RETRY", Glyph::reload)},
      {"set_options", button(S::primary, "SET OPTIONS")},
      // outlined buttons
      {"decline", button(S::secondary, "DECLINE")},
      {"cancel__long_btn", button(S::secondary, "CANCEL")},
      {"cancel_btn", button(S::secondary, "CANCEL")},
      {"cancel_small_btn", button(S::secondary, "CANCEL")},
      {"editl_small_btn", button(S::secondary, "EDIT")},
      {"signup_longbox_client", button(S::secondary, "SIGN UP AS A CLIENT", Glyph::person)},
      {"signup_longbox_guard", button(S::secondary, "SIGN UP AS A GUARD", Glyph::badge)},
      {"terms_btn", button(S::link, "TERMS & CONDITIONS")},
      {"privacy_btn", button(S::link, "PRIVACY POLICY")},
      {"cancellation_btn", button(S::link, "CANCELLATION POLICY")},
      {"forgot", button(S::text, "FORGOT PASSWORD?")},
      // round buttons
      {"info", round(Glyph::info)},
      {"add", round(Glyph::plus)},
      {"photo", round(Glyph::camera)},
      {"icon_next", round(Glyph::arrowRight)},
      {"icon_previous", round(Glyph::arrowLeft)},
      // side-menu icons
      {"icon_accepted", icon(Glyph::check, 17, 2.2)},
      {"icon_attach", icon(Glyph::paperclip, 17, 2)},
      {"icon_details", icon(Glyph::details, 17, 2)},
      {"icon_event", icon(Glyph::calendar, 17, 2)},
      {"icon_info", icon(Glyph::info, 17, 2)},
      {"icon_logout", icon(Glyph::logout, 17, 2)},
      {"icon_payment", icon(Glyph::card, 17, 2)},
      {"icon_pin", icon(Glyph::pin, 17, 2)},
      {"icon_promo", icon(Glyph::tag, 17, 2)},
      {"icon_support", icon(Glyph::chat, 17, 2)},
      {"search_icon", icon(Glyph::search, 16, 2.2)},
      // entry boxes
      {"name_box", entry(2)},
      {"sign_in_box", entry(2)},
      {"register_box", entry(1)},
      {"email_pass_thin_box", entry(2)},
      {"name_thin_box", entry(2)},
      {"mobile_thin_box", entry(1, Glyph::phone)},
      {"forgot_box", entry(1, Glyph::envelope)},
      {"black_box", entry(1, std::nullopt, true)},
      {"find_location_box", entry(1, Glyph::search)},
      {"location_box", entry(1, Glyph::pin)},
      {"location_address_box", entry(1, Glyph::pin)},
      {"document_box", row(Glyph::document)},
      {"begin_box", row()},
      {"docs_box", row()},
      {"info_box", [](QPainter& p, const QSizeF& s, bool) {
         // The text area is computed from the frame's size at each call, so notice and text scale
         // together. "error" is built the same way with its own glyph, colour and area.
         paintNoticeBox(p, s, Glyph::info, color::gold, waitTextArea(s));
       }},
      {"error", [](QPainter& p, const QSizeF& s, bool) {
         paintNoticeBox(p, s, Glyph::warning, color::alert, errorTextArea(s));
       }},
      {"error_sign", [](QPainter& p, const QSizeF& s, bool) {
         // The glyph is fitted to the frame's shorter side and centred, so a frame that is not
         // square keeps empty margins.
         drawGlyph(p, Glyph::warning, QRectF(QPointF(0, 0), s), color::alert, 2.4);
       }},
      // bars, rules and the picker
      {"header_keel", plain(paintHeaderBar)},
      {"title", plain(paintTitleBar)},
      {"slider_footer", plain(paintFooterBar)},
      {"sidemenu_namebox", plain(paintNameBox)},
      {"sidemenu_option", [](QPainter& p, const QSizeF& s, bool down) { paintMenuRow(p, s, down); }},
      {"divider", plain(paintDivider)},
      {"gold_T_00010", plain(paintOrnament)},
      {"segment_divider", [](QPainter& p, const QSizeF& s, bool) { p.fillRect(QRectF(QPointF(0, 0), s), color::gold); }},
      {"wheel_bg", plain(paintWheelCell)},
      {"wheel_top", plain(paintWheelShade)},
      {"rph_box", plain(paintRateBox)},
      {"rph_box_line", plain(paintRateBoxLine)},
      {"rph_line", plain(paintRateLine)},
      {"blank", [](QPainter& p, const QSizeF& s, bool) {
         // Invisible to the eye, but not empty.
         p.fillRect(QRectF(QPointF(0, 0), s), QColor(0, 0, 0, 2));
       }},
      // switches
      {"assignment_access", tile(TilePicture::access, "ACCESS")},
      {"assignment_event", tile(TilePicture::event, "EVENT")},
      {"assignment_property", tile(TilePicture::property, "PROPERTY")},
      {"assignment_private", tile(TilePicture::privateDetail, "PRIVATE")},
      {"clothing_polo", tile(TilePicture::polo, "POLO")},
      {"clothing_provided", tile(TilePicture::provided, "PROVIDED")},
      {"clothing_shirt", tile(TilePicture::shirt, "SHIRT")},
      {"clothing_suit", tile(TilePicture::suit, "SUIT")},
      {"gender_male", pill(TilePicture::male, "MALE")},
      {"gender_female", pill(TilePicture::female, "FEMALE")},
      {"gender_either", pill(TilePicture::either, "EITHER")},
      {"radio", [](QPainter& p, const QSizeF& s, bool on) { paintCheck(p, s, on); }},
      {"left_segment", segment(SegmentPlace::left)},
      {"middle_segment", segment(SegmentPlace::middle)},
      {"right_segment", segment(SegmentPlace::right)},
      {"dot", [](QPainter& p, const QSizeF& s, bool on) { paintDot(p, s, on); }},
      {"slider", plain(paintSliderThumb)},
      // labels and stamps
      {"access_icon", status("ACCESS", Glyph::lock)},
      {"bar_icon", status("BAR", Glyph::glass)},
      {"event_icon", status("EVENT", Glyph::ticket)},
      {"private_icon", status("PRIVATE", Glyph::shieldCheck)},
      {"property_icon", status("PROPERTY", Glyph::building)},
      {"rate_icon", status("RATE", Glyph::star, true)},
      {"completed_icon", status("COMPLETED", Glyph::check)},
      {"in_progress_icon", status("IN PROGRESS", Glyph::hourglass)},
      {"cancelled", [](QPainter& p, const QSizeF& s, bool) { paintStamp(p, s, "CANCELLED"); }},
      {"star_1", star(0)},
      {"star_2", star(1)},
      {"star_3", star(2)},
      {"hired_icon", [](QPainter& p, const QSizeF& s, bool) { paintSeal(p, s, Glyph::check); }},
      {"HVX_logo_305x388", [](QPainter& p, const QSizeF& s, bool) { drawLogo(p, QRectF(QPointF(0, 0), s)); }},
      // pictures
      {"agent_pending", empty(Glyph::hourglass, "PENDING", "Your profile is in review")},
      {"no_jobs", empty(Glyph::search, "NO JOBS", "New offers show up here")},
      {"no_promotions", empty(Glyph::tag, "NO PROMOTIONS", "None available right now")},
      {"no_new_ratings", empty(Glyph::star, "NO NEW RATINGS", "You are all caught up")},
      {"thank_you", empty(Glyph::check, "THANK YOU", "We will be in touch soon")},
      {"no_job_accepted", empty(Glyph::calendar, "NO ACCEPTED JOBS", "Accepted jobs show up here")},
      {"currently_unavailable", empty(Glyph::warning, "UNAVAILABLE", "Not offered at the moment")},
      {"message_sent", empty(Glyph::sent, "SENT", "")},
      {"document_image", placeholder(Glyph::document)},
      {"placeholder_badge", placeholder(Glyph::badge)},
      {"placeholder_doc", placeholder(Glyph::document)},
      {"placeholder_pic", placeholder(Glyph::person)},
      {"avatar_frame", plain(paintAvatarFrame)},
      {"avatar_frame_small", plain(paintAvatarFrame)},
      {"event_guard_box", card(AgentKind::guard, "GUARD")},
      {"event_executive_box", card(AgentKind::executive, "EXECUTIVE")},
      {"event_armed_box", card(AgentKind::armed, "ARMED")},
  };
  return table;
}

}  // namespace

// The painters draw from the origin, so the caller has to move the painter to the frame's corner
// beforehand. On false nothing has been drawn.
bool paintFrame(QPainter& p, std::string_view name, const QSizeF& size) {
  if (name.starts_with("loading_")) {
    // Reads the last character alone; the prefix guarantees there is one. "loading_3" gives 3,
    // while "loading_" ends in an underscore, which gives 47 and is refused by the range check.
    const int step = name.back() - '0';
    if (step < 0 || step > 7) return false;
    spinner(step)(p, size, false);
    return true;
  }
  const FrameName parsed = parse(name);
  const auto found = painters().find(parsed.stem);
  if (found == painters().end()) return false;
  // The flag is passed even to painters that ignore it, so "divider_down" succeeds and draws the
  // same as "divider".
  found->second(p, size, parsed.pressed);
  return true;
}

}  // namespace art
