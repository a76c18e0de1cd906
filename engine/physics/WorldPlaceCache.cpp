/*
 * Keeps node places in an open-addressed hash table keyed by node address. A miss is filled by
 * placing the parent first, up to the root or the frame, so ancestors shared by several nodes are
 * computed once per pass. An entry counts only while its stamp equals the current pass number,
 * which empties the table without touching it. A new pass must begin after nodes move, or their
 * old places are returned.
 */
#include "engine/physics/WorldPlaceCache.h"

#include "engine/scene/Node.h"

namespace engine {
namespace {

std::size_t slotFor(const Node* node, std::size_t mask) {
    auto bits = reinterpret_cast<std::uintptr_t>(node);
    return static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 32) & mask;
}

}  // namespace

WorldPlaceCache::WorldPlaceCache() : entries_(64) {}

void WorldPlaceCache::beginPass() {
    used_ = 0;
    last_ = nullptr;
    if (++pass_ == 0) {
        // The pass counter wrapped: clear the stamps so no stale entry matches.
        for (Entry& entry : entries_)
            entry.pass = 0;
        pass_ = 1;
    }
}

void WorldPlaceCache::setFrame(const Node* frame, const Place& place) {
    frame_ = frame;
    // Entries already stored are kept, so the frame has to be set before the first look-up of a
    // pass.
    last_ = nullptr;
    framePlace_ = place;
    framePlace_.inFrame = true;
}

WorldPlaceCache::Entry* WorldPlaceCache::find(const Node* node, bool& found) {
    // The size starts at 64 and only doubles, so it stays a power of two and size minus one works
    // as the mask.
    std::size_t mask = entries_.size() - 1;
    for (std::size_t i = slotFor(node, mask);; i = (i + 1) & mask) {
        Entry& entry = entries_[i];
        if (entry.pass != pass_) {
            found = false;
            return &entry;
        }
        if (entry.node == node) {
            found = true;
            return &entry;
        }
    }
}

void WorldPlaceCache::grow() {
    std::vector<Entry> old(entries_.size() * 2);
    old.swap(entries_);
    used_ = 0;
    for (const Entry& entry : old) {
        if (entry.pass != pass_)
            continue;
        bool found = false;
        *find(entry.node, found) = entry;
        ++used_;
    }
}

WorldPlaceCache::Place WorldPlaceCache::placeOf(const Node* node) {
    if (!node)
        return Place();
    if (node == frame_)
        return framePlace_;
    // Bodies one after another mostly hang below the same parent.
    if (node == last_)
        return lastPlace_;
    bool found = false;
    Entry* entry = find(node, found);
    if (found) {
        last_ = node;
        lastPlace_ = entry->place;
        return entry->place;
    }

    Place parent = placeOf(node->getParent());
    Place place;
    place.transform = parent.transform.concat(node->getNodeToParentTransform());
    place.rotation = parent.rotation + node->getRotation();
    const AffineTransform& t = place.transform;
    place.translationOnly = t.a == 1.0f && t.b == 0.0f && t.c == 0.0f && t.d == 1.0f;
    place.inFrame = parent.inFrame;

    // At most half the slots are taken, so a probe in find() meets a free one and ends: of 64
    // slots, the 33rd entry doubles the table to 128.
    if ((used_ + 1) * 2 > entries_.size())
        grow();
    // Placing the parent may have filled the slot found earlier, and grow() moves the table, so
    // the slot is looked up again.
    entry = find(node, found);
    entry->node = node;
    entry->pass = pass_;
    entry->place = place;
    ++used_;
    last_ = node;
    lastPlace_ = place;
    return place;
}

}  // namespace engine
