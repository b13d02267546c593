#include "text/numbers.h"

#include "text/text_ops.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace sonavel {
namespace {

int digitValue(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    return v < base ? v : -1;
}

int prefixBase(char c) {
    switch (c) {
    case 'H':
    case 'h':
        return 16;
    case 'O':
    case 'o':
        return 8;
    case 'B':
    case 'b':
        return 2;
    default:
        return 0;
    }
}

} // namespace

double parseNumber(const std::string& text) {
    size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) return 0;
    std::string rest = text.substr(start);
    if (rest.size() >= 2 && rest[0] == '&') {
        int base = prefixBase(rest[1]);
        if (base != 0) {
            // Wraps modulo 2^64 on purpose, then reads the bits as signed.
            uint64_t value = 0;
            for (size_t i = 2; i < rest.size(); ++i) {
                int d = digitValue(rest[i], base);
                if (d < 0) break;
                value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
            }
            return static_cast<double>(static_cast<int64_t>(value));
        }
    }
    for (char& c : rest) {
        if (c == 'd')
            c = 'e';
        else if (c == 'D')
            c = 'E';
    }
    // strtod stops at the first NUL byte, which ends the number as any other byte would.
    return std::strtod(rest.c_str(), nullptr);
}

int32_t toInt(double x) {
    if (!std::isfinite(x)) return INT32_MIN;
    // The default rounding mode rounds halfway cases to even.
    double r = std::nearbyint(x);
    if (r < -2147483648.0 || r > 2147483647.0) return INT32_MIN;
    return static_cast<int32_t>(r);
}

std::string decimalText(int64_t n) {
    // Same digits as "%lld", without the cost of printf on the page's hot path.
    char buf[24];
    auto end = std::to_chars(buf, buf + sizeof buf, n).ptr;
    return std::string(buf, end);
}

std::string pad3(int32_t n) {
    return rightText("000" + decimalText(n), 3);
}

std::string pad6(int32_t n) {
    return rightText("000000" + decimalText(n), 6);
}

} // namespace sonavel
