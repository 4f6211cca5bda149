/*
 * Turns a PageSet into file names and a scroll view filled with its images, all of them created at
 * once rather than as they scroll into sight.
 */
#include "screens/info/page_stack.hpp"

namespace screens {

// With stem "gfx/terms" and extension ".jpg", page 3 gives "gfx/terms3.jpg"; when numbered is
// false the page number is ignored.
std::string PageSet::file(int page) const {
  return std::string(stem) + (numbered ? std::to_string(page) : std::string{}) + extension;
}

engine::ScrollViewPtr addPageStack(core::App& app, engine::Group& group, const PageSet& pages, double top) {
  const qx::QX& kit = app.qx();
  const double width = kit.ScreenRight - kit.ScreenLeft;
  auto scroll = engine::ScrollView::create(app.runtime(), {.id = "pages",
                                                           .x = kit.ScreenCenterX,
                                                           .y = top,
                                                           .anchorX = 0.5,
                                                           .anchorY = 0,
                                                           .width = width,
                                                           .height = kit.ScreenBottom - top,
                                                           .scrollHeight = pages.pages * pages.height,
                                                           .verticalScroll = true,
                                                           .horizontalScroll = false});
  group.insert(scroll);
  for (int page = 1; page <= pages.pages; ++page) {
    auto image = app.display().newImageRect(pages.file(page), pages.width, pages.height);
    // Images are placed by their centres, hence the half height: with pages 400 high, page 1 is
    // centred at 200 and page 2 at 600, so their edges meet at 400.
    image->setPosition(width / 2, (page - 1) * pages.height + pages.height / 2);
    scroll->insert(image);
  }
  return scroll;
}

}  // namespace screens
