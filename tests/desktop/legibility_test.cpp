// The contrast check itself, on a stage of its own: it finds a text too
// faint for its ground, passes a legible one, weighs a large text by the
// lower figure, and leaves out a text under a modal layer.

#include <algorithm>

#include "desktop_fixture.hpp"
#include "legibility.hpp"
#include "platform/engine/display.hpp"

namespace desktop::testing {
namespace {

class Legibility : public DesktopTest {};

TEST_F(Legibility, FindsTheFaintTextsAndOnlyThose) {
  start(320, 480);
  const engine::Display& display = runtime_->display();
  engine::Group& layer = runtime_->sceneLayer();
  auto ground = display.newRect(160, 240, 320, 480, &layer);
  ground->setFillColor({22 / 255.0, 26 / 255.0, 38 / 255.0, 1});  // the dark navy
  auto cream = display.newRect(160, 120, 300, 200, &layer);
  cream->setFillColor({245 / 255.0, 240 / 255.0, 230 / 255.0, 1});

  const auto text = [&](const char* words, port::Color colour, double size, double y) {
    auto t = display.newText(words, {.font = "Roboto-Thin", .fontSize = size, .color = colour}, &layer);
    t->setPosition(160, y);
    return t;
  };
  text("White on cream", {1, 1, 1, 1}, 16, 60);                                  // 1.1:1
  text("Gold on cream", {206 / 255.0, 168 / 255.0, 121 / 255.0, 1}, 16, 100);    // 2:1
  text("Ink on cream", {14 / 255.0, 16 / 255.0, 24 / 255.0, 1}, 16, 140);        // legible
  text("Gold on navy", {206 / 255.0, 168 / 255.0, 121 / 255.0, 1}, 14, 300);     // legible
  text("Faded gold", {206 / 255.0, 168 / 255.0, 121 / 255.0, 0.3}, 14, 330);     // its alpha counts
  text("Large grey", {0.42, 0.42, 0.45, 1}, 30, 380);                            // 3.2:1, large
  text("Small grey", {0.42, 0.42, 0.45, 1}, 14, 420);                            // 3.2:1, small
  pulse();

  std::vector<IllegibleText> found = illegibleTexts(device_->window(), runtime_->stage());
  std::vector<std::string> names;
  for (const IllegibleText& t : found) names.push_back(t.text);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Faded gold", "Gold on cream", "Small grey", "White on cream"}))
      << describe(found);
  for (const IllegibleText& t : found) {
    if (t.text == "White on cream") {
      EXPECT_LT(t.ratio, 1.3);
    }
    EXPECT_EQ(t.needed, 4.5);
  }

  // Under a pop-up's shade the screen is not read.
  auto shade = display.newRect(160, 240, 320, 480, &layer);
  shade->setFillColor({0, 0, 0, 0.5});
  shade->setModal(true);
  pulse();
  EXPECT_TRUE(illegibleTexts(device_->window(), runtime_->stage()).empty());
}

}  // namespace
}  // namespace desktop::testing
