/*
 * Covers the path from text to number and back: parseNumber reads a leading number as a double,
 * toInt narrows it to 32 bits, and decimalText, pad3 and pad6 print integers. Unreadable text
 * becomes 0, while a number that does not fit becomes INT32_MIN.
 */
#include "text/numbers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sonavel;

TEST(ParseNumber, ReadsTheLeadingNumberOfEveryForm) {
    // Reading stops at the first character that does not fit, so "1,5" gives 1 and an embedded NUL
    // ends the number. The & prefixes may follow spaces but not a tab or a sign. Hex keeps the low
    // 64 bits as a signed value: sixteen Fs give -1, and a 1 followed by sixteen hex digits ending
    // in 1 gives 1. A d counts as the exponent letter e even after 0x, so "0x1d" is 0x1e, or 30.
    struct Case {
        std::string text;
        double expected;
    } cases[] = {
        {" 42", 42},
        {"\t42", 42},
        {"42abc", 42},
        {"abc", 0},
        {"", 0},
        {"   ", 0},
        {"+7", 7},
        {"- 7", 0},
        {"1,5", 1},
        {"1.5e2", 150},
        {"&H1F", 31},
        {"&h1f", 31},
        {"  &O17", 15},
        {"&B101", 5},
        {"&H1G", 1},
        {"&H", 0},
        {"&HG", 0},
        {"\t&H10", 0},
        {"-&H10", 0},
        {"&X5", 0},
        {"&HFFFFFFFFFFFFFFFF", -1},
        {"&H10000000000000001", 1},
        {"1d3", 1000},
        {"2D2", 200},
        {"0x1d", 30},
        {"1e", 1},
        {std::string("7\0"
                     "9",
                     3),
         7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseNumber(c.text), c.expected) << "text: " << c.text;
}

TEST(ParseNumber, TooLargeIsInfinite) {
    EXPECT_TRUE(std::isinf(parseNumber("1e999")));
}

TEST(ToInt, RoundsHalfToEvenAndRejectsOutOfRange) {
    // The range applies after rounding, so 2147483647.4 still fits. INT32_MIN is also a legitimate
    // result, so callers cannot tell it from a rejected input.
    struct Case {
        double x;
        int32_t expected;
    } cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {0.6, 1},
        {2147483647.0, 2147483647},
        {2147483647.4, 2147483647},
        {2147483648.0, INT32_MIN},
        {-2147483648.0, INT32_MIN},
        {-2147483649.0, INT32_MIN},
        {4294967295.0, INT32_MIN},
        {INFINITY, INT32_MIN},
        {-INFINITY, INT32_MIN},
        {NAN, INT32_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toInt(c.x), c.expected) << "x: " << c.x;
}

TEST(ToInt, OfParsedText) {
    EXPECT_EQ(toInt(parseNumber("007")), 7);
    EXPECT_EQ(toInt(parseNumber(" 5")), 5);
    EXPECT_EQ(toInt(parseNumber("1e")), 1);
    EXPECT_EQ(toInt(parseNumber("")), 0);
    // Eight Fs are 4294967295 in 64 bits, not -1, and therefore out of range.
    EXPECT_EQ(toInt(parseNumber("&HFFFFFFFF")), INT32_MIN);
}

TEST(DecimalText, Integers) {
    EXPECT_EQ(decimalText(int64_t{0}), "0");
    EXPECT_EQ(decimalText(int64_t{-42}), "-42");
    EXPECT_EQ(decimalText(int64_t{INT32_MIN}), "-2147483648");
    EXPECT_EQ(decimalText(int64_t{140737488289792}), "140737488289792");
    EXPECT_EQ(decimalText(INT32_MAX), "2147483647");
}

TEST(Pad, KeepsTheLastDigitsAndTheSignWhileItFits) {
    // Zeros go in front of the sign, so -1 becomes "0-1". Text that is too long loses its left
    // end: -123 in three places is "123", without its sign.
    struct Case {
        int32_t n;
        const char* three;
        const char* six;
    } cases[] = {
        {0, "000", "000000"},       {7, "007", "000007"},         {42, "042", "000042"},
        {999, "999", "000999"},     {1000, "000", "001000"},      {1234, "234", "001234"},
        {1234567, "567", "234567"}, {-1, "0-1", "0000-1"},        {-12, "-12", "000-12"},
        {-123, "123", "00-123"},    {INT32_MIN, "648", "483648"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pad3(c.n), c.three) << c.n;
        EXPECT_EQ(pad6(c.n), c.six) << c.n;
    }
}
