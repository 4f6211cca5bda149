#pragma once

namespace desktop {

// What must be set before the QApplication exists: WebEngine's sandbox
// turned off when running as root (it refuses to start otherwise). Call it
// first thing in main().
//
// WebEngine's shared GL contexts are not asked for here: with them the
// QApplication would bring up OpenGL at its start (software OpenGL on a
// machine without a graphics card, some 80 MB), though most runs never
// show a web page. The web engine's library, loaded with the first web
// view, sets up its shared context then.
void prepareQtEnvironment();

}  // namespace desktop
