#pragma once

#include <string>

namespace core {

// A number as the app writes amounts and coordinates: rounded to 14
// significant digits, in plain decimal digits (never an exponent), without
// trailing zeros: 600 as "600", 112.5 as "112.5", 33.33 × 9 as "299.97"
// (not its binary neighbour 299.96999999999997). Not a finite number: "0".
std::string plainDecimal(double value);

}  // namespace core
