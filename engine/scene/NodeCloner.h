#pragma once

namespace engine {

class Node;

// Helpers for Node::clone overrides.
namespace NodeCloner {

// Identity, geometry and appearance: tag, name, position, anchor, content size, scale,
// rotation, local z-order, visibility, opacity, colour and the cascade switches.
void copyNodeProperties(const Node& from, Node& to);
// Adds a clone of each child of `from` to `to`, keeping z-order and order.
void cloneChildren(const Node& from, Node& to);

}  // namespace NodeCloner
}  // namespace engine
