#pragma once

// Ownership of one role identifier (0 to 99), as saved in "Roach.bin".
struct RoleSaveData {
    unsigned char bOwn;  // 1 = owned
    unsigned char bNew;  // 1 = obtained and not yet looked at in the role panel
};

const int ROLE_SAVE_COUNT = 100;
