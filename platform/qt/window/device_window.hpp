#pragma once

#include <functional>
#include <vector>

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/engine/stage.hpp"
#include "platform/port/device.hpp"
#include "platform/qt/controls/button_focus.hpp"
#include "platform/qt/window/frame_pacer.hpp"
#include "platform/qt/window/renderer.hpp"
#include "platform/qt/window/wheel_scroller.hpp"

namespace desktop {

class PlacedControl;

// The device's screen: a window that shows the stage letterboxed at the
// content's aspect. While something moves it pulses at 60 frames a second,
// each pulse going to the host first, then repainting; a still screen gets
// no pulses (see FramePacer). Mouse and touch input become
// raw touches in device pixels (window pixels times the device pixel ratio);
// minimising or hiding the window suspends the app, bringing it back
// resumes it, closing it ends it.
//
// Native controls are child widgets laid over the drawing.
class DeviceWindow final : public QWidget {
 public:
  DeviceWindow(int logicalWidth, int logicalHeight, Renderer& renderer);
  ~DeviceWindow() override;

  void setHost(port::DeviceHost* host) { host_ = host; }
  // The tree to draw. The stage's mapping follows the window's size.
  void setStage(engine::Stage* stage);
  // The app's badge number in the title ("Orvik Security (2)"); none at 0.
  void showBadge(int badge);
  engine::Stage* stage() const { return stage_; }

  port::ScreenPixels screenPixels() const;
  engine::ContentMapping mapping() const;
  // Content units to the window's logical pixels.
  QTransform contentToWidget() const;
  QRectF contentRectToWidget(const port::Rect& rect) const;
  // Logical window pixels per content unit.
  double widgetPixelsPerUnit() const;

  // Draws the tree inside `area` (content units) at `pixelsPerUnit`, as the
  // screen would show it; native controls are not included.
  QImage renderArea(const port::Rect& area, double pixelsPerUnit) const;
  // The whole screen in device pixels, as renderArea draws it.
  QImage renderScreen() const;
  // What the window shows now, native controls included (a playing video,
  // a web page), in logical pixels at the device pixel ratio.
  QImage snapshot();

  // Frame pulses stop while false (tests drive frames themselves).
  void setFramesRunning(bool running);
  // One pulse: the host's frame, then a repaint.
  void pulse();
  // Something may change the picture (a task of the app ran): frames run
  // again until it is still. Input, resizes and showing wake them too.
  void wake();
  // Whether the frame pulse runs now.
  bool framesRunning() const { return pacer_.running(); }

  // Controls re-place themselves when the mapping changes.
  void addControl(PlacedControl* control);
  void removeControl(PlacedControl* control);

  // Keyboard focus among the native text controls. Tab and Shift+Tab move
  // through the visible ones in reading order (top to bottom, then left to
  // right), from the one that has the focus or last had it, and on through
  // the buttons, switches, sliders and cards a tap would reach (see
  // ButtonFocus); Return or Space presses the one that has the focus, the
  // arrows step a slider that has it. Escape is the phone's back key.
  bool isTypingWidget(const QWidget* widget) const;
  // The button (switch, slider, card) the keyboard is on, if any.
  std::shared_ptr<engine::DisplayObject> keyboardButton() const;
  void noteTypingFocus(QWidget* widget);
  // Takes the focus from whichever control has it, unless it is asked while
  // the app hears that one field lost the focus to another: the field the
  // user moved to keeps it.
  void dropKeyboard();
  void duringHandOver(const std::function<void()>& run);

  // Called when the user closes the window, after Exit went to the host.
  void setOnClose(std::function<void()> onClose) { onClose_ = std::move(onClose); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool event(QEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void sendTouch(port::RawTouch::Phase phase, int id, QPointF widgetPos);
  void setSuspended(bool suspended);

  Renderer& renderer_;
  port::DeviceHost* host_ = nullptr;
  engine::Stage* stage_ = nullptr;
  FramePacer pacer_;
  WheelScroller wheel_;
  ButtonFocus buttons_;
  bool mouseDown_ = false;
  bool suspended_ = false;
  bool everShown_ = false;
  std::vector<PlacedControl*> controls_;
  QPointer<QWidget> lastTyping_;
  int handOvers_ = 0;
  std::function<void()> onClose_;
};

}  // namespace desktop
