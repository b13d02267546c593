#pragma once
// The settings file beside the executable: "Key = Value" lines, read once per process.

#include <string>

namespace sonavel {

// The first non-empty value of the key (ASCII case ignored), or empty text. The first call
// loads the file at path; later calls answer from what it loaded.
std::string getSetting(const std::string& path, const std::string& name);

} // namespace sonavel
