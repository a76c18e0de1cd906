#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {

// The top node of a tree built from a layout file; timelines of the same file find their
// nodes below it.
class LayoutRoot : public Node {
  public:
    static LayoutRoot* create(const std::string& sourceFile);
    const std::string& getSourceFile() const { return sourceFile_; }
    Node* clone() const override;

  protected:
    explicit LayoutRoot(std::string sourceFile) : sourceFile_(std::move(sourceFile)) {}

  private:
    std::string sourceFile_;
};

}  // namespace engine
