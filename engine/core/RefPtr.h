/*
 * Ties one reference to the lifetime of a handle, which may also be empty.
 */
#pragma once

#include <utility>

namespace engine {

// Owning handle that holds one reference to a Ref-derived object.
template <typename T>
class RefPtr {
  public:
    RefPtr() = default;
    // Takes a new reference to the object.
    explicit RefPtr(T* object) : object_(object) {
        if (object_)
            object_->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    // Takes over the other handle's reference, leaving it empty and the count unchanged.
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~RefPtr() { reset(); }

    // The by-value parameter already holds its own reference; after the swap it carries the old
    // object and releases it on return.
    RefPtr& operator=(RefPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    void reset(T* object = nullptr) {
        // Retaining first keeps the object alive when reset is given the one already held.
        if (object)
            object->retain();
        T* old = std::exchange(object_, object);
        if (old)
            old->release();
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

  private:
    T* object_ = nullptr;
};

}  // namespace engine
