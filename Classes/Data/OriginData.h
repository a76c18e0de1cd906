#pragma once

#include <string>

#include "engine/math/Size.h"

// One row of "Data/Partner.json": a partner to rescue, or the look of a theme's treasure.
struct OriginData {
    unsigned short usID = 0;
    unsigned short usOrigin = 0;     // partner-kind bits; a rescued partner becomes a role of them
    unsigned char eThemeType = 0;    // ThemeType bits
    unsigned char ucImageShift = 0;  // added to the pickup's local z-order
    unsigned char ucEnergy = 0;      // energy added when the pickup appears
    std::string strPath;
    unsigned char ucAddSize = 0;  // stored only
    engine::Size oSize;           // body size; half the height lifts it above its anchor
};
