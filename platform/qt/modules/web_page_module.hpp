#pragma once

// What the web engine's library offers the device (platform/qt/controls/web_view.cpp
// loads it when the first web view is made): plain functions on Qt's own
// types, so that the device links nothing of the web engine.

class QWidget;
class QString;

extern "C" {
// A new web view widget, unparented.
using NewWebPageView = QWidget* (*)();
// Loads the file at that path into a view made by the function above.
using LoadWebPageFile = void (*)(QWidget* view, const QString& file);
}

inline constexpr const char* kWebPageModule = "guardapp_web_page";
inline constexpr const char* kNewWebPageView = "guardapp_new_web_page_view";
inline constexpr const char* kLoadWebPageFile = "guardapp_load_web_page_file";
