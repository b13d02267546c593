// The settings file with any bytes in it: every value is one trimmed piece of one line of
// the file, found whatever the case of its key, and the debug level is always a number.

#include "fuzz_checks.h"

#include "request/settings_file.h"
#include "text/numbers.h"
#include "text/text_ops.h"

#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

using namespace sonavel;
using namespace sonavel::fuzz;

namespace {

// The file lives in memory; the panel opens it by a path like any other file.
int settingsFd() {
    static int fd = memfd_create("sonavel.cfg", 0);
    require(fd >= 0, "settings file in memory");
    return fd;
}

std::string lookup(const std::string& path, const std::string& name) {
    forgetSettings();
    loadSettingsOnce(path);
    return getSetting(name);
}

void requireValueOfFile(const std::string& value, const std::string& file, const char* key) {
    if (value.empty()) return;
    require(value.find('\n') == std::string::npos, "a value is part of one line", key);
    require(value.front() != ' ' && value.back() != ' ' && value.back() != '\0',
            "a value has no blanks at its ends", key);
    require(file.find(value) != std::string::npos, "a value is text of the file", key);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file(reinterpret_cast<const char*>(data), size);
    const int fd = settingsFd();
    require(ftruncate(fd, 0) == 0 &&
                pwrite(fd, file.data(), file.size(), 0) == static_cast<ssize_t>(file.size()),
            "settings file written");
    const std::string path = "/proc/self/fd/" + std::to_string(fd);

    forgetSettings();
    loadSettingsOnce(path);
    const std::string home = getSetting("HomeDir");
    const std::string debug = getSetting("Debug");
    // Later loads keep what the first one read, whatever path they name.
    loadSettingsOnce("/nonexistent");
    require(getSetting("HomeDir") == home, "the file is read once per run");

    requireValueOfFile(home, file, "HomeDir");
    requireValueOfFile(debug, file, "Debug");
    require(lookup(path, "HOMEDIR") == home && lookup(path, "homedir") == home,
            "keys match whatever the case of their letters");
    require(lookup(path, "debug") == debug, "keys match whatever the case of their letters");
    require(lookup("/nonexistent", "HomeDir").empty(), "no file, no settings");

    // Any key that the file holds: its value, when it has one, is again part of the file.
    size_t eq = file.find('=');
    if (eq != std::string::npos) {
        size_t begin = file.rfind('\n', eq);
        begin = begin == std::string::npos ? 0 : begin + 1;
        const std::string key = trimBlanks(file.substr(begin, eq - begin));
        requireValueOfFile(lookup(path, key), file, "the first key of the file");
    }
    (void)toInt(parseNumber(debug));
    return 0;
}
