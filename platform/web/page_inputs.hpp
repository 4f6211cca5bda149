#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/port/event_loop.hpp"
#include "platform/port/geometry.hpp"
#include "platform/port/native_controls.hpp"

namespace web {

class HtmlInput;

// The page's text entry elements as one desk: it numbers them, maps their
// placements to the page, and hands what the page reports of them to the
// app on the app thread (never inside one of the app's own calls, never
// after the element is gone). Focus that moves from one element to another
// is a hand-over: a keyboard drop the app asks for while the first one's
// end is told leaves the focus where the person put it.
class PageInputs {
 public:
  PageInputs(port::EventLoop& loop, std::function<port::Rect(const port::Rect&)> toPage,
             std::function<double()> pagePixelsPerUnit);
  ~PageInputs();
  PageInputs(const PageInputs&) = delete;
  PageInputs& operator=(const PageInputs&) = delete;

  int add(HtmlInput& input);
  void remove(int id);

  port::Rect toPage(const port::Rect& content) const { return toPage_(content); }
  double pagePixelsPerUnit() const { return pagePixelsPerUnit_(); }

  // The stage's mapping to the page changed: every element is placed anew.
  void replaceAll();
  void dropKeyboard();

  // From the page: element `id` reported `phase` with its whole text.
  void reported(int id, port::TextEditEvent::Phase phase, std::string text, bool handOver);

 private:
  port::EventLoop& loop_;
  std::function<port::Rect(const port::Rect&)> toPage_;
  std::function<double()> pagePixelsPerUnit_;
  std::map<int, HtmlInput*> inputs_;
  int next_ = 1;
  bool handingOver_ = false;
};

}  // namespace web
