#pragma once
// The tests' stand-in pacmd (tests/lib/fake-pacmd) first on PATH, with fixed listings for
// "list-sinks" and "list-sink-inputs".

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

struct FakePacmd {
    std::string dir;
    std::string oldPath;

    FakePacmd(const std::string& sinks, const std::string& inputs) {
        char pattern[] = "/tmp/fake-pacmd-XXXXXX";
        dir = mkdtemp(pattern);
        std::ofstream(dir + "/sinks.txt") << sinks;
        std::ofstream(dir + "/inputs.txt") << inputs;
        std::filesystem::copy_file(SONAVEL_FAKE_PACMD, dir + "/pacmd");
        const char* path = std::getenv("PATH");
        oldPath = path ? path : "";
        setenv("PATH", (dir + ":" + oldPath).c_str(), 1);
    }

    ~FakePacmd() {
        setenv("PATH", oldPath.c_str(), 1);
        std::filesystem::remove_all(dir);
    }
};
