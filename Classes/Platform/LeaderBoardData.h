#pragma once

#include <cstdint>

// One leaderboard row as the ranking service sends it.
struct LeaderBoardData {
    std::int32_t Place;   // position on the board, 1 for the leader
    std::int32_t RoleID;  // the role shown beside the name, 0 for none
    char Name[17];        // at most 16 bytes, the last always 0
    std::int32_t Record;  // the score
};
