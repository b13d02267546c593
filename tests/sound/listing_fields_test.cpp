#include "sound/listing_fields.h"

#include <gtest/gtest.h>

using namespace sonavel;

TEST(KeyMatches, BytePrefixOnly) {
    EXPECT_TRUE(keyMatches("index: 5", "index:"));
    EXPECT_TRUE(keyMatches("index:", "index:"));
    EXPECT_FALSE(keyMatches("Index: 5", "index:"));
    EXPECT_FALSE(keyMatches("index 5", "index:"));
    EXPECT_FALSE(keyMatches("index", "index:"));
    EXPECT_FALSE(keyMatches("* index: 0", "index:"));
    EXPECT_TRUE(keyMatches("* index: 0", "* index:"));
    EXPECT_FALSE(keyMatches("base volume: 65536 / 100% / 0.00 dB", "volume:"));
    EXPECT_FALSE(keyMatches("volume steps: 65537", "volume:"));
}

TEST(NumberAfterKey, ReadsTheLeadingNumber) {
    EXPECT_EQ(numberAfterKey("index: 17", "index:"), 17);
    EXPECT_EQ(numberAfterKey("index:17", "index:"), 17);
    EXPECT_EQ(numberAfterKey("index:", "index:"), 0);
    EXPECT_EQ(numberAfterKey("index: x", "index:"), 0);
    EXPECT_EQ(numberAfterKey("sink: 1 <alsa_output.usb-headset>", "sink:"), 1);
    EXPECT_EQ(numberAfterKey("* index: 4321", "* index:"), 4321);
}

TEST(PercentVolume, ThreeBytesBeforeTheFirstPercent) {
    struct Case {
        const char* line;
        int32_t expected;
    } cases[] = {
        {"volume: front-left: 65536 / 100% / 0.00 dB,   front-right: 32768 /  50% / -18 dB", 100},
        {"volume: mono: 3277 /   5% / -78.06 dB", 5},
        {"volume: mono: 3277 / 5% / -78.06 dB", 0},
        {"volume: front-left: 98302 / 150% / 10.56 dB", 150},
        {"volume: front-left: 655350 / 1000% / 60 dB", 0},
        {"volume: front-left: 65536", 0},
        {"volume: 0 /   0% / -inf dB", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(percentVolume(c.line), c.expected) << c.line;
}

TEST(MutedFlag, OnlyNoIsAudible) {
    struct Case {
        const char* line;
        int32_t expected;
    } cases[] = {
        {"muted: no", 0},  {"muted: NO", 0}, {"muted: nO  ", 0}, {"muted:no", 0},
        {"muted: yes", 1}, {"muted:", 1},    {"muted:\tno", 1},  {"muted: none", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mutedFlag(c.line), c.expected) << c.line;
}

TEST(QuotedValue, BetweenTheFirstTwoQuotes) {
    struct Case {
        std::string line;
        long start;
        std::string expected;
    } cases[] = {
        {"alsa.card_name = \"HDA Intel PCH\"", 16, "HDA Intel PCH"},
        {"application.name = \"a\" \"b\" \"c\"", 16, "a"},
        {"application.name = \"open ended", 16, "open ended"},
        {"application.name = none", 16, ""},
        {"application.name = \"\"", 16, ""},
        {"\"skipped\" then \"seen\" x", 3, " then "},
        {"ab\"c\"", 9, ""},
        // pacmd writes a quote inside a value as \" and leaves backslashes alone.
        {"application.name = \"Music <Player> & \\\"Co\\\"\"", 16, "Music <Player> & \"Co\""},
        {"application.name = \"a\\b\\\"c\"", 16, "a\\b\"c"},
        {"application.name = \"x\\\"", 16, "x\\"},
        {"application.name = \"x\\\\\"", 16, "x\\\\"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quotedValue(c.line, c.start), c.expected) << c.line;
}
