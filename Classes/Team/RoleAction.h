#pragma once

// The animation a role plays, always looping. 0 until the first one is set.
enum RoleAction : int {
    RoleAction_None = 0,
    RoleAction_Stand = 1,
    RoleAction_Run = 2,
    RoleAction_Fly = 3,
};
