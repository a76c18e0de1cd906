#pragma once

#include <utility>

namespace engine {

// The shape of every engine factory: set up a freshly made object with one of its init
// functions and hand it out autoreleased, or free it and return null when the set-up fails.
//
//   Sprite* Sprite::create(const std::string& file) {
//       return initAndAutorelease(new Sprite(), &Sprite::initWithFile, file);
//   }
//
// `object` is a new Ref (one reference, owned by the caller); a virtual init runs the most
// derived override, as a direct call would.
template <typename T, typename Owner, typename... Params, typename... Args>
T* initAndAutorelease(T* object, bool (Owner::*init)(Params...), Args&&... args) {
    if (!(object->*init)(std::forward<Args>(args)...)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace engine
