#pragma once

#include <string>

namespace sonavel {

// The directory that holds the running executable, without a final "/"; empty when unknown.
std::string executableDir();

// The directory part of a link target: everything before its last "/".
std::string directoryOf(const std::string& path);

} // namespace sonavel
