#pragma once
// The settings file beside the executable: "Key = Value" lines, read once per process.

#include <string>

namespace sonavel {

// Reads the settings file at path. Only the first call of a process reads; later calls,
// whatever their path, keep what it read.
void loadSettingsOnce(const std::string& path);

// The first non-empty value of the key (ASCII case ignored), or empty text.
std::string getSetting(const std::string& name);

// Forgets what was loaded, so that the next lookup reads a file again. A run never needs
// this; a test that reads many files in one process does.
void forgetSettings();

} // namespace sonavel
