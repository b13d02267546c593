#include "text/page_writer.h"

#include "text/descriptor_write.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace sonavel {

void preparePageOutput() {
    // A browser that goes away closes our standard output; writes then fail with EPIPE
    // instead of killing the run.
    std::signal(SIGPIPE, SIG_IGN);
    // A pipe or file opened later must never land on descriptors 0 to 2, or page output
    // would go into it.
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
            if (opened != -1 && opened != fd) {
                dup2(opened, fd);
                close(opened);
            }
        }
    }
}

void PageWriter::write(std::string_view text, bool lineEnd) {
    if (!lineEnd) {
        writeAll(STDOUT_FILENO, text);
        return;
    }
    std::string line;
    line.reserve(text.size() + 1);
    line += text;
    line += '\n';
    writeAll(STDOUT_FILENO, line);
}

} // namespace sonavel
