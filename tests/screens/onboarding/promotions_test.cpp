// The promotions: the column of rectangles and their pictures, the links,
// the drag that scrolls, RELOAD and its alert, and the open drawer.

#include <gtest/gtest.h>

#include "platform/engine/widgets/scroll_view.hpp"
#include "tests/screens/onboarding/onboarding_run.hpp"

namespace {

using nlohmann::json;
using onboarding_testing::kNewGuard;
using onboarding_testing::OnboardingRun;

// Shows promotions from the session on the real screen and checks their layout, links, scrolling
// and reload. promo() builds one record as the server would send it, and Promos signs a guard in,
// stores the list and opens the screen with the drawer marked as open. Pictures are fetched over
// the simulated HTTP, while RELOAD goes through the fake server and replaces the session's list.
// The drawer's state is shared through list_offset, 280 when open and 0 when closed, and it
// decides whether a tap acts or only closes the drawer.
json promo(double height, const std::string& name, const std::string& link) {
  return {{"promoactive", true},
          {"promoheight", height},
          {"promoimage", {{"__type", "File"}, {"name", name}, {"url", "https://files.test/" + name}}},
          {"promolink", link}};
}

struct Promos {
  explicit Promos(json promos) {
    json user = kNewGuard;
    user["Approved"] = true;
    on.signIn(user);
    // The list must be in the session before the screen opens, because the rectangles are built
    // from it on arrival.
    on.run.session().promo_data = std::move(promos);
    // Opened from the open drawer, over a screen that had faded in.
    on.open("approval");
    // Set directly instead of through the menu button, so the promotions screen arrives to a
    // drawer that already counts as open.
    on.run.session().list_offset = 280;
    on.open("promotions");
  }
  // The rectangles all share one id, so they are collected by a search over the whole screen.
  // Tests rely on the result following the order of the list.
  std::vector<engine::DisplayPtr> rects() {
    return on.run.h.driver().findAll([](const engine::DisplayObject& o) { return o.id() == "promotion"; });
  }
  engine::ScrollView& scroll() {
    // To be called only while the promotions screen is on show, since the result of the search is
    // dereferenced at once.
    return *std::dynamic_pointer_cast<engine::ScrollView>(on.run.h.findId("promotions"));
  }
  // A rectangle's top in the scroll area's content.
  double top(const engine::DisplayPtr& rect) { return rect->y() - rect->height() / 2; }
  const std::vector<std::string>& opened() { return on.run.h.ui().openedUrls(); }

  OnboardingRun on;
};

TEST(Promotions, EachPromotionIsADarkRectangleHalfItsHeightHigh) {
  Promos p(json::array({promo(400, "a.png", "https://a.test"), promo(300, "b.png", "https://b.test")}));
  EXPECT_EQ(p.on.content()->x(), 0) << "the screen slid back over the drawer";
  const auto rects = p.rects();
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_DOUBLE_EQ(rects[0]->height(), 200);
  EXPECT_DOUBLE_EQ(rects[1]->height(), 150);
  EXPECT_DOUBLE_EQ(rects[0]->width(), 315);
  EXPECT_DOUBLE_EQ(rects[0]->contentBounds().center().x, 160) << "centred across";
  EXPECT_DOUBLE_EQ(p.top(rects[0]), 10);
  // The first top of 10, plus its height of 200 and a gap of 10, gives 220.
  EXPECT_DOUBLE_EQ(p.top(rects[1]), 220);

  // The pictures go into the temporary directory under their names.
  const auto& http = p.on.run.h.http();
  ASSERT_NE(http.last("GET", "/a.png"), nullptr);
  EXPECT_EQ(http.last("GET", "/a.png")->request.downloadTo,
            p.on.run.h.device().directories().temporary / "a.png");
  ASSERT_NE(http.last("GET", "/b.png"), nullptr);

  // A tap opens the link in the browser.
  ASSERT_TRUE(p.on.run.h.driver().tap(*rects[1]));
  p.on.run.h.settle();
  EXPECT_EQ(p.opened(), std::vector<std::string>{"https://b.test"});
  EXPECT_FALSE(p.on.run.h.driver().findImage("no_promotions@2x"));
}

TEST(Promotions, APromotionWhosePictureFailsStaysARectangleWithItsLink) {
  // It starts with an empty list so that the failure can be set up before any picture is asked
  // for.
  Promos p(json::array());
  p.on.run.h.http().failWith("GET", "/a.png", "offline");
  p.on.run.session().promo_data = json::array({promo(400, "a.png", "https://a.test")});
  // The screen is already open, so the new list has to be drawn by calling fill_scroll() directly.
  p.on.run.app->scenes().currentAs<screens::Promotions>()->fill_scroll();
  p.on.run.h.settle();
  ASSERT_EQ(p.rects().size(), 1u);
  EXPECT_FALSE(p.on.run.h.driver().findImage("a.png"));
  ASSERT_TRUE(p.on.run.h.driver().tap(*p.rects()[0]));
  EXPECT_EQ(p.opened(), std::vector<std::string>{"https://a.test"});
}

TEST(Promotions, NoActivePromotionShowsTheEmptyPicture) {
  Promos p(json::array());
  EXPECT_TRUE(p.rects().empty());
  ASSERT_TRUE(p.on.run.h.driver().findImage("no_promotions@2x"));
}

TEST(Promotions, ADragScrollsAndOpensNothing) {
  json promos = json::array();
  // Five rectangles of 200 with gaps of 10 take up more than 1000 units, which leaves the column
  // room to scroll.
  for (int i = 0; i < 5; ++i) promos.push_back(promo(400, "p" + std::to_string(i) + ".png", "https://p.test"));
  Promos p(promos);
  // The drag starts on a rectangle with a link, where a touch wrongly taken for a tap would open
  // it.
  ASSERT_TRUE(p.on.run.h.driver().drag(*p.rects()[1], 0, -150));
  p.on.run.h.settle();
  // The position turns negative as the content moves up. The check is a bound and not the exact
  // 150 of the drag.
  EXPECT_LT(p.scroll().scrollPosition().y, -100);
  EXPECT_TRUE(p.opened().empty());
}

TEST(Promotions, WithTheDrawerOpenRelaodAndTouchesOnlyCloseIt) {
  Promos p(json::array({promo(400, "a.png", "https://a.test")}));
  p.on.press("menu");
  ASSERT_EQ(p.on.run.session().list_offset, 280);

  p.on.run.h.driver().tapAt(p.on.run.h.findId("reload")->contentBounds().center());
  p.on.run.h.settle();
  // The count is still 1, so the tap on RELOAD sent no query of its own.
  EXPECT_EQ(p.on.run.fake().count("queryObjects:promotions"), 1) << "the start-up's only";
  EXPECT_EQ(p.on.waitText(), "");
  EXPECT_EQ(p.on.run.session().list_offset, 0) << "the tap closed the drawer";
  // The tap on RELOAD closed the drawer, so it has to be opened again for the second half.
  p.on.press("menu");
  p.on.run.h.settle();
  ASSERT_EQ(p.on.run.session().list_offset, 280);

  // The promotion's left end still shows beside the drawer.
  const port::Rect rect = p.rects()[0]->contentBounds();
  // A rectangle 315 wide centred on 160 starts at 2.5. With the content 280 to the right that
  // becomes 282.5, and the tap lands 5 further in.
  ASSERT_LT(rect.xMin, 310);
  p.on.run.h.driver().tapAt({rect.xMin + 5, rect.center().y});
  p.on.run.h.settle();
  EXPECT_TRUE(p.opened().empty());
  EXPECT_EQ(p.on.run.session().list_offset, 0);
  EXPECT_EQ(p.on.content()->x(), 0);
}

TEST(Promotions, ReloadRetriesUntilTheQuerySucceeds) {
  Promos p(json::array({promo(400, "a.png", "https://a.test")}));
  p.on.press("reload");
  EXPECT_EQ(p.on.waitText(), "Loading Promos");
  const auto* query = p.on.run.fake().last("queryObjects:promotions");
  // The server is asked for active promotions only.
  EXPECT_EQ(query->params["where"], (json{{"promoactive", true}}));
  ASSERT_TRUE(p.on.run.fake().fail("queryObjects:promotions", "offline"));
  p.on.run.h.settle();
  ASSERT_NE(p.on.alert(), nullptr);
  EXPECT_EQ(p.on.alert()->spec.title, "Connection Error");
  EXPECT_EQ(p.on.alert()->spec.message, "Network error, please check you Internet connection and Retry");
  EXPECT_EQ(p.on.waitText(), "Loading Promos");
  // A failed reload must not clear the column; the old rectangles stay until a new list has
  // arrived.
  EXPECT_EQ(p.rects().size(), 1u) << "the list on show stays";

  ASSERT_TRUE(p.on.run.h.driver().pressAlertButton("RETRY"));
  p.on.run.h.settle();
  ASSERT_TRUE(p.on.run.fake().answerQuery(
      "promotions", json::array({promo(300, "b.png", "https://b.test"), promo(300, "c.png", "https://c.test")})));
  p.on.run.h.settle();
  EXPECT_EQ(p.on.waitText(), "");
  EXPECT_EQ(p.rects().size(), 2u);
  // Two and not three: the reply replaces the old list instead of being added to it.
  EXPECT_EQ(p.on.run.session().promo_data.size(), 2u);

  // Shown again: each active promotion once.
  p.on.open("approval");
  p.on.run.session().list_offset = 280;
  p.on.open("promotions");
  EXPECT_EQ(p.rects().size(), 2u);
}

}  // namespace
