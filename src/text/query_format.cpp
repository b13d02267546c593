/*
 * Builds link queries from fixed-width fields and reads such fields back. Padding keeps only the
 * last digits, so a number that does not fit is repeated in full in a suffix, which suffixNumber
 * finds.
 */
#include "text/query_format.h"

#include "text/numbers.h"
#include "text/text_ops.h"

namespace sonavel {
namespace {

// Negative values are misfits too: -1 pads to "0-1", which reads back as 0.
std::string misfit(const std::string& name, int32_t value, int32_t widest) {
    return (value < 0 || value > widest) ? name + decimalText(value) : std::string();
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::string tabQuery(int32_t view) {
    return "?TAB" + pad3(view) + "000";
}

std::string indexQuery(const std::string& code, int32_t index, const std::string& tail) {
    // Index 1234 leaves "234" in the field and adds "&id=1234" at the end.
    return code + pad3(index) + tail + indexSuffix(index);
}

std::string indexSuffix(int32_t index) {
    return misfit("&id=", index, 999);
}

std::string moveQuery(int32_t client, int32_t sink) {
    return "?MOV" + pad3(client) + pad3(sink) + misfit("&id=", client, 999) +
           misfit("&to=", sink, 999);
}

std::string selectQuery(int32_t client) {
    return "?CFG" + pad6(client) + misfit("&id=", client, 999999);
}

int32_t queryField(const std::string& query, long position, long length) {
    return toInt(parseNumber(midText(query, position, length)));
}

bool suffixNumber(const std::string& query, const std::string& name, int32_t& value) {
    // Starts past the fixed fields; a name without digits after it is passed over and the search
    // goes on.
    for (size_t at = query.find(name, commandLength); at != std::string::npos;
         at = query.find(name, at + 1)) {
        size_t begin = at + name.size();
        size_t end = begin;
        if (end < query.size() && query[end] == '-') ++end;
        // Marked after the sign, so a lone "-" does not count as a number.
        size_t digits = end;
        while (end < query.size() && isDigit(query[end]))
            ++end;
        if (end > digits) {
            value = toInt(parseNumber(query.substr(begin, end - begin)));
            return true;
        }
    }
    return false;
}

} // namespace sonavel
