#pragma once

#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace engine {

class PhysicsBody;

// The collision geometry of a body, as a contact names it. A body has exactly one shape, which
// lives as long as the body.
class PhysicsShape {
  public:
    enum class Kind { Box, EdgeBox, EdgeSegment };

    PhysicsShape(const PhysicsShape&) = delete;
    PhysicsShape& operator=(const PhysicsShape&) = delete;

    Kind getKind() const { return kind_; }
    PhysicsBody* getBody() const { return body_; }

    // The geometry it was made with, in body space (for debug drawing and for rebuilding a body
    // elsewhere). A box and an edge box: size and centre offset; an edge box and an edge: how
    // far each edge reaches to both sides of its line; an edge: its two ends.
    const Size& getSize() const { return size_; }
    const Vec2& getOffset() const { return offset_; }
    float getThickness() const { return thickness_; }
    const Vec2& getPointA() const { return pointA_; }
    const Vec2& getPointB() const { return pointB_; }

  private:
    friend class PhysicsBody;
    PhysicsShape(Kind kind, PhysicsBody* body) : kind_(kind), body_(body) {}

    Kind kind_;
    PhysicsBody* body_;
    Size size_;
    Vec2 offset_;
    float thickness_ = 0.0f;
    Vec2 pointA_;
    Vec2 pointB_;
};

}  // namespace engine
