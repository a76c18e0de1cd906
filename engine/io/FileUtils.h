#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Finds and reads the game's content, and knows the writable directory.
//
// A relative file name is looked up in each search path in order, then in the resource root
// itself; the first existing file wins. Search paths are relative to the resource root unless
// absolute. Results are cached until the search paths change or purgeCachedEntries() is called.
class FileUtils {
  public:
    static FileUtils& getInstance();

    void setResourceRoot(const std::string& directory);
    const std::string& getResourceRoot() const { return resourceRoot_; }
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    // Removes every occurrence of the path; cached resolutions are dropped.
    void removeSearchPath(const std::string& path);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // The existing file's full path, or an empty string.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    // No content file of the game comes near this; a larger one is refused unread.
    static constexpr long long kMaxFileBytes = 16ll << 20;

    // Whole-file reads; a missing file, or one larger than kMaxFileBytes (logged with its
    // name), gives an empty result.
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<std::uint8_t> getDataFromFile(const std::string& filename) const;
    void purgeCachedEntries();
    // Changes whenever cached resolutions are dropped (search paths changed, purge), so that
    // caches built on what files held can tell they must be read again.
    std::uint64_t getCacheGeneration() const { return generation_; }

    // Ends with a slash. Created on demand.
    void setWritablePath(const std::string& directory);
    const std::string& getWritablePath() const { return writablePath_; }
    // Creates a directory and its parents; true when it exists afterwards.
    static bool createDirectories(const std::string& directory);

  private:
    FileUtils() = default;
    static bool isRegularFile(const std::string& path);
    std::string resolveSearchPath(const std::string& path) const;

    std::string resourceRoot_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    mutable std::unordered_map<std::string, std::string> cache_;
    std::uint64_t generation_ = 0;
};

}  // namespace engine
