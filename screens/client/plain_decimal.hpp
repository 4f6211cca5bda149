#pragma once

#include <string>

namespace screens {

// A number in its plain decimal form, as short as it reads back exactly:
// 600 as "600", 112.5 as "112.5", never with an exponent.
std::string plainDecimal(double value);

}  // namespace screens
