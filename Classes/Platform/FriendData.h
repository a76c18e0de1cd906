#pragma once

#include <cstdint>
#include <string>

// One Facebook friend: what the Graph answers tell (id, name, picture) and what the ranking
// service tells (nickname, best floors).
struct FriendData {
    std::string FBID;
    std::string FBName;
    std::string PictureUrl;
    std::string PlayerName;
    std::int32_t BestRecord = 0;
};
