#pragma once

#include <vector>

namespace engine {

class Ref;

// Objects whose release is deferred to the end of the frame. The director drains the pool after
// drawing each frame.
class AutoreleasePool {
  public:
    static AutoreleasePool& getInstance();

    void add(Ref* object);
    // Releases every queued object once, in the order they were queued.
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

  private:
    std::vector<Ref*> objects_;
    bool draining_ = false;
};

}  // namespace engine
