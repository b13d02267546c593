#pragma once
// The URL command format, both ways: the links the page writes and the fields the
// query command reads back. A three-letter code, fixed-width decimal fields, and for
// indexes that do not fit their field a "&id=" / "&to=" suffix with the full number.

#include <cstddef>
#include <cstdint>
#include <string>

namespace sonavel {

// A command is its code and two three-digit fields; a shorter query carries none.
constexpr size_t commandLength = 9;

// "?TAB" + the view in three digits + "000".
std::string tabQuery(int32_t view);

// code + the index in three digits + tail, then indexSuffix(index).
std::string indexQuery(const std::string& code, int32_t index, const std::string& tail);

// "&id=" + index when the index does not fit three digits, else empty text.
std::string indexSuffix(int32_t index);

// "?MOV" + client and sink in three digits each, with "&id=" / "&to=" for misfits.
std::string moveQuery(int32_t client, int32_t sink);

// "?CFG" + the selected client in six digits, with "&id=" when it does not fit.
std::string selectQuery(int32_t client);

// toInt(parseNumber(midText(query, position, length))).
int32_t queryField(const std::string& query, long position, long length);

// The number after the first well-formed name ("&id=" or "&to=") past the
// command: an optional "-" and at least one digit. False when there is none.
bool suffixNumber(const std::string& query, const std::string& name, int32_t& value);

} // namespace sonavel
