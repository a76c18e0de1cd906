/*
 * Records drawn quads in place of real drawing, so that tests can look at one frame's quads and
 * their clipping.
 */
#pragma once

#include <vector>

#include "engine/math/Rect.h"
#include "engine/render/Renderer.h"

// Keeps every quad it is asked to draw, with the clip rectangle in force at that moment.
class RecordingRenderer : public engine::Renderer {
  public:
    struct DrawnQuad {
        engine::Quad quad;
        bool clipped = false;
        engine::Rect clip;
    };

    // Quads last until the next frame begins, so they can be read after endFrame(). The clip stack
    // is kept.
    void beginFrame(const engine::Color4B&) override { quads.clear(); }
    void endFrame() override {}
    void drawQuad(const engine::Quad& quad) override {
        DrawnQuad drawn{quad, !clips_.empty(), clips_.empty() ? engine::Rect() : clips_.back()};
        quads.push_back(drawn);
    }
    void pushClipRect(const engine::Rect& rect) override {
        // Storing the overlap with the rectangle below makes the top entry the whole clip in
        // force.
        clips_.push_back(clips_.empty() ? rect : clips_.back().intersection(rect));
    }
    void popClipRect() override {
        if (!clips_.empty())
            clips_.pop_back();
    }
    std::size_t clipDepth() const { return clips_.size(); }

    std::vector<DrawnQuad> quads;

  private:
    std::vector<engine::Rect> clips_;
};
