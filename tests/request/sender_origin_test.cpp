#include "request/sender_origin.h"

#include <gtest/gtest.h>

using namespace sonavel;

TEST(SenderOrigin, OnlyTheRequestsOwnOriginPasses) {
    struct Case {
        const char* referer;
        const char* host;
        bool https;
        bool same;
    } cases[] = {
        // The panel's own pages, as browsers write their Referer and Host.
        {"http://panel.home:8080/sonavel/sonavel?TAB002000", "panel.home:8080", false, true},
        {"http://panel.home:8080", "panel.home:8080", false, true},
        {"http://panel.home:8080?x", "panel.home:8080", false, true},
        {"http://PANEL.Home:8080/", "panel.home:8080", false, true},
        {"HTTP://panel.home:8080/", "Panel.Home:8080", false, true},
        {"http://panel.home/", "panel.home:80", false, true},
        {"http://panel.home:80/", "panel.home", false, true},
        {"https://panel.home/", "panel.home:443", true, true},
        {"https://panel.home:443/", "panel.home", true, true},
        {"http://192.168.1.5:8080/", "192.168.1.5:8080", false, true},
        {"http://[::1]:8080/sonavel/sonavel", "[::1]:8080", false, true},
        {"http://[fe80::1]/", "[FE80::1]:80", false, true},
        {"http://panel.home.:8080/", "panel.home.:8080", false, true},
        {"http://panel.home:8080//sonavel", "panel.home:8080", false, true},
        // Another scheme, host or port.
        {"https://panel.home/", "panel.home", false, false},
        {"http://panel.home/", "panel.home", true, false},
        {"http://panel.home:443/", "panel.home", true, false},
        {"https://panel.home:80/", "panel.home", false, false},
        {"ftp://panel.home/", "panel.home", false, false},
        {"http://other.home:8080/", "panel.home:8080", false, false},
        {"http://panel.home:8081/", "panel.home:8080", false, false},
        {"http://panel.home/", "panel.home:8080", false, false},
        {"http://panel.home.evil/", "panel.home", false, false},
        {"http://evil.home/panel.home", "panel.home", false, false},
        {"http://evil.home#@panel.home", "panel.home", false, false},
        {"http://evil.home?@panel.home", "panel.home", false, false},
        {"http://[::1]:8080/", "[::2]:8080", false, false},
        {"http://[::1]/", "[0:0:0:0:0:0:0:1]", false, false}, // written otherwise: refused
        // A trailing dot names the same host to DNS but another origin to the browser.
        {"http://panel.home.:8080/", "panel.home:8080", false, false},
        {"http://panel.home:8080/", "panel.home.:8080", false, false},
        // User names: a browser never sends one, and parsers split them differently.
        {"http://user@panel.home:8080/", "panel.home:8080", false, false},
        {"http://panel.home:8080@evil.home/", "panel.home:8080", false, false},
        {"http://evil.home\\@panel.home/", "panel.home", false, false},
        {"http://panel.home\\evil.home/", "panel.home", false, false},
        // Slashes in odd places: the authority is what stands between "//" and the next "/".
        {"http:///panel.home:8080/", "panel.home:8080", false, false},
        {"http:/panel.home:8080/", "panel.home:8080", false, false},
        {"//panel.home:8080/", "panel.home:8080", false, false},
        {"http:panel.home:8080", "panel.home:8080", false, false},
        // Ports a browser never writes.
        {"http://panel.home:080/", "panel.home", false, false},
        {"http://panel.home:08080/", "panel.home:8080", false, false},
        {"http://panel.home:8080x/", "panel.home:8080", false, false},
        {"http://panel.home:/", "panel.home", false, false},
        {"http://panel.home:/", "panel.home:", false, false},
        {"http://panel.home:+8080/", "panel.home:+8080", false, false},
        {"http://panel.home:65536/", "panel.home:65536", false, false},
        {"http://panel.home:0/", "panel.home:0", false, false},
        {"http://panel.home:8080:8080/", "panel.home:8080:8080", false, false},
        // Bytes that no browser writes into a host name.
        {"http://panel%2ehome/", "panel%2ehome", false, false},
        {"http://panel home/", "panel home", false, false},
        {"http://panel.home /", "panel.home", false, false},
        {"http://pan\xc3\xa9l.home/", "pan\xc3\xa9l.home", false, false},
        {"http://[::1/", "[::1", false, false},
        {"http://[panel.home]/", "[panel.home]", false, false},
        {"http://[::1]x/", "[::1]x", false, false},
        // Nothing to compare with.
        {"", "panel.home", false, false},
        {"http://panel.home/", "", false, false},
        {"http:///", "", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sameOriginReferer(c.referer, c.host, c.https), c.same)
            << c.referer << " with Host " << c.host << (c.https ? " over HTTPS" : "");
}
