// bot-report: plays the game headless with the careful bot and with a bot that steers at
// random, over a range of seeds, and reports floors per run (median and best) and deaths by
// cause for each.
//
//   bot-report [--resources DIR] [--seeds N] [--first S] [--runs R] [--jobs J] [--verbose]
//              [--no-foresight]
//
// Every seed plays in a child process of its own (a fresh game, a fresh data directory), R
// runs each, so seeds never share state and several play at once.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Classes/Frame/AppDelegate.h"
#include "Classes/Platform/JniItfBridge.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"
#include "platform/desktop/AutoPlayer.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/desktop/DesktopJniItf.h"
#include "platform/desktop/KillTally.h"
#include "platform/desktop/Options.h"
#include "platform/desktop/RunReport.h"

#ifndef CRYPTRAIL_RESOURCE_DIR
// Used when the build defines no folder. Being relative, it depends on the directory the tool is
// started from; --resources replaces it.
#define CRYPTRAIL_RESOURCE_DIR "Resources"
#endif

namespace {

// The defaults of a run without arguments. The frame cap has no option of its own.
struct Settings {
    std::string resources = CRYPTRAIL_RESOURCE_DIR;
    long seeds = 20;
    long first = 1;
    long runs = 3;
    int jobs = 6;
    bool verbose = false;
    bool foresight = true;
    // A run that lasts longer than this many frames (an hour of play) stops the seed.
    long frameCap = 60L * 60 * 60;
};

// What one seed's child reported. The first three lists run in parallel, one entry per finished
// run, so index i means the same run in each. `ok` starts false and needs both a line of deaths
// and a clean exit.
struct SeedResult {
    std::vector<int> floors;
    std::vector<int> keys;
    std::vector<int> rescued;
    std::array<long, KillTally::Cause_Count> kills{};
    bool ok = false;
};

// Plays one seed in this (child) process and writes its lines to `out`: the run lines, then
// one line of deaths by cause.
int playSeed(const Settings& settings, AutoPlayer::Style style, long seed, std::FILE* out) {
    // mkdtemp replaces the X's in place, so this must be a writable array, and `dir` points into
    // it for the rest of the function.
    char pattern[] = "/tmp/cryptrail-bot-report-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir)
        return 1;
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoot(settings.resources);
    files.setWritablePath(dir);
    // The seed and the paths are set before the app is created below, so the game starts with them
    // in place.
    AppDelegate::SetRandomSeed(seed);
    DesktopJniItf::Settings javaSettings;
    javaSettings.databasePath = std::string(dir) + "/services.sqlite";
    javaSettings.networkLinked = false;
    // Declared outside the block below, so that it outlives the host and the app that run while
    // the binding points to it.
    DesktopJniItf javaSide(javaSettings);
    JniItfBridge::SetBinding(&javaSide);
    int status = 0;
    {
        // The inner block ends the lives of the host, the report and the bot before the data
        // directory is deleted.
        Options options;
        options.headless = true;
        options.noRender = true;
        options.autoplay = true;
        options.hasSeed = true;
        options.seed = seed;
        options.runs = settings.runs;
        // The cap is a total for the seed: 216000 frames times 3 runs gives 648000. A long run can
        // therefore use up frames that shorter ones left over.
        options.frames = settings.frameCap * settings.runs;
        DesktopHost host(options);
        RunReport report(out);
        AutoPlayer bot(style, static_cast<std::uint64_t>(seed));
        bot.setForesight(settings.foresight);
        host.setFrameHook(
            [&] {
                // Returning false ends the session once enough runs are finished; until then the
                // bot acts before the frame. The lambda holds references to locals, so it must not
                // be called after this block.
                if (report.finishedRuns() >= settings.runs)
                    return false;
                bot.beforeFrame();
                return true;
            },
            true);
        auto* app = new AppDelegate();
        status = host.run(*app);
        // One line of counts in the order of the causes, such as "kills 4 0 2". `parse` reads them
        // back by position, so the two must change together.
        std::fprintf(out, "kills");
        for (long count : bot.kills().totals())
            std::fprintf(out, " %ld", count);
        std::fprintf(out, "\n");
        // The child leaves through _exit, which does not flush stdio, so lines still in the buffer
        // would be lost without this.
        std::fflush(out);
        delete app;
        engine::Director::destroyInstance();
    }
    // With an error code, remove_all doesn't throw, so a failed clean-up can't change the seed's
    // result.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return status;
}

// Reads back what `playSeed` wrote. Lines of neither known form are skipped, and runs completed
// before a child broke off are kept even when the deaths are missing.
SeedResult parse(const std::string& text) {
    SeedResult result;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a newline is still read: `end` becomes the text's size and `start`
        // moves past it, which ends the loop.
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        int number = 0, floors = 0, keys = 0, rescued = 0;
        // All four numbers must convert. "run 2: floors 87 keys 5 rescued 1" adds 87, 5 and 1; the
        // run number is matched but not kept, since the order of the lines gives it.
        if (std::sscanf(line.c_str(), "run %d: floors %d keys %d rescued %d", &number, &floors,
                        &keys, &rescued) == 4) {
            result.floors.push_back(floors);
            result.keys.push_back(keys);
            result.rescued.push_back(rescued);
        } else if (line.compare(0, 6, "kills ") == 0) {
            const char* cursor = line.c_str() + 6;
            for (long& count : result.kills) {
                char* next = nullptr;
                // strtol leaves `next` just after the number it read, where the next one begins.
                // When no digits are left it returns 0 and stays put.
                count = std::strtol(cursor, &next, 10);
                cursor = next;
            }
            // The deaths come last, so this line shows that the child got through its runs.
            // `playAll` can still take the mark back on a bad exit.
            result.ok = true;
        }
    }
    return result;
}

// A running child: the process to wait for, the read end of its pipe and the output gathered so
// far.
struct Child {
    pid_t pid;
    int fd;
    long seed;
    std::string text;
};

// Plays every seed with one style, `jobs` children at a time.
std::map<long, SeedResult> playAll(const Settings& settings, AutoPlayer::Style style) {
    // Keyed by seed, so the report lists seeds in rising order.
    std::map<long, SeedResult> results;
    std::vector<Child> running;
    long next = settings.first;
    // The last seed is included: first 5 with 3 seeds plays 5, 6 and 7.
    const long last = settings.first + settings.seeds - 1;
    while (next <= last || !running.empty()) {
        // Fills the free places up to `jobs`. One child is collected per round of the outer loop,
        // so after the first fill one place is refilled at a time.
        while (next <= last && static_cast<int>(running.size()) < settings.jobs) {
            int pipeFds[2];
            if (pipe(pipeFds) != 0)
                return results;
            // Pending output would be copied into the child by fork and written a second time when
            // the child reopens its streams.
            std::fflush(nullptr);
            pid_t pid = fork();
            if (pid == 0) {
                close(pipeFds[0]);
                // The game's own chatter goes nowhere; only the pipe carries results.
                std::FILE* quiet = std::freopen("/dev/null", "w", stdout);
                (void)quiet;
                if (!settings.verbose) {
                    quiet = std::freopen("/dev/null", "w", stderr);
                    (void)quiet;
                }
                std::FILE* out = fdopen(pipeFds[1], "w");
                // _exit skips the exit handlers and static destructors inherited from the parent.
                // The value of `playSeed` becomes the exit status checked below.
                _exit(out ? playSeed(settings, style, next, out) : 1);
            }
            // The parent must drop its write end before the next fork. While it or a later child
            // held a copy, reading would not reach the end of the pipe.
            close(pipeFds[1]);
            running.push_back({pid, pipeFds[0], next, {}});
            ++next;
        }
        // Read the children in turn until each closes its pipe.
        Child child = running.front();
        running.erase(running.begin());
        char buffer[4096];
        ssize_t got = 0;
        // Reads until the child has closed its end. The oldest child is served first; one that
        // finishes sooner waits its turn with its output held in the pipe.
        while ((got = read(child.fd, buffer, sizeof buffer)) > 0)
            child.text.append(buffer, static_cast<std::size_t>(got));
        close(child.fd);
        int status = 0;
        // Waiting comes after reading. The other way round, a child blocked on a full pipe and a
        // parent waiting for its exit would hold each other up.
        waitpid(child.pid, &status, 0);
        results[child.seed] = parse(child.text);
        // A child that failed after its last line (a sanitizer's report at exit) failed too.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            results[child.seed].ok = false;
    }
    return results;
}

// Takes a copy because it sorts. {10, 40, 20, 30} sorts to 10, 20, 30, 40 and gives (20 + 30) /
// 2.0 = 25.0; {5, 9, 7} gives 7. No values give 0.
double median(std::vector<int> values) {
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

void report(const char* title, const std::map<long, SeedResult>& results, bool perSeed) {
    std::vector<int> floors;
    std::array<long, KillTally::Cause_Count> kills{};
    long keys = 0, rescued = 0, failed = 0, reached150 = 0;
    // Pools the runs of all seeds, so the median is over runs and not over seeds. A failed seed is
    // counted as such, yet the runs it did finish still enter the figures.
    for (const auto& [seed, result] : results) {
        if (!result.ok)
            ++failed;
        if (perSeed) {
            std::printf("  %s seed %ld: floors", title, seed);
            for (int value : result.floors)
                std::printf(" %d", value);
            std::printf("\n");
        }
        for (std::size_t i = 0; i < result.floors.size(); ++i) {
            floors.push_back(result.floors[i]);
            keys += result.keys[i];
            rescued += result.rescued[i];
            if (result.floors[i] >= 150)
                ++reached150;
        }
        for (int i = 0; i < KillTally::Cause_Count; ++i)
            kills[i] += result.kills[i];
    }
    // max_element returns the end iterator for an empty list, which must not be read, so no runs
    // give a best of 0.
    const int best = floors.empty() ? 0 : *std::max_element(floors.begin(), floors.end());
    std::printf(
        "%s: %zu runs over %zu seeds: floors median %.1f best %d; runs reaching floor "
        "150: %ld; keys %ld, rescued %ld",
        title, floors.size(), results.size(), median(floors), best, reached150, keys, rescued);
    if (failed)
        std::printf("; %ld seeds did not finish", failed);
    std::printf("\n  deaths by cause:");
    for (int i = 0; i < KillTally::Cause_Count; ++i)
        std::printf(" %s %ld", KillTally::name(i), kills[i]);
    std::printf("\n");
}

// Returns false on an unknown option or a missing or bad value, and the caller then prints the
// usage. Options not given keep their defaults.
bool parseArguments(int argc, char** argv, Settings& settings) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Takes the argument after the option and moves `i` past it. Because of the && in the
        // tests below, this happens once the option's name has matched.
        auto number = [&](long& out) {
            if (i + 1 >= argc)
                return false;
            char* end = nullptr;
            out = std::strtol(argv[++i], &end, 10);
            // The whole argument must be a number above zero: "12x" stops at the x and is refused,
            // and so are 0 and an empty string.
            return end && *end == '\0' && out > 0;
        };
        long value = 0;
        if (argument == "--resources" && i + 1 < argc) {
            settings.resources = argv[++i];
        } else if (argument == "--seeds" && number(value)) {
            settings.seeds = value;
        } else if (argument == "--first" && number(value)) {
            settings.first = value;
        } else if (argument == "--runs" && number(value)) {
            settings.runs = value;
        } else if (argument == "--jobs" && number(value)) {
            settings.jobs = static_cast<int>(value);
        } else if (argument == "--verbose") {
            settings.verbose = true;
        } else if (argument == "--no-foresight") {
            settings.foresight = false;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (!parseArguments(argc, argv, settings)) {
        std::fprintf(stderr,
                     "usage: bot-report [--resources DIR] [--seeds N] [--first S] [--runs R] "
                     "[--jobs J] [--verbose] [--no-foresight]\n");
        return 2;
    }
    // The styles play one after the other over the same seeds, so the two reports can be compared
    // and no more than `jobs` children run at once.
    std::map<long, SeedResult> careful = playAll(settings, AutoPlayer::Style::Careful);
    std::map<long, SeedResult> random = playAll(settings, AutoPlayer::Style::Random);
    report("careful", careful, settings.verbose);
    report("random", random, settings.verbose);
    // Both reports are printed before this, so a failed seed changes the exit status to 1 without
    // hiding the figures.
    for (const auto* results : {&careful, &random}) {
        for (const auto& entry : *results) {
            if (!entry.second.ok)
                return 1;
        }
    }
    return 0;
}
