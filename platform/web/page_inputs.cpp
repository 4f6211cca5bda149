/*
 * Keeps the register of the page's text elements and carries their events to them. The page calls
 * web_input_event, which finds the desk through `active`; the event is then posted to the loop,
 * and the element is looked up only when the task runs.
 */
#include "platform/web/page_inputs.hpp"

#include <cstdlib>
#include <utility>

#include <emscripten/emscripten.h>

#include "platform/web/browser_input_calls.hpp"
#include "platform/web/html_input.hpp"

namespace web {
namespace {

PageInputs* active = nullptr;

}  // namespace

PageInputs::PageInputs(port::EventLoop& loop, std::function<port::Rect(const port::Rect&)> toPage,
                       std::function<double()> pagePixelsPerUnit)
    : loop_(loop), toPage_(std::move(toPage)), pagePixelsPerUnit_(std::move(pagePixelsPerUnit)) {
  active = this;
}

PageInputs::~PageInputs() {
  if (active == this) active = nullptr;
}

int PageInputs::add(HtmlInput& input) {
  // Numbers are not used twice, so a late report for a removed element cannot reach a newer one.
  const int id = next_++;
  inputs_[id] = &input;
  return id;
}

void PageInputs::remove(int id) { inputs_.erase(id); }

void PageInputs::replaceAll() {
  for (auto& [id, input] : inputs_) input->replace();
}

void PageInputs::dropKeyboard() {
  // During a hand-over the blur would take the focus from the element that has just received it.
  if (!handingOver_) web_inputs_blur();
}

void PageInputs::reported(int id, port::TextEditEvent::Phase phase, std::string text, bool handOver) {
  loop_.post([this, id, phase, text = std::move(text), handOver] {
    const auto found = inputs_.find(id);
    if (found == inputs_.end()) return;
    // The flag holds only while this event is told; the earlier value is then put back.
    const bool was = std::exchange(handingOver_, handOver);
    found->second->tell({phase, text});
    handingOver_ = was;
  });
}

}  // namespace web

// phase: 0 began, 1 changed, 2 ended, 3 submitted.
extern "C" EMSCRIPTEN_KEEPALIVE void web_input_event(int id, int phase, const char* text, int handOver) {
  // The phase indexes the table below, so it is checked first.
  if (web::active == nullptr || phase < 0 || phase > 3 || text == nullptr) return;
  static constexpr port::TextEditEvent::Phase kPhases[] = {
      port::TextEditEvent::Phase::Began, port::TextEditEvent::Phase::Changed, port::TextEditEvent::Phase::Ended,
      port::TextEditEvent::Phase::Submitted};
  web::active->reported(id, kPhases[phase], text, handOver != 0);
}
