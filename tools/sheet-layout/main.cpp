// sheet-layout [SHEET]: prints the base descriptors of all image sheets, or
// of the one numbered SHEET (1-9), as JSON on standard output. The art tool
// draws the frames at exactly these rectangles (doubled and quadrupled for
// the "@2x" and "@4x" images).

#include <charconv>
#include <iostream>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "assets/sheets.hpp"

namespace {

using Json = nlohmann::ordered_json;

// Turns one sheet's record into JSON. The ordered type keeps the keys in the order written here,
// so the output is stable from run to run.
Json toJson(const assets::SheetDescriptor& sheet) {
  const assets::SheetRecord& record = sheet.getSheet();
  Json frames = Json::array();
  Json frameIndex = Json::object();
  int number = 0;
  for (const assets::SheetFrame& frame : record.frames) {
    Json entry = {{"name", frame.name},   {"x", frame.x},          {"y", frame.y},
                  {"width", frame.width}, {"height", frame.height}};
    // The source keys appear only for frames that have trim data; a reader has to treat them as
    // optional.
    if (frame.trim) {
      entry["sourceX"] = frame.trim->sourceX;
      entry["sourceY"] = frame.trim->sourceY;
      entry["sourceWidth"] = frame.trim->sourceWidth;
      entry["sourceHeight"] = frame.trim->sourceHeight;
    }
    frames.push_back(std::move(entry));
    // Numbers count from 1 in the order of the frames array, so the first frame gets 1. If two
    // frames shared a name, the later number would win.
    frameIndex[frame.name] = ++number;
  }
  return {{"name", sheet.name()},
          {"number", sheet.number()},
          {"files",
           {sheet.imageFile(assets::Scale::base), sheet.imageFile(assets::Scale::x2),
            sheet.imageFile(assets::Scale::x4)}},
          {"sheet",
           {{"frames", std::move(frames)},
            {"sheetContentWidth", record.sheetContentWidth},
            {"sheetContentHeight", record.sheetContentHeight}}},
          {"frameIndex", std::move(frameIndex)}};
}

}  // namespace

// Exits with 2 on wrong arguments and 0 otherwise. The output is an array even for a single sheet,
// and it is printed only once complete, so a rejected argument leaves standard output empty.
int main(int argc, char** argv) {
  if (argc > 2) {
    std::cerr << "usage: sheet-layout [SHEET]\n";
    return 2;
  }
  Json out = Json::array();
  if (argc == 2) {
    const std::string_view arg = argv[1];
    int number = 0;
    const auto [end, error] = std::from_chars(arg.data(), arg.data() + arg.size(), number);
    const assets::SheetDescriptor* sheet =
        error == std::errc() && end == arg.data() + arg.size() ? assets::sheetInfo(number) : nullptr;
    if (sheet == nullptr) {
      std::cerr << "sheet-layout: no sheet " << arg << " (sheets are 1 to "
                << assets::kSheetCount << ")\n";
      return 2;
    }
    out.push_back(toJson(*sheet));
  } else {
    for (const assets::SheetDescriptor& sheet : assets::allSheets()) out.push_back(toJson(sheet));
  }
  std::cout << out.dump(2) << '\n';
  return 0;
}
