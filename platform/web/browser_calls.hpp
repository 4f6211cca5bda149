#pragma once

// The functions of the device's JavaScript library (browser_library.js), as
// C++ sees them. Transforms are the six numbers of a canvas's setTransform;
// strings are UTF-8; a returned string is the caller's to free().

extern "C" {
// The screen (the page's canvas, in device pixels).
void web_screen_begin();
int web_screen_width();
int web_screen_height();
double web_device_pixel_ratio();

// Drawing on the screen, or on the mask layer open last.
void web_draw_rect(double a, double b, double c, double d, double e, double f, double alpha, double x,
                   double y, double w, double h, double fr, double fg, double fb, double fa, double sr,
                   double sg, double sb, double sa, double strokeWidth);
void web_draw_image(double a, double b, double c, double d, double e, double f, double alpha, double x,
                    double y, double w, double h, const char* url, double sx, double sy, double sw, double sh);
void web_draw_placeholder(double a, double b, double c, double d, double e, double f, double alpha, double x,
                          double y, double w, double h);
void web_draw_text_line(double a, double b, double c, double d, double e, double f, double alpha,
                        const char* font, double r, double g, double bl, double al, double x, double y,
                        const char* text);
void web_push_clip(double a, double b, double c, double d, double e, double f, double x, double y, double w,
                   double h);
void web_pop_clip();
void web_push_mask(int x, int y, int w, int h);
void web_pop_mask(const char* url, double a, double b, double c, double d, double e, double f, double mx,
                  double my, double msx, double msy);

// Text at the reference size.
double web_text_width(const char* font, const char* text);
void web_font_metrics(const char* font, double* ascentDescent);

// The browser's calendar.
void web_local_fields(double epochSeconds, int* fields);
double web_from_local_fields(int year, int month, int day, int hour, int minute, int second);
int web_utc_offset(double epochSeconds);
char* web_zone_name();
// Calendars of named zones ("" the browser's own), as the functions above.
int web_zone_known(const char* zone);
void web_zone_fields(const char* zone, double epochSeconds, int* fields);
double web_zone_from_fields(const char* zone, int year, int month, int day, int hour, int minute, int second);
int web_zone_offset(const char* zone, double epochSeconds);
char* web_zone_abbreviation(const char* zone, double epochSeconds);

// fetch.
void web_http_send(double id, const char* method, const char* url, const char* headers, const char* body,
                   int bodyLength, int timeoutMs);
void web_http_cancel(double id);

// The page's own user interface.
void web_show_alert(double id, const char* title, const char* message, const char* buttons);
void web_dismiss_alert(double id);
void web_open_url(const char* url);
void web_video_create(int id);
void web_video_destroy(int id);
void web_video_load(int id, const char* url);
void web_video_play(int id);
void web_video_pause(int id);
void web_video_place(int id, double x, double y, double w, double h, double alpha, int visible);

char* web_browser_name();
void web_listen_for_input();
// JSON of the address's query parameters, each a text.
char* web_launch_query();
// What the page keeps (browser_storage.js): the documents folder written
// back now; a new random lower-case UUID.
void web_documents_sync();
char* web_new_uuid();
}
