#pragma once

// How a role was obtained.
enum NewRoleType : unsigned char {
    NewRole_Summon = 0,  // not queued for the reveal panel
    NewRole_Achievement = 1,
    NewRole_Treasure = 2,
    NewRole_Unlock = 3,
};

// A newly obtained role waiting for the reveal panel.
struct ShowNewRoleData {
    int iRoleID;
    NewRoleType eType;
};
