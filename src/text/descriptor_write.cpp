/*
 * Sends a whole buffer to a descriptor through repeated write calls.
 */
#include "text/descriptor_write.h"

#include <cerrno>
#include <unistd.h>

namespace sonavel {

void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t done = ::write(fd, bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return;
        // After a short write only the unsent rest is tried again.
        bytes.remove_prefix(static_cast<size_t>(done));
    }
}

} // namespace sonavel
