/*
 * Turns content file names into full paths and reads whole files through them. The setters store
 * directories with a trailing slash, so a look-up is plain joining of strings, and every change to
 * the look-up goes through purgeCachedEntries(). Both read methods resolve the name first and
 * share one size-limited reader.
 */
#include "engine/io/FileUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <sys/stat.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// An empty directory stays empty: adding a slash would turn "here" into the root of the file
// system. "ui" becomes "ui/", and "ui/" is unchanged.
std::string withSlash(std::string directory) {
    if (!directory.empty() && directory.back() != '/')
        directory += '/';
    return directory;
}

void refuseLargeFile(const std::string& path, long long size) {
    logf("io: %s is %lld bytes, more than the %lld a content file may have; not read", path.c_str(),
         size, FileUtils::kMaxFileBytes);
}

bool readWholeFile(const std::string& path, std::string& out) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    // Checked before reading, so that a huge file costs nothing, and while reading, in case it
    // grows meanwhile.
    struct stat info;
    if (::fstat(fileno(file), &info) == 0 && info.st_size > FileUtils::kMaxFileBytes) {
        std::fclose(file);
        refuseLargeFile(path, static_cast<long long>(info.st_size));
        return false;
    }
    char buffer[16384];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        out.append(buffer, count);
        if (static_cast<long long>(out.size()) > FileUtils::kMaxFileBytes) {
            std::fclose(file);
            refuseLargeFile(path, static_cast<long long>(out.size()));
            // Drops the part already read, so the caller gets an empty result and not a cut-off
            // file.
            out.clear();
            return false;
        }
    }
    std::fclose(file);
    return true;
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setResourceRoot(const std::string& directory) {
    resourceRoot_ = withSlash(directory);
    purgeCachedEntries();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (const std::string& path : paths)
        searchPaths_.push_back(withSlash(path));
    purgeCachedEntries();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string directory = withSlash(path);
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), directory);
    } else {
        searchPaths_.push_back(directory);
    }
    purgeCachedEntries();
}

void FileUtils::removeSearchPath(const std::string& path) {
    // Stored paths end with a slash, so the argument gets one too; "ui" and "ui/" remove the same
    // entries.
    std::string directory = withSlash(path);
    searchPaths_.erase(std::remove(searchPaths_.begin(), searchPaths_.end(), directory),
                       searchPaths_.end());
    purgeCachedEntries();
}

void FileUtils::purgeCachedEntries() {
    cache_.clear();
    // Tells caches elsewhere, such as LayoutCache, that a name may now mean another file.
    ++generation_;
}

bool FileUtils::isRegularFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string FileUtils::resolveSearchPath(const std::string& path) const {
    if (!path.empty() && path[0] == '/')
        return path;
    return resourceRoot_ + path;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty())
        return std::string();
    if (filename[0] == '/')
        return isRegularFile(filename) ? filename : std::string();
    // Only hits are cached and they are not checked on the disk again. A miss is searched anew
    // each time, so a file that appears later is found without a purge.
    auto cached = cache_.find(filename);
    if (cached != cache_.end())
        return cached->second;
    for (const std::string& path : searchPaths_) {
        std::string candidate = resolveSearchPath(path) + filename;
        if (isRegularFile(candidate))
            return cache_[filename] = candidate;
    }
    std::string candidate = resourceRoot_ + filename;
    if (isRegularFile(candidate))
        return cache_[filename] = candidate;
    return std::string();
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !fullPathForFilename(filename).empty();
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string text;
    std::string path = fullPathForFilename(filename);
    if (!path.empty())
        readWholeFile(path, text);
    return text;
}

std::vector<std::uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    // The string serves as a byte buffer; its length is known, so zero bytes inside the file are
    // kept.
    std::string text = getStringFromFile(filename);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

void FileUtils::setWritablePath(const std::string& directory) {
    writablePath_ = withSlash(directory);
    createDirectories(writablePath_);
}

bool FileUtils::createDirectories(const std::string& directory) {
    std::string path;
    for (std::size_t i = 0; i <= directory.size(); ++i) {
        // Makes every prefix that ends before a slash, then the whole path. For "/a/b" the empty
        // prefix at the first slash is skipped, then "/a" and "/a/b" are made.
        if (i == directory.size() || directory[i] == '/') {
            if (!path.empty() && ::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
                return false;
        }
        if (i < directory.size())
            path += directory[i];
    }
    // EEXIST above may also come from a plain file of that name, so the last word is whether a
    // directory stands there now.
    struct stat info;
    return ::stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace engine
