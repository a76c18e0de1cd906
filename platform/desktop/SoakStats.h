#pragma once

#include <cstddef>
#include <cstdio>

class RunReport;

// The sizes of the item pools, by kind.
struct PoolSizes {
    std::size_t segments = 0;  // walls and floors
    std::size_t traps = 0;
    std::size_t pickups = 0;  // money, partners, the treasure
    std::size_t effects = 0;  // death and rescue animations
    std::size_t total() const { return segments + traps + pickups + effects; }
};

// For long runs of the bot (--stats-every SECONDS): every that many seconds of game time one
// line on standard output, "stats t=SECONDSs frames=N runs=R floors=F best=B pools=P
// (segments S traps T pickups K effects E) rss=KiB", from which tools/soak.py reads whether
// pools and memory stay flat.
class SoakStats {
  public:
    SoakStats(const RunReport& report, long everySeconds, std::FILE* out = stdout)
        : report_(report), everyFrames_(everySeconds * 60), out_(out) {}

    // Called before every frame; prints when a period of game time is complete.
    void beforeFrame();

    static PoolSizes measurePools();
    // Resident memory of this process in KiB; 0 when unknown.
    static long residentKiB();

  private:
    const RunReport& report_;
    long everyFrames_;
    std::FILE* out_;
};
