#pragma once

#include "engine/math/Rect.h"
#include "engine/scene/Node.h"

namespace engine {

// Limits the drawing of its subtree to a rectangle given in this node's space. Under rotation
// the clip is the world bounding box of that rectangle.
class ClippingRectangleNode : public Node {
  public:
    static ClippingRectangleNode* create();
    static ClippingRectangleNode* create(const Rect& region);

    const Rect& getClippingRegion() const { return region_; }
    void setClippingRegion(const Rect& region) { region_ = region; }
    bool isClippingEnabled() const { return clippingEnabled_; }
    void setClippingEnabled(bool enabled) { clippingEnabled_ = enabled; }
    // The region in world points, for hit tests of the widgets inside.
    Rect getWorldClippingRegion() const;

    Node* clone() const override;
    void visit(Renderer& renderer, const DrawContext& parent) override;

  protected:
    ClippingRectangleNode() = default;

  private:
    Rect region_;
    bool clippingEnabled_ = true;
};

}  // namespace engine
