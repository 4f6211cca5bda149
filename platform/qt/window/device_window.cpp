/*
 * Draws a stage into a Qt widget and turns Qt's input and window events into calls on the host.
 * Positions come from mapping(), built afresh from the stage's content size and the window's
 * device pixels, so drawing and wheel input use the same geometry. Input and window changes wake
 * the pacer; its timer calls pulse(), which runs the host's frame, asks for a repaint and reports
 * whether anything still moves. Host and stage are raw pointers that can be null, so code that
 * uses them checks first.
 */
#include "platform/qt/window/device_window.hpp"

#include <algorithm>
#include <cmath>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>
#include <QWheelEvent>

#include "platform/engine/shapes.hpp"
#include "platform/engine/stage_motion.hpp"
#include "platform/qt/window/backdrop.hpp"
#include "platform/qt/controls/placed_control.hpp"

namespace desktop {
namespace {

constexpr int kMouseTouchId = 1;
// Keeps finger ids apart from the mouse's: finger 1 is sent as 101, not as 1.
constexpr int kFirstFingerId = 100;

}  // namespace

DeviceWindow::DeviceWindow(int logicalWidth, int logicalHeight, Renderer& renderer)
    : renderer_(renderer), pacer_([this] { pulse(); }) {
  showBadge(0);
  setAttribute(Qt::WA_AcceptTouchEvents);
  // Qt no longer clears the background before painting, so paintEvent() has to fill the whole
  // window itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::ClickFocus);  // a click on the drawing takes focus from fields
  resize(logicalWidth, logicalHeight);
  pacer_.wake();
}

DeviceWindow::~DeviceWindow() {
  pacer_.stop();
  // windowGone() must not lead back into removeControl(), which would change controls_ during this
  // loop.
  for (PlacedControl* control : controls_) control->windowGone();
}

void DeviceWindow::setStage(engine::Stage* stage) {
  stage_ = stage;
  // A new stage can have another content size, so the mapping is handed over first and the
  // controls are placed again, though the window's own size has not changed.
  if (stage_ != nullptr) stage_->setMapping(mapping());
  for (PlacedControl* control : controls_) control->replace();
  wake();
}

port::ScreenPixels DeviceWindow::screenPixels() const {
  const double ratio = devicePixelRatioF();
  return {static_cast<int>(std::lround(width() * ratio)),
          static_cast<int>(std::lround(height() * ratio))};
}

engine::ContentMapping DeviceWindow::mapping() const {
  engine::ContentMapping m;
  if (stage_ != nullptr) m.contentSize = stage_->contentSize();
  m.screen = screenPixels();
  return m;
}

QTransform DeviceWindow::contentToWidget() const {
  const engine::ContentMapping m = mapping();
  const port::Point o = m.contentToPixel({0, 0});
  const port::Point ex = m.contentToPixel({1, 0});
  const port::Point ey = m.contentToPixel({0, 1});
  const double ratio = devicePixelRatioF();
  // The images of the origin and of the two unit points fix the whole matrix, as long as the
  // mapping is affine. The last scale goes from device to logical pixels: at a ratio of 2, pixel
  // 300 becomes 150.
  return QTransform(ex.x - o.x, ex.y - o.y, ey.x - o.x, ey.y - o.y, o.x, o.y) *
         QTransform::fromScale(1 / ratio, 1 / ratio);
}

QRectF DeviceWindow::contentRectToWidget(const port::Rect& rect) const {
  return contentToWidget().mapRect(QRectF(rect.xMin, rect.yMin, rect.width(), rect.height()));
}

double DeviceWindow::widgetPixelsPerUnit() const {
  return mapping().pixelsPerUnit() / devicePixelRatioF();
}

QImage DeviceWindow::renderArea(const port::Rect& area, double pixelsPerUnit) const {
  const int w = static_cast<int>(std::lround(area.width() * pixelsPerUnit));
  const int h = static_cast<int>(std::lround(area.height() * pixelsPerUnit));
  if (w <= 0 || h <= 0) return {};
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::black);
  if (stage_ != nullptr) {
    QPainter painter(&image);
    // The shift comes first so that the area's top left lands on pixel 0,0. With xMin at -10 and 2
    // pixels a unit, content x 0 is drawn at pixel 20.
    const QTransform toImage = QTransform::fromTranslate(-area.xMin, -area.yMin) *
                               QTransform::fromScale(pixelsPerUnit, pixelsPerUnit);
    renderer_.draw(painter, *stage_, toImage, pixelsPerUnit);
  }
  return image;
}

QImage DeviceWindow::renderScreen() const {
  const engine::ContentMapping m = mapping();
  const port::Point origin = m.screenOrigin();
  const double ppu = m.pixelsPerUnit();
  const port::ScreenPixels screen = m.screen;
  // The area is the full window in content units, margins included: 1000 device pixels at 2 a unit
  // span 500 units from the origin.
  return renderArea({origin.x, origin.y, origin.x + screen.width / ppu,
                     origin.y + screen.height / ppu},
                    ppu);
}

QImage DeviceWindow::snapshot() {
  QImage image = grab().toImage();
  QPainter painter(&image);
  // Drawn in logical pixels, as the grab's device pixel ratio says.
  for (PlacedControl* control : controls_) {
    QWidget* widget = control->widget();
    if (widget == nullptr || !widget->isVisible()) continue;
    const QImage picture = control->picture();
    // A control without a picture stays as grab() caught it; the others are painted over the grab.
    if (picture.isNull()) continue;
    painter.setOpacity(control->placement().alpha);
    painter.drawImage(QRectF(widget->geometry()), picture);
  }
  return image;
}

void DeviceWindow::setFramesRunning(bool running) { pacer_.setEnabled(running); }

void DeviceWindow::pulse() {
  // While suspended the host gets no frame and the pacer is told that nothing moves, so the timer
  // runs out by itself.
  if (host_ != nullptr && !suspended_) host_->onFrame();
  update();
  pacer_.framed(!suspended_ && engine::stageMoves(host_, stage_));
}

void DeviceWindow::wake() {
  if (!suspended_) pacer_.wake();
}

void DeviceWindow::showBadge(int badge) {
  setWindowTitle(badge > 0 ? QStringLiteral("Orvik Security (%1)").arg(badge) : QStringLiteral("Orvik Security"));
}

void DeviceWindow::addControl(PlacedControl* control) { controls_.push_back(control); }

void DeviceWindow::removeControl(PlacedControl* control) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
}

bool DeviceWindow::isTypingWidget(const QWidget* widget) const {
  // A control's widget() can be null too, and would match a null argument.
  if (widget == nullptr) return false;
  return std::any_of(controls_.begin(), controls_.end(), [widget](const PlacedControl* control) {
    return control->widget() == widget && control->takesTyping();
  });
}

void DeviceWindow::dropKeyboard() {
  if (handOvers_ > 0) return;
  setFocus(Qt::OtherFocusReason);
}

void DeviceWindow::duringHandOver(const std::function<void()>& run) {
  // A count, not a flag, so that a nested hand-over does not let dropKeyboard() through before the
  // outermost one has returned.
  ++handOvers_;
  run();
  --handOvers_;
}

std::shared_ptr<engine::DisplayObject> DeviceWindow::keyboardButton() const {
  return stage_ != nullptr ? buttons_.focused(*stage_) : nullptr;
}

void DeviceWindow::noteTypingFocus(QWidget* widget) {
  // The pointer is a QPointer and turns null when the field is destroyed, so focusNextPrevChild()
  // can read it later.
  lastTyping_ = widget;
  buttons_.clear();
  update();
}

// Gathers the usable fields afresh on each key, sorts them, then moves from wherever the keyboard
// is: a button, a field or neither. Fields and buttons form one ring: with fields A, B and buttons
// X, Y, Tab goes A, B, X, Y and back to A, and Shift+Tab goes the other way.
bool DeviceWindow::focusNextPrevChild(bool next) {
  std::vector<QWidget*> order;
  for (const PlacedControl* control : controls_) {
    QWidget* widget = control->widget();
    if (widget != nullptr && control->takesTyping() && widget->isVisible() && widget->isEnabled()) {
      order.push_back(widget);
    }
  }
  // Reading order: a control whose middle lies above another's top comes
  // first; on one line, the left one.
  std::sort(order.begin(), order.end(), [](const QWidget* a, const QWidget* b) {
    const QRect ra = a->geometry();
    const QRect rb = b->geometry();
    // Two fields 20 high with tops at 10 and 14 have their middles near 20 and 24, neither above
    // the other's top, so the left edge decides.
    if (ra.center().y() < rb.top()) return true;
    if (rb.center().y() < ra.top()) return false;
    return ra.left() < rb.left();
  });
  wake();
  const auto toField = [&](QWidget* field) {
    buttons_.clear();
    update();
    field->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  };
  // From field to buttons: the fields let go of the keyboard.
  const auto toButtons = [&](bool first) {
    // A false result means that no button took the keyboard and the focus was left alone; the
    // callers then choose another target.
    if (stage_ == nullptr || !buttons_.enter(*stage_, first)) return false;
    setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    update();
    return true;
  };

  if (stage_ != nullptr && buttons_.focused(*stage_)) {
    if (buttons_.step(*stage_, next)) {
      update();
      return true;
    }
    if (!order.empty()) return toField(next ? order.front() : order.back());
    // Without fields the buttons wrap round to their own other end.
    return toButtons(next);
  }
  QWidget* from = focusWidget();
  // When no field has the focus, the last one used is the starting point. If that one is gone,
  // hidden or disabled, it is not in the order and the search below fails.
  if (!isTypingWidget(from)) from = lastTyping_.data();
  const auto at = std::find(order.begin(), order.end(), from);
  if (at == order.end()) {
    if (!order.empty()) return toField(next ? order.front() : order.back());
    toButtons(next);
    return true;  // nothing else to move to; the key is used up
  }
  const bool pastTheEnd = next ? std::next(at) == order.end() : at == order.begin();
  if (pastTheEnd) {
    if (toButtons(next)) return true;
    return toField(next ? order.front() : order.back());
  }
  return toField(next ? *std::next(at) : *std::prev(at));
}

void DeviceWindow::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  if (stage_ == nullptr) return;
  const QTransform toWidget = contentToWidget();
  const double ppu = mapping().pixelsPerUnit();
  const port::Size content = stage_->contentSize();
  if (const engine::Image* backdrop = findBackdrop(*stage_, content.width, content.height)) {
    const QTransform cover = backdropCover(*backdrop, toWidget, QRectF(rect()));
    // Drawn before the stage, so the enlarged picture shows only where the stage leaves the window
    // bare. The cover is multiplied on the right because it works on window coordinates, after the
    // content map. Identity means there is nothing to fill, and the extra drawing is skipped.
    if (!cover.isIdentity()) renderer_.draw(painter, *backdrop, toWidget * cover, ppu);
  }
  renderer_.draw(painter, *stage_, toWidget, ppu);
  // The button the keyboard is on: a ring in the app's gold.
  if (const std::optional<port::Rect> ring = buttons_.ring(*stage_)) {
    QPen pen(QColor(236, 208, 166));
    pen.setWidthF(2);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing);
    // The ring stands 3 logical pixels off the button: a 40 by 20 rectangle gets a 46 by 26 ring.
    painter.drawRoundedRect(contentRectToWidget(*ring).adjusted(-3, -3, 3, 3), 5, 5);
  }
}

void DeviceWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (stage_ != nullptr) stage_->setMapping(mapping());
  for (PlacedControl* control : controls_) control->replace();
  wake();
}

void DeviceWindow::sendTouch(port::RawTouch::Phase phase, int id, QPointF widgetPos) {
  if (host_ == nullptr) return;
  const double ratio = devicePixelRatioF();
  port::RawTouch touch;
  touch.phase = phase;
  touch.id = id;
  touch.pixelX = widgetPos.x() * ratio;
  touch.pixelY = widgetPos.y() * ratio;
  host_->onTouch(touch);
  wake();
}

void DeviceWindow::mousePressEvent(QMouseEvent* event) {
  // A second press before the release is dropped, so the host does not get two Began touches in a
  // row with the mouse's id.
  if (event->button() != Qt::LeftButton || mouseDown_) return;
  setFocus(Qt::MouseFocusReason);
  // Asked before the clear, since afterwards no button would be focused and the old ring would get
  // no repaint here.
  if (stage_ != nullptr && buttons_.focused(*stage_)) update();
  buttons_.clear();
  mouseDown_ = true;
  sendTouch(port::RawTouch::Phase::Began, kMouseTouchId, event->position());
}

void DeviceWindow::mouseMoveEvent(QMouseEvent* event) {
  // Drags with another button leave mouseDown_ false and send nothing.
  if (!mouseDown_) return;
  sendTouch(port::RawTouch::Phase::Moved, kMouseTouchId, event->position());
}

void DeviceWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !mouseDown_) return;
  mouseDown_ = false;
  sendTouch(port::RawTouch::Phase::Ended, kMouseTouchId, event->position());
}

void DeviceWindow::keyPressEvent(QKeyEvent* event) {
  wake();
  const int key = event->key();
  // If press() finds nothing to press, the key falls through to the checks below and finally to
  // QWidget.
  if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && stage_ != nullptr &&
      host_ != nullptr && !suspended_ && buttons_.press(*stage_, *host_)) {
    event->accept();
    return;
  }
  // The arrows move the slider the keyboard is on.
  const int step = key == Qt::Key_Right || key == Qt::Key_Up ? 1 : key == Qt::Key_Left || key == Qt::Key_Down ? -1 : 0;
  if (step != 0 && stage_ != nullptr && !suspended_ && buttons_.stepSlider(*stage_, step)) {
    event->accept();
    update();
    return;
  }
  // Escape is the phone's back key.
  if (key == Qt::Key_Escape && host_ != nullptr && !suspended_) {
    event->accept();
    host_->onBack();
    return;
  }
  QWidget::keyPressEvent(event);
}

void DeviceWindow::wheelEvent(QWheelEvent* event) {
  // Accepted even when nothing can scroll, so the event does not travel on to a parent.
  event->accept();
  if (stage_ == nullptr || host_ == nullptr || suspended_) return;
  const double ratio = devicePixelRatioF();
  const engine::ContentMapping m = mapping();
  const port::Point at = m.pixelToContent(event->position().x() * ratio, event->position().y() * ratio);
  // A touchpad says how far in pixels; a mouse wheel in eighths of a degree.
  port::Point delta;
  if (!event->pixelDelta().isNull()) {
    // Logical pixels to content units: at a ratio of 2 and 4 device pixels a unit, a move of 10
    // gives 5 units.
    const double units = ratio / m.pixelsPerUnit();
    delta = {event->pixelDelta().x() * units, event->pixelDelta().y() * units};
  } else {
    // One usual wheel notch is 15 degrees, reported as 120, so a delta of 240 scrolls by two
    // notches.
    const double notches = 1.0 / 120;
    delta = {event->angleDelta().x() * notches * WheelScroller::kUnitsPerNotch,
             event->angleDelta().y() * notches * WheelScroller::kUnitsPerNotch};
  }
  wheel_.scroll(*stage_, *host_, at, delta);
  wake();
}

bool DeviceWindow::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
      auto* touch = static_cast<QTouchEvent*>(event);
      for (const QEventPoint& point : touch->points()) {
        const int id = kFirstFingerId + point.id();
        // A cancel ends every point in the event, whatever state the point itself reports.
        if (event->type() == QEvent::TouchCancel) {
          sendTouch(port::RawTouch::Phase::Cancelled, id, point.position());
          continue;
        }
        switch (point.state()) {
          case QEventPoint::Pressed:
            sendTouch(port::RawTouch::Phase::Began, id, point.position());
            break;
          case QEventPoint::Updated:
            sendTouch(port::RawTouch::Phase::Moved, id, point.position());
            break;
          case QEventPoint::Released:
            sendTouch(port::RawTouch::Phase::Ended, id, point.position());
            break;
          // A finger that has not moved since the last event sends nothing.
          default:
            break;
        }
      }
      // Qt sends the rest of a touch sequence only if its begin was accepted, and may turn
      // unaccepted touches into mouse events.
      event->accept();
      return true;
    }
    default:
      return QWidget::event(event);
  }
}

void DeviceWindow::setSuspended(bool suspended) {
  // Minimising and then hiding gives one Suspend, since the second call finds no change. Nothing
  // is sent before the window has first been shown.
  if (suspended == suspended_ || !everShown_) return;
  suspended_ = suspended;
  if (host_ != nullptr) {
    host_->onLifecycle(suspended ? port::LifecycleEvent::Suspend : port::LifecycleEvent::Resume);
  }
  // Restarts the frames on resume; on suspend wake() does nothing, as suspended_ is already set.
  wake();
}

void DeviceWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) setSuspended(isMinimized());
}

void DeviceWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // From now on hiding or minimising counts. On the first show the call below finds suspended_
  // still false and sends no Resume.
  everShown_ = true;
  if (!isMinimized()) setSuspended(false);
}

void DeviceWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  setSuspended(true);
}

void DeviceWindow::closeEvent(QCloseEvent* event) {
  pacer_.stop();
  if (host_ != nullptr) host_->onLifecycle(port::LifecycleEvent::Exit);
  // Closing also hides the window; with the host cleared, that hideEvent() cannot send a Suspend
  // after the Exit.
  host_ = nullptr;
  event->accept();
  if (onClose_) onClose_();
}

}  // namespace desktop
