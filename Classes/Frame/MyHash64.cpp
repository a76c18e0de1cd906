/*
 * Folds bytes into a 64-bit running state, eight at a time, and counts the total length beside it.
 * The typed adders all end in Add, which feeds whole words and a padded tail to Mix. Get scrambles
 * a copy of state and length, so more data may be added after it. How data is split over calls
 * matters, because each call pads its own tail.
 */
#include "Classes/Frame/MyHash64.h"

#include <cstring>

namespace {

std::uint64_t RotateLeft(std::uint64_t ulValue, int iBits) {
    // iBits must lie between 1 and 63: with 0 the right shift would be by 64, which is undefined.
    return (ulValue << iBits) | (ulValue >> (64 - iBits));
}

}  // namespace

void MyHash64::Mix(std::uint64_t ulWord) {
    _ulState ^= RotateLeft(ulWord * _PRIME_2, 31) * _PRIME_1;
    _ulState = RotateLeft(_ulState, 27) * _PRIME_1 + _PRIME_3;
}

void MyHash64::Add(const void* pData, std::size_t uSize) {
    const unsigned char* pucBytes = static_cast<const unsigned char*>(pData);
    _ulLength += uSize;
    std::size_t uWords = uSize / 8;
    for (std::size_t i = 0; i < uWords; ++i) {
        std::uint64_t ulWord = 0;
        std::memcpy(&ulWord, pucBytes + i * 8, 8);
        Mix(ulWord);
    }
    // The tail, padded with its length so that trailing zero bytes still count.
    std::size_t uTail = uSize % 8;
    if (uTail) {
        // For 11 bytes one full word is mixed, then 3 << 56 with the last three bytes copied over
        // its start. A tail has at most seven bytes, so on a little-endian machine the length in
        // the top byte survives.
        std::uint64_t ulWord = static_cast<std::uint64_t>(uTail) << 56;
        std::memcpy(&ulWord, pucBytes + uWords * 8, uTail);
        Mix(ulWord);
    }
}

void MyHash64::AddU64(std::uint64_t ulValue) {
    Add(&ulValue, sizeof(ulValue));
}

void MyHash64::AddFloat(float fValue) {
    std::uint32_t uBits = 0;
    // Copying the bits keeps 0.0 and -0.0 apart, although they compare equal.
    std::memcpy(&uBits, &fValue, sizeof(uBits));
    AddU64(uBits);
}

void MyHash64::AddString(const std::string& szText) {
    AddU64(szText.size());
    Add(szText.data(), szText.size());
}

std::uint64_t MyHash64::Get() const {
    std::uint64_t ulHash = _ulState ^ (_ulLength * _PRIME_2);
    ulHash ^= ulHash >> 33;
    ulHash *= _PRIME_2;
    ulHash ^= ulHash >> 29;
    ulHash *= _PRIME_3;
    ulHash ^= ulHash >> 32;
    return ulHash;
}
