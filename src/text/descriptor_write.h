#pragma once
// Writing bytes to a descriptor in full: the page's output, and the stand-in's.

#include <string_view>

namespace sonavel {

// Writes every byte, retrying short writes and interruptions; gives up on any other failure,
// so that a reader that went away never stops the writer.
void writeAll(int fd, std::string_view bytes);

} // namespace sonavel
