#pragma once

#include <cstddef>
#include <iterator>

#include "engine/physics/PhysicsBody.h"

namespace engine {

// The bodies of a world in the order they joined it: a live view of the world's own list (each
// body links to the next), so it always shows the world as it is now. Joining and leaving only
// relink a body's neighbours, whatever its place in the list. Walking it while bodies join or
// leave is not safe: copy it first (into a vector, say) when the walk may change the world.
class PhysicsBodyList {
  public:
    class iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = PhysicsBody*;
        using difference_type = std::ptrdiff_t;
        using pointer = PhysicsBody* const*;
        using reference = PhysicsBody* const&;

        iterator() = default;
        explicit iterator(PhysicsBody* body) : body_(body) {}
        reference operator*() const { return body_; }
        iterator& operator++() {
            body_ = body_->nextInWorld_;
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const iterator& other) const { return body_ == other.body_; }
        bool operator!=(const iterator& other) const { return body_ != other.body_; }

      private:
        PhysicsBody* body_ = nullptr;
    };
    using const_iterator = iterator;

    PhysicsBodyList(PhysicsBody* const& first, PhysicsBody* const& last, const std::size_t& size)
        : first_(&first), last_(&last), size_(&size) {}

    iterator begin() const { return iterator(*first_); }
    iterator end() const { return iterator(); }
    std::size_t size() const { return *size_; }
    bool empty() const { return *size_ == 0; }
    // The oldest and the newest body; null when the world has none.
    PhysicsBody* front() const { return *first_; }
    PhysicsBody* back() const { return *last_; }

  private:
    PhysicsBody* const* first_;
    PhysicsBody* const* last_;
    const std::size_t* size_;
};

}  // namespace engine
