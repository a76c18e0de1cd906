#pragma once

#include <string>

#include "Classes/Frame/MyGameDefine.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

// Trap kinds a role can be immune to (bits of Role_Immunity).
enum TrapImmunity {
    TrapImmunity_Thorn = 1,
    TrapImmunity_Landmine = 2,
    TrapImmunity_Trigger = 4,
    TrapImmunity_Laser = 8,
    TrapImmunity_Ghost = 16,
    TrapImmunity_FlameThrower = 32,
    TrapImmunity_Arrow = 64,
    TrapImmunity_FireBall = 128,
};

// One row of "Data/Role.json": a playable character.
struct RoleData {
    unsigned short usID = 0;  // 0 means no role
    std::string strName;
    std::string strNameCN;  // shown in the panels
    ThemeType eThemeType = ThemeType_None;
    std::string strPath;  // studio file of the figure and its timeline
    std::string strEx;
    std::string strExCN;          // description shown in the role panel
    engine::Size oSize;           // physics box
    unsigned short usOrigin = 0;  // partner kinds this role can stand for
    std::string strGet;
    std::string strGetCN;  // how to obtain it, shown in the role panel
    engine::Vec2 oOffset;  // figure position in the achievement and leaderboard frames
    bool bOwn = false;     // set by ownership updates, never cleared
    int iImmunity = 0;     // TrapImmunity bits
};
