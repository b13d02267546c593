#include "page/clients_view.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace sonavel;

namespace {

struct IconDir {
    std::string path;
    IconDir() {
        char name[] = "/tmp/sonavel-icons-XXXXXX";
        path = mkdtemp(name);
    }
    ~IconDir() { std::system(("rm -rf '" + path + "'").c_str()); }
};

} // namespace

TEST(IconImage, FoundMissingAndUnsafe) {
    IconDir dir;
    std::ofstream(dir.path + "/vlc.png") << "png";
    EXPECT_EQ(iconImage(dir.path, "vlc"), "vlc.png");
    EXPECT_EQ(iconImage(dir.path, "mpv"), "noicon.png");
    // The same file reached through "..": refused all the same.
    EXPECT_EQ(iconImage(dir.path, "../" + dir.path.substr(5) + "/vlc"), "noicon.png");
    EXPECT_EQ(iconImage(dir.path, std::string("vlc\0x", 5)), "noicon.png");
}

TEST(IconImage, FifoDoesNotStallThePage) {
    // A FIFO with no writer: a blocking open would wait forever. The child gets five seconds.
    IconDir dir;
    ASSERT_EQ(mkfifo((dir.path + "/stream.png").c_str(), 0600), 0);
    pid_t child = fork();
    if (child == 0) {
        alarm(5);
        _exit(iconImage(dir.path, "stream") == "stream.png" ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}
