#include "request/sender_origin.h"

#include "text/text_ops.h"

#include <cstdint>
#include <string_view>

namespace sonavel {
namespace {

struct Origin {
    std::string host; // lower case, brackets of an IPv6 address kept
    int32_t port = 0;
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Letters, digits, '-', '.' and '_': a name as a browser writes it (non-ASCII names arrive
// in their xn-- form). Everything else, '@', '%', '\\' and blanks above all, is refused:
// parsers disagree about them, and a browser never writes them into a Referer or Host.
bool isNameByte(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '.' ||
           c == '_';
}

bool allOf(std::string_view text, bool (*allowed)(char)) {
    for (char c : text)
        if (!allowed(c)) return false;
    return true;
}

// A port as a browser writes it: decimal digits without a leading zero, 1 to 65535. An
// empty port, ":080" or ":8080x" is refused rather than guessed at.
bool readPort(std::string_view text, int32_t& port) {
    if (text.empty() || text.size() > 5 || text[0] == '0' || !allOf(text, isDigit)) return false;
    int32_t value = 0;
    for (char c : text)
        value = value * 10 + (c - '0');
    if (value > 65535) return false;
    port = value;
    return true;
}

// "host", "host:port", "[v6]" or "[v6]:port", and nothing else: no user name before an '@'.
// A trailing dot stays part of the name, as it does in the browser's own idea of an origin,
// so "panel.home." and "panel.home" differ.
bool readAuthority(std::string_view text, int32_t defaultPort, Origin& origin) {
    std::string_view host = text;
    std::string_view rest;
    if (!text.empty() && text[0] == '[') {
        size_t close = text.find(']');
        if (close == std::string_view::npos) return false;
        std::string_view inside = text.substr(1, close - 1);
        if (inside.find(':') == std::string_view::npos ||
            !allOf(inside, [](char c) { return isHexDigit(c) || c == ':' || c == '.'; }))
            return false;
        host = text.substr(0, close + 1);
        rest = text.substr(close + 1);
    } else {
        size_t colon = text.find(':');
        if (colon != std::string_view::npos) {
            host = text.substr(0, colon);
            rest = text.substr(colon);
        }
        if (host.empty() || !allOf(host, isNameByte)) return false;
    }
    origin.port = defaultPort;
    if (!rest.empty() && (rest[0] != ':' || !readPort(rest.substr(1), origin.port))) return false;
    origin.host = lowerText(std::string(host));
    return true;
}

} // namespace

bool sameOriginReferer(const std::string& referer, const std::string& host, bool https) {
    const std::string scheme = https ? "https://" : "http://";
    if (lowerText(leftText(referer, static_cast<long>(scheme.size()))) != scheme) return false;
    // The authority ends where the path, the query or a fragment begins. "http:///x" and the
    // like leave it empty, which no name matches.
    std::string_view rest(referer);
    rest.remove_prefix(scheme.size());
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    const int32_t defaultPort = https ? 443 : 80;
    Origin from, own;
    return readAuthority(authority, defaultPort, from) && readAuthority(host, defaultPort, own) &&
           from.host == own.host && from.port == own.port;
}

} // namespace sonavel
