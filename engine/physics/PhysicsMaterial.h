#pragma once

namespace engine {

// Surface and mass properties of a body's shapes.
struct PhysicsMaterial {
    float density = 0.0f;
    float restitution = 0.0f;
    float friction = 0.0f;

    constexpr PhysicsMaterial() = default;
    constexpr PhysicsMaterial(float d, float r, float f)
        : density(d), restitution(r), friction(f) {}
};

// What a body gets when its creator names no material.
inline constexpr PhysicsMaterial kDefaultPhysicsMaterial{0.1f, 0.5f, 0.5f};

}  // namespace engine
