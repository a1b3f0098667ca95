// The program as a user starts it, under a window manager and with settings of its own: its
// window opens, closes at the manager's Alt+F4, and GTK complains of nothing on the way (no
// warning or critical: a widget handed a size below what it can lay out, as the quick-access
// bar was while the manager mapped the window a few pixels wide). Run as a separate process:
// only the program's own start shows it.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <wx/uiaction.h>

#include "support/WxTestApp.h"

namespace tessaro::frame {
namespace {

using test::Pump;

bool WindowShown(const std::string& title) {
    return std::system(("xwininfo -root -tree | grep -q '\"" + title + "\"'").c_str()) == 0;
}

TEST(StartsQuietlyTest, TheProgramOpensAndClosesWithoutGtkComplaints) {
    ASSERT_EQ(std::system("xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"), 0)
        << "no window manager runs on this screen";
    char pattern[] = "/tmp/tessaro-quiet-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path dir(pattern);
    for (const char* sub : {"home", "config", "data", "run"}) std::filesystem::create_directories(dir / sub);
    std::filesystem::permissions(dir / "run", std::filesystem::perms::owner_all);
    const std::string log = (dir / "stderr.log").string();

    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setenv("HOME", (dir / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);
        if (freopen(log.c_str(), "w", stderr) == nullptr) _exit(126);
        execl(TESSARO_PROGRAM, TESSARO_PROGRAM, static_cast<char*>(nullptr));
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    bool shown = false;
    while (!(shown = WindowShown("無題 - Tessaro")) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(shown) << "the main window never opened";
    // Settled: laid out at its size, painted.
    std::this_thread::sleep_for(std::chrono::seconds(2));

    // Alt+F4 to the window the manager gave the keys (a Shift alone first: the first key the
    // test types switches the screen's keyboard, and the manager grabs its keys again then).
    wxUIActionSimulator ui;
    ui.KeyDown(WXK_SHIFT);
    ui.KeyUp(WXK_SHIFT);
    Pump(300);
    ui.Char(WXK_F4, wxMOD_ALT);
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 300 && (done = waitpid(pid, &status, WNOHANG)) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (done == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        ADD_FAILURE() << "the program did not close at Alt+F4";
    } else {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }

    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    const std::string logged = text.str();
    for (const char* complaint : {"-WARNING **", "-CRITICAL **"})
        EXPECT_EQ(logged.find(complaint), std::string::npos) << logged;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace tessaro::frame
