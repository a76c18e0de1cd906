/*
 * Copies a node with its subtree: clone() makes a plain node, copies the properties over, then
 * calls each child's virtual clone(), so every kind of child builds its own copy.
 */
#include "engine/scene/NodeCloner.h"

#include "engine/scene/Node.h"

namespace engine {

Node* Node::clone() const {
    Node* copy = Node::create();
    NodeCloner::copyNodeProperties(*this, *copy);
    NodeCloner::cloneChildren(*this, *copy);
    return copy;
}

namespace NodeCloner {

void copyNodeProperties(const Node& from, Node& to) {
    to.setTag(from.getTag());
    to.setName(from.getName());
    to.setAnchorPoint(from.getAnchorPoint());
    to.setContentSize(from.getContentSize());
    to.setPosition(from.getPosition());
    to.setScaleX(from.getScaleX());
    to.setScaleY(from.getScaleY());
    to.setRotation(from.getRotation());
    to.setLocalZOrder(from.getLocalZOrder());
    to.setVisible(from.isVisible());
    to.setOpacity(from.getOpacity());
    to.setColor(from.getColor());
    to.setCascadeOpacityEnabled(from.isCascadeOpacityEnabled());
    to.setCascadeColorEnabled(from.isCascadeColorEnabled());
}

void cloneChildren(const Node& from, Node& to) {
    // getChildren() is in draw order, so children of equal z-order keep their order in the copy. A
    // child whose clone() gives null is left out.
    for (const Node* child : from.getChildren()) {
        if (Node* copy = child->clone())
            to.addChild(copy, child->getLocalZOrder());
    }
}

}  // namespace NodeCloner
}  // namespace engine
