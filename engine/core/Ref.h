#pragma once

namespace engine {

// Intrusive reference count. A new object starts with one reference owned by its creator;
// autorelease() hands that reference to the frame's autorelease pool, which drops it when the
// frame ends.
class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    // Drops one reference; the object is deleted when none is left.
    void release();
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
