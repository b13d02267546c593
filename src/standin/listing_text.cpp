/*
 * Builds the parts of a listing that need cleaning or libpulse's own formatting before they fit.
 * Property keys and text values pass through oneLine, text values then through escapedValue, and
 * values that are not text through hexText. The property, volume and channel map functions end
 * their result with a line feed, so a caller can append one after another.
 */
#include "standin/listing_text.h"

#include <cstdio>

namespace sonavel::standin {

std::string oneLine(const char* text) {
    if (!text) return "(null)";
    std::string line(text);
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return line;
}

namespace {

std::string escapedValue(const std::string& value) {
    std::string out;
    for (char c : value) {
        if (c == '"') out += '\\';
        out += c;
    }
    return out;
}

// Two digits a byte, high half first: a byte of 10 gives 0a. Reading the bytes as unsigned keeps
// values above 127 from becoming negative indexes into the digits.
std::string hexText(const void* data, size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

} // namespace

std::string propertyBlock(const pa_proplist* properties) {
    std::string block = "\tproperties:\n";
    // libpulse keeps its place in the list here; it must start as null, and a null key ends the
    // walk.
    void* state = nullptr;
    bool any = false;
    while (const char* key = pa_proplist_iterate(properties, &state)) {
        any = true;
        block += "\t\t" + oneLine(key) + " = ";
        // A null here means the value is not valid UTF-8 text, so its raw bytes are written
        // instead.
        if (const char* text = pa_proplist_gets(properties, key)) {
            block += '"';
            block += escapedValue(oneLine(text));
            block += "\"\n";
        } else {
            const void* data = nullptr;
            size_t size = 0;
            pa_proplist_get(properties, key, &data, &size);
            block += "hex:" + hexText(data, size) + "\n";
        }
    }
    // pacmd writes the empty list as one line of two tabs.
    if (!any) block += "\t\t\n";
    return block;
}

std::string twoDecimals(double x) {
    char text[64];
    std::snprintf(text, sizeof text, "%0.2f", x);
    return text;
}

std::string volumeLines(const pa_cvolume& volume, const pa_channel_map& map, bool decibels) {
    char text[PA_CVOLUME_SNPRINT_VERBOSE_MAX];
    pa_cvolume_snprint_verbose(text, sizeof text, &volume, &map, decibels);
    return "\tvolume: " + std::string(text) + "\n\t        balance " +
           twoDecimals(pa_cvolume_get_balance(&volume, &map)) + "\n";
}

std::string channelMapLine(const pa_channel_map& map) {
    char text[PA_CHANNEL_MAP_SNPRINT_MAX];
    pa_channel_map_snprint(text, sizeof text, &map);
    std::string line = "\tchannel map: " + std::string(text) + "\n";
    if (const char* name = pa_channel_map_to_pretty_name(&map)) {
        line += "\t             " + std::string(name) + "\n";
    }
    return line;
}

} // namespace sonavel::standin
