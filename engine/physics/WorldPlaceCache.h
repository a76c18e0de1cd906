#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/AffineTransform.h"

namespace engine {

class Node;

// Node-to-world transforms computed once per pass and shared by every body under the same
// nodes: bodies hang below a handful of parents, so most look-ups are hits. Private to the
// physics world. Growing is the only allocation; a pass reuses the table.
//
// With a frame node set, the chain of a node below the frame stops there: its place is in the
// frame's space (marked inFrame), computed from the nodes below the frame only, so the frame's
// own motion never enters it. Nodes elsewhere get their world place.
class WorldPlaceCache {
  public:
    struct Place {
        AffineTransform transform;
        // Sum of the clockwise rotations along the chain, in degrees.
        float rotation = 0.0f;
        bool translationOnly = true;
        // In the frame's space rather than the world's.
        bool inFrame = false;
    };

    WorldPlaceCache();
    // Forgets every entry (the scene may have moved since the last pass).
    void beginPass();
    // For this pass: `frame` (null for none) stands at `place` in its own space (the identity,
    // unless the frame is scaled).
    void setFrame(const Node* frame, const Place& place);
    // `node` null gives the identity.
    Place placeOf(const Node* node);

  private:
    struct Entry {
        const Node* node = nullptr;
        std::uint32_t pass = 0;
        Place place;
    };

    Entry* find(const Node* node, bool& found);
    void grow();

    std::vector<Entry> entries_;
    const Node* frame_ = nullptr;
    Place framePlace_;
    std::size_t used_ = 0;
    std::uint32_t pass_ = 1;
    // The node asked for last in this pass (null for none) and its place.
    const Node* last_ = nullptr;
    Place lastPlace_;
};

}  // namespace engine
