#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "assets/sheet_descriptor.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/engine/widgets/button.hpp"
#include "platform/engine/transitions.hpp"
#include "qxlibs/curtain.hpp"
#include "qxlibs/remote_image.hpp"
#include "qxlibs/storage.hpp"
#include "qxlibs/wait_overlay.hpp"

namespace qx {

// The app's gold: titles, input text and the side menu.
inline constexpr port::Color kAccent{206.0 / 255, 168.0 / 255, 121.0 / 255, 1};
// The near-black ink of texts laid on the light grounds: the gold (a chosen
// segment) and the cream boxes.
inline constexpr port::Color kOnAccent{14.0 / 255, 16.0 / 255, 24.0 / 255, 1};
// The gold darkened for titles on the cream boxes, where the gold itself
// cannot be read (9:1 on the cream, dark enough for the thin face).
inline constexpr port::Color kAccentOnCream{90.0 / 255, 64.0 / 255, 32.0 / 255, 1};

// Optional parts of a button made by buttonWidget / buttonWidget2.
struct ButtonExtras {
  std::string id = "button";
  std::string label{};
  std::optional<std::string> font{};       // default "FuturaLT"
  std::optional<double> fontSize{};        // buttonWidget2 only; default 15
  std::optional<double> labelOffset{};     // buttonWidget2 only; default 50
};

using ButtonHandler = std::function<void(engine::Button&)>;

// The UI kit: the app's thin layer over the engine. Loaded once at start-up
// (which builds the nine image sheets) and shared by every screen.
//
// Layering on the stage, bottom to top: the side-menu drawer, the screens,
// the wait overlay, the curtain; native controls are drawn above all of it.
// The runtime must outlive the kit.
class QX {
 public:
  using Print = std::function<void(std::string_view)>;

  // `print` is the diagnostic output; it may be empty.
  QX(engine::Runtime& runtime, Print print);
  QX(const QX&) = delete;
  QX& operator=(const QX&) = delete;
  ~QX();

  // Screen metrics: the edges of the visible area (which can reach past the
  // content area) and the content area's centre and size.
  double ScreenTop = 0;
  double ScreenLeft = 0;
  double ScreenBottom = 0;
  double ScreenRight = 0;
  double ScreenCenterX = 0;
  double ScreenCenterY = 0;
  double dCW = 0;
  double dCH = 0;

  // The nine image sheets and their descriptors, by sheet number 1 to 9
  // (index 0 stays empty).
  std::array<engine::SheetPtr, 10> mySheets{};
  std::array<const assets::SheetDescriptor*, 10> mySheetsInfo{};

  // Creates the wait overlay (hidden) and the curtain (fully opaque) on the
  // stage, right above the screens; a second call does nothing.
  void Init();

  // A picture of a sheet frame at its own size, centred on (x, y) unless
  // anchors are given; not put into any group.
  engine::ImagePtr qxImageRect(int sheet, double x, double y, const std::string& frame,
                               std::optional<double> anchorX = {},
                               std::optional<double> anchorY = {}) const;

  // A two-state button centred on (x, y); a label is drawn in its font at
  // size 32, 3 units above the centre, white, black while pressed.
  engine::ButtonPtr buttonWidget(int sheet, engine::Group* group, double x, double y,
                                 const std::string& normal, const std::string& pressed,
                                 ButtonHandler onRelease, ButtonExtras extras = {}) const;
  // A row button whose left edge stands at x, with a left-aligned label
  // (size 15, 50 units from the left edge, 1 unit above the centre, white).
  engine::ButtonPtr buttonWidget2(int sheet, engine::Group* group, double x, double y,
                                  const std::string& normal, const std::string& pressed,
                                  ButtonHandler onRelease, ButtonExtras extras = {}) const;

  // A spaced title (see parseSpacedTitle) drawn word by word into `group`,
  // each word's bottom edge on y. With any alignment but "left" the words run
  // rightwards from x; with "left" they run leftwards, right edges first.
  void modText(engine::Group& group, const std::string& text, double fontSize, double x,
               double y, const std::string& font, const std::string& align,
               std::optional<port::Color> color = {}) const;

  // The wait overlay: shown with the text (default "Sending Data ..."), and
  // hidden by one waitOff whatever number of waitOn came before.
  void waitOn(std::optional<std::string> text = {});
  void waitOff();
  bool isWaiting() const;

  // The curtain. FadeIn opens it (opaque to transparent), FadeOut closes it
  // and then changes to the screen named (a single pending slot: a second
  // FadeOut before the first ends replaces the target and the change happens
  // once), FadeOutLocal closes it and calls `done`. The latest call wins: a
  // FadeIn or FadeOutLocal during a FadeOut drops its change of screen.
  // Before Init they do at once what they would do at the end.
  void FadeIn(port::Millis time, std::function<void()> done = {});
  void FadeOut(port::Millis time, const std::string& sceneName);
  void FadeOutLocal(port::Millis time, std::function<void()> done);
  double curtainAlpha() const;  // 1 before Init

  // Local storage; names are relative to the directory (documents unless
  // said otherwise).
  bool saveTable(const nlohmann::json& table, const std::string& file) const;
  // The decoded file; null when it is missing or does not decode.
  nlohmann::json loadTable(const std::string& file) const;
  // Writes to the diagnostic output whether the file was removed.
  void deleteFile(const std::string& file) const;
  bool exists(const std::string& file, Dir dir = Dir::Documents) const;
  // Empty when no path can be formed.
  std::filesystem::path pathOf(const std::string& file, Dir dir = Dir::Documents) const;

  // Downloads the picture at `url` into `file` (in `dir`) and makes it the
  // target's fill when it arrives; a failure leaves the target as it was.
  void LoadRemoteImage(const engine::ImagePtr& target, const std::string& file,
                       const std::string& url, Dir dir = Dir::Temporary, port::Headers headers = {});

  engine::Runtime& runtime() { return runtime_; }
  const engine::Display& display() const { return runtime_.display(); }
  const port::Directories& directories() const { return runtime_.device().directories(); }

  // The wait overlay's box picture (null before Init).
  engine::ImagePtr wait_back;

  // The kit's own layers; null before Init.
  const WaitOverlay* waitOverlay() const { return waitOverlay_.get(); }
  const Curtain* curtain() const { return curtain_.get(); }

 private:
  // Sheet 1 to 9, or none for another number.
  const engine::SheetPtr& sheetOf(int sheet) const;
  engine::ButtonPtr placeButton(engine::ButtonOptions options, engine::Group* group) const;
  void print(const std::string& line) const;

  engine::Runtime& runtime_;
  Print print_;
  std::unique_ptr<WaitOverlay> waitOverlay_;
  std::unique_ptr<Curtain> curtain_;
};

}  // namespace qx
