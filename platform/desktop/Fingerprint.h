#pragma once

#include <cstdint>
#include <string>

// What a replay has to be played with to come out the same.
struct ContentFingerprint {
    std::uint64_t hash = 0;
    std::uint32_t fileCount = 0;
    bool ok = false;  // false when the directory or one of its files could not be read
};

// A hash of every file below `directory`: the names (relative, sorted), sizes and bytes.
ContentFingerprint fingerprintContent(const std::string& directory);

// The program's version, the compiler, the processor family and the floating-point model:
// builds that agree here compute the same steps. Build type and sanitizers do not change the
// arithmetic and are left out, so one golden file serves every tree.
std::string buildFingerprint();
