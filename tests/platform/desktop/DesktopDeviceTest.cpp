/*
 * Runs the desktop device against a real child process and the real process environment. A shell
 * script written into the fixture's data directory takes the place of the URL opener, and the text
 * it appends to a file is the only trace of what it was given. Failed starts are read from the
 * return value and the captured log. The locale test edits the process's own variables, so it
 * saves them first and puts them back at the end.
 */
#include "platform/desktop/DesktopDevice.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

namespace {

class DesktopDeviceTest : public EngineFixture {};

TEST_F(DesktopDeviceTest, TheOpenerGetsTheAddressAsOneArgumentWithoutAShell) {
    // A stand-in opener that writes each argument on its own line.
    std::string opener = dataDir() + "/opener.sh";
    std::string record = dataDir() + "/opened.txt";
    {
        std::ofstream script(opener);
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << record
               << "'; done\n";
    }
    // The inner block has closed the stream by now, so the whole script is on disk before it is
    // started.
    chmod(opener.c_str(), 0755);
    DesktopDevice device(opener);
    // A shell reading this address would run the touch and split the line at the semicolon.
    const std::string url = "https://example.org/a?b=1&c=$(touch " + dataDir() + "/pwned);d`id`";
    ASSERT_TRUE(device.openUrl(url));
    std::string written;
    // The script runs in its own process, so poll for at most 500 x 10 ms = 5 s.
    for (int i = 0; i < 500 && written.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream file(record);
        std::stringstream text;
        text << file.rdbuf();
        written = text.str();
    }
    EXPECT_EQ(written, url + "\n");
    struct stat info;
    EXPECT_NE(stat((dataDir() + "/pwned").c_str(), &info), 0);
}

TEST_F(DesktopDeviceTest, HeadlessOrWithoutAnOpenerTheAddressIsOnlyLogged) {
    LogCapture log;
    EXPECT_FALSE(DesktopDevice("").openUrl("https://example.org"));
    EXPECT_TRUE(log.contains("device: headless, not opening https://example.org"));
    EXPECT_FALSE(DesktopDevice("/nonexistent/opener").openUrl("https://example.org"));
    EXPECT_TRUE(log.contains("device: cannot start /nonexistent/opener"));
}

TEST_F(DesktopDeviceTest, TheLocaleComesFromTheFirstSetVariable) {
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string saved[3];
    // Kept apart from the saved text because an unset variable and an empty one are restored
    // differently.
    bool had[3];
    for (int i = 0; i < 3; ++i) {
        const char* value = std::getenv(names[i]);
        had[i] = value != nullptr;
        saved[i] = value ? value : "";
        unsetenv(names[i]);
    }
    DesktopDevice device("");
    EXPECT_EQ(device.getLocaleName(), "");
    setenv("LANG", "fr_FR.UTF-8", 1);
    EXPECT_EQ(device.getLocaleName(), "fr_FR.UTF-8");
    setenv("LC_ALL", "zh_TW.UTF-8", 1);
    EXPECT_EQ(device.getLocaleName(), "zh_TW.UTF-8");
    for (int i = 0; i < 3; ++i) {
        if (had[i])
            setenv(names[i], saved[i].c_str(), 1);
        else
            unsetenv(names[i]);
    }
}

}  // namespace
