#pragma once

#include <cstdint>

#include "engine/math/AffineTransform.h"
#include "engine/math/Color.h"

namespace engine {

// What a node inherits from its ancestors when it draws: the node-to-world transform and the
// cascaded opacity and colour.
struct DrawContext {
    AffineTransform nodeToWorld;
    std::uint8_t opacity = 255;
    Color3B color = Color3B::white();
};

}  // namespace engine
