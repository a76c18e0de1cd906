#pragma once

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

  private:
    friend class PhysicsBody;
    PhysicsShape(Kind kind, PhysicsBody* body) : kind_(kind), body_(body) {}

    Kind kind_;
    PhysicsBody* body_;
};

}  // namespace engine
