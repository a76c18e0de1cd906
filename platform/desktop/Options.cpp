/*
 * Turns argv into an Options, one argument at a time, and works out the fallback data directory.
 * parseOptions walks the arguments with one index that moves over values as they are consumed;
 * names it does not match go to parseSoakOption and then to parseReplayOption. Those two say "this
 * one is mine" by returning true and report a bad use only through `error`, so `error` must be
 * empty on entry. Combinations are checked once at the end, because options may come in any order.
 */
#include "platform/desktop/Options.h"

#include <cerrno>
#include <cstdlib>

namespace {

// Accepts text that is a decimal number up to its last character and writes `value` only on
// success. strtol also takes leading blanks and a sign, so "-5" passes here and each caller checks
// its own range.
bool parseNumber(const char* text, long& value) {
    if (!text || !*text)
        return false;
    char* end = nullptr;
    // strtol reports overflow through errno but does not clear it on success, so an old error has
    // to be reset first. `end` shows where parsing stopped: for "12a" it points at the 'a', and
    // the text is refused.
    errno = 0;
    long parsed = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0')
        return false;
    value = parsed;
    return true;
}

// "WxH" with both sides from 1 to 16384 pixels.
bool parseSize(const char* text, int& width, int& height) {
    if (!text)
        return false;
    std::string value = text;
    // Splits at the first 'x': "800x1136" gives 800 and 1136, while "800x600x2" leaves "600x2" for
    // the height, which parseNumber refuses. An empty side, as in "x600", fails there too.
    std::size_t cross = value.find('x');
    if (cross == std::string::npos)
        return false;
    long w = 0;
    long h = 0;
    if (!parseNumber(value.substr(0, cross).c_str(), w) ||
        !parseNumber(value.substr(cross + 1).c_str(), h)) {
        return false;
    }
    // The range is checked while the sides are still longs, so the casts below cannot cut a large
    // number down to one that looks valid.
    if (w < 1 || h < 1 || w > 16384 || h > 16384)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

const char* usageText() {
    return "usage: cryptrail [--headless] [--frames N] [--seed S] [--data-dir DIR]\n"
           "                 [--resources DIR] [--size WxH] [--no-render] [--offline]\n"
           "                 [--autoplay [--foresight]] [--runs N] [--facebook FILE]\n"
           "                 [--clock S]\n"
           "                 [--screenshot FILE [--every N]]\n"
           "                 [--record FILE] [--replay FILE [--verify]]\n"
           "                 [--stats-every SECONDS]\n"
           "  --replay A --record B plays A's inputs and writes them with this build's results\n"
           "  after every finished run one line: run N: floors F keys K rescued R\n"
           "  --autoplay without --data-dir plays in a fresh data directory, removed at exit\n"
           "  --foresight: headless, the bot plays its moves out in copies of the game first\n"
           "  FILE may hold %d, replaced by the frame number (with --every N: every Nth frame)\n"
           "  --facebook FILE: the Facebook profile the desktop stand-in plays (JSON)\n"
           "  --clock S: the calendar time the game sees, seconds since 1970 (headless default:\n"
           "             the fixed 1 March 2027, so headless runs repeat)\n";
}

bool parseOptions(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        // Steps i onto the value, so the loop's own ++i then moves past it. The next argument is
        // taken whatever it looks like: "--data-dir --headless" names a directory "--headless".
        auto needValue = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (argument == "--headless") {
            options.headless = true;
        } else if (argument == "--help" || argument == "-h") {
            options.showHelp = true;
        } else if (argument == "--frames") {
            const char* value = needValue("--frames");
            if (!value || !parseNumber(value, options.frames) || options.frames < 0) {
                // A missing value already has its message from needValue; this one is only for a
                // value that is present but bad. The other numeric options follow the same
                // pattern.
                if (error.empty())
                    error = "--frames needs a count of 0 or more";
                return false;
            }
        } else if (argument == "--seed") {
            const char* value = needValue("--seed");
            if (!value || !parseNumber(value, options.seed)) {
                if (error.empty())
                    error = "--seed needs a whole number";
                return false;
            }
            // Zero and negative numbers are seeds too, so a flag, not a special value, tells
            // whether one was given.
            options.hasSeed = true;
        } else if (argument == "--every") {
            const char* value = needValue("--every");
            if (!value || !parseNumber(value, options.every) || options.every <= 0) {
                if (error.empty())
                    error = "--every needs a count above 0";
                return false;
            }
        } else if (argument == "--data-dir") {
            const char* value = needValue("--data-dir");
            if (!value)
                return false;
            options.dataDir = value;
        } else if (argument == "--resources") {
            const char* value = needValue("--resources");
            if (!value)
                return false;
            options.resourceDir = value;
        } else if (argument == "--size" || argument == "--window") {
            const char* value = needValue(argument.c_str());
            if (!value || !parseSize(value, options.width, options.height)) {
                if (error.empty())
                    error = argument + " needs WxH, e.g. 800x1136";
                return false;
            }
        } else if (argument == "--autoplay") {
            options.autoplay = true;
        } else if (argument == "--foresight") {
            options.foresight = true;
        } else if (argument == "--runs") {
            const char* value = needValue("--runs");
            if (!value || !parseNumber(value, options.runs) || options.runs <= 0) {
                if (error.empty())
                    error = "--runs needs a count above 0";
                return false;
            }
        } else if (argument == "--no-render") {
            options.noRender = true;
        } else if (argument == "--offline") {
            options.offline = true;
        } else if (argument == "--clock") {
            const char* value = needValue("--clock");
            // options.clock is a long long, which parseNumber's long reference cannot bind to,
            // hence the detour through a local.
            long parsed = 0;
            if (!value || !parseNumber(value, parsed) || parsed < 0) {
                if (error.empty())
                    error = "--clock needs seconds since 1970";
                return false;
            }
            options.clock = parsed;
            options.hasClock = true;
        } else if (argument == "--facebook") {
            const char* value = needValue("--facebook");
            if (!value)
                return false;
            options.facebookProfile = value;
        } else if (argument == "--screenshot") {
            const char* value = needValue("--screenshot");
            if (!value)
                return false;
            options.screenshot = value;
        } else if (parseSoakOption(argc, argv, i, options, error)) {
            // True only means the option was recognised; a bad value shows in `error` alone.
            if (!error.empty())
                return false;
        } else if (parseReplayOption(argc, argv, i, options, error)) {
            if (!error.empty())
                return false;
        } else {
            error = "unknown option " + argument;
            return false;
        }
    }
    return checkReplayOptions(options, error);
}

bool parseReplayOption(int argc, char** argv, int& i, Options& options, std::string& error) {
    std::string argument = argv[i];
    if (argument == "--verify") {
        options.verify = true;
        return true;
    }
    if (argument != "--record" && argument != "--replay")
        return false;
    // An empty name counts as missing, because checkReplayOptions takes an empty recordFile or
    // replayFile to mean the option was not given.
    if (i + 1 >= argc || !*argv[i + 1]) {
        error = argument + " needs a file";
        return true;
    }
    (argument == "--record" ? options.recordFile : options.replayFile) = argv[++i];
    return true;
}

bool parseSoakOption(int argc, char** argv, int& i, Options& options, std::string& error) {
    if (std::string(argv[i]) != "--stats-every")
        return false;
    // i still points at the option here. It moves on below even after an error, which does no harm
    // because the caller stops as soon as `error` is set.
    if (i + 1 >= argc || !parseNumber(argv[i + 1], options.statsEvery) || options.statsEvery <= 0)
        error = "--stats-every needs a count of seconds above 0";
    ++i;
    return true;
}

// --record together with --replay passes; only --verify adds conditions. With all three given, the
// first test decides which message appears.
bool checkReplayOptions(const Options& options, std::string& error) {
    if (!options.recordFile.empty() && options.verify) {
        error = "--verify compares a replay with its file; with --record it would write it anew";
        return false;
    }
    if (options.verify && options.replayFile.empty()) {
        error = "--verify needs --replay FILE";
        return false;
    }
    return true;
}

std::string defaultDataDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored and HOME is tried next; without a usable HOME the data
    // lands below the current directory.
    if (xdg && *xdg == '/')
        return std::string(xdg) + "/cryptrail";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return std::string(home) + "/.local/share/cryptrail";
    return "./cryptrail-data";
}
