#pragma once

#include <string>

// Command-line options of the desktop host.
struct Options {
    bool headless = false;
    long frames = -1;  // negative: run until the window closes (headless default: 600)
    bool hasSeed = false;
    long seed = 0;
    std::string dataDir;      // writable directory; empty: the user's data directory
    std::string resourceDir;  // content; empty: the build's Resources folder
    std::string screenshot;   // file to write, "%d" for numbered frames
    long every = 0;           // with a numbered screenshot: every Nth frame
    int width = 0;            // frame size in pixels (window or picture); 0: the default
    int height = 0;
    bool noRender = false;  // headless without drawing at all: the fastest runs
    bool autoplay = false;  // a bot plays: presses Play, steers, presses Again
    // The bot plays its candidate moves out in copies of the game before it chooses
    // (headless only).
    bool foresight = false;
    long runs = -1;        // stop after this many finished runs (negative: no limit)
    bool offline = false;  // the desktop's Java side reports no network and its services are silent
    // The calendar time the game sees, seconds since 1970; headless without it: the default.
    bool hasClock = false;
    long long clock = 0;
    std::string facebookProfile;  // the Facebook stand-in's profile; empty: the default one
    bool showHelp = false;

    // Replays (docs/replays.md).
    std::string recordFile;  // --record FILE: the session's seed, inputs and results go there
    std::string replayFile;  // --replay FILE: plays a recorded session instead of live input
    bool verify = false;     // --verify: with --replay, compares the results; exit 1 on a change

    // Soaks: every this many seconds of game time, one line of runs, pools and memory.
    long statsEvery = 0;
};

// Parses argv; on an error returns false with a message in `error`.
bool parseOptions(int argc, char** argv, Options& options, std::string& error);
// Reads a replay option at argv[i] (moving i past its value); false when argv[i] is not one.
// A bad use sets `error`.
bool parseReplayOption(int argc, char** argv, int& i, Options& options, std::string& error);
// Reads --stats-every SECONDS at argv[i]; false when argv[i] is not it. A bad value sets `error`.
bool parseSoakOption(int argc, char** argv, int& i, Options& options, std::string& error);
// Checks how the replay options go together; false with `error` when they do not.
bool checkReplayOptions(const Options& options, std::string& error);
// The default writable directory: $XDG_DATA_HOME/cryptrail or ~/.local/share/cryptrail.
std::string defaultDataDirectory();
const char* usageText();
