#pragma once

// One row of "Data/Trap_Level.json": what the floors of a band of levels offer.
struct LevelData {
    int iStartLevel = 0;
    int iEndLevel = 0;           // inclusive; the table's -1 reads as the largest int (open end)
    unsigned char ucEnergy = 0;  // energy added per level of a road segment
    unsigned char ucOriginProb = 0;  // percent chance of a partner on a platform marker
    unsigned char ucMoneyProb = 0;   // percent chance of a coin pair on a money marker
};
