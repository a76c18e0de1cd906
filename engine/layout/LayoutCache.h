#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/layout/LayoutDef.h"

namespace engine {

// Parsed layout files by name, so that a file is read and checked once and every later tree
// or timeline of it is built from the kept definition. Figures join a team and segments enter
// a shaft many times in a run; parsing each time cost the run its steadiness.
//
// The files do not change while the game runs, so nothing in a run invalidates an entry; the
// whole cache is dropped when the file look-up changes (search paths changed, as at a theme
// change, or FileUtils::purgeCachedEntries), because a name may then mean another file. A
// file that fails to load is not kept: it is logged again on every try, as before. At most
// kMaxLayouts files are kept; a file beyond that empties the cache first.
class LayoutCache {
  public:
    struct Entry {
        LayoutDef layout;  // its timeline moved out into `timeline`
        std::shared_ptr<const TimelineDef> timeline;
    };

    static constexpr std::size_t kMaxLayouts = 256;

    static LayoutCache& getInstance();

    // The file's definition, read on first use; null (logged) when missing or malformed. The
    // entry stays valid until the cache is emptied.
    const Entry* find(const std::string& layoutFile);
    bool isCached(const std::string& layoutFile) const;
    std::size_t getCount() const { return entries_.size(); }
    void removeAllLayouts();

  private:
    LayoutCache() = default;
    void dropIfFilesChanged();

    std::unordered_map<std::string, Entry> entries_;
    std::uint64_t generation_ = 0;
};

}  // namespace engine
