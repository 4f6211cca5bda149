/*
 * Shows either a scrolling column of money rows or a single centred notice in the same place. The
 * constructor makes the scroll view and the notice once, and they live as long as the object;
 * showRows and showNotice switch between them and can be called in any order. What a row consists
 * of is recorded in drawn_, which clear empties before anything new is shown.
 */
#include "screens/common/money_rows.hpp"

namespace screens {
namespace {

constexpr double kSide = 14;        // the rows' margin at either side
constexpr double kRowHeight = 58;       // with a note; 16 less without
constexpr double kNoteHeight = 16;
constexpr double kNoticeWidth = 280;
constexpr port::Color kMain{1, 1, 1, 1};
constexpr port::Color kSecond{0.86, 0.86, 0.86, 1};
constexpr port::Color kRule{206 / 255.0, 168 / 255.0, 121 / 255.0, 0.5};

}  // namespace

MoneyRows::MoneyRows(core::App& app, engine::Group& group, double top, double bottom, const std::string& listId)
    : app_(app) {
  qx::QX& kit = app.qx();
  list_ = engine::ScrollView::create(app.runtime(), {.id = listId,
                                                     .x = kit.ScreenCenterX,
                                                     .y = top,
                                                     .anchorX = 0.5,
                                                     .anchorY = 0,
                                                     .width = kit.dCW,
                                                     .height = std::max(0.0, bottom - top),
                                                     .verticalScroll = true,
                                                     .horizontalScroll = false});
  group.insert(list_);
  engine::TextStyle style;
  style.fontSize = 14;
  style.align = engine::TextAlign::Center;
  style.wrapWidth = kNoticeWidth;
  notice_ = app.display().newText("", style, &group);
  notice_->setAnchor(0.5, 0);
  notice_->setPosition(kit.ScreenCenterX, top + 12);
}

MoneyRows::~MoneyRows() {
  // The rows go first, while the list that holds them still stands.
  clear();
  if (list_) list_->removeSelf();
  if (notice_) notice_->removeSelf();
}

void MoneyRows::clear() {
  for (const engine::DisplayPtr& object : drawn_) {
    if (object) object->removeSelf();
  }
  drawn_.clear();
}

engine::TextPtr MoneyRows::addLine(const std::string& text, double size, port::Color color, double x, double y,
                                   double anchorX) {
  engine::TextStyle style;
  style.fontSize = size;
  style.color = color;
  auto line = app_.display().newText(text, style);
  list_->insert(line);
  line->setAnchor(anchorX, 0);
  line->setPosition(x, y);
  // Whatever is put into the list must be recorded here, or clear would leave it standing under
  // the next rows.
  drawn_.push_back(line);
  return line;
}

void MoneyRows::showNotice(const std::string& text) {
  clear();
  notice_->setText(text);
  notice_->setVisible(true);
  // With no rows left, the scroll height of the previous ones would let the user scroll an empty
  // list.
  list_->setScrollHeight(0);
}

void MoneyRows::showRows(const std::vector<MoneyRow>& rows, const std::string& rowId, const std::string& emptyText) {
  if (rows.empty()) {
    showNotice(emptyText);
    return;
  }
  clear();
  notice_->setVisible(false);
  const double width = app_.qx().dCW;
  double y = 6;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const MoneyRow& row = rows[i];
    // The date line carries the row's id, counted from 1: the first row under rowId "row" is
    // "row1".
    addLine(row.date, 15, kMain, kSide, y, 0)->setId(rowId + std::to_string(i + 1));
    addLine(row.amount, 15, kMain, width - kSide, y, 1);
    addLine(row.detail, 12, kSecond, kSide, y + 20, 0);
    if (!row.note.empty()) addLine(row.note, 12, kSecond, kSide, y + 36, 0);
    // A row without a note is 42 units high instead of 58. With a noted row first and a plain one
    // second, y goes 6, 64, 106, the rules lie at 60 and 102, and the scroll height becomes 126.
    const double height = row.note.empty() ? kRowHeight - kNoteHeight : kRowHeight;
    auto rule = app_.display().newRect(width / 2, y + height - 4, width - 2 * kSide, 1);
    list_->insert(rule);
    rule->setFillColor(kRule);
    drawn_.push_back(rule);
    y += height;
  }
  list_->setScrollHeight(y + 20);
}

}  // namespace screens
