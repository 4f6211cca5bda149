// The rules of the onboarding screens that need no screen: the job type
// from the answers, the photo's frame and fit, the star row, and the names
// of downloaded files.

#include <gtest/gtest.h>

#include "screens/onboarding/guard_answers.hpp"
#include "screens/onboarding/local_file_name.hpp"
#include "screens/onboarding/photo_fit.hpp"
#include "screens/onboarding/star_row.hpp"

namespace {

using nlohmann::json;

// Calls the screens' plain functions with tables of inputs, without an app or a device. The answer
// functions turn the session's user record into the fields to save and decide on eligibility; the
// others work out the photo's frame and scale, the images of the star row and the file name for a
// download. They keep no state between the calls tested here, so the rows can be changed or
// reordered freely.
TEST(GuardAnswers, JobTypeFollowsSuitAndFireArm) {
  // FireArm stands before Suit, so the row with both at Yes shows that a later Suit does not bring
  // the job type down from 3 to 2.
  const json questions = json::array({{{"store", "FireArm"}}, {{"store", "Suit"}}, {{"store", "Gender"}}});
  struct Row {
    json suit;
    json fireArm;
    int jobType;
  };
  // FireArm at Yes gives 3 whatever Suit says, Suit alone gives 2, anything else 1. The match is
  // exact, so yes and YES count as no Yes.
  const Row rows[] = {
      {"Yes", "Yes", 3}, {"Yes", "No", 2}, {"No", "No", 1}, {"No", "Yes", 3}, {nullptr, nullptr, 1}, {"yes", "YES", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.suit.dump() + " " + row.fireArm.dump());
    json user = {{"Gender", "Female"}};
    // A null in the table means the key is left out of the record altogether, which is how an
    // unanswered question looks.
    if (!row.suit.is_null()) user["Suit"] = row.suit;
    if (!row.fireArm.is_null()) user["FireArm"] = row.fireArm;
    const json fields = screens::answerFields(questions, user);
    EXPECT_EQ(fields["jobType"], row.jobType);
    EXPECT_EQ(fields["Gender"], "Female");
    EXPECT_EQ(fields.contains("Suit"), !row.suit.is_null()) << "an unanswered question sends nothing";
  }
}

TEST(GuardAnswers, NotesAndListsGoAsHeld) {
  const json questions = json::array({{{"store", "Language"}}, {{"store", "Meds"}}});
  // medstext belongs to no question in the list and is still sent along. Approved is true in the
  // record but goes out as false, so a submission always asks for a new approval.
  const json fields = screens::answerFields(
      questions, {{"Language", {"English", "Korean"}}, {"Meds", "Yes"}, {"medstext", "none"}, {"Approved", true}});
  EXPECT_EQ(fields, (json{{"Language", {"English", "Korean"}},
                          {"Meds", "Yes"},
                          {"jobType", 1},
                          {"medstext", "none"},
                          {"Approved", false},
                          {"answeredQuestions", true}}));
  // The notes are sent only when they are a text; a number under the same key is dropped.
  EXPECT_FALSE(screens::answerFields(questions, {{"medstext", 7}}).contains("medstext"));
}

// A missing answer is not a No: with just one of the two given, or with an empty record, the guard
// may go on.
TEST(GuardAnswers, EligibilityNeedsBothAnswersNo) {
  EXPECT_TRUE(screens::ineligible({{"haveGuardCard", "No"}, {"LawEnforcement", "No"}}));
  EXPECT_FALSE(screens::ineligible({{"haveGuardCard", "No"}}));
  EXPECT_FALSE(screens::ineligible({{"haveGuardCard", "No"}, {"LawEnforcement", "Yes"}}));
  EXPECT_FALSE(screens::ineligible(json::object()));
}

TEST(PhotoFit, TheFrameIsEightyBySixtyPercentCappedAt600OnRequest) {
  struct Row {
    port::Size visible;
    bool capped;
    port::Size frame;
  };
  // 320 x 0.8 = 256 and 568 x 0.6 = 340.8. The cap shrinks both sides alike: 1000 by 600 gives 800
  // by 360, and at width 600 the height falls to 360 x 600 / 800 = 270. A width of exactly 600 is
  // left as it is.
  const Row rows[] = {
      {{320, 568}, true, {256, 340.8}},
      {{320, 568}, false, {256, 340.8}},
      {{1000, 600}, true, {600, 270}},
      {{1000, 600}, false, {800, 360}},
      {{750, 1000}, true, {600, 600}},
  };
  for (const Row& row : rows) {
    const port::Size frame = screens::photoFrame(row.visible, row.capped);
    EXPECT_DOUBLE_EQ(frame.width, row.frame.width);
    EXPECT_DOUBLE_EQ(frame.height, row.frame.height);
  }
}

TEST(PhotoFit, ALandscapePhotoIsTurnedAndEveryPhotoCoversTheFrame) {
  struct Row {
    port::PixelSize photo;
    double rotation;
    double scale;
  };
  const port::Size frame{256, 340.8};
  // The scale is the larger of the two ratios, so the photo covers the frame and may run over on
  // one side. For the square, 256 / 1000 = 0.256 would leave the height short, so 340.8 / 1000 =
  // 0.3408 is used.
  const Row rows[] = {
      {{3024, 4032}, 0, 256.0 / 3024},   // portrait, the width decides
      {{4032, 3024}, 90, 256.0 / 3024},  // landscape: turned first, then as portrait
      {{1000, 1000}, 0, 0.3408},         // square: not turned, the height decides
      {{2000, 1000}, 90, 0.256},         // turned: 1000 wide, 2000 high
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.photo.width) + "x" + std::to_string(row.photo.height));
    const screens::PhotoPlacement placement = screens::fitPhoto(row.photo, frame);
    EXPECT_EQ(placement.rotation, row.rotation);
    EXPECT_DOUBLE_EQ(placement.scale, row.scale);
    // A quarter turn swaps the sides, so the width on screen comes from the photo's height when it
    // is turned.
    const double width = (row.rotation == 0 ? row.photo.width : row.photo.height) * placement.scale;
    const double height = (row.rotation == 0 ? row.photo.height : row.photo.width) * placement.scale;
    // The side that decides the scale should match the frame exactly; the small allowance absorbs
    // floating-point rounding.
    EXPECT_GE(width + 1e-9, frame.width);
    EXPECT_GE(height + 1e-9, frame.height);
  }
}

TEST(StarRow, FullHalfAndEmptyStars) {
  using Frames = std::array<const char*, 5>;
  const char* F = "star_3@2x";
  const char* H = "star_2@2x";
  const char* E = "star_1@2x";
  struct Row {
    double rating;
    Frames frames;
  };
  // Any fraction lights a half star, however small or large: 0.01 gives a half first star and 4.99
  // a half fifth. Ratings below 0 or above 5 end at the empty or the full row.
  const Row rows[] = {{0, {E, E, E, E, E}}, {3.2, {F, F, F, H, E}}, {4, {F, F, F, F, E}},  {4.5, {F, F, F, F, H}},
                      {5, {F, F, F, F, F}}, {0.01, {H, E, E, E, E}}, {4.99, {F, F, F, F, H}}, {7, {F, F, F, F, F}},
                      {-1, {E, E, E, E, E}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rating);
    const Frames frames = screens::starFrames(row.rating);
    // The texts are compared, not the pointers, as equal literals need not share an address.
    for (std::size_t i = 0; i < 5; ++i) EXPECT_STREQ(frames[i], row.frames[i]) << i;
  }
}

// Both the slash and the backslash end a directory part. The result is empty when nothing follows
// the last separator or when the name is just "..", so callers must be ready for an empty name.
TEST(LocalFileName, KeepsOnlyTheLastPartOfTheName) {
  EXPECT_EQ(screens::localFileName("abc_promo.png"), "abc_promo.png");
  EXPECT_EQ(screens::localFileName("../../documents/settings.dat"), "settings.dat");
  EXPECT_EQ(screens::localFileName("/etc/passwd"), "passwd");
  EXPECT_EQ(screens::localFileName("a\\b.png"), "b.png");
  EXPECT_EQ(screens::localFileName(".."), "");
  EXPECT_EQ(screens::localFileName("dir/"), "");
}

}  // namespace
