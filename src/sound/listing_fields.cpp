/*
 * Takes single values out of one listing line: a prefix test, a number, a flag or a quoted text.
 * The functions share no state, and those that read past a key skip its length without testing it,
 * so keyMatches has to come first.
 */
#include "sound/listing_fields.h"

#include "text/numbers.h"
#include "text/text_ops.h"

namespace sonavel {

bool keyMatches(const std::string& line, const std::string& key) {
    return line.size() >= key.size() && line.compare(0, key.size(), key) == 0;
}

std::string textAfterKey(const std::string& line, const std::string& key) {
    return midText(line, static_cast<long>(key.size()) + 1, -1);
}

int32_t numberAfterKey(const std::string& line, const std::string& key) {
    return toInt(parseNumber(textAfterKey(line, key)));
}

int32_t percentVolume(const std::string& line) {
    long p = findChar(line, '%');
    return toInt(parseNumber(midText(line, p - 3, 3)));
}

int32_t mutedFlag(const std::string& line) {
    return lowerText(trimBlanks(textAfterKey(line, "muted:"))) == "no" ? 0 : 1;
}

std::string quotedValue(const std::string& line, long start) {
    std::string result;
    int quotes = 0;
    size_t last = line.size();
    for (size_t i = start < 1 ? 0 : static_cast<size_t>(start - 1); i < last; ++i) {
        char c = line[i];
        // pacmd escapes a quote inside a value but not the backslash itself.
        if (quotes == 1 && c == '\\' && i + 2 < last && line[i + 1] == '"') {
            result += '"';
            ++i;
            continue;
        }
        if (c == '"') {
            if (++quotes == 2) break;
        } else if (quotes == 1) {
            result += c;
        }
    }
    return result;
}

} // namespace sonavel
