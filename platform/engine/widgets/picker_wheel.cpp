/*
 * Builds columns of labels in a clipping box and scrolls them by touch. A column's labels hang in
 * one group whose y offset shows the selection: row n is in the middle when the group stands at
 * -(n - 1) * rowHeight. onTouch records a drag, moves the group with the finger and picks a row at
 * the end; settle stores the index at once and slides the group there. Columns are added only in
 * the constructor, so references to them stay valid through callbacks.
 */
#include "platform/engine/widgets/picker_wheel.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/stage.hpp"

namespace engine {

namespace {
constexpr double kTapSlop = 5;  // movement that still counts as a tap
}  // namespace

// Uses new because the constructor is private and make_shared could not call it. The wheel keeps a
// plain pointer to context.transitions, which must not be null and must outlive it.
std::shared_ptr<PickerWheel> PickerWheel::create(WidgetContext context, PickerWheelOptions options) {
  return std::shared_ptr<PickerWheel>(new PickerWheel(context, std::move(options)));
}

PickerWheel::PickerWheel(WidgetContext context, PickerWheelOptions options)
    : options_(std::move(options)), transitions_(context.transitions) {
  setId(options_.id);
  setPosition(options_.x, options_.y);
  // At least 1, since offsets are divided by the row height to find a row.
  options_.rowHeight = std::max(1.0, options_.rowHeight);
  options_.visibleRows = std::max(1, options_.visibleRows);

  double width = 0;
  for (const PickerColumn& spec : options_.columns) width += std::max(0.0, spec.width);
  height_ = options_.rowHeight * options_.visibleRows;
  left_ = -options_.anchorX * width;
  top_ = -options_.anchorY * height_;

  auto addCover = [&](const FrameRef& ref) {
    const int frame = ref.resolve(options_.sheet);
    if (frame == 0) return;
    auto cover = insert(widget_detail::frameImage(options_.sheet, frame, {width, height_}));
    cover->setPosition(left_ + width / 2, top_ + height_ / 2);
  };
  addCover(options_.backgroundFrame);

  auto box = insert(Container::create(width, height_));
  box->setAnchor(0, 0);
  box->setPosition(left_, top_);

  TextStyle style;
  style.font = options_.font;
  style.fontSize = options_.fontSize;
  style.color = options_.color;
  double columnLeft = 0;
  for (const PickerColumn& spec : options_.columns) {
    Column column;
    column.left = columnLeft;
    column.width = std::max(0.0, spec.width);
    column.labels = spec.labels;
    column.group = box->insert(Group::create());
    column.group->setX(columnLeft);
    style.align = spec.align;
    for (std::size_t row = 0; row < spec.labels.size(); ++row) {
      auto text = column.group->insert(Text::create(*context.measurer, spec.labels[row], style));
      double x = column.width / 2;
      if (spec.align == TextAlign::Left) {
        text->setAnchor(0, 0.5);
        x = options_.padding;
      } else if (spec.align == TextAlign::Right) {
        text->setAnchor(1, 0.5);
        x = column.width - options_.padding;
      }
      // The first label starts in the middle of the box. With height 160 and rows of 32, the third
      // stands at 80 + 64 = 144, and selecting index 3 moves the group by -64, which brings it to
      // 80.
      text->setPosition(x, height_ / 2 + static_cast<double>(row) * options_.rowHeight);
    }
    column.index = clampIndex(column, spec.startIndex);
    column.group->setY(offsetFor(column.index));
    columnLeft += column.width;
    columns_.push_back(std::move(column));
  }

  addCover(options_.overlayFrame);
  setTouchListener([this](const TouchEvent& event) { return onTouch(event); });
}

std::vector<PickerValue> PickerWheel::values() const {
  std::vector<PickerValue> result;
  result.reserve(columns_.size());
  for (const Column& column : columns_) {
    if (column.index == 0) {
      result.push_back({});
    } else {
      result.push_back({column.index, column.labels[static_cast<std::size_t>(column.index - 1)]});
    }
  }
  return result;
}

void PickerWheel::selectValue(int column, int index, bool animate) {
  if (column < 1 || column > columnCount()) return;
  // Ends a drag on this column, so the finger's later phases neither move it nor call onChange.
  if (drag_ && drag_->column == column) drag_.reset();
  Column& target = columns_[static_cast<std::size_t>(column - 1)];
  settle(target, clampIndex(target, index), animate);
}

std::string PickerWheel::describe() const {
  std::string text;
  for (const PickerValue& value : values()) {
    if (!text.empty()) text += " | ";
    text += value.label;
  }
  return text;
}

void PickerWheel::onStageChanged(Stage* stage) {
  Group::onStageChanged(stage);
  if (!drag_) return;
  // Off the stage the snap cannot run: put the column on its row at once.
  Column& column = columns_[static_cast<std::size_t>(drag_->column - 1)];
  drag_.reset();
  // At y = -70 with rows of 32, 70 / 32 = 2.19 rounds to 2, and adding 1 gives index 3. onChange
  // is not called on this path.
  const int nearest = static_cast<int>(std::lround(-column.group->y() / options_.rowHeight)) + 1;
  settle(column, clampIndex(column, nearest), false);
}

bool PickerWheel::onTouch(const TouchEvent& event) {
  const auto keep = shared_from_this();
  const port::Point local = contentToLocal({event.x, event.y});

  if (event.phase == TouchPhase::Began) {
    const int column = columnAt(local.x);
    if (column == 0) return true;
    Column& target = columns_[static_cast<std::size_t>(column - 1)];
    transitions_->cancelAll(*target.group);
    // The offset is read after any snap has been stopped, so the drag starts where the column
    // stands. The index already names the row that the snap was heading for.
    drag_ = Drag{event.id, column, target.index, target.group->y(), event.y, false};
    if (Stage* stage = this->stage()) stage->setFocus(event.id, this);
    return true;
  }
  if (!drag_ || drag_->touchId != event.id) return true;

  Column& column = columns_[static_cast<std::size_t>(drag_->column - 1)];
  const double dy = event.y - drag_->startY;
  if (std::abs(dy) > kTapSlop) drag_->moved = true;

  if (event.phase == TouchPhase::Moved) {
    // Ten rows of 32 allow offsets from -288 to 0, so a drag cannot pull the first or last row
    // past the middle.
    const double lowest = offsetFor(std::max(1, static_cast<int>(column.labels.size())));
    column.group->setY(std::clamp(drag_->startOffset + dy, lowest, 0.0));
    return true;
  }

  int index = 0;
  if (event.phase == TouchPhase::Ended && !drag_->moved) {
    // A tap: the row under the finger, counted from the selection row.
    const double fromMiddle = (local.y - top_ - height_ / 2) / options_.rowHeight;
    // With height 160 and top_ = -80, a tap at local y = 70 gives 70 / 32 = 2.19, two rows below
    // the selection. clampIndex catches a tap beyond the labels.
    index = column.index + static_cast<int>(std::lround(fromMiddle));
  } else {
    // Also reached when the touch is cancelled: the column goes to the nearest row and may still
    // report a change.
    index = static_cast<int>(std::lround(-column.group->y() / options_.rowHeight)) + 1;
  }
  const int indexBefore = drag_->indexBefore;
  const int columnNumber = drag_->column;
  // Cleared before settle and onChange, since the handler may select a row or take the wheel off
  // the stage.
  drag_.reset();
  settle(column, clampIndex(column, index), true);
  if (column.index != indexBefore && options_.onChange) options_.onChange(*this, columnNumber);
  return true;
}

int PickerWheel::columnAt(double localX) const {
  const double x = localX - left_;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    // A point on a shared border belongs to the column on its right.
    if (x >= columns_[i].left && x < columns_[i].left + columns_[i].width) {
      return static_cast<int>(i) + 1;
    }
  }
  return 0;
}

int PickerWheel::clampIndex(const Column& column, int index) const {
  // std::clamp needs its low bound not above its high one, so an empty column must leave first.
  if (column.labels.empty()) return 0;
  return std::clamp(index, 1, static_cast<int>(column.labels.size()));
}

void PickerWheel::settle(Column& column, int index, bool animate) {
  column.index = index;
  const double target = offsetFor(std::max(1, index));
  // An older snap would go on writing y against the new position. Off the stage a transition ends
  // without moving the group, hence the direct setY below.
  transitions_->cancelAll(*column.group);
  if (animate && options_.snapTime > 0 && column.group->stage() != nullptr) {
    TransitionOptions snap;
    snap.time = options_.snapTime;
    snap.easing = Easing::OutQuad;
    transitions_->to(column.group, {{Prop::Y, target}}, std::move(snap));
  } else {
    column.group->setY(target);
  }
}

}  // namespace engine
