#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Classes/Platform/Utf8Text.h"

// The player part of a cloud record, as the cloud bridge uploads and receives it.
struct ParsePlayerData {
    char OID[11];         // cloud object id of the player's record
    char PlayerName[17];  // nickname
    std::int32_t Coin;
    std::int32_t Diamond;
    std::uint8_t AdsOff;         // no ads are shown to this player
    std::int32_t TreasureGroup;  // 0 or 1
    std::int32_t BestRecord;     // best floor ever reached
    std::int32_t FriendCount;    // Facebook friends already rewarded
    char ChartID[11];            // the player's id on the ranking service
};

// The copy every text field of a cloud record goes through, in both directions: at most
// N - 1 bytes, cut on a whole UTF-8 character, and the rest of the field 0.
template <std::size_t N>
void CopyBoundedText(char (&szTarget)[N], const char* szSource) {
    std::size_t uLength = Utf8CutLength(szSource, N - 1);
    if (uLength > 0)
        std::memcpy(szTarget, szSource, uLength);
    std::memset(szTarget + uLength, 0, N - uLength);
}
