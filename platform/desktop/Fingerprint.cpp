/*
 * Condenses a content directory into one hash and the build into one line of text, so that two
 * parties can tell whether they would compute the same game. The file names are gathered and
 * sorted first, then one running hash takes each file's name, size and bytes in that order. A
 * failure noticed on the way returns a result whose ok is still false.
 */
#include "platform/desktop/Fingerprint.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "Classes/Frame/MyHash64.h"

#ifndef CRYPTRAIL_APP_VERSION
#define CRYPTRAIL_APP_VERSION "0"
#endif

namespace {

// Feeds one file into the running hash; the caller lends the buffer so that it is allocated once
// for all files.
bool hashFile(const std::filesystem::path& path, MyHash64& hash, std::vector<char>& buffer) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in)
        return false;
    std::size_t got = 0;
    // Whole buffers hash eight bytes at a time; only the file's last piece has a tail.
    while ((got = std::fread(buffer.data(), 1, buffer.size(), in)) > 0)
        hash.Add(buffer.data(), got);
    // A read error ends the loop just as the end of the file does, so only ferror tells them
    // apart.
    bool failed = std::ferror(in) != 0;
    std::fclose(in);
    return !failed;
}

}  // namespace

ContentFingerprint fingerprintContent(const std::string& directory) {
    namespace fs = std::filesystem;
    ContentFingerprint result;
    std::error_code error;
    std::vector<std::string> names;
    fs::recursive_directory_iterator it(directory, error);
    if (error)
        return result;
    for (const fs::recursive_directory_iterator end; it != end; it.increment(error)) {
        if (error)
            return result;
        if (it->is_regular_file(error))
            names.push_back(fs::relative(it->path(), directory, error).generic_string());
    }
    // Directory iteration has no fixed order, and the hash depends on order.
    std::sort(names.begin(), names.end());
    MyHash64 hash;
    std::vector<char> buffer(1 << 20);
    for (const std::string& name : names) {
        hash.AddString(name);
        fs::path path = fs::path(directory) / name;
        // The size marks where a file's bytes end, so bytes moved from one file to the next change
        // the hash.
        hash.AddU64(fs::file_size(path, error));
        if (error || !hashFile(path, hash, buffer))
            return result;
    }
    result.hash = hash.Get();
    result.fileCount = static_cast<std::uint32_t>(names.size());
    result.ok = true;
    return result;
}

std::string buildFingerprint() {
    std::string text = "cryptrail " CRYPTRAIL_APP_VERSION;
#if defined(__clang__)
    text += " clang " __clang_version__;
#elif defined(__GNUC__)
    text += " gcc " __VERSION__;
#endif
#if defined(__x86_64__)
    text += " x86_64";
#elif defined(__aarch64__)
    text += " aarch64";
#else
    text += " other-cpu";
#endif
#if defined(__FAST_MATH__)
    text += " fast-math";
#endif
#if defined(__FMA__)
    text += " fma";
#endif
    // Gives " float32 ptr64" on a usual 64-bit machine.
    text +=
        " float" + std::to_string(sizeof(float) * 8) + " ptr" + std::to_string(sizeof(void*) * 8);
    return text;
}
