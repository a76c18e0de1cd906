#pragma once

#include <string>

#include "Classes/Frame/MyGameDefine.h"

// One row of "Data/Theme.json".
struct ThemeData {
    ThemeType eType = ThemeType_None;
    std::string strLayer;  // resource folder, a search path while the theme is current
    std::string strSound;
    std::string strResources1;
    std::string strResources2;
    unsigned short usTreasureOriginID = 0;  // partner row whose look the treasure takes
    unsigned short usTreasureRoleID1 = 0;
    unsigned short usTreasureRoleID2 = 0;
};
