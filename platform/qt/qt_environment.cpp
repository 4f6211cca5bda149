/*
 * Sets one environment variable when running as root, leaving a value already set as it is.
 */
#include "platform/qt/qt_environment.hpp"

#include <unistd.h>

#include <QByteArray>
#include <QtGlobal>

namespace desktop {

void prepareQtEnvironment() {
  if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  }
}

}  // namespace desktop
