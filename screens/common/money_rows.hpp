#pragma once

#include <string>
#include <vector>

#include "core/app.hpp"
#include "platform/engine/group.hpp"
#include "platform/engine/text.hpp"
#include "platform/engine/widgets/scroll_view.hpp"

namespace screens {

// One row of a money list: the date and the amount on its first line, a
// detail (state, card, hours) and a note (the event) under them.
struct MoneyRow {
  std::string date;
  std::string amount;
  std::string detail;
  std::string note;
};

// A scrolling list of money rows (the Client's receipts, the Guard's
// earnings) between `top` and `bottom` of the group, or one centred notice
// in their place (loading, empty, failed).
class MoneyRows {
 public:
  MoneyRows(core::App& app, engine::Group& group, double top, double bottom, const std::string& listId);
  ~MoneyRows();
  MoneyRows(const MoneyRows&) = delete;
  MoneyRows& operator=(const MoneyRows&) = delete;

  // The rows, top down, with their ids `rowId` 1, 2, ...; none: `emptyText`.
  void showRows(const std::vector<MoneyRow>& rows, const std::string& rowId, const std::string& emptyText);
  // Only the notice.
  void showNotice(const std::string& text);

 private:
  void clear();
  engine::TextPtr addLine(const std::string& text, double size, port::Color color, double x, double y,
                          double anchorX);

  core::App& app_;
  engine::ScrollViewPtr list_;
  engine::TextPtr notice_;
  std::vector<engine::DisplayPtr> drawn_;
};

}  // namespace screens
