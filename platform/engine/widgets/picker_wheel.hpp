#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/group.hpp"
#include "platform/engine/shapes.hpp"
#include "platform/engine/text.hpp"
#include "platform/engine/transitions.hpp"
#include "platform/engine/widgets/widget_support.hpp"

namespace engine {

class PickerWheel;

struct PickerColumn {
  std::vector<std::string> labels{};
  double width = 100;
  TextAlign align = TextAlign::Center;
  int startIndex = 1;  // from 1
};

struct PickerValue {
  int index = 0;  // from 1; 0 for a column without labels
  std::string label{};
  friend bool operator==(const PickerValue&, const PickerValue&) = default;
};

struct PickerWheelOptions {
  std::string id = "pickerWheel";
  double x = 0;
  double y = 0;
  double anchorX = 0.5;
  double anchorY = 0.5;
  std::vector<PickerColumn> columns{};
  double rowHeight = 32;
  int visibleRows = 5;  // the middle one is the selection
  // Frames stretched over the whole wheel, behind and over the columns.
  SheetPtr sheet{};
  FrameRef backgroundFrame{};
  FrameRef overlayFrame{};
  std::string font = TextStyle{}.font;
  double fontSize = 20;
  port::Color color{0, 0, 0, 1};
  double padding = 8;  // between a left/right-aligned label and its column's edge
  port::Millis snapTime = 150;
  // After a touch has left a column on another row.
  std::function<void(PickerWheel&, int column)> onChange{};
};

// Columns of labels that scroll vertically in a clipping box; the row in the
// middle is each column's selection. A drag scrolls one column and settles on
// the nearest row when the finger lifts; a tap on a row selects it. Columns
// and rows are numbered from 1.
class PickerWheel : public Group {
 public:
  static std::shared_ptr<PickerWheel> create(WidgetContext context, PickerWheelOptions options);

  // For each column, its selected row.
  std::vector<PickerValue> values() const;
  // Selects a row of a column (clamped to its rows); no onChange call.
  void selectValue(int column, int index, bool animate = false);

  int columnCount() const { return static_cast<int>(columns_.size()); }
  double rowHeight() const { return options_.rowHeight; }
  // The group of a column's labels; it moves up as the selection goes down.
  const GroupPtr& columnGroup(int column) const { return columns_.at(column - 1).group; }

  const char* kind() const override { return "pickerWheel"; }
  std::string describe() const override;

 private:
  PickerWheel(WidgetContext context, PickerWheelOptions options);
  struct Column {
    GroupPtr group;
    double left = 0;
    double width = 0;
    std::vector<std::string> labels;
    int index = 0;
  };
  struct Drag {
    int touchId = 0;
    int column = 0;  // from 1
    int indexBefore = 0;
    double startOffset = 0;
    double startY = 0;
    bool moved = false;
  };

  void onStageChanged(Stage* stage) override;
  bool onTouch(const TouchEvent& event);
  int columnAt(double localX) const;
  int clampIndex(const Column& column, int index) const;
  double offsetFor(int index) const { return -(index - 1) * options_.rowHeight; }
  void settle(Column& column, int index, bool animate);

  PickerWheelOptions options_;
  Transitions* transitions_;
  double left_ = 0;  // top-left corner of the wheel, in its own coordinates
  double top_ = 0;
  double height_ = 0;
  std::vector<Column> columns_;
  std::optional<Drag> drag_;
};

using PickerWheelPtr = std::shared_ptr<PickerWheel>;

}  // namespace engine
