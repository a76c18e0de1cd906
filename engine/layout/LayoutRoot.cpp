#include "engine/layout/LayoutRoot.h"

#include "engine/scene/NodeCloner.h"

namespace engine {

LayoutRoot* LayoutRoot::create(const std::string& sourceFile) {
    auto* root = new LayoutRoot(sourceFile);
    root->autorelease();
    return root;
}

Node* LayoutRoot::clone() const {
    LayoutRoot* copy = create(sourceFile_);
    NodeCloner::copyNodeProperties(*this, *copy);
    NodeCloner::cloneChildren(*this, *copy);
    return copy;
}

}  // namespace engine
