#pragma once

#include <cstdint>

// Roles and achievements of a cloud record: 23 words.
struct ParsePlayerRoleAchData {
    static const int _OWN_ROLE_WORDS = 4;
    static const int _ACH_TYPE_COUNT = 19;

    // Role i (0 to 99) is bit i % 32 of word i / 32; bits 100 to 127 stay 0.
    std::uint32_t OwnRoleBits[_OWN_ROLE_WORDS];
    // Progress count per achievement type 0 to 18.
    std::uint32_t AchProgress[_ACH_TYPE_COUNT];
};
