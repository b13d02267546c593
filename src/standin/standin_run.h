#pragma once
// One run of the stand-in: read the command line, reach the server, answer, exit.

namespace sonavel::standin {

// 0 when done, 1 when the server could not be reached or failed, 2 for a command line
// that is not one of the panel's.
int runStandin(int argc, const char* const* argv);

} // namespace sonavel::standin
