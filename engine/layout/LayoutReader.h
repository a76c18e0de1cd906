#pragma once

#include <string>

#include "engine/layout/LayoutDef.h"

namespace engine {

class Node;
class Timeline;

// Builds node trees and timelines from layout files (our JSON format, kept under the ".csb"
// names the game uses; docs/layouts.md). A missing or malformed file is logged with its name
// and gives null; nothing throws.
namespace LayoutReader {

// These two read each file once (LayoutCache) and build from the kept definition.
// The file's tree under a LayoutRoot; autoreleased, or null.
Node* createNode(const std::string& layoutFile);
// The file's timeline (without animations when the file has none); autoreleased, or null.
Timeline* createTimeline(const std::string& layoutFile);
// Reads and checks a file, uncached; false (logged) when missing or malformed.
bool loadDefinition(const std::string& layoutFile, LayoutDef& layout);
// Builds the tree of an already read file; autoreleased.
Node* buildNode(const LayoutDef& layout);
// Finds a node by a path of names separated by "/": each name is searched depth-first below
// the node found so far ("headpage/Version_Number"); an empty path is `base` itself. Null when
// a name is not found. Timeline tracks name their nodes this way.
Node* findNodeByPath(Node* base, const std::string& path);

}  // namespace LayoutReader
}  // namespace engine
