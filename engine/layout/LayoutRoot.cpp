/*
 * Creates layout tops and copies them; a copy keeps the source file name, so timelines of that
 * file find their nodes below it too.
 */
#include "engine/layout/LayoutRoot.h"

#include "engine/core/Create.h"
#include "engine/scene/NodeCloner.h"

namespace engine {

LayoutRoot* LayoutRoot::create(const std::string& sourceFile) {
    return initAndAutorelease(new LayoutRoot(sourceFile), &LayoutRoot::init);
}

Node* LayoutRoot::clone() const {
    LayoutRoot* copy = create(sourceFile_);
    NodeCloner::copyNodeProperties(*this, *copy);
    NodeCloner::cloneChildren(*this, *copy);
    return copy;
}

}  // namespace engine
