/*
 * Runs the information screens inside the whole app and checks them by what is on display: texts,
 * page images, overlay and scene. The fixture swaps in the real screens and starts the app at the
 * menu; each test then goes to a scene and lets it settle before it looks. The policy pages open
 * as an overlay above the about screen, while the insurance page is a scene of its own. Both keep
 * their images in a scroll view with the same id, so one helper reads either.
 */
#include <gtest/gtest.h>

#include "platform/engine/widgets/scroll_view.hpp"
#include "screens/info/about.hpp"
#include "screens/info/insurance.hpp"
#include "tests/core/app_fixture.hpp"

namespace {

using app_testing::AppRun;
using nlohmann::json;

// The app at the menu with the real information screens in place of the
// placeholders.
struct InfoPages : ::testing::Test {
  // The scenes are added before the app starts. The lambdas reach for run.app only when a scene is
  // built, so it needn't exist yet when they are stored.
  InfoPages() {
    run.h.scenes().add("about", [this] { return std::make_unique<screens::About>(*run.app); });
    run.h.scenes().add("insurance", [this] { return std::make_unique<screens::Insurance>(*run.app); });
    run.startToMenu();
  }
  // The page images of the scroll view shown in front.
  std::vector<std::shared_ptr<engine::Image>> pages() {
    // Without a scroll view the list stays empty, so a test fails on the number of pages and not
    // on a null pointer. Children that aren't images are passed over, and the order of the rest is
    // the order of the pages.
    std::vector<std::shared_ptr<engine::Image>> images;
    const auto scroll = std::dynamic_pointer_cast<engine::ScrollView>(run.h.findId("pages"));
    if (!scroll) return images;
    for (const auto& child : scroll->content().children()) {
      if (auto image = std::dynamic_pointer_cast<engine::Image>(child)) images.push_back(image);
    }
    return images;
  }
  AppRun run;
};

const char* const kAboutParagraphs[] = {
    "Orvik Security is a network of licensed security guards in areas across the USA.",
    "Options include either armed or unarmed security professionals in smart (black button down shirt), casual "
    "(Security Polo) or professional attire (A conservative suit & tie).",
    "The members comprise of former military veterans, to current and retired law enforcement agents, as well as "
    "licensed security professionals.",
    "Because of the user friendly Orvik app, clients are able to request security coverage 24/7/365. A protector "
    "within 25 miles of that requested zip code will be ready to provide exceptional service.",
};

TEST_F(InfoPages, AboutTellsWhatTheServiceIs) {
  run.app->gotoScene("about");
  run.h.settle();
  EXPECT_EQ(run.app->qx().curtainAlpha(), 0);
  const double top = run.app->qx().ScreenTop;
  // Distances from the top of the screen, matched by index with kAboutParagraphs: a paragraph
  // added to one needs its entry in the other.
  const double tops[] = {80, 130, 214, 280};
  for (std::size_t i = 0; i < std::size(kAboutParagraphs); ++i) {
    const auto text = std::dynamic_pointer_cast<engine::Text>(run.h.find(kAboutParagraphs[i]));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->style().wrapWidth, 300);
    EXPECT_EQ(text->style().fontSize, 14);
    EXPECT_NEAR(text->contentBounds().yMin, top + tops[i], 0.01);
  }
  for (const char* id : {"menu", "cancel", "privacy", "terms"}) EXPECT_TRUE(run.h.findId(id)) << id;
}

TEST_F(InfoPages, AboutsButtonsOpenThePolicyPagesWhichCloseBackToIt) {
  struct Row {
    // The id of the button and also the name of the overlay it opens.
    const char* button;
    const char* first;  // the first page's image
    std::size_t count;
    double width;
    double height;
  };
  const Row table[] = {
      {"terms", "terms1.jpg", 25, 289.8, 391.8},
      {"privacy", "privacy1.png", 4, 329.5, 450.5},
      {"cancel", "cancel1.png", 1, 328.5, 268},
  };
  run.app->gotoScene("about");
  run.h.settle();
  // Held until the end, so the comparison after each page is between objects: a rebuilt screen
  // would have a new text, and this one's address can't be used again meanwhile.
  const auto aboutText = run.h.find(kAboutParagraphs[0]);
  for (const Row& row : table) {
    SCOPED_TRACE(row.button);
    ASSERT_TRUE(run.h.tapId(row.button));
    // A quarter of a second is part of the slide only, so the overlay has to carry its name before
    // it has come to rest.
    run.step(250);
    EXPECT_EQ(run.h.driver().overlayName(), row.button);  // sliding up
    run.h.settle();

    const auto images = pages();
    ASSERT_EQ(images.size(), row.count);
    // The last name follows from the first by putting the count in place of the 1: terms1.jpg with
    // 25 pages ends at terms25.jpg. With one page, as for cancel, both names are the same.
    EXPECT_EQ(images.front()->fill().name(), row.first);
    EXPECT_EQ(images.back()->fill().name(),
              std::string(row.first).replace(std::string(row.first).find('1'), 1, std::to_string(row.count)));
    for (std::size_t i = 0; i < images.size(); ++i) {
      EXPECT_EQ(images[i]->size().width, row.width);
      EXPECT_EQ(images[i]->size().height, row.height);
      // y is the middle of an image, so half the height is taken off to get its top edge. The
      // second terms page has its middle at 587.7; less 195.9 that is 391.8, exactly where the
      // first page ends.
      EXPECT_NEAR(images[i]->y() - row.height / 2, static_cast<double>(i) * row.height, 1e-9);
    }
    const auto scroll = std::dynamic_pointer_cast<engine::ScrollView>(run.h.findId("pages"));
    EXPECT_EQ(scroll->scrollHeight(), static_cast<double>(row.count) * row.height);
    EXPECT_EQ(scroll->scrollPosition().y, 0);  // from the top
    scroll->scrollToPosition(-200, 0);

    // The screen beneath takes no touches while the page is open.
    run.h.driver().tapAt({160, 300});
    run.h.settle();
    EXPECT_EQ(run.h.driver().overlayName(), row.button);

    ASSERT_TRUE(run.h.tapId("done"));
    run.h.settle();
    EXPECT_EQ(run.h.driver().overlayName(), "");
    EXPECT_EQ(run.scene(), "about");
    EXPECT_EQ(run.h.find(kAboutParagraphs[0]), aboutText);  // not built again
  }
}

// The page lies in the scene itself with no overlay to close, so the way out is the menu button,
// which moves the screen 280 units aside.
TEST_F(InfoPages, InsuranceShowsItsOnePageUnderTheMenuButton) {
  run.app->gotoScene("insurance");
  run.h.settle();
  EXPECT_EQ(run.app->qx().curtainAlpha(), 0);
  const auto images = pages();
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0]->fill().name(), "insurance.png");
  EXPECT_EQ(images[0]->size().width, 318);
  EXPECT_EQ(images[0]->size().height, 412.5);
  ASSERT_TRUE(run.h.tapId("menu"));
  EXPECT_EQ(run.session().list_offset, 280);
}

}  // namespace
