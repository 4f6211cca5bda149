#include "platform/web/web_view.hpp"

#include <fstream>
#include <iterator>
#include <utility>

#include "platform/web/browser_web_view_calls.hpp"

namespace web {
namespace {

int nextId = 1;

}  // namespace

IframeWebView::IframeWebView(std::function<port::Rect(const port::Rect&)> toPage,
                             std::function<std::string(const std::filesystem::path&)> urlOf)
    : id_(nextId++), toPage_(std::move(toPage)), urlOf_(std::move(urlOf)) {
  web_page_view_create(id_);
}

IframeWebView::~IframeWebView() { web_page_view_destroy(id_); }

void IframeWebView::place(const port::NativePlacement& placement) {
  const port::Rect page = toPage_(placement.frame);
  web_page_view_place(id_, page.xMin, page.yMin, page.width(), page.height(), placement.alpha,
                      placement.visible ? 1 : 0);
}

void IframeWebView::loadFile(const std::filesystem::path& file) {
  if (const std::string url = urlOf_ ? urlOf_(file) : std::string(); !url.empty()) {
    web_page_view_load_url(id_, url.c_str());
    return;
  }
  // A page that cannot be read shows as an empty one, as a missing file
  // does in a phone's web view.
  std::ifstream in(file, std::ios::binary);
  const std::string html{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  web_page_view_load_html(id_, html.c_str());
}

}  // namespace web
