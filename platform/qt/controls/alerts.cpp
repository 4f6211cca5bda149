#include "platform/qt/controls/alerts.hpp"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

namespace desktop {
namespace {

// The app's palette on the message box: gold on the near-black navy of its
// panels, as the notices drawn on the screens show it, instead of the
// desktop's plain grey dialog.
const QString kAlertStyle = QStringLiteral(
    "QMessageBox { background: #161a26; border: 1px solid #cea879; }"
    "QMessageBox QLabel { color: #f2eee6; font-family: Roboto; font-size: 14px; }"
    "QMessageBox QLabel#qt_msgbox_label { color: #cea879; font-size: 17px; }"
    "QMessageBox QPushButton { color: #0e1018; font-family: 'URW Gothic'; font-size: 14px;"
    "  font-weight: bold; letter-spacing: 1px; min-width: 72px; padding: 6px 16px;"
    "  border: 1px solid #927048; border-radius: 4px;"
    "  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ecd0a6, stop:1 #cea879); }"
    "QMessageBox QPushButton:pressed { background: #927048; }"
    "QMessageBox QPushButton:focus { border: 2px solid #f2eee6; }");

}  // namespace

Alerts::~Alerts() {
  for (auto& [id, open] : open_) {
    if (open.box) {
      QObject::disconnect(open.box.data(), nullptr, nullptr, nullptr);
      delete open.box.data();
    }
  }
}

port::AlertId Alerts::show(const port::AlertSpec& spec,
                           std::function<void(port::AlertResult)> done) {
  const port::AlertId id = nextId_++;
  auto* box = new QMessageBox(&window_);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  box->setStyleSheet(kAlertStyle);
  box->setWindowTitle(QString::fromStdString(spec.title));
  box->setText(QString::fromStdString(spec.title));
  box->setInformativeText(QString::fromStdString(spec.message));
  std::vector<QAbstractButton*> buttons;
  for (const std::string& label : spec.buttons) {
    // One role for all keeps Qt from reordering them by platform custom.
    buttons.push_back(box->addButton(QString::fromStdString(label), QMessageBox::AcceptRole));
  }
  if (spec.buttons.empty()) buttons.push_back(box->addButton(QMessageBox::Ok));
  if (!buttons.empty()) box->setDefaultButton(dynamic_cast<QPushButton*>(buttons.front()));

  // Also when closed without a button (Escape, the window's close box).
  QObject::connect(box, &QMessageBox::finished, box, [this, id, box, buttons](int) {
    int index = 0;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      if (buttons[i] == box->clickedButton()) index = static_cast<int>(i) + 1;
    }
    finish(id, index);
  });

  open_.emplace(id, Open{box, std::move(done)});
  box->open();
  return id;
}

void Alerts::dismiss(port::AlertId id) {
  auto found = open_.find(id);
  if (found == open_.end()) return;
  QPointer<QMessageBox> box = found->second.box;
  finish(id, 0);
  if (box) box->close();
}

QMessageBox* Alerts::box(port::AlertId id) const {
  auto found = open_.find(id);
  return found != open_.end() ? found->second.box.data() : nullptr;
}

void Alerts::finish(port::AlertId id, int buttonIndex) {
  auto found = open_.find(id);
  if (found == open_.end()) return;  // already answered
  auto done = std::move(found->second.done);
  open_.erase(found);
  loop_.post([done = std::move(done), buttonIndex] {
    if (done) done(port::AlertResult{buttonIndex});
  });
}

}  // namespace desktop
