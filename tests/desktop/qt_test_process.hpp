#pragma once

#include <functional>

namespace desktop::testing {

// What every program of desktop tests shares: the sanitizers' settings for
// Qt's libraries (in qt_test_process.cpp) and this wait.

// Runs Qt's events (and so the device's loop) until `done` or the timeout.
bool processUntil(const std::function<bool()>& done, int timeoutMs = 3000);

}  // namespace desktop::testing
