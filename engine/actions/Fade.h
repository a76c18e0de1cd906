#pragma once

#include <cstdint>

#include "engine/scene/Action.h"

namespace engine {

// Changes the node's opacity to a fixed value over its duration.
class FadeTo : public Action {
  public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    FadeTo* clone() const override;
    FadeTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    FadeTo(float duration, std::uint8_t opacity) : Action(duration), end_(opacity) {}
    std::uint8_t end_;
    std::uint8_t start_ = 0;
};

// Fades to fully opaque; its reverse is a fade out of the same length.
class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;

  private:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

// Fades to fully transparent; its reverse is a fade in of the same length.
class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;

  private:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

}  // namespace engine
