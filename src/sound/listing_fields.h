#pragma once
// Rules for reading one value out of one trimmed line of a pacmd listing.

#include <cstdint>
#include <string>

namespace sonavel {

// The trimming sets of the two listings.
inline const std::string sinkListingTrim = " \t";
inline const std::string clientListingTrim = "\t *";

// True when the line begins with the key, byte for byte.
bool keyMatches(const std::string& line, const std::string& key);

// The text that follows the key, to the end of the line.
std::string textAfterKey(const std::string& line, const std::string& key);

// The integer that follows the key.
int32_t numberAfterKey(const std::string& line, const std::string& key);

// The first percentage of a "volume:" line, from the three bytes before its "%".
int32_t percentVolume(const std::string& line);

// 0 when a "muted:" line says "no" (any case), 1 otherwise.
int32_t mutedFlag(const std::string& line);

// The text between the first two double quotes at or after position start; a backslash
// before a quote that is not the line's last byte stands for a literal quote.
std::string quotedValue(const std::string& line, long start);

} // namespace sonavel
