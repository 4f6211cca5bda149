/*
 * Lists the documents a guard has to photograph and takes each new photo through a chain of
 * callbacks: camera, screen capture for the thumbnail, full-resolution cut, file upload, then
 * saving the file's reference in the user record. The steps hand their data on through kind_,
 * upload_ and uploadFile_, which hold one photo at a time, so busy_ locks the rows while a chain
 * runs. signUp() chooses between two variants, which differ in layout and in what follows a saved
 * document. A failed upload or save offers a retry of that step alone.
 */
#include "screens/onboarding/documents.hpp"

#include <string>

#include "backend/encoding.hpp"
#include "core/record_fields.hpp"
#include "screens/common/screen_chrome.hpp"
#include "screens/onboarding/photo_fit.hpp"

namespace screens {
namespace {

constexpr port::Millis kFade = 400;
constexpr port::Millis kOverlaySlide = 500;
constexpr double kSignUpRowsTop = 90;  // below the screen's top
constexpr double kUpdateRowsTop = 74;
constexpr double kRowSpacing = 54;
constexpr double kCaptionWidth = 220;
constexpr double kCaptionBelow = 36;     // the caption's baseline, below the row's top
constexpr double kThumbnailRight = 90;   // of the centre line
constexpr double kThumbnailBelow = 27;
constexpr double kThumbnailSize = 46;
constexpr double kClipInset = 20;        // the clip's centre, from the row's left edge
constexpr double kTopTextAbove = 14;     // above the rows
constexpr double kBottomTextAboveBottom = 40;
constexpr double kJpegQuality = 0.8;
constexpr const char* kCameraFile = "camera.jpg";  // in the temporary directory

}  // namespace

void Documents::create(const engine::SceneEvent& /*event*/) {
  qx::QX& kit = app_.qx();
  engine::Container& content = makeContainer();
  addScreenChrome(app_, content, "D |2| O |2| C |2| U |2| M |2| E |2| N |2| T |2| S");
  if (signUp()) {
    addCornerButton(app_, content, Corner::TopLeft, 1, "skip_up@2x", "skip_down@2x", "skip",
                    [this] { app_.qx().FadeOut(kFade, "thankyou"); });
  } else {
    addMenuButton();
  }

  const double rowsTop = kit.ScreenTop + (signUp() ? kSignUpRowsTop : kUpdateRowsTop);
  if (signUp()) addEntryText(app_, content, kSignUpTop, 14, kit.ScreenCenterX, rowsTop - kTopTextAbove, {1, 1, 1, 1}, 300);
  // addRow replaces entries by id; clearing also drops those of kinds the answers no longer ask
  // for.
  thumbnails_.clear();
  double top = rowsTop;
  for (const DocumentKind* kind : requiredDocuments(app_.session().myData)) {
    // On sign-up the third row's top lies 90 + 2 * 54 = 198 units below the screen's top.
    addRow(*kind, top);
    top += kRowSpacing;
  }
  addEntryText(app_, content, signUp() ? kSignUpBottom : kUpdateBottom, 14, kit.ScreenCenterX,
               kit.ScreenBottom - kBottomTextAboveBottom, {1, 1, 1, 1}, 300);
}

// The tap handler and later kind_ keep the address of `kind`, so it has to outlive the screen, as
// the entries of kDocumentKinds do; a temporary copy would dangle.
void Documents::addRow(const DocumentKind& kind, double top) {
  const engine::Display& display = app_.display();
  qx::QX& kit = app_.qx();
  engine::Container& content = container();
  const auto* sheet = kit.mySheetsInfo[2];
  // Without the sheet both sizes are 0: the button is then centred on the row's top edge and the
  // clip stands 20 units right of the centre line.
  const double height = sheet != nullptr ? sheet->getFrameHeight("document_box_up@2x") : 0;
  const double width = sheet != nullptr ? sheet->getFrameWidth("document_box_up@2x") : 0;
  kit.buttonWidget(2, &content, kit.ScreenCenterX, top + height / 2, "document_box_up@2x", "document_box_down@2x",
                   [this, &kind](engine::Button&) { capture(kind); }, {.id = kind.id});
  content.insert(kit.qxImageRect(3, kit.ScreenCenterX - width / 2 + kClipInset, top + height / 2, "icon_attach_up@2x"));

  engine::TextStyle style;
  style.fontSize = 14;
  style.align = engine::TextAlign::Left;
  auto caption = display.newText(kind.caption, style, &content);
  caption->setAnchor(0, 1);
  caption->setPosition(kit.ScreenCenterX - kCaptionWidth / 2, top + kCaptionBelow);

  // The thumbnail covers 90 - 23 = 67 to 90 + 23 = 113 units right of the centre line, while the
  // caption starts 110 units left of it.
  auto thumbnail = display.newImageRect(kind.placeholder, kThumbnailSize, kThumbnailSize, &content);
  thumbnail->setPosition(kit.ScreenCenterX + kThumbnailRight, top + kThumbnailBelow);
  thumbnail->setId(std::string(kind.id) + "-thumbnail");
  thumbnails_[kind.id] = thumbnail;
}

void Documents::show(const engine::SceneEvent& event) {
  if (event.phase == engine::Phase::Will) {
    DrawerScreen::show(event);
    return;
  }
  // A chain that ended by leaving the screen, as the fade to `approval` does, leaves busy_ set;
  // without this reset the rows would ignore taps on the next visit.
  busy_ = false;
  loadPhotosOnFile();
  app_.qx().waitOff();
  if (signUp()) {
    // The directions slide up over the screen once it has faded in.
    app_.qx().FadeIn(kFade, viewLifetime().guard([this] {
      app_.scenes().showOverlay("photos",
                                {.effect = engine::SceneEffect::FromBottom, .time = kOverlaySlide, .isModal = true});
    }));
  } else {
    DrawerScreen::show(event);
  }
}

void Documents::loadPhotosOnFile() {
  const core::Record& user = app_.session().myData;
  for (const DocumentKind* kind : requiredDocuments(user)) {
    // onFile is asked first because operator[] on a const record needs the key to exist. A url
    // that is not a string skips the row, which keeps its placeholder.
    if (!onFile(user, *kind) || !user[kind->field]["url"].is_string()) continue;
    // The guard's own papers are private: the download goes with its session.
    const std::string url = user[kind->field]["url"].get<std::string>();
    app_.qx().LoadRemoteImage(thumbnails_[kind->id], kind->localFile, url, qx::Dir::Documents,
                              app_.backend().fileAccessHeaders(url));
  }
}

// Starts the chain for one row. Taps are dropped while busy_ is set, since a second one would
// change kind_ under the running chain and the photo would be saved in another document's field.
void Documents::capture(const DocumentKind& kind) {
  if (busy_) return;
  busy_ = true;
  kind_ = &kind;
  app_.device().nativeUi().takePhoto(app_.qx().pathOf(kCameraFile, qx::Dir::Temporary),
                                     viewLifetime().guard([this](const port::CameraResult& photo) {
                                       photoTaken(photo);
                                     }));
}

void Documents::photoTaken(const port::CameraResult& photo) {
  // A file that holds no picture is refused, and the row keeps the photo
  // it had.
  const bool readable = photo.taken && app_.device().imageInfo().pixelSize(photo.file).has_value();
  // Both signs of a bad file end here: the camera's own flag, and a file taken whose pixel size
  // cannot be read. busy_ is cleared only when the alert closes.
  if (photo.notAPicture || (photo.taken && !readable)) {
    app_.showAlert({kNotAPictureTitle, kNotAPicture, {"OK"}},
                   viewLifetime().guard([this](port::AlertResult) { busy_ = false; }));
    return;
  }
  // A cancelled camera changes nothing.
  if (!photo.taken || kind_ == nullptr) {
    busy_ = false;
    return;
  }
  qx::QX& kit = app_.qx();
  const port::Size visible{kit.ScreenRight - kit.ScreenLeft, kit.ScreenBottom - kit.ScreenTop};
  const port::Size frame = photoFrame(visible, signUp());
  const PhotoPlacement placement = fitPhoto({photo.pixelWidth, photo.pixelHeight}, frame);
  // Kept in a member because the cut is made in a later callback, when `photo` is gone. Cut and
  // screen capture use the same frame and placement, so both show the same part.
  upload_ = {photo.file, placement.rotation, uploadCut({photo.pixelWidth, photo.pixelHeight}, frame, placement)};

  // The photo is laid on the screen, centred, turned and scaled to cover
  // the frame, and the frame's area is captured at the device's full pixel
  // resolution.
  photo_ = app_.display().newImageRect(photo.file, photo.pixelWidth, photo.pixelHeight, &view());
  photo_->setPosition(kit.ScreenCenterX, kit.ScreenCenterY);
  photo_->setRotation(placement.rotation);
  photo_->setScale(placement.scale);
  // The frame's edges around the screen's centre: a frame 300 wide about a centre at x = 160 would
  // reach from 10 to 310.
  const port::Rect area{kit.ScreenCenterX - frame.width / 2, kit.ScreenCenterY - frame.height / 2,
                        kit.ScreenCenterX + frame.width / 2, kit.ScreenCenterY + frame.height / 2};
  app_.device().nativeUi().captureArea(area, kit.pathOf(kind_->localFile), kJpegQuality,
                                       viewLifetime().guard([this](const port::CaptureResult& result) {
                                         reduced(result);
                                       }));
}

void Documents::reduced(const port::CaptureResult& result) {
  // The photo was laid over the screen only for the capture, so it goes whether that succeeded or
  // not.
  if (photo_) photo_->removeSelf();
  photo_.reset();
  // The wait overlay is not up yet, so clearing busy_ is enough here; later failures end in
  // finishUpload, which takes the overlay down too.
  if (!result.ok) {
    app_.print("the photo could not be saved: " + result.error);
    busy_ = false;
    return;
  }
  thumbnails_[kind_->id]->setFill(engine::ImageFill::fromFile(app_.qx().pathOf(kind_->localFile)));
  app_.qx().waitOn(kUploading);
  // The approver reads the small print of a card: what is uploaded is the
  // same part of the photo at the photo's own resolution, not the screen's.
  port::PhotoCut cut{.source = upload_.source,
                     .rotation = upload_.rotation,
                     .area = upload_.cut.area,
                     .pixels = upload_.cut.pixels,
                     .quality = kJpegQuality,
                     .destination = app_.qx().pathOf(uploadFileOf(*kind_))};
  app_.device().nativeUi().cutPhoto(cut, viewLifetime().guard([this](const port::CaptureResult& cutDone) {
    // Without the cut (a device that cannot make one) the screen's picture
    // goes up instead.
    if (!cutDone.ok) app_.print("the photo could not be cut for the upload: " + cutDone.error);
    // Held in a member so that a retry of upload() sends the same file again without another photo
    // or cut.
    uploadFile_ = cutDone.ok ? uploadFileOf(*kind_) : kind_->localFile;
    upload();
  }));
}

// Differs from the kind's localFile, so the cut does not overwrite the picture the thumbnail
// shows: "guardcard" gives "guardcardupload.jpg" beside "guardcardimg.jpg".
std::string Documents::uploadFileOf(const DocumentKind& kind) { return std::string(kind.id) + "upload.jpg"; }

void Documents::upload() {
  app_.backend().storeFile(
      uploadFile_, viewLifetime().guard([this](const backend::Result& result) { uploaded(result); }),
      viewLifetime().guard([this](const backend::Progress& progress) {
        app_.print("uploaded " + std::to_string(progress.bytesSent) + " bytes");
      }));
}

void Documents::uploaded(const backend::Result& result) {
  const std::string name = core::textOf(result.response, "name");
  const std::string url = core::textOf(result.response, "url");
  // An answer that reports success but lacks the name or the url counts as a failure, because the
  // reference saved next is made of both.
  if (!result.ok() || name.empty() || url.empty()) {
    app_.print("the upload failed: " + (result.ok() ? std::string("no file reported") : result.errorText()));
    offerRetry([this] { upload(); });
    return;
  }
  saveDocument(backend::file(name, url));
}

void Documents::saveDocument(const core::Record& reference) {
  core::Record fields = {{kind_->field, reference}};
  // Outside sign-up a new credential withdraws the approval in the same save as its reference. A
  // new "Driver" photo sends Driver and Approved = false; a new profile picture sends userPhoto
  // alone.
  if (!signUp() && isCredential(*kind_)) fields["Approved"] = false;
  app_.backend().saveUser(core::textOf(app_.session().myData, "objectId"), fields,
                          viewLifetime().guard([this, reference](const backend::Result& result) {
                            documentSaved(result, reference);
                          }));
}

void Documents::documentSaved(const backend::Result& result, const core::Record& reference) {
  if (!result.ok()) {
    app_.print("error sending guarddata");
    // The file is already uploaded, so the retry repeats only the save; `reference` is captured by
    // value because this call has ended by then.
    offerRetry([this, reference] { saveDocument(reference); });
    return;
  }
  core::Record& user = app_.session().myData;
  // Entered only after the backend took it, as documentsComplete below judges by this record. With
  // two documents asked for, the first one saved keeps the guard on this screen and the second
  // moves on.
  user[kind_->field] = reference;
  if (signUp()) {
    if (!documentsComplete(user)) return finishUpload();
    user["uploadedPics"] = true;
    saveUploadedPics();
    return;
  }
  // A new profile picture leads to no new approval, so the guard stays here even when all
  // documents are on file.
  if (!isCredential(*kind_)) {
    thumbnails_[kind_->id]->setFill(engine::ImageFill::fromFile(app_.qx().pathOf(kind_->localFile)));
    return finishUpload();
  }
  if (!documentsComplete(user)) return finishUpload();
  app_.qx().FadeOut(kFade, "approval");
}

// A step of its own, so that its retry repeats neither the upload nor the saving of the reference.
void Documents::saveUploadedPics() {
  app_.backend().saveUser(core::textOf(app_.session().myData, "objectId"), {{"uploadedPics", true}},
                          viewLifetime().guard([this](const backend::Result& result) { uploadedPicsSaved(result); }));
}

void Documents::uploadedPicsSaved(const backend::Result& result) {
  if (!result.ok()) {
    app_.print("error sending guarddata");
    offerRetry([this] { saveUploadedPics(); });
    return;
  }
  // The wait overlay stays up until `approval` hides it.
  app_.qx().FadeOut(kFade, "approval");
}

// Adds the view's lifetime guard to both choices, so callers pass a plain lambda on `this`. busy_
// stays set while the question is open, which keeps kind_ and uploadFile_ unchanged for the retry.
void Documents::offerRetry(std::function<void()> retry) {
  // CANCEL leaves the documents as they were, ready for another try.
  app_.connectionErrorOrBack(viewLifetime().guard(std::move(retry)), viewLifetime().guard([this] { finishUpload(); }));
}

// Ends a chain that stays on this screen. Both steps belong together: with the overlay gone but
// busy_ still set, the rows would look ready and ignore every tap.
void Documents::finishUpload() {
  busy_ = false;
  app_.qx().waitOff();
}

}  // namespace screens
