#pragma once

#include <cstdint>

// One number for the state that decides how a run goes on: the run's and the player's
// counters, the game and scene state, the scroll, every role of the team (place, speed,
// action, slot), the level and place of every segment of the shaft, and the random
// generator's state. Two runs that hash the same at the end of every run played the same;
// replays compare these numbers. With the game launched, hashing draws nothing and changes
// nothing (before it, the managers it reads are made on the way, and making some draws).
class MyStateHash {
  public:
    static std::uint64_t HashGameState();
    // The random generator's state (48 bits), read without drawing.
    static std::uint64_t GetRandomState();
};
