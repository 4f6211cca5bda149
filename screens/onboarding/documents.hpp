#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "backend/result.hpp"
#include "platform/port/native_ui.hpp"
#include "screens/common/drawer_screen.hpp"
#include "screens/onboarding/document_kinds.hpp"
#include "screens/onboarding/photo_fit.hpp"

namespace screens {

// The document upload, in its two forms:
// - `documents`, during the sign-up: SKIP back to `thankyou`, the photo
//   directions after each arrival, frames at most 600 units wide, and once
//   every document asked for is on file `uploadedPics` is saved and the
//   guard goes on to `approval`;
// - `documents2`, from the drawer after the sign-up: each new credential
//   withdraws the approval, and once all is on file the guard goes to
//   `approval`.
// Touching a row takes a photo with the camera, turns it to portrait,
// reduces it to the frame, saves it as the kind's local file, uploads it
// and links it to the guard's record.
class Documents final : public DrawerScreen {
 public:
  enum class Form { SignUp, Update };

  static constexpr const char* kUploading = "Uploading File...";
  static constexpr const char* kNotAPictureTitle = "Not a Picture";
  static constexpr const char* kNotAPicture =
      "The file you chose is not a picture. Please choose a photo (JPEG or PNG) of the document.";
  static constexpr const char* kSignUpTop = "Please upload the following documents.";
  static constexpr const char* kSignUpBottom =
      "If you don't have these documents to hand you can hit SKIP and upload them later";
  static constexpr const char* kUpdateBottom =
      "If you upload new documents other than a new profile picture your account will go into temporary Approval "
      "mode.";

  Documents(core::App& app, Form form) : DrawerScreen(app), form_(form) {}

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;

  // The capture of one kind, from the camera to the record.
  void capture(const DocumentKind& kind);

 private:
  bool signUp() const { return form_ == Form::SignUp; }
  void addRow(const DocumentKind& kind, double top);
  void loadPhotosOnFile();
  void photoTaken(const port::CameraResult& photo);
  void reduced(const port::CaptureResult& result);
  void upload();
  // The upload's file of a kind, in the documents directory: its row id
  // followed by "upload.jpg".
  static std::string uploadFileOf(const DocumentKind& kind);
  void uploaded(const backend::Result& result);
  void saveDocument(const core::Record& reference);
  void documentSaved(const backend::Result& result, const core::Record& reference);
  void saveUploadedPics();
  void uploadedPicsSaved(const backend::Result& result);
  // The connection-error alert whose RETRY runs `retry`; an alert that a
  // suspend took away hides the wait overlay and leaves the rows to touch.
  void offerRetry(std::function<void()> retry);
  void finishUpload();

  Form form_;
  std::map<std::string, engine::ImagePtr> thumbnails_;  // by kind id
  const DocumentKind* kind_ = nullptr;  // the kind being captured or uploaded
  engine::ImagePtr photo_;              // the camera's picture while it is reduced
  bool busy_ = false;                   // from the camera to the end of the write
  struct PendingUpload {
    std::filesystem::path source;  // the camera's photo
    double rotation = 0;
    UploadCut cut;
  };
  PendingUpload upload_;     // what is cut of the photo for the upload
  std::string uploadFile_;   // what storeFile sends
};

}  // namespace screens
