/*
 * Plain byte-per-channel colour values that can be built and compared at compile time; a
 * default-made one is white, and the alpha type can be built from an opaque tint plus an alpha.
 */
#pragma once

#include <cstdint>

namespace engine {

// An opaque tint, 0..255 per channel.
struct Color3B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;

    constexpr Color3B() = default;
    // Arguments in parentheses wrap modulo 256, so a red of 256 becomes 0; in braces such a
    // constant does not compile.
    constexpr Color3B(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
        : r(red), g(green), b(blue) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }

    // A function, since a class cannot hold a constexpr member of its own type.
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

// A colour with alpha, 0..255 per channel.
struct Color4B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    // Channels are copied without scaling by alpha: black with 128 gives 0, 0, 0, 128.
    constexpr Color4B(const Color3B& c, std::uint8_t alpha) : r(c.r), g(c.g), b(c.b), a(alpha) {}
    // Alpha counts too, so two colours with alpha 0 still differ when their r, g or b differ.
    constexpr bool operator==(const Color4B& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
    constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }
};

}  // namespace engine
