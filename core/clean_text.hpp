#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Texts from outside (the backend's answers, what a user types) made safe
// to draw or to send on.
namespace core {

// The text without control characters (C0 and C1, DEL, and the bidirectional
// embeddings, overrides and isolates that turn what follows around), without
// bytes that are no UTF-8, and cut to at most `maxBytes` bytes at a character
// boundary. With `keepLineBreaks` a line feed stays (notes, messages).
std::string cleanText(std::string_view text, std::size_t maxBytes, bool keepLineBreaks = false);

// The text holds a character cleanText would drop, or a byte that is no
// UTF-8: what a backend refuses to store in a one-line field (names, e-mail,
// phone). With `allowLineBreaks`, line feeds, carriage returns and tabs are
// accepted (a multi-line text box).
bool hasControlCharacters(std::string_view text, bool allowLineBreaks = false);

}  // namespace core
