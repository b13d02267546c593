#include "request/query_command.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace sonavel;

namespace {

// A request as a click on the panel's own page sends it, unless told otherwise.
QueryDecision decide(const std::string& query,
                     const std::optional<std::string>& fetchSite = "same-origin") {
    QueryRequest request;
    request.query = query;
    request.fetchSite = fetchSite;
    return decideQuery(request);
}

std::string lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

TEST(QueryTable, EveryRowDecidesItsOwnCodeInAnyCase) {
    for (const QueryCommandRow& row : queryCommands) {
        for (const std::string& code : {std::string(row.code), lowered(row.code)}) {
            const std::string query = code + "002001";
            const QueryDecision d = decide(query);
            ASSERT_EQ(d.row, &row) << query;
            EXPECT_EQ(d.viewTab, row.view == 0 ? 2 : row.view) << query;
            EXPECT_EQ(d.selectedClient, row.first == QueryArgument::selection ? 2001 : -1) << query;
            if (!row.verb) {
                EXPECT_EQ(d.commandLine, "") << query;
                continue;
            }
            std::string expected = std::string("pacmd ") + row.verb + " 2";
            if (row.second == QueryArgument::flag) expected += " 1";
            if (row.second == QueryArgument::percent) expected += " 655";
            if (row.second == QueryArgument::target) expected += " 1";
            EXPECT_EQ(d.commandLine, expected) << query;
        }
    }
}

TEST(QueryDecoder, FieldsSuffixesAndMisfits) {
    struct Case {
        const char* query;
        const char* commandLine;
        int32_t viewTab;
        int32_t selectedClient;
        bool hasRow;
    } cases[] = {
        {"MUT00700", "", 1, -1, false}, // one short of a command
        {"XYZ123456", "", 1, -1, false},
        {"MUT007000", "pacmd set-sink-input-mute 7 0", 1, -1, true},
        {"MUT007009", "pacmd set-sink-input-mute 7 1", 1, -1, true},
        {"MUT234001&id=1234", "pacmd set-sink-input-mute 1234 1", 1, -1, true},
        {"VOL012-05", "pacmd set-sink-input-volume 12 -3277", 1, -1, true},
        {"SVL003150", "pacmd set-sink-volume 3 98302", 2, -1, true},
        {"SVL003149", "pacmd set-sink-volume 3 97647", 2, -1, true},
        {"SVL003151", "pacmd set-sink-volume 3 98302", 2, -1, true}, // taken as 150
        {"SVL0013d4", "pacmd set-sink-volume 1 98302", 2, -1, true}, // 30000 %
        {"VOL0121e9", "pacmd set-sink-input-volume 12 98302", 1, -1, true},
        {"VOL012999", "pacmd set-sink-input-volume 12 98302", 1, -1, true},
        {"VOL012-99", "pacmd set-sink-input-volume 12 -64880", 1, -1, true},
        {"MOV234000&id=1234&to=1000", "pacmd move-sink-input 1234 1000", 1, -1, true},
        {"SDS0-1000&id=-1", "pacmd set-default-sink -1", 2, -1, true},
        {"TAB004000", "", 1, -1, true},
        {"TAB003", "", 1, -1, false},
        {"CFG234567&id=1234567", "", 1, 1234567, true},
        {"CFG-00001", "", 1, -1, true},
    };
    for (const Case& c : cases) {
        const QueryDecision d = decide(c.query);
        EXPECT_EQ(d.commandLine, c.commandLine) << c.query;
        EXPECT_EQ(d.viewTab, c.viewTab) << c.query;
        EXPECT_EQ(d.selectedClient, c.selectedClient) << c.query;
        EXPECT_EQ(d.row != nullptr, c.hasRow) << c.query;
        EXPECT_FALSE(d.refused) << c.query;
    }
}

TEST(QueryDecoder, AnotherSendersRequestShowsTheViewButRunsNothing) {
    for (const QueryCommandRow& row : queryCommands) {
        const QueryDecision d = decide(std::string(row.code) + "002001", "cross-site");
        EXPECT_EQ(d.commandLine, "") << row.code;
        EXPECT_EQ(d.refused, row.verb != nullptr) << row.code;
        EXPECT_EQ(d.viewTab, row.view == 0 ? 2 : row.view) << row.code;
        EXPECT_EQ(d.selectedClient, row.first == QueryArgument::selection ? 2001 : -1) << row.code;
    }
    // Sec-Fetch-Site, when sent, decides alone: exactly these two words let an action run.
    struct Case {
        std::optional<std::string> fetchSite;
        bool runs;
    } cases[] = {
        {"same-origin", true}, {"none", true},         {"same-site", false},
        {"cross-site", false}, {"Same-Origin", false}, {"same-origin ", false},
        {"", false},           {std::nullopt, false},
    };
    for (const Case& c : cases) {
        QueryRequest request;
        request.query = "SMT003001";
        request.fetchSite = c.fetchSite;
        // The Referer does not count once the browser has said where the request comes from.
        request.referer = "http://panel.home/sonavel/sonavel";
        request.host = "panel.home";
        if (!c.fetchSite) request.referer.clear();
        EXPECT_EQ(decideQuery(request).commandLine, c.runs ? "pacmd set-sink-mute 3 1" : "")
            << c.fetchSite.value_or("<not sent>");
    }
}

TEST(QueryDecoder, WithoutSecFetchSiteTheRefererMustNameTheOwnOrigin) {
    struct Case {
        const char* referer;
        const char* host;
        bool https;
        bool runs;
    } cases[] = {
        {"http://panel.home:8080/sonavel/sonavel?TAB002000", "panel.home:8080", false, true},
        {"https://panel.home/sonavel/sonavel", "panel.home", true, true},
        {"http://panel.home/sonavel/sonavel", "panel.home", true, false},
        {"http://other.home:8080/", "panel.home:8080", false, false},
        {"", "panel.home:8080", false, false},
        {"http://panel.home:8080/", "", false, false},
    };
    for (const Case& c : cases) {
        QueryRequest request{"SVL003050", std::nullopt, c.referer, c.host, c.https};
        const QueryDecision d = decideQuery(request);
        EXPECT_EQ(d.commandLine, c.runs ? "pacmd set-sink-volume 3 32767" : "") << c.referer;
        EXPECT_EQ(d.refused, !c.runs) << c.referer;
        EXPECT_EQ(d.viewTab, 2) << c.referer;
    }
}

TEST(ToolVolume, SixtyFourBitsRoundedDown) {
    EXPECT_EQ(toolVolume(100), 65535);
    EXPECT_EQ(toolVolume(50), 32767);
    EXPECT_EQ(toolVolume(1), 655);
    EXPECT_EQ(toolVolume(0), 0);
    EXPECT_EQ(toolVolume(150), 98302);
    EXPECT_EQ(toolVolume(-5), -3277);
    EXPECT_EQ(toolVolume(-100), -65535);
    EXPECT_EQ(toolVolume(1000000000), 655350000000);
    EXPECT_EQ(toolVolume(INT32_MIN), -1407353408717);
}
