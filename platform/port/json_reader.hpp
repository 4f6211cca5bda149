#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace port {

// How deep JSON from outside the app (answers, files, notifications) may
// nest. The JSON library copies, compares and writes values by recursion,
// so a text of a few hundred kilobytes of brackets would overflow the stack;
// no record the app reads comes near this depth.
inline constexpr int kJsonDepthLimit = 100;

// The value of a JSON text; a discarded value (is_discarded()) when the text
// is no JSON or nests deeper than `depthLimit`. Never throws.
nlohmann::json readJson(std::string_view text, int depthLimit = kJsonDepthLimit);

}  // namespace port
