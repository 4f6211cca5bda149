#pragma once

// The functions of the map's JavaScript library (browser_map.js), as C++
// sees them. Rectangles are in CSS pixels of the page; strings are UTF-8.

extern "C" {
void web_map_create(int id);
void web_map_destroy(int id);
void web_map_place(int id, double x, double y, double w, double h, double alpha, int visible);
void web_map_center(int id, double latitude, double longitude, int animated);
void web_map_add_marker(int id, double latitude, double longitude, const char* title, const char* text);
void web_map_remove_markers(int id);
}
