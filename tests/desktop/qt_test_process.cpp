#include "qt_test_process.hpp"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

// The multimedia backend's sound server client and plugins, GLib,
// fontconfig and WebEngine (whose browser context lives until the process
// ends) keep allocations for the life of the process; LeakSanitizer would
// count them at exit.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libpulse.so\n"
         "leak:libglib-2.0.so\n"
         "leak:libsrt-gnutls.so\n"
         "leak:libfontconfig.so\n"
         "leak:libudev.so\n"
         "leak:libQt6WebEngineCore.so\n";
}

// WebEngine's Chromium frees some of its objects through a base of another
// size (its own allocator's convention); AddressSanitizer would stop the run
// when a web view is destroyed.
// Leaks are matched to the suppressions above by their whole stack: the fast
// unwinder stops at frames of libraries built without frame pointers.
extern "C" const char* __asan_default_options() {
  return "new_delete_type_mismatch=0:fast_unwind_on_malloc=0";
}

namespace desktop::testing {

bool processUntil(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QTest::qWait(1);
  }
  return true;
}

}  // namespace desktop::testing
