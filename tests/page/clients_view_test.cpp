#include "page/clients_view.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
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

// The image that the clients view shows for one stream with this icon name.
std::string shownIcon(const std::string& programDir, const std::string& iconName) {
    auto sinks = std::make_unique<SinkTable>();
    auto clients = std::make_unique<ClientTable>();
    clients->count = 1;
    clients->records[1].iconName = iconName;
    const PageContent page{*sinks, *clients, 1, -1, 0, "/p", programDir};
    int ends[2];
    if (pipe(ends) != 0) return "no pipe";
    int saved = dup(STDOUT_FILENO);
    dup2(ends[1], STDOUT_FILENO);
    ::close(ends[1]);
    writeClientsView(page); // one row: far less than a pipe holds
    dup2(saved, STDOUT_FILENO);
    ::close(saved);
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = read(ends[0], buf, sizeof buf)) > 0)
        out.append(buf, static_cast<size_t>(n));
    ::close(ends[0]);
    const std::string marker = "<img src=\"";
    size_t at = out.find(marker);
    if (at == std::string::npos) return "no image";
    at += marker.size();
    return out.substr(at, out.find('"', at) - at);
}

} // namespace

TEST(ClientsViewIcon, FoundMissingAndUnsafe) {
    IconDir dir;
    std::ofstream(dir.path + "/vlc.png") << "png";
    EXPECT_EQ(shownIcon(dir.path, "vlc"), "vlc.png");
    EXPECT_EQ(shownIcon(dir.path, "mpv"), "noicon.png");
    // The same file reached through "..": refused all the same.
    EXPECT_EQ(shownIcon(dir.path, "../" + dir.path.substr(5) + "/vlc"), "noicon.png");
}

TEST(ClientsViewIcon, FifoDoesNotStallThePage) {
    // A FIFO with no writer: a blocking open would wait forever. The child gets five seconds.
    IconDir dir;
    ASSERT_EQ(mkfifo((dir.path + "/stream.png").c_str(), 0600), 0);
    pid_t child = fork();
    if (child == 0) {
        alarm(5);
        _exit(shownIcon(dir.path, "stream") == "stream.png" ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}
