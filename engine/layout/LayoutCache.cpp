/*
 * Keeps parsed layouts by file name; find() first drops entries of an older file generation, then
 * answers from the map or loads, bakes and stores the file.
 */
#include "engine/layout/LayoutCache.h"

#include <utility>

#include "engine/io/FileUtils.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/Timeline.h"

namespace engine {

LayoutCache& LayoutCache::getInstance() {
    static LayoutCache instance;
    return instance;
}

void LayoutCache::dropIfFilesChanged() {
    const std::uint64_t generation = FileUtils::getInstance().getCacheGeneration();
    if (generation != generation_) {
        entries_.clear();
        generation_ = generation;
    }
}

const LayoutCache::Entry* LayoutCache::find(const std::string& layoutFile) {
    dropIfFilesChanged();
    auto found = entries_.find(layoutFile);
    if (found != entries_.end())
        return &found->second;
    Entry entry;
    if (!LayoutReader::loadDefinition(layoutFile, entry.layout))
        return nullptr;
    // Baking changes the timeline, so it must come before the timeline becomes const and shared
    // below.
    Timeline::bakeFrames(entry.layout.timeline);
    entry.timeline = std::make_shared<const TimelineDef>(std::move(entry.layout.timeline));
    entry.layout.timeline = TimelineDef();
    // Emptied before the new entry goes in, so the returned pointer is not affected; pointers from
    // earlier calls end here.
    if (entries_.size() >= kMaxLayouts)
        entries_.clear();
    return &entries_.emplace(layoutFile, std::move(entry)).first->second;
}

bool LayoutCache::isCached(const std::string& layoutFile) const {
    // A const query cannot drop old entries, so it reports them as not cached.
    return generation_ == FileUtils::getInstance().getCacheGeneration() &&
           entries_.count(layoutFile) != 0;
}

void LayoutCache::removeAllLayouts() {
    entries_.clear();
}

}  // namespace engine
