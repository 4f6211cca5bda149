#pragma once

// The functions of the web view's JavaScript library (browser_web_view.js),
// as C++ sees them. Rectangles are in CSS pixels of the page; strings are
// UTF-8.

extern "C" {
void web_page_view_create(int id);
void web_page_view_destroy(int id);
void web_page_view_place(int id, double x, double y, double w, double h, double alpha, int visible);
// A page by its address (a file the app's origin serves), or by its text.
void web_page_view_load_url(int id, const char* url);
void web_page_view_load_html(int id, const char* html);
}
