#pragma once

#include <span>
#include <string_view>

namespace backend {

// The names of the fields that hold secrets: passwords, session, push and
// card tokens, card numbers, security codes and events' arrival codes. Their values never reach a
// log, a dump or a page; every masker of the app reads this one list.
std::span<const std::string_view> secretFieldNames();

// Whether a field of that name holds a secret (names compared without
// regard to case).
bool isSecretField(std::string_view name);

}  // namespace backend
