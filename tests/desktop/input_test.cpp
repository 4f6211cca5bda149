// What the user does in the window reaches the app: taps, typing, alerts.

#include <vector>

#include <fstream>

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QCameraDevice>
#include <QMediaDevices>
#include <QStandardPaths>
#include <QImageReader>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include "desktop_fixture.hpp"
#include "platform/qt/media/photo_taker.hpp"

namespace desktop::testing {
namespace {

// Drives a real window, its native controls and its dialogs with Qt's test events, and checks what
// comes back through the app's ports: touches, edits, alert answers, captures and photos.
// Callbacks append to vectors local to the test, and where an answer comes later, processUntil
// runs the loop before the vector is read. After the stage is changed, pulse() is called before
// the window or a control is examined. The photo cutting at the end needs no device and works on
// files alone.
class Input : public DesktopTest {
 protected:
  void SetUp() override { start(640, 960); }  // two pixels a content unit
};

TEST_F(Input, TapInContentUnitsReachesTheListenerUnderIt) {
  const engine::Display& display = runtime_->display();
  std::vector<engine::TouchPhase> left;
  std::vector<engine::TouchPhase> right;
  std::vector<port::Point> where;
  auto a = display.newRect(80, 100, 60, 40, &runtime_->sceneLayer());
  auto b = display.newRect(240, 100, 60, 40, &runtime_->sceneLayer());
  a->setTouchListener([&](const engine::TouchEvent& e) {
    left.push_back(e.phase);
    where.push_back({e.x, e.y});
    return true;
  });
  b->setTouchListener([&](const engine::TouchEvent& e) {
    right.push_back(e.phase);
    return true;
  });
  pulse();

  // Shapes are placed by their centre, so the left one spans x 50 to 110 and y 80 to 120, and the
  // right one starts at x 210. The point is off the left one's centre on purpose: a listener told
  // the shape's centre (80, 100) instead of the finger's place would fail the checks below.
  const QPoint at = toWidget({90, 105});
  QTest::mousePress(&device_->window(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(&device_->window(), Qt::LeftButton, {}, at);

  // Exactly two phases: a press and release at one point must not report a move between them.
  EXPECT_EQ(left, (std::vector{engine::TouchPhase::Began, engine::TouchPhase::Ended}));
  EXPECT_TRUE(right.empty());
  ASSERT_FALSE(where.empty());
  EXPECT_NEAR(where.front().x, 90, 1);
  EXPECT_NEAR(where.front().y, 105, 1);
}

TEST_F(Input, TextFieldStandsAtItsPlaceAndReportsTyping) {
  auto field = runtime_->display().newTextField(160, 100, 200, 30, &runtime_->sceneLayer());
  std::vector<port::TextEditEvent> events;
  field->control().setListener([&](const port::TextEditEvent& e) { events.push_back(e); });
  field->control().setPlaceholder("Email");
  field->control().setKeyboard(port::KeyboardType::Email);
  pulse();

  auto* edit = device_->window().findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->isVisible());
  EXPECT_EQ(edit->placeholderText(), QStringLiteral("Email"));
  EXPECT_TRUE(edit->inputMethodHints() & Qt::ImhEmailCharactersOnly);
  // The field's centre (160, 100) and size 200 x 30 give the edges 60, 85, 260 and 115. At two
  // pixels a unit that is a widget 400 x 60 pixels large at (120, 170).
  EXPECT_EQ(edit->geometry(), device_->window().contentRectToWidget({60, 85, 260, 115}).toAlignedRect());

  QTest::keyClicks(edit, "ann@example.com");
  QTest::keyClick(edit, Qt::Key_Return);
  // Waits for the submission to be the last event, so the edits typed before it have been heard by
  // the time they are counted.
  ASSERT_TRUE(processUntil([&] {
    return !events.empty() && events.back().phase == port::TextEditEvent::Phase::Submitted;
  }));
  EXPECT_EQ(field->control().text(), "ann@example.com");
  EXPECT_EQ(events.back().text, "ann@example.com");
  auto changed = std::count_if(events.begin(), events.end(), [](const auto& e) {
    return e.phase == port::TextEditEvent::Phase::Changed;
  });
  EXPECT_EQ(changed, 15);  // one a character

  // The app's own setText is not an edit.
  events.clear();
  field->control().setText("other");
  // An unwanted event could still be on its way, so the loop runs a little before the list is
  // found empty.
  processUntil([] { return false; }, 50);
  EXPECT_TRUE(events.empty());

  // Leaving the stage hides the control.
  field->removeSelf();
  // The control follows its node only once the stage has been pulsed. The local field still holds
  // the node, and the check below counts on the widget being hidden, not deleted.
  pulse();
  EXPECT_FALSE(edit->isVisible());
}

TEST_F(Input, NumericFieldTakesDigitsOnly) {
  auto field = runtime_->display().newTextField(160, 100, 200, 30, &runtime_->sceneLayer());
  field->control().setKeyboard(port::KeyboardType::Numeric);
  pulse();
  auto* edit = device_->window().findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  QTest::keyClicks(edit, "4a2-7");
  // The letter and the minus are dropped one by one, and the digits around them stay in their
  // order; a bad key does not spoil the rest of the entry.
  EXPECT_EQ(field->control().text(), "427");
}

struct AlertCase {
  // Becomes the end of the generated test's name, so it must be unique among the cases and hold
  // only letters, digits and underscores.
  const char* name;
  const char* press;  // the button's label, or null to dismiss
  // Counted from one in the order the labels are given to showAlert, so "Cancel", the third, is 3.
  // Zero is left for an alert closed without a button.
  int expected;
};

class Alert : public DesktopTest, public ::testing::WithParamInterface<AlertCase> {
 protected:
  void SetUp() override { start(320, 480); }
};

INSTANTIATE_TEST_SUITE_P(Answers, Alert,
                         ::testing::Values(AlertCase{"first", "Yes", 1},
                                           AlertCase{"last", "Cancel", 3},
                                           AlertCase{"dismissed", nullptr, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_P(Alert, AnswersWithTheButtonsIndex) {
  std::vector<int> answers;
  const port::AlertId id = device_->nativeUi().showAlert(
      {"Leave?", "Your changes are kept.", {"Yes", "No", "Cancel"}},
      [&](port::AlertResult r) { answers.push_back(r.buttonIndex); });

  QMessageBox* box = device_->nativeUi().alerts().box(id);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  std::vector<QString> labels;
  for (QAbstractButton* button : box->buttons()) labels.push_back(button->text());
  EXPECT_EQ(labels.size(), 3u);

  if (GetParam().press != nullptr) {
    QAbstractButton* target = nullptr;
    // Found by its label and not by its position, because Qt may arrange the buttons of a message
    // box in the platform's own order.
    for (QAbstractButton* button : box->buttons()) {
      if (button->text() == QString::fromUtf8(GetParam().press)) target = button;
    }
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton);
  } else {
    device_->nativeUi().dismissAlert(id);
    EXPECT_TRUE(answers.empty());  // never inside the app's own call
  }
  ASSERT_TRUE(processUntil([&] { return !answers.empty(); }));
  // Leaves time for a second answer, as closing the box could bring one after the click. Comparing
  // with a list of one value then shows that the alert answered exactly once.
  processUntil([] { return false; }, 50);
  EXPECT_EQ(answers, std::vector<int>{GetParam().expected});
  EXPECT_EQ(device_->nativeUi().alerts().box(id), nullptr);
}

TEST_F(Input, CaptureAreaWritesAJpegAtFullResolution) {
  auto rect = runtime_->display().newRect(60, 35, 100, 50, &runtime_->sceneLayer());
  rect->setFillColor({0, 0.8, 0, 1});
  const auto file = temp() / "capture.jpg";
  std::vector<port::CaptureResult> results;
  // The area is given by its edges, 10 to 110 across and 10 to 60 down, which is just what the
  // rectangle centred on (60, 35) covers. The picture is therefore green throughout.
  device_->nativeUi().captureArea({10, 10, 110, 60}, file, 0.9,
                                  [&](port::CaptureResult r) { results.push_back(r); });
  ASSERT_TRUE(processUntil([&] { return !results.empty(); }));
  ASSERT_TRUE(results.front().ok) << results.front().error;

  QImageReader reader(QString::fromStdString(file.string()));
  EXPECT_EQ(reader.format(), QByteArray("jpeg"));
  EXPECT_EQ(reader.size(), QSize(200, 100));  // 100 x 50 units at two pixels a unit
  const QImage image = reader.read();
  const QColor centre(image.pixel(100, 50));
  // The fill's green of 0.8 is 204 of 255. JPEG does not keep colours exactly, so the limits leave
  // room on either side.
  EXPECT_LT(centre.red(), 30);
  EXPECT_GT(centre.green(), 180);
}

TEST_F(Input, CaptureOfAnEmptyAreaFails) {
  std::vector<port::CaptureResult> results;
  // The left and right edges are both 10, so the area is 50 units high but has no width. The
  // failure is reported through the callback like any other result, and no file is left behind.
  device_->nativeUi().captureArea({10, 10, 10, 60}, temp() / "none.jpg", 0.9,
                                  [&](port::CaptureResult r) { results.push_back(r); });
  ASSERT_TRUE(processUntil([&] { return !results.empty(); }));
  EXPECT_FALSE(results.front().ok);
  EXPECT_FALSE(std::filesystem::exists(temp() / "none.jpg"));
}

class PhotoFromFile : public DesktopTest {
 protected:
  void SetUp() override { start(375, 667, {375, 667}); }

  // Opens the dialog, picks `file` in it, and waits for the answer.
  port::CameraResult pick(const std::filesystem::path& file) {
    PhotoTaker& taker = device_->nativeUi().photoTaker();
    std::vector<port::CameraResult> results;
    taker.take(temp() / "camera.jpg", [&](port::CameraResult r) { results.push_back(r); });
    // The cast gives null for any dialog that is not a file dialog, as well as for none.
    auto* dialog = qobject_cast<QFileDialog*>(taker.dialog());
    if (dialog == nullptr) {
      // An ASSERT would not compile here, since it returns without a value and this method has to
      // return a result.
      ADD_FAILURE() << "no file dialog";
      return {};
    }
    dialog->selectFile(QString::fromStdString(file.string()));
    // The call is virtual, so QFileDialog's own accept still runs and takes in the selected file.
    static_cast<QDialog*>(dialog)->accept();  // QFileDialog keeps its override protected
    if (!processUntil([&] { return !results.empty(); })) ADD_FAILURE() << "no answer";
    return results.empty() ? port::CameraResult{} : results.front();
  }
};

TEST_F(PhotoFromFile, TheDialogFitsTheWindowOpensOnPicturesAndSaysItTakesAFile) {
  // The file dialog is expected only where there is no camera to take the photo with.
  if (!QMediaDevices::videoInputs().isEmpty()) GTEST_SKIP() << "this machine has a camera";
  PhotoTaker& taker = device_->nativeUi().photoTaker();
  taker.take(temp() / "camera.jpg", [](port::CameraResult) {});
  auto* dialog = qobject_cast<QFileDialog*>(taker.dialog());
  ASSERT_NE(dialog, nullptr);
  processUntil([] { return false; }, 50);
  QWidget* window = dialog->parentWidget()->window();
  EXPECT_LE(dialog->width(), window->width());
  EXPECT_LE(dialog->height(), window->height());
  EXPECT_TRUE(dialog->windowTitle().contains("from a file")) << dialog->windowTitle().toStdString();
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  const QString opened = dialog->directory().absolutePath();
  // The home folder is accepted too, for a machine where the pictures folder cannot be used.
  EXPECT_TRUE(opened == QDir(pictures).absolutePath() || opened == QDir::home().absolutePath())
      << opened.toStdString();
  EXPECT_NE(opened, QDir::current().absolutePath()) << "not the folder the app was started in";
  dialog->reject();
  // Lets the taker let go of its dialog before the fixture is taken down.
  processUntil([&] { return taker.dialog() == nullptr; });
}

TEST_F(PhotoFromFile, APictureIsSavedAndAnythingElseIsNoPicture) {
  if (!QMediaDevices::videoInputs().isEmpty()) GTEST_SKIP() << "this machine has a camera";
  const auto picture = temp() / "card.png";
  QImage image(120, 80, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  ASSERT_TRUE(image.save(QString::fromStdString(picture.string())));
  const port::CameraResult taken = pick(picture);
  EXPECT_TRUE(taken.taken);
  EXPECT_FALSE(taken.notAPicture);
  EXPECT_EQ(taken.pixelWidth, 120);
  EXPECT_EQ(taken.pixelHeight, 80);

  // A text file named like a picture.
  const auto text = temp() / "notes.jpg";
  // The unnamed stream is destroyed at the end of this statement, which writes out and closes the
  // file before the dialog picks it.
  std::ofstream(text) << "not a picture at all";
  const port::CameraResult refused = pick(text);
  EXPECT_FALSE(refused.taken);
  // Tells a file that cannot be read as a picture apart from a photo that was simply not taken.
  EXPECT_TRUE(refused.notAPicture);
}

TEST(PhotoCutTest, TurnsCutsAndScalesThePhotoAtItsOwnResolution) {
  const auto dir = std::filesystem::temp_directory_path() / "photo-cut-test";
  // Does not mind a folder that is already there, such as one left by a run that stopped at an
  // ASSERT before the removal at the end.
  std::filesystem::create_directories(dir);
  // A landscape photo: its left half red, its right half blue.
  QImage photo(400, 300, QImage::Format_RGB32);
  photo.fill(Qt::blue);
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 200; ++x) photo.setPixel(x, y, qRgb(255, 0, 0));
  }
  const auto source = dir / "photo.png";
  ASSERT_TRUE(photo.save(QString::fromStdString(source.string())));

  // Turned clockwise it is 300 x 400 with red on top; its top half, at
  // half size.
  const port::PhotoCut cut{.source = source,
                           .rotation = 90,
                           .area = {0, 0, 300, 200},
                           .pixels = {150, 100},
                           .quality = 0.9,
                           .destination = dir / "cut.jpg"};
  const port::CaptureResult result = cutPhoto(cut);
  ASSERT_TRUE(result.ok) << result.error;
  const QImage written(QString::fromStdString(cut.destination.string()));
  ASSERT_EQ(written.size(), QSize(150, 100));
  const QColor middle(written.pixel(75, 50));
  // Turning the other way would bring the blue half to the top, so a red middle confirms the
  // direction of the turn. The limits allow for JPEG's small changes of colour.
  EXPECT_GT(middle.red(), 200);
  EXPECT_LT(middle.blue(), 60);

  // Not a picture: nothing written.
  std::ofstream(dir / "notes.jpg") << "text";
  // Copies the cut that has just worked, so the source's content is what makes this one fail.
  port::PhotoCut bad = cut;
  bad.source = dir / "notes.jpg";
  bad.destination = dir / "none.jpg";
  EXPECT_FALSE(cutPhoto(bad).ok);
  EXPECT_FALSE(std::filesystem::exists(bad.destination));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace desktop::testing
