/*
 * Stores raw return addresses in a fixed array while the program runs and leaves grouping, symbol
 * lookup and output to Print. Prepare comes before Start, and Record then fills the array from the
 * malloc hook until Stop. The state is plain globals without locking, so it expects a single
 * thread.
 */
#include "bench/Game/AllocStacks.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Deeper stacks are cut here, so two that differ only beyond this depth count as one.
const int MAX_FRAMES = 28;
// Frames of the hook itself and the recorder, left out of what is printed.
const int SKIPPED_FRAMES = 2;
const int MAX_STACKS = 65536;

struct Stack {
    void* apFrames[MAX_FRAMES];
    int iFrames;
    std::size_t uSize;
};

// Fixed storage: recording must not allocate.
Stack g_aStacks[MAX_STACKS];
int g_iStacks = 0;
int g_iDropped = 0;
bool g_bRecording = false;
bool g_bInHook = false;

// Turns "game(_Z3foov+0x1f) [0x12]" into "foo()". A line without a symbol, as in "(+0x1f)", or
// with a name that is not mangled, such as main, comes back whole.
std::string Demangled(const char* szLine) {
    // "binary(mangled+0x1f) [0x...]"
    std::string szText = szLine;
    std::size_t uOpen = szText.find('(');
    std::size_t uPlus = szText.find('+', uOpen);
    if (uOpen == std::string::npos || uPlus == std::string::npos || uPlus == uOpen + 1)
        return szText;
    std::string szMangled = szText.substr(uOpen + 1, uPlus - uOpen - 1);
    int iStatus = 0;
    char* szName = abi::__cxa_demangle(szMangled.c_str(), nullptr, nullptr, &iStatus);
    if (iStatus != 0 || !szName)
        return szText;
    std::string szResult = szName;
    // The demangler's buffer comes from malloc and belongs to the caller.
    std::free(szName);
    return szResult;
}

}  // namespace

namespace AllocStacks {

bool Wanted() {
    return std::getenv("GAME_BENCH_STACKS") != nullptr;
}

void Prepare() {
    // While the flag is up, the hook neither counts nor records what this first backtrace
    // allocates.
    g_bInHook = true;
    void* apFrames[4];
    backtrace(apFrames, 4);
    g_bInHook = false;
}

void Start() {
    g_bRecording = true;
}

void Stop() {
    g_bRecording = false;
}

bool InHook() {
    return g_bInHook;
}

void Record(std::size_t uSize) {
    if (!g_bRecording || g_bInHook)
        return;
    // A full store still counts: 65536 kept and 100 dropped are printed as 65636 allocations.
    if (g_iStacks == MAX_STACKS) {
        ++g_iDropped;
        return;
    }
    // backtrace may allocate and so re-enter the hook; the flag keeps that from recursing.
    g_bInHook = true;
    Stack& roStack = g_aStacks[g_iStacks++];
    roStack.iFrames = backtrace(roStack.apFrames, MAX_FRAMES);
    roStack.uSize = uSize;
    g_bInHook = false;
}

void Print(const char* szTitle) {
    bool bWasRecording = g_bRecording;
    // The vector and the output below allocate, and recording them would add to the array being
    // read.
    g_bRecording = false;
    struct Group {
        int iFirst;
        int iCount;
    };
    std::vector<Group> vecGroups;
    for (int i = 0; i < g_iStacks; ++i) {
        const Stack& roStack = g_aStacks[i];
        // Comparing the depth first keeps memcmp within the frames both stacks filled. Stacks A,
        // B, A give two groups: first index 0 with count 2, and first index 1 with count 1.
        auto it = std::find_if(vecGroups.begin(), vecGroups.end(), [&](const Group& roGroup) {
            const Stack& roOther = g_aStacks[roGroup.iFirst];
            return roOther.iFrames == roStack.iFrames &&
                   std::memcmp(roOther.apFrames, roStack.apFrames,
                               sizeof(void*) * static_cast<std::size_t>(roStack.iFrames)) == 0;
        });
        if (it == vecGroups.end())
            vecGroups.push_back(Group{i, 1});
        else
            ++it->iCount;
    }
    std::sort(vecGroups.begin(), vecGroups.end(),
              [](const Group& a, const Group& b) { return a.iCount > b.iCount; });
    std::printf("\n==== allocation stacks: %s: %d allocations, %zu distinct stacks%s ====\n",
                szTitle, g_iStacks + g_iDropped, vecGroups.size(),
                g_iDropped ? " (some dropped: storage full)" : "");
    for (const Group& roGroup : vecGroups) {
        const Stack& roStack = g_aStacks[roGroup.iFirst];
        // Size plays no part in the grouping, so only the first allocation's size is shown.
        std::printf("-- %d x (%zu bytes first)\n", roGroup.iCount, roStack.uSize);
        char** aszLines = backtrace_symbols(roStack.apFrames, roStack.iFrames);
        for (int k = SKIPPED_FRAMES; aszLines && k < roStack.iFrames; ++k)
            std::printf("     %s\n", Demangled(aszLines[k]).c_str());
        // backtrace_symbols returns one block for all lines, or null on failure, so a single free
        // is right in both cases.
        std::free(aszLines);
    }
    g_iStacks = 0;
    g_iDropped = 0;
    g_bRecording = bWasRecording;
}

}  // namespace AllocStacks
