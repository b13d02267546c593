#pragma once
// A pacmd on PATH that prints a fixed listing for "list-sinks" and "list-sink-inputs".

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

struct FakePacmd {
    std::string dir;
    std::string oldPath;

    FakePacmd(const std::string& sinks, const std::string& inputs) {
        char pattern[] = "/tmp/fake-pacmd-XXXXXX";
        dir = mkdtemp(pattern);
        std::ofstream(dir + "/sinks.txt") << sinks;
        std::ofstream(dir + "/inputs.txt") << inputs;
        std::ofstream script(dir + "/pacmd");
        script << "#!/bin/sh\ncase \"$1\" in\n"
               << "list-sinks) exec /bin/cat '" << dir << "/sinks.txt';;\n"
               << "list-sink-inputs) exec /bin/cat '" << dir << "/inputs.txt';;\nesac\n";
        script.close();
        chmod((dir + "/pacmd").c_str(), 0755);
        const char* path = std::getenv("PATH");
        oldPath = path ? path : "";
        setenv("PATH", (dir + ":" + oldPath).c_str(), 1);
    }

    ~FakePacmd() {
        setenv("PATH", oldPath.c_str(), 1);
        for (const char* name : {"/sinks.txt", "/inputs.txt", "/pacmd"})
            unlink((dir + name).c_str());
        rmdir(dir.c_str());
    }
};
