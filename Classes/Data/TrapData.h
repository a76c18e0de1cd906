#pragma once

#include <string>

#include "Classes/Frame/MyGameDefine.h"
#include "engine/math/Size.h"

// Where a segment asks for a trap; derived from the trap kind (kind / 100 + 1).
enum TrapPosition {
    TrapPosition_None = 0,
    TrapPosition_Platform = 1,
    TrapPosition_Pillar = 2,
    TrapPosition_Sky = 3,
};

// Trap kinds accepted by the table are below this value.
const int TRAP_TYPE_LIMIT = 202;

// One row of "Data/Trap.json".
struct TrapData {
    unsigned short usID = 0;         // 0 means no trap
    unsigned char eThemeType = 0;    // ThemeType bits the row belongs to
    unsigned char ucImageShift = 0;  // added to the trap's local z-order
    int eType = 0;                   // trap kind
    TrapPosition ePosition = TrapPosition_None;
    unsigned char ucEnergy = 0;  // energy the trap costs when it appears
    std::string strPath;
    std::string strPath2;    // second studio file of some kinds
    engine::Size oSize;      // body size
    int iAppearLevel = 0;    // lowest level at which the row can be drawn
    unsigned char Prob = 0;  // draw weight
    unsigned short usRandomThreshold = 0;
    int iParam1 = 0;  // meaning per kind
    int iParam2 = 0;
    DeadAnimType eDeadAnimType = DeadAnimType_None;
};
