#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A fast 64-bit hash of bytes (eight at a time): checksums of replay files, the content
// fingerprint, the game state at the end of a run. Not for secrets. The same calls in the same
// order give the same value on every build of one architecture.
class MyHash64 {
  public:
    MyHash64() = default;
    explicit MyHash64(std::uint64_t ulSeed) : _ulState(ulSeed ^ _PRIME_1) {}

    void Add(const void* pData, std::size_t uSize);
    void AddU64(std::uint64_t ulValue);
    void AddI64(std::int64_t lValue) { AddU64(static_cast<std::uint64_t>(lValue)); }
    // The float's bits: a step that lands anywhere else changes the hash.
    void AddFloat(float fValue);
    // Its length, then its bytes, so that "ab" + "c" and "a" + "bc" differ.
    void AddString(const std::string& szText);
    std::uint64_t Get() const;

  private:
    static constexpr std::uint64_t _PRIME_1 = 0x9E3779B185EBCA87ull;
    static constexpr std::uint64_t _PRIME_2 = 0xC2B2AE3D27D4EB4Full;
    static constexpr std::uint64_t _PRIME_3 = 0x165667B19E3779F9ull;

    void Mix(std::uint64_t ulWord);

    std::uint64_t _ulState = _PRIME_3;
    std::uint64_t _ulLength = 0;
};
