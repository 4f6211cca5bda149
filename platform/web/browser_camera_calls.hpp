#pragma once

// The functions of the device's camera library (browser_camera.js), as C++
// sees them. Strings are UTF-8; a returned string is the caller's to free().

extern "C" {
// Opens the camera (a file chooser on a desktop); the answer is
// web_camera_done(id, width, height), 0 x 0 for no photo.
void web_camera_take(double id, const char* destination);

// A blob: address the screen can draw the file at `path` from ("" for no
// such file); a new one once the file changed.
char* web_local_picture_url(const char* path);

// A capture: drawing goes onto a canvas of its own from begin, until save
// (the JPEG written; the answer web_capture_done(id, ok)) or cancel.
void web_capture_begin(int width, int height);
int web_capture_loading();
void web_capture_cancel();
void web_capture_save(double id, const char* destination, double quality);
}
