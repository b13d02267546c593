#pragma once

#include <optional>
#include <string>

namespace sonavel {

// The value of an environment variable; empty text when it is not set.
std::string environmentText(const char* name);

// The value of an environment variable, or nothing when it is not set (set but empty differs).
std::optional<std::string> environmentEntry(const char* name);

// Puts NAME=value into the environment of every command started later.
void exportVariable(const char* name, const std::string& value);

} // namespace sonavel
