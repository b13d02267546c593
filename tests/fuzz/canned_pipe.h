#pragma once
// The fuzz targets' stand-in for the command pipe: no process is started. Every command line
// handed to start() is recorded, and its output is what the target set for it (none else).

#include <string>
#include <vector>

namespace sonavel::canned {

// The output that the command line prints from now on.
void setOutput(const std::string& command, const std::string& output);

// Forgets every output and every recorded command line.
void reset();

// The command lines started since the last reset, in order.
const std::vector<std::string>& startedCommands();

} // namespace sonavel::canned
