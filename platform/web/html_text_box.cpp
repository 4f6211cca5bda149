/*
 * Passes editability to the page's element as 1 or 0.
 */
#include "platform/web/html_text_box.hpp"

#include "platform/web/browser_input_calls.hpp"

namespace web {

void HtmlTextBox::setEditable(bool editable) { web_input_set_editable(pageId(), editable ? 1 : 0); }

}  // namespace web
