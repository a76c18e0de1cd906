#pragma once

#include <cassert>

namespace engine {

// Intrusive reference count. A new object starts with one reference owned by its creator;
// autorelease() hands that reference to the frame's autorelease pool, which drops it when the
// frame ends.
class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    // Inline: every frame holds and drops references by the thousand (actions kept alive through
    // their step, children kept alive through a walk).
    void retain() {
        assert(referenceCount_ > 0 && "retain() on an object that was already freed");
        ++referenceCount_;
    }
    // Drops one reference; the object is deleted when none is left.
    void release() {
        assert(referenceCount_ > 0 && "release() called more often than retain(): check ownership");
        if (--referenceCount_ == 0)
            delete this;
    }
    // Queues one release for the end of the current frame. Returns this.
    Ref* autorelease();
    unsigned referenceCount() const { return referenceCount_; }

  protected:
    Ref() = default;
    virtual ~Ref();

  private:
    unsigned referenceCount_ = 1;
};

}  // namespace engine
