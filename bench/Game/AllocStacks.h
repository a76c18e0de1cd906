#pragma once

#include <cstddef>

// Call stacks of the heap allocations made while recording, for finding what still allocates
// in a warm game step (GAME_BENCH_STACKS=1). The malloc hook calls Record; nothing here
// allocates while recording, so the stacks are the game's alone.
namespace AllocStacks {

// True when GAME_BENCH_STACKS is set.
bool Wanted();
// Loads the unwinder once (its first use allocates), outside any counted step.
void Prepare();
void Start();
void Stop();
// Inside the malloc hook: true when the allocation is the recorder's own and must not count.
bool InHook();
void Record(std::size_t uSize);
// Prints each distinct stack with its count, most frequent first, then forgets them.
void Print(const char* szTitle);

}  // namespace AllocStacks
