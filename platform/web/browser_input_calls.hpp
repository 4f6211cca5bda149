#pragma once

// The functions of the device's JavaScript library for the page's own
// elements (browser_inputs.js and browser_mirror.js), as C++ sees them.
// Positions and sizes are CSS pixels of the page; strings are UTF-8; a
// returned string is the caller's to free().

extern "C" {
// Text entry elements over the canvas: <input> (multiline 0) or <textarea>.
void web_input_create(int id, int multiline);
void web_input_destroy(int id);
void web_input_set_text(int id, const char* text);
char* web_input_text(int id);
void web_input_set_placeholder(int id, const char* text);
// keyboard: 0 default, 1 e-mail, 2 digits, 3 numbers and punctuation.
void web_input_set_kind(int id, int secure, int keyboard);
void web_input_set_return_key(int id, const char* label);
void web_input_set_editable(int id, int editable);
// align: 0 left, 1 centre, 2 right.
void web_input_style(int id, double fontPixels, double r, double g, double b, double a, int align,
                     int hasBackground);
void web_input_place(int id, double x, double y, double w, double h, double alpha, int visible);
void web_input_focus(int id, int focused);
// Takes the focus from whichever of the elements has it.
void web_inputs_blur();
// What the browser tells of its viewports: a touch screen (1/0), the
// layout viewport's height, the visual viewport's height and top, the
// device pixel ratio, into out[0..4].
void web_viewport_reading(double* out);

// The accessible mirror: its entries as JSON (browser_mirror.js says how).
void web_mirror_update(const char* entries);
}
