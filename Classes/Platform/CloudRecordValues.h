#pragma once

#include <string>

// The 32 values of a cloud record as they travel to and from the Java side, before they are
// checked and cut into a ParsePlayerData and a ParsePlayerRoleAchData.
struct CloudRecordValues {
    static const int _ROLE_ACH_WORDS = 23;  // four owned-role words, then 19 progress counts

    std::string strOID;
    std::string strPlayerName;
    int iCoin = 0;
    int iDiamond = 0;
    bool bAdsOff = false;
    int iTreasureGroup = 0;
    int iBestRecord = 0;
    int iFriendCount = 0;
    std::string strChartID;
    int aiRoleAch[_ROLE_ACH_WORDS] = {};
};
