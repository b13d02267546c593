#pragma once

namespace sonavel {

// One CGI request from start to end: settings, header, HOME, command, listings, page.
// Always returns 0, the exit status of the run.
int runRequest();

} // namespace sonavel
