/*
 * Checks which characters become HTML entities; the apostrophe and UTF-8 bytes pass through.
 */
#include "text/html_escape.h"

#include <gtest/gtest.h>

using namespace sonavel;

TEST(HtmlEscape, ReplacesTheFourBytesOnce) {
    EXPECT_EQ(htmlEscape("a<b>&\"c'"), "a&lt;b&gt;&amp;&quot;c'");
    // Existing entities are not recognised, so escaping twice changes the text again.
    EXPECT_EQ(htmlEscape("&amp;"), "&amp;amp;");
    EXPECT_EQ(htmlEscape("-->"), "--&gt;");
    EXPECT_EQ(htmlEscape(""), "");
    EXPECT_EQ(htmlEscape("plain \xC3\xA9"), "plain \xC3\xA9");
}
