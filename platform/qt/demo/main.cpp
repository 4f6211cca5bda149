// A small scene on the desktop device, to see it work: rectangles, a text, a
// button that counts taps and a text field that echoes what is typed.
// With --screenshot=FILE.png it saves the window after a moment and quits.

#include <cstdio>
#include <string>
#include <vector>

#include <QApplication>
#include <QPixmap>
#include <QTimer>

#include "platform/engine/runtime.hpp"
#include "platform/qt/desktop_device.hpp"
#include "platform/qt/qt_environment.hpp"

// Builds a device with a runtime on top of it, fills the scene with a few objects and hands
// control to Qt's event loop. The tap and text listeners refer to local variables of this
// function, which stay alive until the loop has returned. The screenshot is taken by a timer
// inside that same loop.
int main(int argc, char** argv) {
  desktop::prepareQtEnvironment();
  QApplication app(argc, argv);

  std::vector<std::string> args(argv, argv + argc);
  std::string error;
  desktop::Settings settings = desktop::parseSettings(args, &error);
  // A message from the parser ends the demo with status 2 before a device is created.
  if (!error.empty()) {
    std::fprintf(stderr, "guardapp-desktop-demo: %s\n", error.c_str());
    return 2;
  }

  desktop::DesktopDevice device(settings);
  engine::Runtime runtime(device, {320, 568});
  device.setHost(&runtime);
  device.setStage(&runtime.stage());
  const engine::Display& display = runtime.display();
  engine::Group& root = runtime.sceneLayer();

  // 160, 284 is the middle of the 320 by 568 content given to the runtime, and the rectangle has
  // that content's full size.
  auto background = display.newRect(160, 284, 320, 568, &root);
  background->setFillColor({0.08, 0.09, 0.12, 1});

  auto banner = display.newRect(160, 60, 280, 70, &root);
  banner->setFillColor({0.15, 0.35, 0.65, 1});
  banner->setStroke({0.6, 0.8, 1, 1}, 2);

  engine::TextStyle titleStyle;
  titleStyle.font = "FuturaLT";
  titleStyle.fontSize = 26;
  auto title = display.newText("Desktop device", titleStyle, &root);
  title->setPosition(160, 60);

  auto tilted = display.newRect(250, 180, 60, 60, &root);
  tilted->setFillColor({0.9, 0.5, 0.1, 0.8});
  tilted->setRotation(20);

  engine::TextStyle labelStyle;
  labelStyle.fontSize = 18;
  auto button = display.newRect(110, 180, 160, 50, &root);
  button->setFillColor({0.2, 0.6, 0.3, 1});
  auto label = display.newText("Tap me", labelStyle, &root);
  label->setPosition(110, 180);
  int taps = 0;
  button->setTouchListener([&](const engine::TouchEvent& event) {
    // The press only changes the colour; the count goes up at the end of the touch, before the
    // label is made, so the first tap reads "Tapped 1".
    if (event.phase == engine::TouchPhase::Began) {
      button->setFillColor({0.3, 0.8, 0.4, 1});
    } else if (event.phase == engine::TouchPhase::Ended) {
      button->setFillColor({0.2, 0.6, 0.3, 1});
      label->setText("Tapped " + std::to_string(++taps));
    }
    return true;
  });

  auto field = display.newTextField(160, 280, 260, 36, &root);
  field->control().setPlaceholder("Type here");
  field->control().setFontSize(16);
  auto echo = display.newText("", labelStyle, &root);
  echo->setPosition(160, 330);
  // Typing "abc" echoes it as it stands; submitting it shows "Sent: abc".
  field->control().setListener([&](const port::TextEditEvent& event) {
    echo->setText(event.phase == port::TextEditEvent::Phase::Submitted ? "Sent: " + event.text
                                                                          : event.text);
  });

  engine::TextStyle noteStyle;
  noteStyle.fontSize = 13;
  noteStyle.wrapWidth = 280;
  noteStyle.color = {0.7, 0.7, 0.75, 1};
  auto note = display.newText(
      "Everything above the field is drawn by the engine's display tree; the field is a native "
      "control laid over it.",
      noteStyle, &root);
  note->setPosition(160, 420);

  device.show();
  for (const std::string& arg : args) {
    const std::string prefix = "--screenshot=";
    // A backward search from position 0 can match only at the very start, so this tests for the
    // prefix.
    if (arg.rfind(prefix, 0) != 0) continue;
    const QString file = QString::fromStdString(arg.substr(prefix.size()));
    // The half second lets the loop open and draw the window before it is grabbed. The file name
    // is copied into the lambda because the loop variable is gone when the timer fires. A failed
    // save is reported, and the demo still quits.
    QTimer::singleShot(500, &app, [&device, file] {
      if (!device.window().grab().save(file)) std::fprintf(stderr, "cannot write the screenshot\n");
      QApplication::quit();
    });
  }
  return QApplication::exec();
}
