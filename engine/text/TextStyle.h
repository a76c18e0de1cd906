#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

namespace engine {

// How a text is drawn. Sizes in points; the shadow offset is in points with y up.
struct TextStyle {
    std::string fontName;
    float fontSize = 24.0f;
    Color4B color{255, 255, 255, 255};
    int outlineSize = 0;  // 0 = no outline
    Color4B outlineColor{0, 0, 0, 255};
    bool shadow = false;
    Color4B shadowColor{0, 0, 0, 128};
    Vec2 shadowOffset{2.0f, -2.0f};
};

}  // namespace engine
