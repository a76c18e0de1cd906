/*
 * Draws a subtree inside a clip rectangle, pushed before the normal node visit and popped after
 * it.
 */
#include "engine/scene/ClippingRectangleNode.h"

#include "engine/core/Create.h"
#include "engine/render/Renderer.h"
#include "engine/scene/NodeCloner.h"

namespace engine {

ClippingRectangleNode* ClippingRectangleNode::create() {
    return initAndAutorelease(new ClippingRectangleNode(), &ClippingRectangleNode::init);
}

ClippingRectangleNode* ClippingRectangleNode::create(const Rect& region) {
    ClippingRectangleNode* node = create();
    node->setClippingRegion(region);
    return node;
}

Rect ClippingRectangleNode::getWorldClippingRegion() const {
    return getNodeToWorldTransform().apply(region_);
}

Node* ClippingRectangleNode::clone() const {
    ClippingRectangleNode* copy = create(region_);
    // The region went in through create(); the enabled flag is this class's other field and must
    // be copied by hand.
    copy->clippingEnabled_ = clippingEnabled_;
    NodeCloner::copyNodeProperties(*this, *copy);
    NodeCloner::cloneChildren(*this, *copy);
    return copy;
}

void ClippingRectangleNode::visit(Renderer& renderer, const DrawContext& parent) {
    // Returning before the push keeps pushes and pops paired.
    if (!isVisible())
        return;
    if (!clippingEnabled_) {
        Node::visit(renderer, parent);
        return;
    }
    // The region is in this node's space, so the node's own transform is joined to the parent's
    // here, while Node::visit still receives the parent's context.
    renderer.pushClipRect(parent.nodeToWorld.concat(getNodeToParentTransform()).apply(region_));
    Node::visit(renderer, parent);
    renderer.popClipRect();
}

}  // namespace engine
