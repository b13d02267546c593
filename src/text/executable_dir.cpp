/*
 * Finds the running program's directory through its link under /proc.
 */
#include "text/executable_dir.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace sonavel {

std::string directoryOf(const std::string& path) {
    // "/usr/bin/x" gives "/usr/bin"; a name without a slash gives empty text.
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string executableDir() {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/%d/exe", static_cast<int>(getpid()));
    struct stat info;
    if (stat(link, &info) != 0) return {};
    char target[1024];
    ssize_t len = readlink(link, target, sizeof target - 1);
    if (len < 0) return {};
    // readlink adds no terminating NUL, so the length bounds the text.
    return directoryOf(std::string(target, static_cast<size_t>(len)));
}

} // namespace sonavel
