#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "assets/sheet_record.hpp"

namespace assets {

// The three scales each sheet image exists at.
enum class Scale { base, x2, x4 };

// "", "@2x" or "@4x": what a scaled file adds before ".png".
std::string_view scaleSuffix(Scale scale);

// A frame's number and its size in content units.
struct FrameData {
  int number = 0;
  int width = 0;
  int height = 0;

  friend bool operator==(const FrameData&, const FrameData&) = default;
};

// The descriptor of one image sheet ("sheet3gfx"): where each frame lies and
// which number each frame name has. Names are unique within a sheet.
class SheetDescriptor {
 public:
  SheetDescriptor(int number, SheetRecord record);

  int number() const { return number_; }
  // "sheet3gfx".
  const std::string& name() const { return name_; }
  // "gfx/sheet3gfx.png", or "gfx/sheet3gfx@2x.png" and so on.
  std::string imageFile(Scale scale = Scale::base) const;

  // The record the image sheet is created with.
  const SheetRecord& getSheet() const { return record_; }
  // The frame's number, from 1; nothing when the sheet has no such frame.
  std::optional<int> getFrameIndex(std::string_view frameName) const;
  // Number, width and height of the frame; all 0 for a name the sheet lacks.
  FrameData getFrameData(std::string_view frameName) const;
  int getFrameWidth(std::string_view frameName) const;
  int getFrameHeight(std::string_view frameName) const;

 private:
  int number_;
  std::string name_;
  SheetRecord record_;
  std::map<std::string, int, std::less<>> index_;
};

}  // namespace assets
