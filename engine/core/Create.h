#pragma once

#include <utility>

namespace engine {

// The two shapes of every engine factory. `object` is always a new Ref (one reference, owned by
// the caller) that the factory hands out autoreleased.

// A new object with nothing to set up, with its own type.
template <typename T>
T* autoreleased(T* object) {
    object->autorelease();
    return object;
}

// A new object set up by one of its init functions; freed, and null returned, when the set-up
// fails. A virtual init runs the most derived override, as a direct call would, so every node
// factory goes through here and a subclass's init always runs.
//
//   Scene* Scene::create() { return initAndAutorelease(new Scene(), &Scene::init); }
template <typename T, typename Owner, typename... Params, typename... Args>
T* initAndAutorelease(T* object, bool (Owner::*init)(Params...), Args&&... args) {
    if (!(object->*init)(std::forward<Args>(args)...)) {
        object->release();
        return nullptr;
    }
    return autoreleased(object);
}

}  // namespace engine
