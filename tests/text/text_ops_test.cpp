/*
 * Pins down the edge cases of the text helpers: positions count from 1, lengths beyond the text
 * are cut to fit, and unusable arguments give empty text.
 */
#include "text/text_ops.h"

#include <gtest/gtest.h>

using namespace sonavel;

TEST(MidText, Bounds) {
    // A start below 1 or past the end gives nothing, and so does length 0. A negative length means
    // the rest of the text: position 7 of "index: 5" is the space, hence " 5".
    struct Case {
        std::string text;
        long start, length;
        std::string expected;
    } cases[] = {
        {"index: 5", 7, -1, " 5"}, {"abc", 0, 1, ""},   {"abc", 4, 1, ""},
        {"abc", 2, 0, ""},         {"abc", 2, 9, "bc"}, {"abc", 1, 1, "a"},
        {"abc", -3, 3, ""},        {"", 1, 1, ""},      {"abc", 3, -5, "c"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(midText(c.text, c.start, c.length), c.expected)
            << c.text << " " << c.start << " " << c.length;
}

TEST(LeftRightText, Bounds) {
    EXPECT_EQ(leftText("abc", 5), "abc");
    EXPECT_EQ(rightText("abc", 5), "abc");
    EXPECT_EQ(rightText("abc", 0), "");
    EXPECT_EQ(leftText("abc", -1), "");
    EXPECT_EQ(leftText("abc", 2), "ab");
    EXPECT_EQ(rightText("abc", 2), "bc");
}

TEST(FindChar, FirstPositionOrZero) {
    EXPECT_EQ(findChar("a=b=c", '='), 2);
    // Since positions start at 1, 0 is free to mean not found.
    EXPECT_EQ(findChar("abc", '='), 0);
    EXPECT_EQ(findChar("", '='), 0);
    EXPECT_EQ(findChar("%", '%'), 1);
}

TEST(Trim, BlanksOnlyAndNulAtTheEnd) {
    EXPECT_EQ(trimBlanks("  a b  "), "a b");
    EXPECT_EQ(trimBlanks("\ta "), "\ta");
    EXPECT_EQ(trimBlanks("   "), "");
    // Trailing NULs and spaces go even when mixed, but a leading NUL stays, as the next check
    // shows.
    EXPECT_EQ(trimBlanks(std::string("x \0 \0", 5)), "x");
    EXPECT_EQ(trimBlanks(std::string("\0x", 2)), std::string("\0x", 2));
    EXPECT_EQ(trimAny("\t * x *\t", "\t *"), "x");
    EXPECT_EQ(trimAny("x y", " "), "x y");
    EXPECT_EQ(trimAny(" x ", ""), " x ");
    EXPECT_EQ(trimAny(" \t ", " \t"), "");
}

TEST(Case, AsciiLettersOnly) {
    EXPECT_EQ(upperText("MuT007"), "MUT007");
    // Only the L changes; the bytes of the umlauts stay as they are.
    EXPECT_EQ(lowerText("Äpfel ÖL"), "Äpfel Öl");
    EXPECT_EQ(lowerText("\xC3\x84"), "\xC3\x84");
}
