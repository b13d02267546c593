#pragma once
// Cutting, searching, trimming and casing byte strings. Positions are 1-based.

#include <string>

namespace sonavel {

// The part that begins at position start, at most length bytes; a negative length runs to the end.
std::string midText(const std::string& text, long start, long length);
std::string leftText(const std::string& text, long n);
std::string rightText(const std::string& text, long n);

// Position of the first byte equal to c, 0 when there is none.
long findChar(const std::string& text, char c);

// Blanks off the start; blanks and NUL bytes off the end. Tabs stay.
std::string trimBlanks(const std::string& text);
// Bytes of set off both ends.
std::string trimAny(const std::string& text, const std::string& set);

// ASCII letters only; every other byte stays.
std::string upperText(std::string text);
std::string lowerText(std::string text);

} // namespace sonavel
