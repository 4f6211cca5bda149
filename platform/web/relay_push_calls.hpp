#pragma once

// The functions of the device's push library (browser_push.js), as C++ sees
// them; a returned string is the caller's to free().

extern "C" {
// The backend's push relay on the page's own origin.
char* web_push_relay_url();
// Subscribes the browser to Web Push for this device token, where it can.
void web_push_subscribe(const char* deviceToken);
void web_push_set_badge(int number);
// The push of relay seq `seq` reached the app.
void web_push_handled(double seq);
// Taps of notifications may come in now (web_push_tapped).
void web_push_listen();
}
