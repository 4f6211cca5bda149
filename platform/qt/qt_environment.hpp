#pragma once

namespace desktop {

// What must be set before the QApplication exists: WebEngine's shared GL
// contexts, and its sandbox turned off when running as root (it refuses to
// start otherwise). Call it first thing in main().
void prepareQtEnvironment();

}  // namespace desktop
