/*
 * Checks the links the panel builds and the reading back of their suffixes. A link has a fixed
 * part with padded numbers; a number that the padding cannot carry is repeated in full behind it
 * as &id= or &to=, where suffixNumber finds it.
 */
#include "text/query_format.h"

#include <gtest/gtest.h>

using namespace sonavel;

TEST(LinkQueries, IndexesThatFitKeepTheFixedForm) {
    EXPECT_EQ(tabQuery(2), "?TAB002000");
    EXPECT_EQ(indexQuery("?MUT", 7, "001"), "?MUT007001");
    EXPECT_EQ(indexQuery("?SVL", 999, "100"), "?SVL999100");
    EXPECT_EQ(moveQuery(4, 1), "?MOV004001");
    EXPECT_EQ(selectQuery(17), "?CFG000017");
    EXPECT_EQ(selectQuery(999999), "?CFG999999");
}

TEST(LinkQueries, WideIndexesCarryTheFullNumber) {
    EXPECT_EQ(indexQuery("?MUT", 1234, "001"), "?MUT234001&id=1234");
    EXPECT_EQ(indexQuery("?VOL", 1234, "100"), "?VOL234100&id=1234");
    // A negative index gets the suffix too, although "0-1" has lost no digit.
    EXPECT_EQ(indexQuery("?SDS", -1, "000"), "?SDS0-1000&id=-1");
    EXPECT_EQ(moveQuery(1234, 5), "?MOV234005&id=1234");
    // Only the number that does not fit gets a suffix, here the target.
    EXPECT_EQ(moveQuery(5, 1000), "?MOV005000&to=1000");
    EXPECT_EQ(moveQuery(1234, 1000), "?MOV234000&id=1234&to=1000");
    EXPECT_EQ(selectQuery(1234567), "?CFG234567&id=1234567");
}

TEST(SuffixNumber, OnlyAWellFormedSuffixPastTheFixedPart) {
    // A malformed suffix is skipped and the search goes on, so x is passed over for 42. In
    // "&id=5&id5" the name lies within the first nine characters, which belong to the fixed part.
    // Trailing characters after the digits are ignored, and an oversized number counts as found
    // with INT32_MIN.
    struct Case {
        const char* query;
        const char* name;
        bool found;
        int32_t value;
    } cases[] = {
        {"MUT234001&id=1234", "&id=", true, 1234},
        {"MUT007001&id=", "&id=", false, 0},
        {"MUT007001&id=-", "&id=", false, 0},
        {"MUT007001&id=-5", "&id=", true, -5},
        {"MUT007001&id=12x", "&id=", true, 12},
        {"MUT007001&id=1e9", "&id=", true, 1},
        {"MUT007001&id=+5", "&id=", false, 0},
        {"MUT007001&id=x&id=42", "&id=", true, 42},
        {"&id=5&id5", "&id=", false, 0},
        {"MOV234000&id=1234&to=1000", "&to=", true, 1000},
        {"MUT007001&id=99999999999", "&id=", true, INT32_MIN},
    };
    for (const Case& c : cases) {
        int32_t value = 0;
        EXPECT_EQ(suffixNumber(c.query, c.name, value), c.found) << c.query;
        EXPECT_EQ(value, c.value) << c.query;
    }
}
