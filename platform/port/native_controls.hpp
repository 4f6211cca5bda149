#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/port/geometry.hpp"

// Controls that the device draws itself, above everything the engine draws.
// The engine creates them through NativeUi and keeps their placement in step
// with the display tree; the app talks to them through the engine's nodes.
// A seam because the platform draws and edits these: tests type and focus
// by hand, the desktop uses Qt widgets.

namespace port {

// Where a native control stands: its rectangle in content units on the
// stage, its opacity and whether it is shown at all.
struct NativePlacement {
  Rect frame;
  double alpha = 1;
  bool visible = true;
  friend bool operator==(const NativePlacement&, const NativePlacement&) = default;
};

class NativeControl {
 public:
  virtual ~NativeControl() = default;
  virtual void place(const NativePlacement& placement) = 0;
};

enum class KeyboardType { Default, Email, Numeric, NumbersAndPunctuation };

enum class TextAlign { Left, Center, Right };

struct TextEditEvent {
  enum class Phase { Began, Changed, Ended, Submitted };
  Phase phase = Phase::Began;
  std::string text;  // the whole text after the event
};

// Single-line text entry.
class TextField : public NativeControl {
 public:
  virtual void setText(const std::string& text) = 0;
  virtual std::string text() const = 0;
  virtual void setPlaceholder(const std::string& placeholder) = 0;
  virtual void setSecure(bool secure) = 0;
  virtual void setKeyboard(KeyboardType type) = 0;
  virtual void setFontSize(double contentUnits) = 0;
  virtual void setTextColor(Color color) = 0;
  virtual void setAlign(TextAlign align) = 0;
  virtual void setHasBackground(bool hasBackground) = 0;
  virtual void setReturnKey(const std::string& label) = 0;
  virtual void setFocus(bool focused) = 0;
  virtual void setListener(std::function<void(const TextEditEvent&)> listener) = 0;
};

// Multi-line text, editable or read only.
class TextBox : public NativeControl {
 public:
  virtual void setText(const std::string& text) = 0;
  virtual std::string text() const = 0;
  virtual void setEditable(bool editable) = 0;
  virtual void setFontSize(double contentUnits) = 0;
  virtual void setTextColor(Color color) = 0;
  virtual void setHasBackground(bool hasBackground) = 0;
  virtual void setFocus(bool focused) = 0;
  virtual void setListener(std::function<void(const TextEditEvent&)> listener) = 0;
};

// Shows a local HTML file.
class WebView : public NativeControl {
 public:
  virtual void loadFile(const std::filesystem::path& file) = 0;
};

struct VideoEvent {
  enum class Phase { Ready, Ended, Failed };
  Phase phase = Phase::Ready;
  std::string errorMessage;  // for Failed
};

class VideoPlayer : public NativeControl {
 public:
  virtual void load(const std::filesystem::path& file) = 0;
  virtual void play() = 0;
  virtual void pause() = 0;
  virtual void setListener(std::function<void(const VideoEvent&)> listener) = 0;
};

class MapView : public NativeControl {
 public:
  virtual void setCenter(double latitude, double longitude, bool animated) = 0;
  virtual void addMarker(double latitude, double longitude, const std::string& title,
                         const std::string& subtitle) = 0;
  virtual void removeAllMarkers() = 0;
};

}  // namespace port
