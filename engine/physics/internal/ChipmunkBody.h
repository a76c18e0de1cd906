#pragma once

// Private to the physics sources: the Chipmunk objects behind one body. Never include this from
// a public header.

#include <chipmunk/chipmunk.h>

namespace engine {

struct ChipmunkBody {
    static constexpr int kMaxShapes = 4;

    cpBody* body = nullptr;
    cpShape* shapes[kMaxShapes] = {};
    int shapeCount = 0;
    // The space the body and its shapes are in, or null.
    cpSpace* space = nullptr;

    ChipmunkBody() = default;
    ChipmunkBody(const ChipmunkBody&) = delete;
    ChipmunkBody& operator=(const ChipmunkBody&) = delete;
    ~ChipmunkBody() {
        for (int i = 0; i < shapeCount; ++i)
            cpShapeFree(shapes[i]);
        if (body)
            cpBodyFree(body);
    }
};

}  // namespace engine
