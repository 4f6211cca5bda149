#pragma once

#include <span>

#include "assets/sheet_descriptor.hpp"

namespace assets {

inline constexpr int kSheetCount = 9;

// The base descriptors of all sheets, sheet n at index n - 1. They are laid
// out once, on first use, and live for the rest of the run.
std::span<const SheetDescriptor> allSheets();

// The descriptor of sheet 1 to 9; null for any other number.
const SheetDescriptor* sheetInfo(int number);

const SheetDescriptor& sheet1gfx();
const SheetDescriptor& sheet2gfx();
const SheetDescriptor& sheet3gfx();
const SheetDescriptor& sheet4gfx();
const SheetDescriptor& sheet5gfx();
const SheetDescriptor& sheet6gfx();
const SheetDescriptor& sheet7gfx();
const SheetDescriptor& sheet8gfx();
const SheetDescriptor& sheet9gfx();

}  // namespace assets
