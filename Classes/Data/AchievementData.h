#pragma once

#include <string>

// What an achievement counts: the value passed to MyRoleAchDataMgr::UpdateAchievement. The table
// may hold any integer, so the type is a full int.
enum AchievementType : int {
    AchType_RescueA = 0,
    AchType_RescueB = 1,
    AchType_PlayThriller = 2,
    AchType_PlayGirly = 3,
    AchType_PlayUSA = 4,
    AchType_PlayKUSO = 5,
    AchType_Play = 6,
    AchType_Keys = 7,
    AchType_FloorA = 8,
    AchType_FloorB = 9,
    AchType_ThornMineKills = 10,
    AchType_DeviceKills = 11,
    AchType_GhostFireballKills = 12,
    AchType_Deaths = 13,
    AchType_VideoAd = 15,
    AchType_Rate = 16,
    AchType_Share = 17,
    AchType_Friends = 18,
};
const int ACH_TYPE_COUNT = 19;
// Achievement identifiers index the saved progress and the detail marks.
const int ACH_INDEX_COUNT = 100;
// Tabs of the achievements panel.
const int ACH_DISPLAY_COUNT = 4;

// Progress rules of a row.
enum AchievementCondType {
    AchCond_Sum = 0,  // progress adds the numbers passed
    AchCond_Max = 1,  // progress keeps the largest number passed
};

// One row of "Data/Achievement.json".
struct AchievementData {
    int iIndex = 0;  // 0 to 99
    AchievementType eAchType = AchType_RescueA;
    int iCondType = 0;      // AchievementCondType; other values make no progress
    int iDisplayType = 0;   // tab, 0 to 3
    std::string strDesc;    // English, stored only
    std::string strDescCN;  // shown in the achievements panel
    int iReward = 0;        // role identifier granted on completion
    int iTimes = 0;         // target; progress never exceeds it
    int iProgress = 0;      // current progress, restored from the save file
};
