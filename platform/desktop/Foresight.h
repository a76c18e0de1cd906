#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// Looks ahead by playing the game itself: fork() makes copy-on-write copies of this whole
// process, each copy plays one candidate for a while and reports how the team fared through
// a pipe, and the process that asked goes on from where it was, untouched.
//
// A copy writes no file (its saves are thrown away, there is no replay or log: its output goes
// to /dev/null, it draws nothing and it ends with _exit before the run could be evaluated), so only headless
// processes may look ahead: a copy must never touch a window or an audio device. The copies
// play the same game from the same state with the same choices, so the same moment always
// gives the same outcomes: looking ahead keeps runs deterministic.
class Foresight {
  public:
    // How the team stands at the end of a look ahead.
    struct Outcome {
        bool played = false;    // false: the copy could not be made or did not report
        bool runEnded = false;  // the last role died
        long frames = 0;        // the director's frame count when the copy stopped
        int roles = 0;
        int level = 0;
        float leaderY = 0.0f;   // on screen, y up
        float highestY = 0.0f;  // the highest role on screen
        float screenHeight = 1136.0f;
        double judged = 0.0;  // what the caller's judge made of the copy's last frame
    };

    // Plays `count` copies side by side until the director has played `untilFrame` frames:
    // before each frame copy i calls `beforeFrame(i, frame)`, frame counting from 0. A copy
    // stops early when the run ends; at its end, while the team lives, it asks `judge` what
    // the moment is worth. A copy may look ahead in turn (copies of copies).
    static std::vector<Outcome> playOut(int count, std::uint64_t untilFrame,
                                        const std::function<void(int, long)>& beforeFrame,
                                        const std::function<double()>& judge);
    // In a copy: reports `outcome` as the copy's own and ends the copy.
    [[noreturn]] static void finishCopy(const Outcome& outcome);
    // How the running game's team stands now.
    static Outcome measure();
};
