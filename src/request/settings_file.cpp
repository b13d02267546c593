#include "request/settings_file.h"

#include "text/text_ops.h"

#include <cstdio>
#include <sys/stat.h>

namespace sonavel {
namespace {

constexpr int maxLines = 255;

struct SettingsEntry {
    std::string key;
    std::string value;
};

// The one process-wide state: the file is read by the first load only.
struct SettingsStore {
    bool loaded = false;
    SettingsEntry entries[maxLines + 1]; // 1-based; slot 0 unused
    int entryCount = 0;
};

SettingsStore store;

// One line without its line end (LF, or CR LF, or a CR that ends the file); false at the end.
bool readSettingsLine(std::FILE* file, std::string& line) {
    line.clear();
    int c;
    bool any = false;
    while ((c = std::getc(file)) != EOF) {
        any = true;
        if (c == '\n') break;
        line += static_cast<char>(c);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}

void fillEntry(SettingsEntry& entry, std::string line) {
    if (line.size() > 2 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    if (midText(trimBlanks(line), 1, 1) == "#") return;
    long p = findChar(line, '=');
    if (p == 0) {
        entry.key = entry.value = trimBlanks(line);
        return;
    }
    entry.key = trimBlanks(midText(line, 1, p - 1));
    entry.value = trimBlanks(midText(line, p + 1, -1));
}

} // namespace

void loadSettingsOnce(const std::string& path) {
    if (store.loaded) return;
    store.loaded = true;
    store.entryCount = 0;
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::string line;
    do {
        ++store.entryCount;
        bool got = file && readSettingsLine(file, line);
        if (got) fillEntry(store.entries[store.entryCount], line);
        // An unreadable file reads as one empty line.
        if (!got || std::feof(file) || std::ferror(file)) break;
        // Stop once the read position has reached the end, so a final line end adds no slot.
        int next = std::getc(file);
        if (next == EOF) break;
        std::ungetc(next, file);
    } while (store.entryCount < maxLines);
    if (file) std::fclose(file);
}

std::string getSetting(const std::string& name) {
    std::string wanted = upperText(name);
    for (int i = 1; i <= store.entryCount; ++i) {
        const SettingsEntry& entry = store.entries[i];
        if (!entry.value.empty() && upperText(entry.key) == wanted) return entry.value;
    }
    return {};
}

void forgetSettings() {
    store = SettingsStore();
}

} // namespace sonavel
