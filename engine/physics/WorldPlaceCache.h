#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/AffineTransform.h"

namespace engine {

class Node;

// Node-to-world transforms computed once per pass and shared by every body under the same
// nodes: bodies hang below a handful of parents, so most look-ups are hits. Private to the
// physics world. Growing is the only allocation; a pass reuses the table.
class WorldPlaceCache {
  public:
    struct Place {
        AffineTransform transform;
        // Sum of the clockwise rotations along the chain, in degrees.
        float rotation = 0.0f;
        bool translationOnly = true;
    };

    WorldPlaceCache();
    // Forgets every entry (the scene may have moved since the last pass).
    void beginPass();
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
    std::size_t used_ = 0;
    std::uint32_t pass_ = 1;
};

}  // namespace engine
