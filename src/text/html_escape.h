#pragma once

#include <string>

namespace sonavel {

// "&", "\"", "<" and ">" replaced by their character references; every other byte unchanged.
std::string htmlEscape(const std::string& text);

} // namespace sonavel
