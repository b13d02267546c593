/*
 * Makes text fit for HTML by copying it byte by byte and swapping four characters for references.
 */
#include "text/html_escape.h"

namespace sonavel {

std::string htmlEscape(const std::string& text) {
    // Text with none of the four skips the rebuilding.
    if (text.find_first_of("&\"<>") == std::string::npos) return text;
    std::string out;
    // Room for a few replacements before the string must grow.
    out.reserve(text.size() + 16);
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace sonavel
