#include "platform/desktop/DesktopDevice.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

std::string DesktopDevice::getLocaleName() const {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return value;
    }
    return std::string();
}

std::int64_t DesktopDevice::getCurrentTime() const {
    return hasFixedTime_ ? fixedTime_ : static_cast<std::int64_t>(std::time(nullptr));
}

bool DesktopDevice::openUrl(const std::string& url) {
    if (opener_.empty()) {
        engine::logf("device: headless, not opening %s", url.c_str());
        return false;
    }
    // The address never starts with "-" (it is http or https), so no opener reads it as an
    // option; it is one argument, never seen by a shell.
    std::string program = opener_;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    int failed = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    if (failed != 0) {
        engine::logf("device: cannot start %s (%s)", program.c_str(), std::strerror(failed));
        return false;
    }
    engine::logf("device: opening %s with %s", url.c_str(), program.c_str());
    // The opener is waited for aside, so it leaves no zombie and the game never blocks.
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}
