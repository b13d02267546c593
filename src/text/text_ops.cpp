/*
 * Cuts, searches, trims and recases byte strings. Positions are 1-based, which leaves 0 free to
 * mean not found, and a range that reaches outside the text is cut to fit or gives empty text.
 */
#include "text/text_ops.h"

namespace sonavel {

std::string midText(const std::string& text, long start, long length) {
    long size = static_cast<long>(text.size());
    // Keeps start - 1 inside the text, where substr cannot throw.
    if (size == 0 || start < 1 || start > size || length == 0) return {};
    // Counts the byte at start itself: in "abcde", start 4 leaves 2 bytes, so a length of 9 is cut
    // to 2.
    long available = size - start + 1;
    long n = (length < 0 || length > available) ? available : length;
    return text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(n));
}

std::string leftText(const std::string& text, long n) {
    if (n <= 0 || text.empty()) return {};
    if (n >= static_cast<long>(text.size())) return text;
    return text.substr(0, static_cast<size_t>(n));
}

std::string rightText(const std::string& text, long n) {
    if (n <= 0 || text.empty()) return {};
    if (n >= static_cast<long>(text.size())) return text;
    return text.substr(text.size() - static_cast<size_t>(n));
}

long findChar(const std::string& text, char c) {
    size_t p = text.find(c);
    return p == std::string::npos ? 0 : static_cast<long>(p) + 1;
}

std::string trimBlanks(const std::string& text) {
    size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) return {};
    size_t end = text.size();
    // Stops at begin when only NUL bytes follow the leading blanks, which gives empty text.
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\0'))
        --end;
    return text.substr(begin, end - begin);
}

std::string trimAny(const std::string& text, const std::string& set) {
    if (set.empty()) return text;
    size_t begin = text.find_first_not_of(set);
    if (begin == std::string::npos) return {};
    // A byte outside set is known to exist here, so this search succeeds and end is not before
    // begin.
    size_t end = text.find_last_not_of(set);
    return text.substr(begin, end - begin + 1);
}

std::string upperText(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string lowerText(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace sonavel
