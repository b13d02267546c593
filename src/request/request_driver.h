#pragma once

#include <chrono>

namespace sonavel {

// How long one run may take from its start: a stalled sound server must not hold the web
// server's request, its process and a pacmd for ever, and a slow one still has time.
inline constexpr std::chrono::milliseconds runDeadline{8000};

// One CGI request from start to end: settings, header, HOME, command, listings, page.
// Always returns 0, the exit status of the run.
int runRequest(std::chrono::milliseconds deadline = runDeadline);

} // namespace sonavel
