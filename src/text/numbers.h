#pragma once
// Reading numbers out of text and writing them into page text, command lines and links.

#include <cstdint>
#include <string>

namespace sonavel {

// The number at the start of the text (after blanks; "&H", "&O", "&B" forms; "d" as exponent);
// 0 when there is none.
double parseNumber(const std::string& text);

// The nearest 32-bit integer, ties to even; -2147483648 when there is none.
int32_t toInt(double x);

// Decimal form, as "%d" writes it.
std::string decimalText(int64_t n);
inline std::string decimalText(int32_t n) {
    return decimalText(int64_t{n});
}

// The last three (six) bytes of "000" ("000000") followed by decimalText(n).
std::string pad3(int32_t n);
std::string pad6(int32_t n);

} // namespace sonavel
