/*
 * Draws one event record as a card: a touchable box with the agent count at its left and address,
 * date and status lines flush right. newEventCard puts everything into one group placed at (x, y),
 * in which all other positions are relative, and returns the parts a list may need later. The text
 * and frame helpers only read the record, so a list can call cardStatusText again to refresh a
 * line without redrawing the card.
 */
#include "screens/common/event_card.hpp"

#include "core/booking_texts.hpp"
#include "core/constants.hpp"
#include "core/event_dates.hpp"
#include "core/place_clock.hpp"
#include "core/record_fields.hpp"

namespace screens {
namespace {

constexpr int kBoxSheet = 6;
constexpr int kIconSheet = 2;
constexpr int kHiredSheet = 4;
// The box hangs from the middle of its top edge, so x runs from -158 to 158 within the card's
// group, and the right-aligned lines end 8 units inside its right edge.
constexpr double kHalfWidth = 158;   // of the 316-unit box
constexpr double kTextRight = 150;   // right edge of the right-aligned lines
constexpr double kCountX = -56;      // centre of the agent count, right of the box's picture
constexpr double kStampScale = 0.45;
constexpr double kStampX = -70;      // its centre: over the count, clear of the right-aligned lines

engine::TextPtr addText(core::App& app, engine::Group& card, const std::string& text, double size,
                        engine::TextAlign align, double x, double y, port::Color color = {1, 1, 1, 1}) {
  engine::TextStyle style;
  style.font = "Roboto-Thin";
  style.fontSize = size;
  style.align = align;
  style.color = color;
  auto line = app.display().newText(text, style, &card);
  // The anchor follows the alignment, so x means the right edge, the left edge or the centre of
  // the text, and a longer text grows away from that point. y is the middle of the line.
  const double anchorX = align == engine::TextAlign::Right ? 1 : align == engine::TextAlign::Left ? 0 : 0.5;
  line->setAnchor(anchorX, 0.5);
  line->setPosition(x, y);
  return line;
}

std::string addressLine1(const core::Record& entry) {
  return core::textOf(entry, "streetDetail") + " " + core::textOf(entry, "street");
}

std::string addressLine2(const core::Record& entry) {
  return core::textOf(entry, "city") + ", " + core::textOf(entry, "region") + " " + core::textOf(entry, "postalCode");
}

}  // namespace

const char* cardBoxFrame(std::int64_t guardType) {
  switch (guardType) {
    case 1: return "event_guard_box@2x";
    case 2: return "event_executive_box@2x";
    case 3: return "event_armed_box@2x";
    default: return "";
  }
}

const char* assignmentIconFrame(std::int64_t jobType) {
  switch (jobType) {
    case 1: return "access_icon@2x";
    case 2: return "event_icon@2x";
    case 3: return "property_icon@2x";
    case 4: return "private_icon@2x";
    default: return "";
  }
}

bool isCancelled(const core::Record& entry) { return core::textOf(entry, "status") == core::JOB_CANCELLED; }

std::string cardStatusText(const core::Record& entry, CardStatus status) {
  if (status == CardStatus::None) return {};
  // Only CountdownOrCancelled looks at the state: a cancelled entry reads "CANCELLED" under it,
  // but still gets its countdown text under Countdown.
  if (status == CardStatus::CountdownOrCancelled && isCancelled(entry)) return "CANCELLED";
  return core::countdownStatus(core::wholeOf(entry, "diff"), static_cast<int>(core::wholeOf(entry, "eventLength")));
}

std::string cardDateLine(core::App& app, const core::Record& entry) {
  return core::placeListDateLine(app.device().calendar(), entry);
}

EventCard newEventCard(core::App& app, engine::Group& parent, const core::Record& entry, double x, double y,
                       engine::TouchListener onTouch, const EventCardOptions& options) {
  qx::QX& kit = app.qx();
  EventCard card;
  card.group = app.display().newGroup(&parent);
  card.group->setPosition(x, y);
  engine::Group& group = *card.group;

  card.box = group.insert(
      kit.qxImageRect(kBoxSheet, 0, 0, cardBoxFrame(core::wholeOf(entry, "guardType")), 0.5, 0));
  card.box->setId(options.id);
  // Moved into the box, so onTouch must not be used below this line.
  card.box->setTouchListener(std::move(onTouch));
  card.box->setActsOnTap(true);
  // A box that reports no height is laid out as 84 units high, so that what is placed by height
  // does not collapse onto the top edge. At 84 the count stands at 33.6 and its word at 60.48.
  const double height = card.box->height() > 0 ? card.box->height() : kCardHeight;

  // The number of agents in large figures, "AGENTS" (or "AGENT") under it.
  const std::int64_t agents = core::wholeOf(entry, "numGuards");
  addText(app, group, std::to_string(agents), 30, engine::TextAlign::Center, kCountX, height * 0.40);
  addText(app, group, core::agentWord(agents), 9, engine::TextAlign::Center, kCountX, height * 0.72, qx::kAccent);

  switch (options.corner) {
    case CardCorner::Assignment:
      group.insert(kit.qxImageRect(kIconSheet, -kHalfWidth, 0, assignmentIconFrame(core::wholeOf(entry, "jobType")),
                                   0, 0));
      break;
    case CardCorner::Hired:
      group.insert(kit.qxImageRect(kHiredSheet, -kHalfWidth + 2, 2, "hired_icon@2x", 0, 0));
      break;
    case CardCorner::None:
      break;
  }

  addText(app, group, addressLine1(entry), 13, engine::TextAlign::Right, kTextRight, 14);
  addText(app, group, addressLine2(entry), 13, engine::TextAlign::Right, kTextRight, 31);
  addText(app, group, cardDateLine(app, entry), 12, engine::TextAlign::Right, kTextRight, 50,
          qx::kAccent);
  // Under None the pointer stays null, so code that refreshes the countdown must test it first.
  if (options.status != CardStatus::None) {
    card.statusLine =
        addText(app, group, cardStatusText(entry, options.status), 14, engine::TextAlign::Right, kTextRight, 69);
  }
  if (!options.lowerRightFrame.empty()) {
    // Anchored by its own lower right corner, 4 units inside the box's: at (154, 80) on a box 84
    // units high.
    group.insert(kit.qxImageRect(options.lowerRightSheet, kHalfWidth - 4, height - 4, options.lowerRightFrame, 1, 1));
  }
  if (options.stampWhenCancelled) {
    // Smaller, over the agent count, so that the address, the date and
    // the status line stay readable; having no listener, it lets touches
    // through to the box.
    card.stamp = group.insert(kit.qxImageRect(kIconSheet, kStampX, height * 0.56, "cancelled@2x", 0.5, 0.5));
    card.stamp->setScale(kStampScale);
    // The stamp is made for an event that is not cancelled too, only hidden, so that it can be
    // shown later without drawing the card again.
    card.stamp->setVisible(isCancelled(entry));
  }
  return card;
}

}  // namespace screens
