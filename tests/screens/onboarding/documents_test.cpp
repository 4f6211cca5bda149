// The document upload on both of its screens: the rows the answers ask
// for, the camera, the reduction, the upload and the write, the
// completeness check and where it leads.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "tests/screens/onboarding/onboarding_run.hpp"

namespace {

using nlohmann::json;
using onboarding_testing::kNewGuard;
using onboarding_testing::OnboardingRun;

// Walks a guard's documents from the camera to the backend on two screens, documents and
// documents2. guardWith builds a user whose answers are all No except the named ones, and Upload
// signs that user in and opens a screen. A photo then becomes two files, the app's own picture and
// the part to send; the stored file's reference is written to the user with saveUser, and the
// local record follows. The fake backend leaves calls pending, so storeFile has to be answered and
// the app settled before there is a saveUser to answer.
json guardWith(std::initializer_list<const char*> yes) {
  json user = kNewGuard;
  user["answeredQuestions"] = true;
  // Each answer is set to No first, so the rows depend on the arguments and not on what kNewGuard
  // may hold.
  for (const char* store : {"haveGuardCard", "haveDL", "CPR", "LawEnforcement", "FireArm"}) user[store] = "No";
  for (const char* store : yes) user[store] = "Yes";
  return user;
}

// The prefix marks the name the backend gives the stored file: fileRef("cprimg.jpg") is named
// abc_cprimg.jpg, while the picture on the device is plain cprimg.jpg.
json fileRef(const std::string& name) {
  return {{"__type", "File"}, {"name", "abc_" + name}, {"url", "https://files.test/abc_" + name}};
}

// One whole app run, already past sign-in and standing on the given screen. A test that needs a
// fresh state builds another Upload.
struct Upload {
  Upload(const json& user, const std::string& screen, sim::SimConfig config = {}) : on(std::move(config)) {
    on.signIn(user);
    on.open(screen);
    // On arrival documents slides its directions over the rows, and they are closed here so that
    // the rows can be touched; documents2 is used without this step. The check is an EXPECT
    // because the return inside ASSERT is not allowed in a constructor.
    if (screen == "documents") {
      EXPECT_EQ(on.run.h.driver().overlayName(), "photos");
      on.press("photos-done");
    }
  }
  // Touches the row and hands the camera a photo of that size.
  void photograph(const std::string& row, int width = 300, int height = 400) {
    ASSERT_TRUE(on.run.h.tapId(row));
    // The photo is handed over after the tap, once the row has asked the camera for one; settling
    // then carries it through to the pending upload.
    on.run.h.ui().queuePhoto(width, height);
    on.run.h.settle();
  }
  // The whole capture of one kind, the backend answering.
  // The photo goes up as the row's upload file; the backend names it `file`.
  void upload(const std::string& row, const std::string& file) {
    photograph(row);
    // For the row cpr this is storeFile:cprupload.jpg; the app's own picture, cprimg.jpg, is not
    // the one sent.
    const std::string sent = "storeFile:" + row + "upload.jpg";
    ASSERT_TRUE(on.run.fake().isPending(sent)) << on.run.fake().pendingNames();
    ASSERT_TRUE(on.run.fake().answer(sent, fileRef(file)));
    on.run.h.settle();
    ASSERT_TRUE(on.run.fake().answer("saveUser", json::object()));
    on.run.h.settle();
  }
  // The result comes in the fixed order of this list, so it tells which rows are shown and not how
  // they are arranged; rowTop covers the arrangement.
  std::vector<std::string> captions() {
    std::vector<std::string> shown;
    for (const char* caption : {"Profile Picture", "Guard Card", "Driver's License / ID", "CPR Certification",
                                "Law Enforcement Shield", "Firearm License"}) {
      if (on.run.h.shows(caption)) shown.push_back(caption);
    }
    return shown;
  }
  double rowTop(const std::string& row) { return on.run.h.findId(row)->contentBounds().yMin; }

  OnboardingRun on;
};

TEST(Documents, TheRowsFollowTheAnswers) {
  // Row must stay an aggregate. Initialised in braces as below, the arrays behind the yes lists
  // live as long as rows does; a constructor taking the list would leave them dangling.
  struct Row {
    std::initializer_list<const char*> yes;
    std::vector<std::string> captions;
  };
  const Row rows[] = {
      {{}, {"Profile Picture"}},
      {{"haveGuardCard"}, {"Profile Picture", "Guard Card"}},
      {{"haveGuardCard", "CPR"}, {"Profile Picture", "Guard Card", "CPR Certification"}},
      {{"FireArm", "LawEnforcement", "haveDL"},
       {"Profile Picture", "Driver's License / ID", "Law Enforcement Shield", "Firearm License"}},
  };
  for (const Row& row : rows) {
    for (const char* screen : {"documents", "documents2"}) {
      SCOPED_TRACE(screen);
      Upload up(guardWith(row.yes), screen);
      EXPECT_EQ(up.captions(), row.captions);
      const double first = std::string(screen) == "documents" ? 90 : 74;
      EXPECT_DOUBLE_EQ(up.rowTop("profile"), first);
      // Just the case with three captions has all of these rows. They stand 54 units apart, at 90,
      // 144 and 198 or at 74, 128 and 182, with no gap left for a document that was not asked for.
      if (row.captions.size() == 3) {
        EXPECT_DOUBLE_EQ(up.rowTop("guardcard"), first + 54);
        EXPECT_DOUBLE_EQ(up.rowTop("cpr"), first + 108);
      }
      EXPECT_EQ(up.on.run.h.shows("Please upload the following documents."), std::string(screen) == "documents");
      EXPECT_EQ(up.on.run.h.shows("If you don't have these documents to hand you can hit SKIP and upload them later"),
                std::string(screen) == "documents");
      EXPECT_EQ(up.on.run.h.shows("If you upload new documents other than a new profile picture your account will go "
                                  "into temporary Approval mode."),
                std::string(screen) == "documents2");
    }
  }
}

TEST(Documents, TheSetIsCompleteOnlyWithEveryDocumentInAnyOrder) {
  // Sorted by the first string, as next_permutation needs: from the smallest order it reaches all
  // six and then returns false, which ends the loop.
  std::array<std::pair<std::string, std::string>, 3> kinds{{{"cpr", "cprimg.jpg"},
                                                            {"guardcard", "guardcardimg.jpg"},
                                                            {"profile", "profilepic.jpg"}}};
  do {
    SCOPED_TRACE(kinds[0].first + " " + kinds[1].first + " " + kinds[2].first);
    Upload up(guardWith({"haveGuardCard", "CPR"}), "documents");
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      up.upload(kinds[i].first, kinds[i].second);
      if (i + 1 < kinds.size()) {
        EXPECT_EQ(up.on.run.scene(), "documents");
        EXPECT_EQ(up.on.waitText(), "");
        // upload() has answered the document's own write, so a saveUser pending here would be the
        // uploadedPics write coming too early.
        EXPECT_FALSE(up.on.run.fake().isPending("saveUser"));
      }
    }
    // The last one: uploadedPics is saved, then the guard waits for approval.
    EXPECT_EQ(up.on.user()["uploadedPics"], true);
    // The flag is already true in the local record while its write is pending, unlike a document's
    // field, which appears there once its write is answered.
    ASSERT_TRUE(up.on.run.fake().isPending("saveUser"));
    EXPECT_EQ(up.on.run.fake().last("saveUser")->params, (json{{"uploadedPics", true}}));
    EXPECT_EQ(up.on.waitText(), "Uploading File...");
    ASSERT_TRUE(up.on.run.fake().answer("saveUser", json::object()));
    up.on.run.h.settle();
    EXPECT_EQ(up.on.run.scene(), "approval");
    EXPECT_EQ(up.on.waitText(), "") << "approval hides the wait overlay";
  } while (std::next_permutation(kinds.begin(), kinds.end()));
}

TEST(Documents, APhotoIsCutToTheFrameSavedUploadedAndLinked) {
  Upload up(guardWith({"haveGuardCard"}), "documents");
  up.photograph("guardcard", 800, 600);
  const auto& captures = up.on.run.h.ui().captures();
  ASSERT_EQ(captures.size(), 1u);
  // On the stage of 320 x 568 units the frame takes 0.8 of the width, 256 units, and 0.6 of the
  // height, 340.8, around the centre at 160, 284. At two pixels a unit this gives 512 x 681.6,
  // rounded to 682.
  EXPECT_DOUBLE_EQ(captures[0].area.width(), 256);
  EXPECT_DOUBLE_EQ(captures[0].area.height(), 0.6 * 568);
  EXPECT_DOUBLE_EQ(captures[0].area.center().x, 160);
  EXPECT_DOUBLE_EQ(captures[0].area.center().y, 284);
  EXPECT_DOUBLE_EQ(captures[0].quality, 0.8);
  EXPECT_EQ(captures[0].destination, up.on.documents() / "guardcardimg.jpg");
  EXPECT_EQ(captures[0].pixels, (port::PixelSize{512, 682})) << "at the device's full pixel resolution";
  EXPECT_FALSE(up.on.run.h.driver().findImage("camera.jpg", {.includeHidden = true})) << "the camera's photo is gone";

  // The thumbnail shows the saved file at once; the upload runs under the
  // wait overlay, its progress only logged.
  EXPECT_EQ(up.on.run.h.findId("guardcard-thumbnail")->describe(), "guardcardimg.jpg");
  EXPECT_EQ(up.on.waitText(), "Uploading File...");
  ASSERT_TRUE(up.on.run.fake().progress("storeFile:guardcardupload.jpg", 100, 200));
  up.on.run.h.settle();
  ASSERT_TRUE(up.on.run.fake().answer("storeFile:guardcardupload.jpg", fileRef("guardcardimg.jpg")));
  up.on.run.h.settle();
  const auto* save = up.on.run.fake().last("saveUser");
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->objectId, "g7");
  EXPECT_EQ(save->params, (json{{"GuardCard", fileRef("guardcardimg.jpg")}})) << "no approval change on documents";
  EXPECT_FALSE(up.on.user().contains("GuardCard")) << "only once written";
  ASSERT_TRUE(up.on.run.fake().answer("saveUser", json::object()));
  up.on.run.h.settle();
  EXPECT_EQ(up.on.user()["GuardCard"], fileRef("guardcardimg.jpg"));
}

TEST(Documents, TheUploadIsTheFramedPartAtThePhotosOwnResolution) {
  struct Case {
    const char* what;
    int width, height;           // the camera's photo
    double rotation;
    port::PixelSize uploaded;    // what the approver gets
  };
  // The screen's frame is 256 x 340.8 units (512 x 682 pixels on screen).
  const Case cases[] = {
      {"a 12-megapixel portrait: its long side brought to 2000", 3000, 4000, 0, {1502, 2000}},
      {"a small landscape webcam photo: turned, never enlarged", 640, 480, 90, {480, 639}},
  };
  // The frame's shape, 256 to 340.8, is slightly wider than 3 to 4, so both photos are cut at full
  // width. The portrait gives 3000 x 3993.75, and bringing the long side to 2000 makes the width
  // 1502. The webcam photo, turned to 480 x 640, gives 480 x 639 and keeps that size, being under
  // 2000.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Upload up(guardWith({"haveGuardCard"}), "documents");
    up.photograph("guardcard", c.width, c.height);
    ASSERT_EQ(up.on.run.h.ui().captures().size(), 1u);
    EXPECT_EQ(up.on.run.h.ui().captures()[0].pixels, (port::PixelSize{512, 682})) << "the app's own picture";
    const auto& cuts = up.on.run.h.ui().cuts();
    ASSERT_EQ(cuts.size(), 1u);
    EXPECT_EQ(cuts[0].rotation, c.rotation);
    EXPECT_EQ(cuts[0].pixels, c.uploaded);
    EXPECT_EQ(cuts[0].destination, up.on.documents() / "guardcardupload.jpg");
    EXPECT_DOUBLE_EQ(cuts[0].quality, 0.8);
    // The part is centred on the turned photo.
    const double turnedWidth = c.rotation == 0 ? c.width : c.height;
    // A turn by 90 degrees swaps the sides: 640 x 480 becomes 480 x 640, and the cut has its
    // centre at 240, 320.
    const double turnedHeight = c.rotation == 0 ? c.height : c.width;
    EXPECT_NEAR(cuts[0].area.center().x, turnedWidth / 2, 1e-9);
    EXPECT_NEAR(cuts[0].area.center().y, turnedHeight / 2, 1e-9);
    EXPECT_TRUE(up.on.run.fake().isPending("storeFile:guardcardupload.jpg")) << up.on.run.fake().pendingNames();
    EXPECT_EQ(up.on.run.h.findId("guardcard-thumbnail")->describe(), "guardcardimg.jpg");
  }
}

TEST(Documents, OnlyTheSignUpScreenCapsTheFrameAt600) {
  for (const char* screen : {"documents", "documents2"}) {
    SCOPED_TRACE(screen);
    sim::SimConfig wide;
    wide.screen = {2272, 1136};  // 2 pixels a unit, 1136 units wide
    Upload up(guardWith({}), screen, wide);
    up.photograph("profile");
    ASSERT_EQ(up.on.run.h.ui().captures().size(), 1u);
    const port::Rect area = up.on.run.h.ui().captures()[0].area;
    if (std::string(screen) == "documents") {
      EXPECT_DOUBLE_EQ(area.width(), 600);
      // Uncapped, the width would be 0.8 x 1136 = 908.8. Bringing it to 600 shrinks the height by
      // the same factor, from 340.8 to 225, so the frame keeps its shape.
      EXPECT_DOUBLE_EQ(area.height(), 0.6 * 568 * 600 / (0.8 * 1136));
    } else {
      EXPECT_DOUBLE_EQ(area.width(), 0.8 * 1136);
      EXPECT_DOUBLE_EQ(area.height(), 0.6 * 568);
    }
  }
}

TEST(Documents, ACancelledCameraChangesNothing) {
  Upload up(guardWith({"haveGuardCard"}), "documents");
  ASSERT_TRUE(up.on.run.h.tapId("guardcard"));
  // The tap did ask the camera, so the checks below are about the cancel and not about a touch
  // that missed.
  EXPECT_EQ(up.on.run.h.ui().photoRequests(), 1);
  up.on.run.h.ui().queueCameraCancel();
  up.on.run.h.settle();
  EXPECT_TRUE(up.on.run.h.ui().captures().empty());
  EXPECT_EQ(up.on.run.fake().count("storeFile"), 0);
  EXPECT_EQ(up.on.waitText(), "");
  EXPECT_EQ(up.on.run.h.findId("guardcard-thumbnail")->describe(), "placeholder_doc@2x.png");
  // The next touch takes a photo as before.
  up.upload("guardcard", "guardcardimg.jpg");
  EXPECT_TRUE(up.on.user().contains("GuardCard"));
}

TEST(Documents, AFileThatIsNoPictureIsRefusedAndTheEarlierPhotoKept) {
  // With CPR asked for as well, and no profile picture uploaded, neither upload in this test
  // completes the set, so the screen stays open.
  Upload up(guardWith({"haveGuardCard", "CPR"}), "documents");
  up.upload("guardcard", "guardcardimg.jpg");
  // Taken as a number, to compare with the count after the refused file, which must add nothing.
  const auto capturesBefore = up.on.run.h.ui().captures().size();

  ASSERT_TRUE(up.on.run.h.tapId("guardcard"));
  up.on.run.h.ui().queueNotAPicture();
  up.on.run.h.settle();
  ASSERT_NE(up.on.alert(), nullptr);
  EXPECT_EQ(up.on.alert()->spec.title, "Not a Picture");
  EXPECT_EQ(up.on.alert()->spec.message,
            "The file you chose is not a picture. Please choose a photo (JPEG or PNG) of the document.");
  EXPECT_EQ(up.on.alert()->spec.buttons, (std::vector<std::string>{"OK"}));
  EXPECT_EQ(up.on.run.h.ui().captures().size(), capturesBefore) << "nothing is cut or saved";
  EXPECT_EQ(up.on.run.fake().count("storeFile"), 1);
  EXPECT_EQ(up.on.run.h.findId("guardcard-thumbnail")->describe(), "guardcardimg.jpg") << "the earlier photo stays";
  EXPECT_EQ(up.on.user()["GuardCard"], fileRef("guardcardimg.jpg"));
  EXPECT_EQ(up.on.waitText(), "");

  // After OK the rows take photos again.
  ASSERT_TRUE(up.on.run.h.driver().pressAlertButton("OK"));
  up.on.run.h.settle();
  up.upload("cpr", "cprimg.jpg");
  EXPECT_TRUE(up.on.user().contains("CPRCard"));
}

TEST(Documents, AfterSignUpACredentialWithdrawsTheApproval) {
  // The guard card is the one document missing from this set, as the profile picture is on file.
  // So the first upload below leaves the set incomplete and the second completes it.
  json user = guardWith({"haveGuardCard"});
  user["uploadedPics"] = true;
  user["Approved"] = true;
  user["userPhoto"] = fileRef("profilepic.jpg");
  Upload up(user, "documents2");

  // A new profile picture: no approval change, no move.
  up.upload("profile", "profilepic.jpg");
  EXPECT_EQ(up.on.run.fake().last("saveUser")->params, (json{{"userPhoto", fileRef("profilepic.jpg")}}));
  EXPECT_EQ(up.on.run.scene(), "documents2");
  EXPECT_EQ(up.on.waitText(), "");
  EXPECT_EQ(up.on.run.h.findId("profile-thumbnail")->describe(), "profilepic.jpg");

  // A new guard card: Approved false, and with the set complete, approval.
  up.upload("guardcard", "guardcardimg.jpg");
  EXPECT_EQ(up.on.run.fake().last("saveUser")->params,
            (json{{"GuardCard", fileRef("guardcardimg.jpg")}, {"Approved", false}}));
  EXPECT_EQ(up.on.user()["Approved"], true) << "the record's copy is left to the next fetch";
  EXPECT_EQ(up.on.run.scene(), "approval");
  // One write for each of the two uploads; on documents a further one would follow for
  // uploadedPics.
  EXPECT_EQ(up.on.run.fake().count("saveUser"), 2) << "uploadedPics is not written here";
}

TEST(Documents, AFailedUploadOrWriteOffersRetry) {
  Upload up(guardWith({"haveGuardCard"}), "documents");
  up.photograph("guardcard");
  ASSERT_TRUE(up.on.run.fake().fail("storeFile:guardcardupload.jpg", "offline"));
  up.on.run.h.settle();
  ASSERT_NE(up.on.alert(), nullptr);
  EXPECT_EQ(up.on.alert()->spec.title, "Connection Error");
  EXPECT_EQ(up.on.alert()->spec.buttons, (std::vector<std::string>{"RETRY", "CANCEL"}));
  EXPECT_EQ(up.on.waitText(), "Uploading File...");
  ASSERT_TRUE(up.on.run.h.driver().pressAlertButton("RETRY"));
  up.on.run.h.settle();
  EXPECT_EQ(up.on.run.fake().count("storeFile:guardcardupload.jpg"), 2);
  EXPECT_EQ(up.on.run.h.ui().photoRequests(), 1) << "the same file again, no new photo";

  ASSERT_TRUE(up.on.run.fake().answer("storeFile:guardcardupload.jpg", fileRef("guardcardimg.jpg")));
  up.on.run.h.settle();
  ASSERT_TRUE(up.on.run.fake().fail("saveUser", "offline"));
  up.on.run.h.settle();
  ASSERT_TRUE(up.on.run.h.driver().pressAlertButton("RETRY"));
  up.on.run.h.settle();
  EXPECT_EQ(up.on.run.fake().count("saveUser"), 2);
  EXPECT_EQ(up.on.run.fake().count("storeFile"), 2) << "the write only";
  EXPECT_EQ(up.on.run.fake().last("saveUser")->params, (json{{"GuardCard", fileRef("guardcardimg.jpg")}}));

  // A suspend takes the alert away: the overlay goes, the rows stay usable.
  ASSERT_TRUE(up.on.run.fake().fail("saveUser", "offline"));
  up.on.run.h.settle();
  up.on.run.h.device().deliver(port::LifecycleEvent::Suspend);
  up.on.run.h.settle();
  EXPECT_EQ(up.on.waitText(), "");
  ASSERT_TRUE(up.on.run.h.tapId("guardcard"));
  // One request from the first photo and one from this touch, which shows that no overlay or alert
  // still swallows taps.
  EXPECT_EQ(up.on.run.h.ui().photoRequests(), 2);
}

TEST(Documents, EachArrivalShowsTheDirectionsAndThePhotosOnFile) {
  json user = guardWith({"haveGuardCard", "CPR"});
  user["userPhoto"] = fileRef("profilepic.jpg");
  user["GuardCard"] = fileRef("guardcardimg.jpg");
  user["Shield"] = fileRef("lawimg.jpg");  // not asked for: not downloaded
  Upload up(user, "documents");
  const auto& http = up.on.run.h.http();
  ASSERT_NE(http.last("GET", "/abc_profilepic.jpg"), nullptr);
  // The URL carries the backend's name with its prefix, and the file lands under the same fixed
  // name a fresh photo would get.
  EXPECT_EQ(http.last("GET", "/abc_profilepic.jpg")->request.downloadTo, up.on.documents() / "profilepic.jpg");
  ASSERT_NE(http.last("GET", "/abc_guardcardimg.jpg"), nullptr);
  EXPECT_EQ(http.last("GET", "/abc_guardcardimg.jpg")->request.downloadTo, up.on.documents() / "guardcardimg.jpg");
  EXPECT_EQ(http.count("GET", "/abc_lawimg.jpg"), 0);

  // SKIP leads back to thankyou; its documents button returns here, and the
  // directions slide up again after the fade.
  up.on.press("skip");
  ASSERT_EQ(up.on.run.scene(), "thankyou");
  ASSERT_TRUE(up.on.run.h.tapId("documents"));
  // A fixed step in place of settle, which would run on until the directions are up and so hide
  // the moment before them.
  up.on.run.step(600);
  EXPECT_EQ(up.on.run.scene(), "documents");
  EXPECT_EQ(up.on.run.h.driver().overlayName(), "") << "not before the fade has ended";
  up.on.run.h.settle();
  EXPECT_EQ(up.on.run.h.driver().overlayName(), "photos");
  EXPECT_TRUE(up.on.run.h.shows("Optimal way for photo capture. Please keep images as close to the center as "
                                "possible and take all pictures in portrait mode."));
}

}  // namespace
