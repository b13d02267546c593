/*
 * Reads and sets environment variables through the C library.
 */
#include "text/environment.h"

#include <cstdlib>

namespace sonavel {

std::string environmentText(const char* name) {
    const char* value = std::getenv(name);
    // An unset name gives a null pointer, from which no string may be built.
    return value ? std::string(value) : std::string();
}

std::optional<std::string> environmentEntry(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

void exportVariable(const char* name, const std::string& value) {
    // The 1 replaces an existing value.
    setenv(name, value.c_str(), 1);
}

} // namespace sonavel
