#include "engine/core/AutoreleasePool.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Ref.h"

namespace engine {

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) {
    assert(!draining_ && "autorelease() inside a destructor run by the pool drain");
    objects_.push_back(object);
}

void AutoreleasePool::drain() {
    draining_ = true;
    // Swap first: a destructor may retain/release other objects, never autorelease.
    std::vector<Ref*> objects;
    objects.swap(objects_);
    for (Ref* object : objects) {
        object->release();
    }
    draining_ = false;
    objects.clear();
    if (objects_.empty()) {
        objects_.swap(objects);  // keep the capacity: no allocation in steady frames
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
