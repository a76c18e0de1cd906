#include "platform/desktop/Foresight.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Frame/MainScene.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "Classes/Frame/MyScreenMgr.h"
#include "Classes/Team/MyRoleControler.h"
#include "Classes/Team/Role.h"
#include "engine/scene/Director.h"
#include "platform/desktop/DiscardingFileOps.h"

namespace {

bool writeAll(int fd, const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool readAll(int fd, void* data, std::size_t size) {
    char* bytes = static_cast<char*>(data);
    while (size > 0) {
        ssize_t got = ::read(fd, bytes, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool playing() {
    return MyGameStateMgr::GetInstance()->GetGameState() == GameState_Play &&
           MainScene::_poRoleControler && !MainScene::_poRoleControler->GetTeam().empty();
}

// The pipe a copy reports through; -1 in the process that plays for real.
int reportFd = -1;

// The copy's life: silence, play, report, vanish. Never returns.
[[noreturn]] void playInCopy(int index, std::uint64_t untilFrame,
                             const std::function<void(int, long)>& beforeFrame,
                             const std::function<double()>& judge) {
    const int silent = ::open("/dev/null", O_WRONLY);
    if (silent >= 0) {
        ::dup2(silent, STDOUT_FILENO);
        ::dup2(silent, STDERR_FILENO);
        ::close(silent);
    }
    // A copy may save (a treasure grants its role at once); the player's files must only ever
    // hold what the real run did. Copies of this copy inherit it.
    static DiscardingFileOps discard;
    engine::FileOps::install(&discard);
    engine::Director& director = engine::Director::getInstance();
    // This copy's drawing would be thrown away; its renderer is only a pointer to forget.
    director.setRenderer(nullptr);
    const float dt = static_cast<float>(director.getAnimationInterval());
    long frame = 0;
    for (; director.getTotalFrames() < untilFrame && playing(); ++frame) {
        beforeFrame(index, frame);
        director.mainLoop(dt);
    }
    Foresight::Outcome outcome = Foresight::measure();
    outcome.frames = static_cast<long>(director.getTotalFrames());
    if (!outcome.runEnded && judge)
        outcome.judged = judge();
    Foresight::finishCopy(outcome);
}

}  // namespace

Foresight::Outcome Foresight::measure() {
    Outcome outcome;
    outcome.played = true;
    outcome.screenHeight = MyScreenMgr::GetInstance()->_oVisibleSize.height;
    outcome.level = MyPlayerDataMgr::GetInstance()->_iNowLevel;
    MyRoleControler* team = MainScene::_poRoleControler;
    if (!playing() || !team->GetLeader()) {
        outcome.runEnded = true;
        return outcome;
    }
    outcome.roles = static_cast<int>(team->GetTeam().size());
    outcome.leaderY = team->GetLeader()->convertToWorldSpace(engine::Vec2()).y;
    outcome.highestY = outcome.leaderY;
    for (const Role* role : team->GetTeam())
        outcome.highestY = std::max(outcome.highestY, role->convertToWorldSpace(engine::Vec2()).y);
    return outcome;
}

void Foresight::finishCopy(const Outcome& outcome) {
    if (reportFd >= 0)
        writeAll(reportFd, &outcome, sizeof(outcome));
    ::_exit(0);
}

std::vector<Foresight::Outcome> Foresight::playOut(
    int count, std::uint64_t untilFrame, const std::function<void(int, long)>& beforeFrame,
    const std::function<double()>& judge) {
    std::vector<Outcome> outcomes(static_cast<std::size_t>(std::max(0, count)));
    std::vector<pid_t> copies(outcomes.size(), -1);
    std::vector<int> reports(outcomes.size(), -1);
    // Buffered output would otherwise be written twice, once by a copy.
    std::fflush(nullptr);
    for (int i = 0; i < count; ++i) {
        int fds[2];
        if (::pipe(fds) != 0)
            continue;
        pid_t pid = ::fork();
        // A full process table is the only passing failure worth waiting out.
        for (int retry = 0; pid < 0 && errno == EAGAIN && retry < 50; ++retry) {
            ::usleep(2000);
            pid = ::fork();
        }
        if (pid == 0) {
            ::close(fds[0]);
            for (int j = 0; j < i; ++j) {
                if (reports[static_cast<std::size_t>(j)] >= 0)
                    ::close(reports[static_cast<std::size_t>(j)]);
            }
            // A copy of a copy reports to its own parent only.
            if (reportFd >= 0)
                ::close(reportFd);
            reportFd = fds[1];
            playInCopy(i, untilFrame, beforeFrame, judge);
        }
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            continue;
        }
        copies[static_cast<std::size_t>(i)] = pid;
        reports[static_cast<std::size_t>(i)] = fds[0];
    }
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        if (reports[i] < 0)
            continue;
        Outcome outcome;
        if (readAll(reports[i], &outcome, sizeof(outcome)))
            outcomes[i] = outcome;
        ::close(reports[i]);
        int status = 0;
        while (::waitpid(copies[i], &status, 0) < 0 && errno == EINTR) {
        }
        // A copy is silent, so its failure (a crash, a sanitizer's report) is told here.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "foresight: a copy of the game failed (%s %d)\n",
                         WIFSIGNALED(status) ? "signal" : "exit status",
                         WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
        }
    }
    return outcomes;
}
